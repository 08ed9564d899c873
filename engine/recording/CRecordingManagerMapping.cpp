// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CRecordingManagerMapping.h"

#include "types/core/CMeasureBlockMapping.h"

// Binds the shared replay and recording logic to a dataset of mapping blocks. Live blocks enter
// the dataset through `AddMeasureBlock`, and a replay step sends them out again as
// `ReplayMeasureBlock`. When a step exhausts the range, playback stays on until a single-shot
// timer stops it. That pending end is held in `m_endPending` together with the timer, so both are
// set and cancelled as a pair.
CRecordingManagerMapping::CRecordingManagerMapping(CSettings* settings, QObject* parent)
    : CRecordingManager(settings, parent), m_dataSet(settings)
{
    SetIsOperationMeasure(false);
    m_endOfReplayTimer.setObjectName(QStringLiteral("endOfReplayTimer"));
    m_endOfReplayTimer.setSingleShot(true);
    m_endOfReplayTimer.setInterval(kEndOfReplayMs);
    connect(&m_endOfReplayTimer, &QTimer::timeout, this, [this] {
        // A timeout that finds the end cancelled or playback already over does nothing.
        if (m_endPending && GetIsPlayingBack()) {
            m_endPending = false;
            StopReplay();
        }
    });
    connect(&m_dataSet, &CDataset::ClearedChanged, this, &CRecordingManagerMapping::OnDataSetCleared);
    connect(this, &CRecordingManager::BodyCommentChanged, this, &CRecordingManagerMapping::OnBodyCommentChanged);
}

CRecordingManagerMapping::~CRecordingManagerMapping() = default;

const CMeasureBlock* CRecordingManagerMapping::BlockAt(int index) const
{
    // With 3 blocks queued, index 3 or -1 yields null. The returned pointer is borrowed: the
    // queue's shared pointer keeps the block alive.
    const auto* block = BlockIn(m_dataSet.GetMeasureBlocks(), index);
    return block != nullptr ? block->data() : nullptr;
}

void CRecordingManagerMapping::EmitReplayBlock(int index)
{
    if (const auto* block = BlockIn(m_dataSet.GetMeasureBlocks(), index)) {
        emit ReplayMeasureBlock(*block);
    }
}

void CRecordingManagerMapping::StartReplay()
{
    // A start during playback leaves a pending end in place; only a fresh replay drops it.
    if (!GetIsPlayingBack()) {
        CancelEndOfReplay();
    }
    CRecordingManager::StartReplay();
}

void CRecordingManagerMapping::CancelEndOfReplay()
{
    m_endPending = false;
    m_endOfReplayTimer.stop();
}

void CRecordingManagerMapping::PlayNextStep()
{
    const StepResult step = PlayStep();
    // `PlayStep` may itself have ended playback, so the flag is read again before the timer is
    // armed.
    if (step.ended && GetIsPlayingBack()) {
        m_endPending = true;
        m_endOfReplayTimer.start();
    }
    FinishStep(step);
}

void CRecordingManagerMapping::AddMeasureBlock(QSharedPointer<CMeasureBlockMapping> block)
{
    AddBlock(m_dataSet, block);
}

// Runs on the dataset's own signal, so the manager's state follows a clear whichever caller made
// it.
void CRecordingManagerMapping::OnDataSetCleared()
{
    SetIsDataSetEmpty(true);
    SetHasUnsavedData(false);
    SetNumBlocks(0);
    ResetReplayState();
}

void CRecordingManagerMapping::OnBodyCommentChanged() { m_dataSet.SetComment(GetBodyComment()); }

bool CRecordingManagerMapping::WriteRecord(QIODevice* device)
{
    return GetXMLResultsSerializer()->WriteMapping(&m_dataSet, device);
}

bool CRecordingManagerMapping::WriteCsv(QIODevice* device)
{
    return GetCSVResultsSerializer()->WriteMapping(&m_dataSet, device);
}

// The reader receives the same dataset that replay and saving use, so no copy step follows.
bool CRecordingManagerMapping::ReadRecord(QIODevice* device)
{
    return GetXMLResultsSerializer()->ReadMapping(device, &m_dataSet);
}
