// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>

#include "engine/data/CDataSetMeasurement.h"
#include "presentation/charts/CChart2DSmoothedFieldsData.h"
#include "presentation/charts/CSampleFilter.h"

class CMeasureBlock;
class COperationMeasure;

/// The Meter page's chart: every sample of every block is one point, smoothed by the filter
/// the user picks in the "Smoothing filter" box (kept in the application settings).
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

protected:
    void AppendNewResults() override;
    void ResetFilterState() override;
    CSettings* Settings() const override;
    void AveragingChanged() override;

private:
    double WindowEnd(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex);
    void SetXmaxAndWindow(double end);

    COperationMeasure* m_OwnerOperation = nullptr;
    CSampleFilter m_Filter;
};
