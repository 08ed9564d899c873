// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>

#include "engine/recording/CRecordingManagerMeasure.h"
#include "types/core/CMeasureBlock.h"

/// Rules the Meter, Spectrum and AC-analysis pages share about the block they show.
namespace MeasurePageRules {

/// The user looks at stored blocks (a replay, a loaded file, or a stopped recording kept in
/// memory) rather than at the instrument's newest block.
inline bool IsBrowsing(const CRecordingManager& rm)
{
    return rm.GetIsPlayingBack() || rm.GetIsDataLoaded() || (!rm.GetIsRecording() && rm.GetIsIdleWithData());
}

/// Browsing a stored dataset block by block, without a replay running.
inline bool IsBrowsingStoredData(const CRecordingManager& rm)
{
    return !rm.GetIsPlayingBack() && !rm.GetIsRecording() && rm.GetIsIdleWithData();
}

/// The block on display: while browsing the block at `ReplayIndex` (the newest one when that is
/// outside the dataset), else the newest; null for an empty dataset.
inline QSharedPointer<CMeasureBlock> ShownBlock(CRecordingManagerMeasure& rm)
{
    const CDataSetMeasurement::BlockQueue& blocks = rm.GetDataSet()->GetMeasureBlocks();
    if (blocks.empty()) {
        return {};
    }
    const int index = rm.GetReplayIndex();
    if (IsBrowsing(rm) && index >= 0 && static_cast<std::size_t>(index) < blocks.size()) {
        return blocks[static_cast<std::size_t>(index)];
    }
    return blocks.back();
}

/// Alarm balloons and beeps are for the field measured now: never for blocks of a file, a
/// replay or a stored recording.
inline bool MayNotify(const CRecordingManager& rm) { return !IsBrowsing(rm); }

}  // namespace MeasurePageRules
