// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <QStringList>

#include "engine/data/CDataSetMeasurement.h"
#include "presentation/charts/CChart2DFieldsData.h"
#include "presentation/charts/CSampleFilter.h"

class CMeasureBlock;
class COperationMeasure;
class CSettings;

/// The Meter page's chart: every sample of every block is one point, smoothed by the filter
/// the user picks in the "Smoothing filter" box (kept in the application settings).
class CChart2DMeterData : public CChart2DFieldsData
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(uint           AveragingCount     READ GetAveragingCount     WRITE SetAveragingCount     NOTIFY AveragingCountChanged)
    Q_PROPERTY(AveragingModes AveragingMode      READ GetAveragingMode      WRITE SetAveragingMode      NOTIFY AveragingModeChanged)
    Q_PROPERTY(int            AveragingModeIndex READ GetAveragingModeIndex WRITE SetAveragingModeIndex NOTIFY AveragingModeIndexChanged)
    Q_PROPERTY(QStringList    AveragingModeNames READ GetAveragingModeNames WRITE SetAveragingModeNames NOTIFY AveragingModeNamesChanged)
    // clang-format on

public:
    enum AveragingModes
    {
        Off = 0,
        Exponential = 1,
        Moving = 2
    };
    Q_ENUM(AveragingModes)

    /// `operation` (not owned) supplies the sample budget, the dataset's acquisition settings
    /// and, through the dataset, the application settings.
    explicit CChart2DMeterData(COperationMeasure* operation, QObject* parent = nullptr);
    ~CChart2DMeterData() override;

    uint GetAveragingCount() const { return m_AveragingCount; }
    AveragingModes GetAveragingMode() const { return m_AveragingMode; }
    int GetAveragingModeIndex() const { return m_AveragingModeIndex; }
    QStringList GetAveragingModeNames() const { return m_AveragingModeNames; }
    void SetAveragingCount(uint value);                    // on change
    void SetAveragingMode(AveragingModes value);           // on change
    void SetAveragingModeIndex(int value);                 // on change
    void SetAveragingModeNames(const QStringList& value);  // on change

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

    /// Writes the settings file (the filter choice is already in the settings).
    Q_INVOKABLE void saveAveragingParameter();

signals:
    void AveragingCountChanged(uint AveragingCount);
    void AveragingModeChanged(AveragingModes AveragingMode);
    void AveragingModeIndexChanged(int AveragingModeIndex);
    void AveragingModeNamesChanged(QStringList AveragingModeNames);

public slots:
    void onAveragingModeIndexChange();
    void onAveragingCountIndexChange();

protected:
    void AppendNewResults() override;
    void ResetFilterState() override;

private:
    CSettings* Settings() const;
    double WindowEnd(const CDataSetMeasurement::BlockQueue& blocks, int index, bool placeAtIndex);
    void SetXmaxAndWindow(double end);

    uint m_AveragingCount = 1;
    AveragingModes m_AveragingMode = Off;
    int m_AveragingModeIndex = 0;
    QStringList m_AveragingModeNames;
    COperationMeasure* m_OwnerOperation = nullptr;
    CSampleFilter m_Filter;
};
