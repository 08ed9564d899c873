// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CReplayParameters.h"

namespace {
// Gives the setters one shared path: compare, store, then emit. An equal value returns early,
// which keeps bound properties from notifying each other endlessly. The member is written before
// the signal goes out, so a slot that calls the getter already sees the new value. Values are
// stored as given, with no range check, and doubles are compared exactly, so even a tiny
// difference in the time warp notifies.
template <typename T, typename Signal>
void Assign(CReplayParameters* self, T& member, T value, Signal signal)
{
    if (member == value) {
        return;
    }
    member = value;
    emit(self->*signal)(member);
}
}  // namespace

CReplayParameters::CReplayParameters(QObject* parent) : QObject(parent) {}

CReplayParameters::~CReplayParameters() = default;

void CReplayParameters::SetSelectedTimeWarpIndex(int index)
{
    Assign(this, m_selectedTimeWarpIndex, index, &CReplayParameters::SelectedTimeWarpIndexChanged);
}
void CReplayParameters::SetTimeWarp(double timeWarp)
{
    Assign(this, m_timeWarp, timeWarp, &CReplayParameters::TimeWarpChanged);
}
void CReplayParameters::SetStartingBlock(int block)
{
    Assign(this, m_startingBlock, block, &CReplayParameters::StartingBlockChanged);
}
void CReplayParameters::SetCurrentBlock(int block)
{
    Assign(this, m_currentBlock, block, &CReplayParameters::CurrentBlockChanged);
}
void CReplayParameters::SetEndingBlock(int block)
{
    Assign(this, m_endingBlock, block, &CReplayParameters::EndingBlockChanged);
}
void CReplayParameters::SetStepByStepMode(bool stepByStep)
{
    Assign(this, m_stepByStepMode, stepByStep, &CReplayParameters::StepByStepModeChanged);
}
