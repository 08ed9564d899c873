// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CReplayParametersViewModel.h"

#include "app/shell/utils/PropertySetters.h"
#include "engine/operations/COperationMapping.h"
#include "engine/operations/COperationMeasure.h"
#include "engine/recording/CReplayParameters.h"

namespace {

// Keeps the replay controls (speed, first, last and current block, step mode) in step with two
// places: the operation's replay parameters, which hold the values, and the recording manager,
// which plays the blocks. At construction the parameters are loaded first, then the signals are
// connected. From then on a changed property runs its handler, which passes the value on to the
// manager, the parameters or both. Manager signals come back through the same setters. Blocks are
// numbered from 1 here and from 0 in the manager.
struct TimeWarp
{
    const char* name;
    double value;
};
// The position in this table is what the parameters store as the selected index, so inserting or
// reordering entries changes the speed a stored index means. Stored index 3, for example, selects
// 0.1x. kDefaultTimeWarpIndex counts on the same order.
constexpr TimeWarp kTimeWarps[] = {{"0.0001x", 0.0001}, {"0.001x", 0.001}, {"0.01x", 0.01},
                                   {"0.1x", 0.1},       {"1x", 1.0},       {"10x", 10.0}};

// The 0-based replay index of a 1-based block number; 0 for numbers below 1.
int ReplayIndexOf(int block) { return block < 1 ? 0 : block - 1; }

}  // namespace

// Both public constructors delegate here, so the speed lists are filled before SyncFromParameters
// checks a stored index against their size. With empty lists every stored index would fall back to
// the default.
CReplayParametersViewModel::CReplayParametersViewModel(COperation* operation, CRecordingManager* manager,
                                                       bool isMeasure, QObject* parent)
    : QObject(parent), m_Operation(operation), m_RecordingManager(manager), m_IsMeasure(isMeasure)
{
    for (const TimeWarp& warp : kTimeWarps) {
        m_TimeWarpNames << QString::fromLatin1(warp.name);
        m_TimeWarpValues << warp.value;
    }
}

CReplayParametersViewModel::CReplayParametersViewModel(COperationMapping* operation, QObject* parent)
    : CReplayParametersViewModel(operation, operation ? operation->GetRecordingManager() : nullptr, false, parent)
{
    if (!m_TimeWarpNames.isEmpty() && m_SelectedTimeWarpIndex != kDefaultTimeWarpIndex) {
        setSelectedTimeWarpIndex(kDefaultTimeWarpIndex);
    }
    // Loading comes before Connect, so the handlers do not run for the loaded values and nothing
    // is written back to the parameters or the manager.
    SyncFromParameters();
    Connect();
}

CReplayParametersViewModel::CReplayParametersViewModel(COperationMeasure* operation, QObject* parent)
    : CReplayParametersViewModel(operation, operation ? operation->GetRecordingManager() : nullptr, true, parent)
{
    SyncFromParameters();
    Connect();
}

// The links are cut while the members still exist; QObject's own destructor would do it only after
// they are gone.
CReplayParametersViewModel::~CReplayParametersViewModel()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
}

// Gives null when there is no operation, so callers test the result before using it.
CReplayParameters* CReplayParametersViewModel::Parameters() const
{
    return m_Operation ? m_Operation->GetOperationParameters()->GetReplayParameters() : nullptr;
}

void CReplayParametersViewModel::SyncFromParameters()
{
    const CReplayParameters* parameters = Parameters();
    if (parameters != nullptr) {
        setStartingBlock(parameters->GetStartingBlock());
        setEndingBlock(parameters->GetEndingBlock());
        setCurrentBlock(parameters->GetCurrentBlock());
    }
    if (m_RecordingManager) {
        setNumBlocks(m_RecordingManager->GetNumBlocks());
    }
    if (parameters != nullptr) {
        setStepByStepMode(parameters->GetStepByStepMode());
    }
    // A missing parameters object counts as -1 and so takes the same path as an index outside the
    // list. With the six speeds, 0 to 5 are kept; -1 or 6 becomes the default.
    const int stored = parameters != nullptr ? parameters->GetSelectedTimeWarpIndex() : -1;
    setSelectedTimeWarpIndex(stored >= 0 && stored < m_TimeWarpValues.size() ? stored : kDefaultTimeWarpIndex);
}

void CReplayParametersViewModel::Connect()
{
    m_Connections << connect(this, &CReplayParametersViewModel::SelectedTimeWarpIndexChanged, this,
                             &CReplayParametersViewModel::OnSelectedTimeWarpIndexChanged);
    m_Connections << connect(this, &CReplayParametersViewModel::StartingBlockChanged, this,
                             &CReplayParametersViewModel::OnStartingBlockIndexChanged);
    m_Connections << connect(this, &CReplayParametersViewModel::EndingBlockChanged, this,
                             &CReplayParametersViewModel::OnEndingBlockIndexChanged);
    m_Connections << connect(this, &CReplayParametersViewModel::CurrentBlockChanged, this,
                             &CReplayParametersViewModel::OnCurrentBlockIndexChanged);
    // Without a manager the view model still works on the parameters alone; only the updates
    // coming from the recording are absent.
    if (m_RecordingManager) {
        m_Connections << connect(m_RecordingManager.data(), &CRecordingManager::NumBlocksChanged, this,
                                 &CReplayParametersViewModel::OnNumBlocksChanged);
        m_Connections << connect(m_RecordingManager.data(), &CRecordingManager::ReplayIndexChanged, this,
                                 &CReplayParametersViewModel::OnReplayIndexChanged);
        m_Connections << connect(m_RecordingManager.data(), &CRecordingManager::IsIdleWithDataChanged, this,
                                 &CReplayParametersViewModel::OnIdleWithDataChanged);
    }
    m_Connections << connect(this, &CReplayParametersViewModel::StepByStepModeChanged, this,
                             &CReplayParametersViewModel::OnStepByStepModeChanged);
}

