// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "types/plugins/CMapperPluginOnTheFly.h"

/// A simulated optical tracker following a probe swept by hand over a 200 mm × 150 mm area,
/// 20 mm above the stage, in serpentine lines 15 mm apart at a steady 60 mm/s. It reports the
/// pose continuously and asks for a measurement every 10 mm of travel (`Acquire`). Runs on
/// the GUI thread (a 20 ms tracking timer); the path is a function of the distance travelled,
/// so a run is repeatable.
class CSimulatedOnTheFlyMapper : public CMapperPluginOnTheFly
{
    Q_OBJECT
public:
    static constexpr double kSpeedMmPerSecond = 60.0;
    static constexpr double kAcquireSpacingMm = 10.0;
    static constexpr int kTrackingPeriodMs = 20;

    explicit CSimulatedOnTheFlyMapper(QObject* parent = nullptr);
    ~CSimulatedOnTheFlyMapper() override;

    void Start() override;
    void Stop() override;
    CPosition GetPosition() override;
    COrientation GetOrientation() override;
    void OnCloseRequested() override;

    /// The pose after `travelMm` millimetres along the path.
    static void PoseAlongPath(double travelMm, CPosition& position, COrientation& orientation);

private:
    void OnTrack();

    CPosition m_position;
    COrientation m_orientation;
    double m_travelMm = 0.0;
    double m_nextAcquireMm = 0.0;
    QTimer m_tracking;
};
