// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-mapper-onthefly/CSimulatedOnTheFlyMapper.h"

#include <QDebug>
#include <cmath>

#include "plugins/simulated-bench/CSimulatedBench.h"
#include "types/plugins/PluginMetaTypes.h"

namespace {

// Moves a virtual probe along a serpentine path and requests measurements by distance. Each timer
// tick adds to m_travelMm, computes the pose from it, passes the pose to the shared bench and,
// when due, emits Acquire. Stopping keeps the distance, so a later Start resumes from the same
// place.
constexpr double kWidthMm = 200.0;
constexpr double kDepthMm = 150.0;
constexpr double kLineSpacingMm = 15.0;
constexpr double kHeightMm = 20.0;
// Counts both edges: 150 / 15 + 1 = 11 lines, which makes one sweep 2350 mm long.
constexpr int kLines = static_cast<int>(kDepthMm / kLineSpacingMm) + 1;
// One sweep: the lines and the steps between them.
constexpr double kSweepMm = kLines * kWidthMm + (kLines - 1) * kLineSpacingMm;

}  // namespace

CSimulatedOnTheFlyMapper::CSimulatedOnTheFlyMapper(QObject* parent) : CMapperPluginOnTheFly(parent)
{
    Mode = kModeOnTheFly;
    Name = QStringLiteral("Simulated hand-held tracker");
    m_tracking.setInterval(kTrackingPeriodMs);
    connect(&m_tracking, &QTimer::timeout, this, &CSimulatedOnTheFlyMapper::OnTrack);
    PoseAlongPath(0.0, m_position, m_orientation);
}

CSimulatedOnTheFlyMapper::~CSimulatedOnTheFlyMapper() = default;

void CSimulatedOnTheFlyMapper::PoseAlongPath(double travelMm, CPosition& position, COrientation& orientation)
{
    // Back and forth over the area: one sweep out, the same sweep back.
    double s = std::fmod(std::max(0.0, travelMm), 2.0 * kSweepMm);
    // Folds the way back onto the way out: 2500 mm becomes 4700 - 2500 = 2200 mm.
    if (s > kSweepMm) {
        s = 2.0 * kSweepMm - s;
    }
    const double perLine = kWidthMm + kLineSpacingMm;
    const int line = std::min(static_cast<int>(s / perLine), kLines - 1);
    // At s = 300 the line is 1 and 85 mm lie along it. Odd lines run backwards, so x is 115 and y
    // is 15.
    const double along = s - line * perLine;
    double x = 0.0;
    double y = line * kLineSpacingMm;
    if (along <= kWidthMm) {
        x = (line % 2 == 0) ? along : kWidthMm - along;
    } else {
        x = (line % 2 == 0) ? kWidthMm : 0.0;  // stepping to the next line
        y += along - kWidthMm;
    }
    position.SetX(x);
    position.SetY(y);
    position.SetZ(kHeightMm);
    // A hand is never quite steady: a slow wobble of a few degrees.
    orientation.SetRoll(2.0 * std::sin(travelMm / 97.0));
    orientation.SetPitch(1.5 * std::sin(travelMm / 61.0));
    orientation.SetYaw(0.0);
}

void CSimulatedOnTheFlyMapper::Start()
{
    // Makes the first tick after a start request a measurement.
    m_nextAcquireMm = m_travelMm;
    m_tracking.start();
    qDebug().noquote() << Name << "tracking started";
}

void CSimulatedOnTheFlyMapper::Stop() { m_tracking.stop(); }

CPosition CSimulatedOnTheFlyMapper::GetPosition() { return m_position; }

COrientation CSimulatedOnTheFlyMapper::GetOrientation() { return m_orientation; }

void CSimulatedOnTheFlyMapper::OnCloseRequested()
{
    m_tracking.stop();
    qDebug().noquote() << Name << "tracking closed";
}

void CSimulatedOnTheFlyMapper::OnTrack()
{
    m_travelMm += kSpeedMmPerSecond * kTrackingPeriodMs / 1000.0;
    PoseAlongPath(m_travelMm, m_position, m_orientation);

    CSimulatedBench::Pose pose;
    pose.position = {m_position.GetX(), m_position.GetY(), m_position.GetZ()};
    pose.orientation = {m_orientation.GetRoll(), m_orientation.GetPitch(), m_orientation.GetYaw()};
    // The bench must have the new pose before Acquire is emitted, so that a measurement made in
    // response belongs to this position.
    CSimulatedBench::Instance().SetProbePose(pose);

    if (m_travelMm >= m_nextAcquireMm) {
        // Advances the target, not the travelled distance, so overshoot does not add up: with 1.2
        // mm ticks, requests come at 1.2, 10.8 and 20.4 mm.
        m_nextAcquireMm += kAcquireSpacingMm;
        emit Acquire(m_position, m_orientation);
    }
}

extern "C" Q_DECL_EXPORT CMapperPlugin* CreateMapperPlugin()
{
    try {
        RegisterPluginMetaTypes();
        return new CSimulatedOnTheFlyMapper;
    } catch (...) {
        return nullptr;
    }
}
