// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

#include "types/plugins/CMapperPluginStopAndGo.h"

/// A simulated three-axis positioning stage. `MoveTo` starts a move that takes a settling
/// time plus the distance over the stage's speed; once there, the probe pose on the simulated
/// bench is updated and `Ready` is emitted. Everything runs on the GUI thread (a timer).
class CSimulatedStopAndGoMapper : public CMapperPluginStopAndGo
{
    Q_OBJECT
public:
    static constexpr double kSpeedMmPerSecond = 250.0;
    static constexpr int kSettlingMs = 40;
    static constexpr int kMaxMoveMs = 4000;

    explicit CSimulatedStopAndGoMapper(QObject* parent = nullptr);
    ~CSimulatedStopAndGoMapper() override;

    void Start() override;
    void Stop() override;
    CPosition GetPosition() override;
    COrientation GetOrientation() override;
    void OnCloseRequested() override;
    void MoveTo(const CPosition& position, const COrientation& orientation) override;

    /// How long a move from the current position to `position` takes.
    int MoveDurationMs(const CPosition& position) const;

private:
    void OnArrived();

    CPosition m_position;
    COrientation m_orientation;
    CPosition m_target;
    COrientation m_targetOrientation;
    QTimer m_move;
};
