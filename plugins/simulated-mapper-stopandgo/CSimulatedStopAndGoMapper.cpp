// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-mapper-stopandgo/CSimulatedStopAndGoMapper.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "plugins/simulated-bench/CSimulatedBench.h"
#include "types/plugins/PluginMetaTypes.h"

namespace {

// Plays a positioning stage with one single-shot timer, so a move is a wait and not a series of
// steps. MoveTo stores the target and starts the timer; OnArrived makes the target the current
// position, sends it to the simulated bench and emits Ready. Start, Stop and OnCloseRequested
// cancel the wait, and a cancelled move changes no position.
void PublishPose(const CPosition& position, const COrientation& orientation)
{
    CSimulatedBench::Pose pose;
    pose.position = {position.GetX(), position.GetY(), position.GetZ()};
    pose.orientation = {orientation.GetRoll(), orientation.GetPitch(), orientation.GetYaw()};
    CSimulatedBench::Instance().SetProbePose(pose);
}

}  // namespace

CSimulatedStopAndGoMapper::CSimulatedStopAndGoMapper(QObject* parent) : CMapperPluginStopAndGo(parent)
{
    Mode = kModeStopAndGo;
    Name = QStringLiteral("Simulated XYZ stage");
    m_move.setSingleShot(true);
    connect(&m_move, &QTimer::timeout, this, &CSimulatedStopAndGoMapper::OnArrived);
}

CSimulatedStopAndGoMapper::~CSimulatedStopAndGoMapper() = default;

void CSimulatedStopAndGoMapper::Start()
{
    m_move.stop();
    qDebug().noquote() << Name << "started at" << m_position.GetX() << m_position.GetY() << m_position.GetZ();
}

void CSimulatedStopAndGoMapper::Stop()
{
    // A stage stops where it is; a move under way is abandoned and no Ready follows.
    m_move.stop();
}

CPosition CSimulatedStopAndGoMapper::GetPosition() { return m_position; }

COrientation CSimulatedStopAndGoMapper::GetOrientation() { return m_orientation; }

void CSimulatedStopAndGoMapper::OnCloseRequested()
{
    m_move.stop();
    qDebug().noquote() << Name << "parked for closing";
}

int CSimulatedStopAndGoMapper::MoveDurationMs(const CPosition& position) const
{
    const double dx = position.GetX() - m_position.GetX();
    const double dy = position.GetY() - m_position.GetY();
    const double dz = position.GetZ() - m_position.GetZ();
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A NaN distance would pass through std::min and make the cast to int undefined, so it takes
    // the longest time instead.
    if (!std::isfinite(distance)) {
        return kMaxMoveMs;
    }
    // 3 mm in x and 4 mm in y make 5 mm: 40 + 1000 * 5 / 250 = 60 ms. The cap is reached at 990
    // mm.
    const double ms = kSettlingMs + 1000.0 * distance / kSpeedMmPerSecond;
    return static_cast<int>(std::min(ms, static_cast<double>(kMaxMoveMs)));
}

void CSimulatedStopAndGoMapper::MoveTo(const CPosition& position, const COrientation& orientation)
{
    m_target = position;
    m_targetOrientation = orientation;
    // Starting a running timer restarts it: a second MoveTo replaces the first, and one Ready
    // follows.
    m_move.start(MoveDurationMs(position));
}

void CSimulatedStopAndGoMapper::OnArrived()
{
    // Copied before Ready, because a directly connected slot may call MoveTo at once and overwrite
    // m_target.
    m_position = m_target;
    m_orientation = m_targetOrientation;
    PublishPose(m_position, m_orientation);
    emit Ready();
}

extern "C" Q_DECL_EXPORT CMapperPlugin* CreateMapperPlugin()
{
    try {
        RegisterPluginMetaTypes();
        return new CSimulatedStopAndGoMapper;
    } catch (...) {
        // No exception may leave a C interface; null reports the failure.
        return nullptr;
    }
}
