// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/tables/CMeasureBlockData.h"

#include <algorithm>

#include "engine/data/CBackgroundRelease.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/recording/CRecordingManager.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"

namespace {

// Presents measured samples as table rows, in one of two modes fixed by the constructor. For
// measurement data a row is one sample, and a row number is turned into a block and an offset
// through the first row stored for each block. For mapping data a row is one mapping block, shown
// by the last of its results. m_RowCount is the count the views know, so it changes together with
// the containers between the begin and end calls of the model.
constexpr int kColumnCount = 7;
constexpr int kNanosecondDigits = 9;

}  // namespace

CMeasureBlockData::CMeasureBlockData(CDataSetMeasurement* dataset, CRecordingManager* recordingManager, QObject* parent)
    : QAbstractTableModel(parent), m_RecordingManager(recordingManager), m_MeterDataset(dataset)
{
    Clear();
    if (!m_MeterDataset || m_MeterDataset->GetMeasureBlocks().empty()) {
        return;
    }
    const CDataSetMeasurement::BlockQueue& blocks = m_MeterDataset->GetMeasureBlocks();
    // The newest block is shown unless playback points at another one. With 10 blocks the default
    // is index 9; a replay index of 3 shows block 3, while -1 or 10 falls back to 9.
    std::size_t shown = blocks.size() - 1;
    if (m_RecordingManager && m_RecordingManager->GetIsPlayingBack()) {
        const int replayIndex = m_RecordingManager->GetReplayIndex();
        if (replayIndex >= 0 && static_cast<std::size_t>(replayIndex) < blocks.size()) {
            shown = static_cast<std::size_t>(replayIndex);
        }
    }
    SetMeasureBlock(blocks[shown]);
}

// Starts without rows even if the dataset holds blocks; they are added through
// SetMeasureBlockMapping or SetMeasureBlocksMapping.
CMeasureBlockData::CMeasureBlockData(CDataSetMapping* dataset, CRecordingManager* recordingManager, QObject* parent)
    : QAbstractTableModel(parent), m_RecordingManager(recordingManager), m_MappingDataset(dataset), m_IsMapping(true)
{
    Clear();
}

CMeasureBlockData::~CMeasureBlockData() = default;

int CMeasureBlockData::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_RowCount; }

int CMeasureBlockData::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QHash<int, QByteArray> CMeasureBlockData::roleNames() const
{
    return {{TimestampRole, "Timestamp"},
            {BRole, "B"},
            {dBRole, "dB"},
            {BBprimeRole, "BBprime"},
            {BxRole, "Bx"},
            {ByRole, "By"},
            {BzRole, "Bz"},
            {TRole, "T"},
            {XRole, "X"},
            {YRole, "Y"},
            {ZRole, "Z"},
            {RollRole, "Roll"},
            {PitchRole, "Pitch"},
            {YawRole, "Yaw"}};
}

QString CMeasureBlockData::TimestampText(const CFieldIntensityResult& sample)
{
    // The nanoseconds are padded with zeros to nine digits, as they stand for a decimal fraction:
    // 5000 ns becomes .000005000 and not .5000.
    return sample.GetTimestamp().toString(QStringLiteral("yyyy.MM.ddTHH:mm:ss")) + QLatin1Char('.') +
           QStringLiteral("%1").arg(sample.GetNanoseconds(), kNanosecondDigits, 10, QLatin1Char('0'));
}

const CFieldIntensityResult* CMeasureBlockData::SampleAt(int row) const
{
    if (m_IsMapping) {
        // A negative row turns into a huge unsigned number in the cast, so this one test rejects
        // it as well.
        if (static_cast<std::size_t>(row) >= m_MappingBlocks.size()) {
            return nullptr;
        }
        const QSharedPointer<CMeasureBlockMapping>& block = m_MappingBlocks[static_cast<std::size_t>(row)];
        if (block.isNull() || block->GetResults().isEmpty()) {
            return nullptr;
        }
        // The pointer belongs to the block; it is good only while the block holds that result.
        return block->GetResults().last().data();
    }
    if (row < 0 || row >= m_RowCount || m_Blocks.empty()) {
        return nullptr;
    }
    // The last block whose first row is not after `row`.
    const auto next = std::upper_bound(m_BlockFirstRows.begin(), m_BlockFirstRows.end(), row);
    // The search ends one past the wanted block. The first entry is 0 and row is not negative, so
    // the subtraction cannot go below zero. With blocks of 100 and 50 samples the first rows are 0
    // and 100: row 120 gives block 1 and offset 20.
    const std::size_t block = static_cast<std::size_t>(next - m_BlockFirstRows.begin()) - 1;
    const CMeasureBlock::Results& results = m_Blocks[block]->GetResults();
    const int offset = row - m_BlockFirstRows[block];
    // The rows were counted when the block was added; if it holds fewer results now, the missing
    // ones read as null.
    return offset < results.size() ? results[offset].data() : nullptr;
}

