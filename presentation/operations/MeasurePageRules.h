// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>

#include "engine/recording/CRecordingManagerMeasure.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"
#include "presentation/parameters/CReplayParametersViewModel.h"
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

/// After a file was loaded: the replay range is the whole file and the page shows its last
/// block.
inline void ShowWholeLoadedRange(CReplayParametersViewModel& replay, CRecordingManagerMeasure& rm)
{
    const int n = rm.GetDataSet()->BlockCount();
    replay.setNumBlocks(n);
    replay.setStartingBlock(1);
    replay.setEndingBlock(n);
    replay.setCurrentBlock(replay.EndingBlock());
    rm.SetReplayIndex(n >= 1 ? n - 1 : 0);
}

/// The selections of the measurement box after its "Default" button.
inline void ResetSelections(CMeasurementParametersViewModel& parameters)
{
    parameters.setSelectedUnitIndex(0);
    parameters.setSelectedUncertaintyUnitIndex(0);
    parameters.setSelectedRangeIndex(0);
    parameters.setSelectedTriggerIndex(0);
}

/// Tells the recording manager that the block it handed on has been drawn.
inline void BlockDrawn(CRecordingManager& rm)
{
    if (rm.GetIsProcessingBlock()) {
        rm.SetIsProcessingBlock(false);
    }
}

}  // namespace MeasurePageRules
