// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-bench/CSimulatedBench.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMu0Over4Pi = 1e-7;  // T·m/A

// Earth's field at a mid-European site, stage frame: x north, y west, z up (tesla).
constexpr CSimulatedBench::Vector kEarthField{19.6e-6, -1.2e-6, -44.1e-6};

// A small bar magnet under the stage: a point dipole, moment along +z (A·m²), at (mm).
constexpr CSimulatedBench::Vector kMagnetPosition{60.0, 40.0, -45.0};
constexpr CSimulatedBench::Vector kMagnetMoment{0.0, 0.0, 0.02};

// A mains cable running along y beside and below the stage, at x = -150 mm, z = -60 mm, 2 A peak
// at 50 Hz.
constexpr double kCableX = -150.0;
constexpr double kCableZ = -60.0;
constexpr double kCableCurrent = 2.0;      // A, peak
constexpr double kCableMinDistance = 5.0;  // mm, the cable's radius

CSimulatedBench::Vector DipoleField(const CSimulatedBench::Vector& positionMm)
{
    CSimulatedBench::Vector r{};
    for (int i = 0; i < 3; ++i) {
        r[i] = (positionMm[i] - kMagnetPosition[i]) * 1e-3;
    }
    const double distance = std::max(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), 5e-3);
    const double mDotR = (kMagnetMoment[0] * r[0] + kMagnetMoment[1] * r[1] + kMagnetMoment[2] * r[2]) / distance;
    const double scale = kMu0Over4Pi / (distance * distance * distance);
    CSimulatedBench::Vector b{};
    for (int i = 0; i < 3; ++i) {
        b[i] = scale * (3.0 * mDotR * r[i] / distance - kMagnetMoment[i]);
    }
    return b;
}

CSimulatedBench::Vector CableField(const CSimulatedBench::Vector& positionMm)
{
    // Field of a long straight conductor along y: circles around it, magnitude mu0·I/(2·pi·d).
    const double dx = (positionMm[0] - kCableX) * 1e-3;
    const double dz = (positionMm[2] - kCableZ) * 1e-3;
    const double distance = std::max(std::sqrt(dx * dx + dz * dz), kCableMinDistance * 1e-3);
    const double magnitude = 2.0 * kMu0Over4Pi * kCableCurrent / distance;
    return {-magnitude * dz / distance, 0.0, magnitude * dx / distance};
}

/// Multiplies by the transpose of R = Rz(a)·Rx(b)·Ry(c).
CSimulatedBench::Vector ToProbeAxes(const CSimulatedBench::Vector& world, const CSimulatedBench::Vector& anglesDeg)
{
    const double a = anglesDeg[0] * kPi / 180.0;
    const double b = anglesDeg[1] * kPi / 180.0;
    const double c = anglesDeg[2] * kPi / 180.0;
    const double c1 = std::cos(a), s1 = std::sin(a), c2 = std::cos(b), s2 = std::sin(b), c3 = std::cos(c),
                 s3 = std::sin(c);
    const double r[3][3] = {{c1 * c3 - s1 * s2 * s3, -s1 * c2, c1 * s3 + s1 * s2 * c3},
                            {s1 * c3 + c1 * s2 * s3, c1 * c2, s1 * s3 - c1 * s2 * c3},
                            {-c2 * s3, s2, c2 * c3}};
    CSimulatedBench::Vector probe{};
    for (int i = 0; i < 3; ++i) {
        probe[i] = r[0][i] * world[0] + r[1][i] * world[1] + r[2][i] * world[2];
    }
    return probe;
}

}  // namespace

CSimulatedBench& CSimulatedBench::Instance()
{
    static CSimulatedBench bench;
    return bench;
}

void CSimulatedBench::SetProbePose(const Pose& pose)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pose = pose;
}

CSimulatedBench::Pose CSimulatedBench::GetProbePose() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pose;
}

CSimulatedBench::Field CSimulatedBench::FieldAtProbe() const { return FieldAt(GetProbePose()); }

CSimulatedBench::Field CSimulatedBench::FieldAt(const Pose& pose)
{
    const Vector dipole = DipoleField(pose.position);
    Vector world{};
    for (int i = 0; i < 3; ++i) {
        world[i] = kEarthField[i] + dipole[i];
    }
    Field field;
    field.staticField = ToProbeAxes(world, pose.orientation);
    field.mainsField = ToProbeAxes(CableField(pose.position), pose.orientation);
    return field;
}