QVariant CMeasureBlockData::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // The range tests rely on the order of the roles: TimestampRole is the lowest, YawRole the
    // highest, and position and orientation start at XRole.
    if (!index.isValid() || row < 0 || row >= m_RowCount || role < TimestampRole || role > YawRole) {
        return QVariant();
    }
    // These values come from the mapping block itself and not from a sample, so they are shown
    // even if the block has no results. Measurement rows leave them empty.
    if (role >= XRole) {
        if (!m_IsMapping || static_cast<std::size_t>(row) >= m_MappingBlocks.size()) {
            return QVariant();
        }
        const QSharedPointer<CMeasureBlockMapping>& block = m_MappingBlocks[static_cast<std::size_t>(row)];
        if (block.isNull()) {
            return QVariant();
        }
        switch (role) {
            case XRole:
                return block->GetPosition().GetX();
            case YRole:
                return block->GetPosition().GetY();
            case ZRole:
                return block->GetPosition().GetZ();
            case RollRole:
                return block->GetOrientation().GetRoll();
            case PitchRole:
                return block->GetOrientation().GetPitch();
            default:
                return block->GetOrientation().GetYaw();
        }
    }
    const CFieldIntensityResult* sample = SampleAt(row);
    if (!sample) {
        return QVariant();
    }
    switch (role) {
        case TimestampRole:
            return TimestampText(*sample);
        case BRole:
            return sample->GetB();
        case dBRole:
            // If m_UncertaintyShown is set, it decides the value shown; otherwise the converted dB
            // of the sample is used.
            return m_UncertaintyShown ? m_UncertaintyShown(*sample) : sample->GetdBConverted();
        case BBprimeRole:
            return sample->GetBBprime();
        case BxRole:
            return sample->GetBx();
        case ByRole:
            return sample->GetBy();
        case BzRole:
            return sample->GetBz();
        default:
            return static_cast<uint>(sample->GetTemperature());
    }
}

void CMeasureBlockData::Clear()
{
    if (m_RowCount > 0) {
        beginRemoveRows(QModelIndex(), 0, m_RowCount - 1);
    }
    // Remembered here because m_RowCount is already 0 when the matching endRemoveRows is due.
    const bool hadRows = m_RowCount > 0;
    // Often the last holder of a big block: it is deleted later.
    CBackgroundRelease::Release(std::move(m_Blocks));
    // A vector that was moved from is valid but need not be empty, so it is cleared explicitly.
    m_Blocks.clear();
    m_BlockFirstRows.clear();
    m_MappingBlocks.clear();
    m_IsStatic = false;
    m_RowCount = 0;
    if (hadRows) {
        endRemoveRows();
    }
}

void CMeasureBlockData::UpdateStaticFlag()
{
    // Without a recording manager the flag keeps its value; callers that need a fresh one reset it
    // first.
    if (m_RecordingManager) {
        m_IsStatic = m_RecordingManager->GetIsPlayingBack() || m_RecordingManager->GetIsDataLoaded() ||
                     (!m_RecordingManager->GetIsRecording() && m_RecordingManager->GetIsIdleWithData());
    }
}

// Appends the block's samples below the rows already there. An empty block adds nothing, but the
// static flag is still brought up to date.
void CMeasureBlockData::SetMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    UpdateStaticFlag();
    if (block.isNull() || block->GetResults().isEmpty()) {
        return;
    }
    const CMeasureBlock::Results& results = block->GetResults();
    beginInsertRows(QModelIndex(), m_RowCount, m_RowCount + results.size() - 1);
    m_Blocks.push_back(block);
    // The old row count is the first row of the new block, so it is stored before the count grows:
    // at 100 rows, a block of 50 stores 100 and fills rows 100 to 149. This also keeps the list
    // ascending for the search in SampleAt.
    m_BlockFirstRows.push_back(m_RowCount);
    m_RowCount += results.size();
    endInsertRows();
}

