// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <mutex>

#if defined(QUVEXAL_SIMBENCH_LIBRARY)
#define QUVEXAL_SIMBENCH_EXPORT __attribute__((visibility("default")))
#else
#define QUVEXAL_SIMBENCH_EXPORT
#endif

/// The simulated test bench: one probe on a positioning stage near a small permanent magnet
/// and a mains cable, in the Earth's field.
///
/// The simulated mappers write where they have put the probe; the simulated instrument reads
/// the field at that pose, so a mapping run shows a real field pattern. One instance per
/// process, shared by every plug-in library that links this one. Thread-safe: the mappers
/// write on the GUI thread while the instrument reads on its acquisition thread.
class QUVEXAL_SIMBENCH_EXPORT CSimulatedBench
{
public:
    using Vector = std::array<double, 3>;

    struct Pose
    {
        Vector position{0.0, 0.0, 0.0};     ///< millimetres, stage frame
        Vector orientation{0.0, 0.0, 0.0};  ///< roll, pitch, yaw, degrees
    };

    /// Field at the probe, in the probe's own axes.
    struct Field
    {
        Vector staticField{0.0, 0.0, 0.0};  ///< tesla
        Vector mainsField{0.0, 0.0, 0.0};   ///< tesla, amplitude of the 50 Hz fundamental
    };

    static CSimulatedBench& Instance();

    void SetProbePose(const Pose& pose);
    Pose GetProbePose() const;

    /// The field at the probe's current pose.
    Field FieldAtProbe() const;
    /// The field at `pose`: the sources are fixed in the stage frame, the probe measures in
    /// its own axes, so the world vector is turned by the transpose of the program's rotation
    /// R = Rz(roll)·Rx(pitch)·Ry(yaw) (the program turns it back when it shows the block).
    static Field FieldAt(const Pose& pose);

private:
    CSimulatedBench() = default;

    mutable std::mutex m_mutex;  ///< protects m_pose
    Pose m_pose;
};
