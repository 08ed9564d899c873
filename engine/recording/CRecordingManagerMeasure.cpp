// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CRecordingManagerMeasure.h"

#include <limits>

#include "types/core/CMeasureBlock.h"

// Runs the replay of measurement blocks to a delayed end. PlayNextStep lets the base class play a
// step and, when that step ends the replay, arms one single-shot timer. The timeout then either
// waits again while the last block is still being processed or calls StopReplay. m_endPending ties
// the timer to the current replay: cancelling clears it, and a timeout that finds it false does
// nothing. Holding pauses this wait, and releasing restarts it. The remaining methods pass blocks,
// comments and files between the base class and m_dataSet.
CRecordingManagerMeasure::CRecordingManagerMeasure(CSettings* settings, QObject* parent)
    : CRecordingManager(settings, parent), m_dataSet(settings)
{
    SetIsOperationMeasure(true);
    m_stopReplayTimer.setObjectName(QStringLiteral("stopReplayTimer"));
    m_stopReplayTimer.setSingleShot(true);
    connect(&m_dataSet, &CDataset::ClearedChanged, this, &CRecordingManagerMeasure::OnDataSetCleared);
    connect(this, &CRecordingManager::BodyCommentChanged, this, &CRecordingManagerMeasure::OnBodyCommentChanged);
    connect(&m_stopReplayTimer, &QTimer::timeout, this, &CRecordingManagerMeasure::l_OnStopReplayTimerTimeout);
    connect(this, &CRecordingManager::IsHoldingChanged, this, &CRecordingManagerMeasure::OnIsHoldingChanged);
}

CRecordingManagerMeasure::~CRecordingManagerMeasure() = default;

void CRecordingManagerMeasure::SetMinReplaySmallBlockDelayMillisecond(int value)
{
    // An equal value emits nothing, so a two-way binding cannot loop. A wait already running keeps
    // its interval, because PlayNextStep reads this delay only when it arms the timer.
    if (value == m_minReplaySmallBlockDelayMillisecond) {
        return;
    }
    m_minReplaySmallBlockDelayMillisecond = value;
    emit MinReplaySmallBlockDelayMillisecondChanged(value);
}

const CMeasureBlock* CRecordingManagerMeasure::BlockAt(int index) const
{
    // BlockIn yields a pointer to the shared pointer in the list, or null. The raw pointer
    // returned here does not keep the block alive.
    const auto* block = BlockIn(m_dataSet.GetMeasureBlocks(), index);
    return block != nullptr ? block->data() : nullptr;
}

void CRecordingManagerMeasure::EmitReplayBlock(int index)
{
    if (const auto* block = BlockIn(m_dataSet.GetMeasureBlocks(), index)) {
        emit ReplayMeasureBlock(*block);
    }
}

void CRecordingManagerMeasure::PlayNextStep()
{
    const StepResult step = PlayStep();
    if (step.ended && GetIsPlayingBack()) {
        const int n = GetNumBlocks();
        const int index = GetReplayIndex();
        qint64 endDelay = GetMinReplaySmallBlockDelayMillisecond();
        if (!GetReplayStepByStep() && index >= 0 && index < n && GetTimeWarp() > 0.0) {
            // The last block gets its own span, scaled by the time warp, plus five minimum delays:
            // a span of 1000 at warp 2 with the default 100 gives 500 + 500 = 1000 ms.
            // Step-by-step mode, an index outside the blocks or a warp of 0 keeps the plain 100
            // ms. The limits keep the result within the int that QTimer takes.
            const double delay = static_cast<double>(BlockSpan(BlockAt(index))) / GetTimeWarp() +
                                 5.0 * GetMinReplaySmallBlockDelayMillisecond();
            endDelay = delay > 0.0 ? (delay < std::numeric_limits<int>::max() ? static_cast<qint64>(delay)
                                                                              : std::numeric_limits<int>::max())
                                   : 0;
        }
        // Only a block sent in this very step is still being drawn; an empty range has none.
        if (step.played) {
            SetIsProcessingBlockQuietly(true);
        }
        // Each end starts with its full number of waits, whatever an earlier replay used up.
        m_stopReplayWaitCounter = 0;
        m_endPending = true;
        m_stopReplayTimer.start(static_cast<int>(endDelay));
    }
    FinishStep(step);
}

void CRecordingManagerMeasure::l_OnStopReplayTimerTimeout()
{
    if (!m_endPending) {
        return;  // the replay it belonged to is gone
    }
    // The count bounds the wait, so a page that never reports its block as done cannot keep the
    // replay open for ever.
    if (GetIsProcessingBlock() && m_stopReplayWaitCounter < kMaxProcessingWaits) {
        ++m_stopReplayWaitCounter;
        // Keep waiting for the page as long as this replay is still at its end.
        if (GetIsPlayingBack() && m_endPending) {
            m_stopReplayTimer.start(kProcessingWaitMs);
        }
        return;
    }
    StopReplay();
}

void CRecordingManagerMeasure::OnIsHoldingChanged(bool isHolding)
{
    if (isHolding) {
        // m_endPending stays set here; it is what tells the release that an end is still due.
        m_stopReplayTimer.stop();
    } else if (GetIsPlayingBack() && m_endPending) {
        m_stopReplayTimer.start();  // its last interval: the wait starts again in full
    }
}

void CRecordingManagerMeasure::StartReplay()
{
    // A call during playback leaves an end that is already pending in place.
    if (!GetIsPlayingBack()) {
        CancelEndOfReplay();
    }
    CRecordingManager::StartReplay();
}

void CRecordingManagerMeasure::StopReplay()
{
    // The wait is cancelled before the base class stops, so no timeout of this replay is left to
    // act on the next one.
    CancelEndOfReplay();
    CRecordingManager::StopReplay();
}

void CRecordingManagerMeasure::CancelEndOfReplay()
{
    m_endPending = false;
    m_stopReplayTimer.stop();
}

void CRecordingManagerMeasure::AddMeasureBlock(QSharedPointer<CMeasureBlock> block) { AddBlock(m_dataSet, block); }

void CRecordingManagerMeasure::OnDataSetCleared()
{
    SetIsDataSetEmpty(true);
    SetNumBlocks(0);
    ResetReplayState();
}

void CRecordingManagerMeasure::OnBodyCommentChanged() { m_dataSet.SetComment(GetBodyComment()); }

bool CRecordingManagerMeasure::WriteRecord(QIODevice* device)
{
    return GetXMLResultsSerializer()->WriteMeasurement(&m_dataSet, device);
}

bool CRecordingManagerMeasure::WriteCsv(QIODevice* device)
{
    return GetCSVResultsSerializer()->WriteMeasurement(&m_dataSet, device);
}

bool CRecordingManagerMeasure::ReadRecord(QIODevice* device)
{
    return GetXMLResultsSerializer()->ReadMeasurement(device, &m_dataSet);
}