void CReplayParametersViewModel::setTimeWarpNames(const QStringList& value)
{
    AssignOnChange(this, m_TimeWarpNames, value, &CReplayParametersViewModel::TimeWarpNamesChanged);
}

void CReplayParametersViewModel::setTimeWarpValues(const QList<double>& value)
{
    AssignOnChange(this, m_TimeWarpValues, value, &CReplayParametersViewModel::TimeWarpValuesChanged);
}

void CReplayParametersViewModel::setSelectedTimeWarpIndex(int value)
{
    AssignOnChange(this, m_SelectedTimeWarpIndex, value, &CReplayParametersViewModel::SelectedTimeWarpIndexChanged);
}

void CReplayParametersViewModel::setStartingBlock(int value)
{
    AssignOnChange(this, m_StartingBlock, value, &CReplayParametersViewModel::StartingBlockChanged);
}

void CReplayParametersViewModel::setCurrentBlock(int value)
{
    AssignOnChange(this, m_CurrentBlock, value, &CReplayParametersViewModel::CurrentBlockChanged);
}

void CReplayParametersViewModel::setEndingBlock(int value)
{
    AssignOnChange(this, m_EndingBlock, value, &CReplayParametersViewModel::EndingBlockChanged);
}

// Connect attaches no handler to this class's own NumBlocksChanged, so the count is only shown and
// never written to the parameters or the manager.
void CReplayParametersViewModel::setNumBlocks(int value)
{
    AssignOnChange(this, m_NumBlocks, value, &CReplayParametersViewModel::NumBlocksChanged);
}

void CReplayParametersViewModel::setStepByStepMode(bool value)
{
    AssignOnChange(this, m_StepByStepMode, value, &CReplayParametersViewModel::StepByStepModeChanged);
}

void CReplayParametersViewModel::OnSelectedTimeWarpIndexChanged(int index)
{
    // The box offers only the listed speeds; any other index written from QML is ignored.
    if (index < 0 || index >= m_TimeWarpValues.size()) {
        return;
    }
    const double warp = m_TimeWarpValues.at(index);
    if (m_RecordingManager) {
        m_RecordingManager->SetTimeWarp(warp);
    }
    if (CReplayParameters* parameters = Parameters()) {
        parameters->SetTimeWarp(warp);
        // Kept with the speed, so the next page shows the speed the replay really uses.
        parameters->SetSelectedTimeWarpIndex(index);
    }
}

// The manager receives the 0-based index, the parameters the number as shown: block 3 goes out as
// index 2 and is stored as 3. Block 0 also maps to index 0, never to -1.
void CReplayParametersViewModel::OnStartingBlockIndexChanged()
{
    if (m_RecordingManager) {
        m_RecordingManager->SetStartReplayIndex(ReplayIndexOf(m_StartingBlock));
    }
    if (CReplayParameters* parameters = Parameters()) {
        parameters->SetStartingBlock(m_StartingBlock);
    }
}

void CReplayParametersViewModel::OnEndingBlockIndexChanged()
{
    if (m_RecordingManager) {
        m_RecordingManager->SetEndReplayIndex(ReplayIndexOf(m_EndingBlock));
    }
    if (CReplayParameters* parameters = Parameters()) {
        parameters->SetEndingBlock(m_EndingBlock);
    }
}

// Only the parameters are updated. The manager reports the position through ReplayIndexChanged,
// and setting the current block here does not move the replay.
void CReplayParametersViewModel::OnCurrentBlockIndexChanged()
{
    if (CReplayParameters* parameters = Parameters()) {
        parameters->SetCurrentBlock(m_CurrentBlock);
    }
}

void CReplayParametersViewModel::OnStepByStepModeChanged()
{
    if (m_RecordingManager) {
        m_RecordingManager->SetReplayStepByStep(m_StepByStepMode);
    }
    if (CReplayParameters* parameters = Parameters()) {
        parameters->SetStepByStepMode(m_StepByStepMode);
    }
}

// Reverse of ReplayIndexOf: replay index 0 is shown as block 1.
void CReplayParametersViewModel::OnReplayIndexChanged(int index) { setCurrentBlock(index + 1); }

// The end of the range follows the block count, so a shorter range chosen earlier is replaced
// whenever the count changes. A negative count is taken as 0.
void CReplayParametersViewModel::OnNumBlocksChanged()
{
    const int count = m_RecordingManager ? m_RecordingManager->GetNumBlocks() : 0;
    const int blocks = count < 0 ? 0 : count;
    setNumBlocks(blocks);
    setEndingBlock(blocks);
    // Written directly as well, so the parameters hold the new end even if the setter saw no
    // change and its handler did not run.
    if (CReplayParameters* parameters = Parameters()) {
        parameters->SetEndingBlock(m_EndingBlock);
    }
}

void CReplayParametersViewModel::OnIdleWithDataChanged()
{
    // A running replay keeps its range and position; the reset below applies only when nothing is
    // being played back.
    if (!m_RecordingManager || m_RecordingManager->GetIsPlayingBack()) {
        return;
    }
    // A position left over from a longer recording no longer exists: at block 12 with 8 blocks
    // now, it returns to 1. A position within the count is kept.
    if (m_CurrentBlock > m_NumBlocks) {
        setCurrentBlock(1);
    }
    // The range is widened to the whole recording. With 8 blocks it becomes 1 to 8, which the
    // handlers pass to the manager as indices 0 and 7.
    setStartingBlock(1);
    setEndingBlock(m_NumBlocks);
}