void CMeasureBlockData::ReplaceMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    const int samples = block.isNull() ? 0 : block->GetResults().size();
    // With an equal number of rows the values are exchanged in place and the views get one data
    // change; any other case clears the table and fills it anew.
    if (m_IsMapping || samples == 0 || samples != m_RowCount) {
        Clear();
        SetMeasureBlock(block);
        return;
    }
    std::vector<QSharedPointer<CMeasureBlock>> shown;
    shown.swap(m_Blocks);
    m_Blocks.push_back(block);
    // One block now covers all rows, even if several did before: two blocks of 50 samples may be
    // replaced by one of 100.
    m_BlockFirstRows.assign(1, 0);
    m_IsStatic = false;
    UpdateStaticFlag();
    emit dataChanged(index(0, 0), index(m_RowCount - 1, kColumnCount - 1));
    // Often the last holder of a big block: it is deleted later.
    CBackgroundRelease::Release(std::move(shown));
}

int CMeasureBlockData::DatasetBlockCount() const { return m_MappingDataset ? m_MappingDataset->BlockCount() : 0; }

void CMeasureBlockData::SetMeasureBlockMapping(const QSharedPointer<CMeasureBlockMapping>& block)
{
    if (block.isNull()) {
        return;
    }
    // During playback the rows are not trimmed to the size of the dataset; they only grow until
    // the table is cleared.
    m_IsStatic = m_RecordingManager && m_RecordingManager->GetIsPlayingBack();
    if (!m_IsStatic && m_MappingDataset) {
        // The dataset already holds the new block: keep at most as many rows as it has blocks.
        const int blocks = DatasetBlockCount();
        // The added 1 is the row about to come. With 10 rows and a dataset that stays at 10 blocks
        // the excess is 1 and row 0 goes; if the dataset has grown to 11, nothing is removed.
        const int excess = m_RowCount + 1 - blocks;
        if (m_RowCount > 0 && excess > 0) {
            // If the dataset shrank a lot, the excess can be larger than the table; no more rows
            // are removed than exist.
            const int removed = std::min(m_RowCount, excess);
            beginRemoveRows(QModelIndex(), 0, removed - 1);
            m_MappingBlocks.erase(m_MappingBlocks.begin(), m_MappingBlocks.begin() + removed);
            m_RowCount -= removed;
            endRemoveRows();
        }
    }
    beginInsertRows(QModelIndex(), m_RowCount, m_RowCount);
    m_MappingBlocks.push_back(block);
    ++m_RowCount;
    endInsertRows();
}

void CMeasureBlockData::SetMeasureBlocksMapping(const std::deque<QSharedPointer<CMeasureBlockMapping>>& blocks,
                                                int count)
{
    std::deque<QSharedPointer<CMeasureBlockMapping>> added;
    // A negative count is taken as 0, and one beyond the list is cut to its size.
    const std::size_t n = std::min(blocks.size(), static_cast<std::size_t>(std::max(0, count)));
    for (std::size_t i = 0; i < n; ++i) {
        // Null blocks are left out before anything is counted, so the announced range matches the
        // rows really added.
        if (!blocks[i].isNull()) {
            added.push_back(blocks[i]);
        }
    }
    if (added.empty()) {
        return;
    }
    m_IsStatic = m_RecordingManager && m_RecordingManager->GetIsPlayingBack();
    if (!m_IsStatic && m_MappingDataset) {
        // As block after block would: at most as many rows as the dataset holds blocks, the
        // newest kept.
        const std::size_t window = static_cast<std::size_t>(std::max(1, DatasetBlockCount()));
        // The window is at least 1, so the newest block survives even when the dataset reports no
        // blocks. With a window of 3 and 5 new blocks, the first two are dropped.
        if (added.size() > window) {
            added.erase(added.begin(), added.end() - static_cast<long>(window));
        }
        // With 8 rows, 4 new blocks and a window of 10 the excess is 2: rows 0 and 1 go, and the
        // table ends with 10.
        const int excess = static_cast<int>(m_MappingBlocks.size() + added.size()) - static_cast<int>(window);
        if (m_RowCount > 0 && excess > 0) {
            const int removed = std::min(m_RowCount, excess);
            beginRemoveRows(QModelIndex(), 0, removed - 1);
            m_MappingBlocks.erase(m_MappingBlocks.begin(), m_MappingBlocks.begin() + removed);
            m_RowCount -= removed;
            endRemoveRows();
        }
    }
    const int first = m_RowCount;
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(added.size()) - 1);
    m_MappingBlocks.insert(m_MappingBlocks.end(), added.begin(), added.end());
    m_RowCount += static_cast<int>(added.size());
    endInsertRows();
}

void CMeasureBlockData::RefreshRows()
{
    // An empty table has no last row to name, so no signal is sent for it.
    if (m_RowCount > 0) {
        emit dataChanged(index(0, 0), index(m_RowCount - 1, kColumnCount - 1));
    }
}
