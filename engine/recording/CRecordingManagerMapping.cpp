// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CRecordingManagerMapping.h"

#include "types/core/CMeasureBlockMapping.h"

CRecordingManagerMapping::CRecordingManagerMapping(CSettings* settings, QObject* parent)
    : CRecordingManager(settings, parent), m_dataSet(settings)
{
    SetIsOperationMeasure(false);
    m_endOfReplayTimer.setObjectName(QStringLiteral("endOfReplayTimer"));
    m_endOfReplayTimer.setSingleShot(true);
    m_endOfReplayTimer.setInterval(kEndOfReplayMs);
    connect(&m_endOfReplayTimer, &QTimer::timeout, this, &CRecordingManager::StopReplay);
    connect(&m_dataSet, &CDataset::ClearedChanged, this, &CRecordingManagerMapping::OnDataSetCleared);
    connect(this, &CRecordingManager::BodyCommentChanged, this, &CRecordingManagerMapping::OnBodyCommentChanged);
}

CRecordingManagerMapping::~CRecordingManagerMapping() = default;

const CMeasureBlock* CRecordingManagerMapping::BlockAt(int index) const
{
    const auto& blocks = m_dataSet.GetMeasureBlocks();
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size()) {
        return nullptr;
    }
    return blocks[static_cast<std::size_t>(index)].data();
}

void CRecordingManagerMapping::EmitReplayBlock(int index)
{
    const auto& blocks = m_dataSet.GetMeasureBlocks();
    if (index >= 0 && static_cast<std::size_t>(index) < blocks.size()) {
        emit ReplayMeasureBlock(blocks[static_cast<std::size_t>(index)]);
    }
}

void CRecordingManagerMapping::StartReplay()
{
    if (!GetIsPlayingBack()) {
        m_endOfReplayTimer.stop();
    }
    CRecordingManager::StartReplay();
}

void CRecordingManagerMapping::PlayNextStep()
{
    const StepResult step = PlayStep();
    if (step.ended && GetIsPlayingBack()) {
        m_endOfReplayTimer.start();
    }
    FinishStep(step);
}

void CRecordingManagerMapping::ResetRecord() { ResetRecordCommon(); }

void CRecordingManagerMapping::AddMeasureBlock(QSharedPointer<CMeasureBlockMapping> block)
{
    if (!block) {
        return;
    }
    if (GetIsRecording()) {
        SetHasUnsavedData(true);
    }
    SetIsDataSetEmpty(false);
    if (!GetMeasComment().isEmpty()) {
        block->SetComment(GetMeasComment() + block->GetComment());
    }
    m_dataSet.AddMeasureBlock(block);
    AfterBlockAdded(*block);
}

void CRecordingManagerMapping::OnDataSetCleared()
{
    SetIsDataSetEmpty(true);
    SetHasUnsavedData(false);
    SetNumBlocks(0);
    ResetReplayState();
}

void CRecordingManagerMapping::OnBodyCommentChanged() { m_dataSet.SetComment(GetBodyComment()); }

void CRecordingManagerMapping::Save(QString path) { SaveCommon(path); }

bool CRecordingManagerMapping::Load(QString path) { return LoadCommon(path); }

bool CRecordingManagerMapping::WriteRecord(QIODevice* device)
{
    return GetXMLResultsSerializer()->WriteMapping(&m_dataSet, device);
}

bool CRecordingManagerMapping::WriteCsv(QIODevice* device)
{
    return GetCSVResultsSerializer()->WriteMapping(&m_dataSet, device);
}

bool CRecordingManagerMapping::ReadRecord(QIODevice* device)
{
    return GetXMLResultsSerializer()->ReadMapping(device, &m_dataSet);
}
