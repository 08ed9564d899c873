// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <deque>

#include "engine/data/CDataSetMeasurement.h"
#include "presentation/charts/CChart2DSmoothedFieldsData.h"
#include "presentation/charts/CSampleFilter.h"

class CMeasureBlock;
class COperationMeasure;

/// The Meter page's chart: every sample of every block is one point, smoothed by the filter
/// the user picks in the "Smoothing filter" box (kept in the application settings).
///
/// While its tab is hidden the chart only holds on to the live blocks it is given, as many of the
/// newest as it draws plus what its filter needs before them (at most as many again), and reads
/// their samples when the tab is shown again or a dataset is loaded or browsed (a clear lets go
/// of them): reading 65535 sample objects per block costs far more than keeping a pointer to the
/// block. Without a sample budget it reads every block at once, as it would have to keep all.
class CChart2DMeterData : public CChart2DSmoothedFieldsData
{
    Q_OBJECT

public:
    /// `operation` (not owned) supplies the sample budget, the dataset's acquisition settings
    /// and, through the dataset, the application settings.
    explicit CChart2DMeterData(COperationMeasure* operation, QObject* parent = nullptr);
    ~CChart2DMeterData() override;

    /// One live or replayed block; the first block of an empty chart re-places both axes.
    void AddMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    /// Every block of a dataset, the whole axis shown.
    void LoadDataset(const CDataSetMeasurement::BlockQueue& blocks);
    /// The blocks up to `index` (placeAtIndex false) or every block with the window ending at
    /// block `index` (placeAtIndex true).
    void LoadDatasetUntil(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex);
    /// Places the window at block `index` without loading anything.
    void ScrollToBlock(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex);
    /// Appends the samples of a block, filters them and drops the oldest beyond the budget.
    void ProcessMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    void SetShown(bool shown) override;
    void ClearChartData() override;
    /// The live blocks taken while hidden whose samples are still to be read.
    std::size_t WaitingBlockCount() const { return m_Waiting.size(); }

protected:
    void AppendNewResults() override;
    void ResetFilterState() override;
    CSettings* Settings() const override;
    void AveragingChanged() override;

private:
    void TakeMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    /// Keeps a block taken while hidden, and lets go of the oldest kept ones no longer needed.
    void Wait(const QSharedPointer<CMeasureBlock>& block);
    /// Reads the samples of the blocks kept while hidden, as if each had been taken on arrival.
    void CatchUp();
    /// How many samples before the first drawn one the filter needs to reach the values it would
    /// have had with every sample before.
    std::size_t FilterHistory() const;
    double WindowEnd(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex);
    void SetXmaxAndWindow(double end);

    COperationMeasure* m_OwnerOperation = nullptr;
    CSampleFilter m_Filter;
    std::deque<QSharedPointer<CMeasureBlock>> m_Waiting;
    std::size_t m_WaitingSamples = 0;
    /// Older blocks were let go while waiting: the samples drawn before are no longer the newest.
    bool m_WaitingReplacesDrawn = false;
};
