// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <deque>
#include <vector>

#include "app/shell/settings/CSettings.h"
#include "engine/data/CDataSetMapping.h"
#include "presentation/charts/CChart2DSmoothedFieldsData.h"
#include "presentation/charts/CKeyOrderedRecords.h"
#include "presentation/charts/CMappingBlockColumns.h"

class CMeasureBlock;
class CMeasureBlockMapping;
class COperationMapping;

/// The Mapping page's 2-D chart. The horizontal axis is time or one coordinate of the probe
/// position, chosen by the setting Mapping2DPlotHorizontalAxisType when the model is built.
/// Each block is rotated once by its orientation, smoothed on its own and kept as a record in
/// key order (time of its first sample, or its position); at most NbPointsAxeX rows are picked
/// evenly across the records inside the shown range and their samples.
class CChart2DMappingData : public CChart2DSmoothedFieldsData
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CSettings::t_Mapping2DPlotHorizontalAxisType HorizontalAxisType READ GetHorizontalAxisType CONSTANT)
    // clang-format on

public:
    using RecordPointer = QSharedPointer<CMappingBlockColumns>;

    /// `operation` (not owned) supplies the sample budget, the dataset's acquisition settings
    /// and, through its dataset, the application settings (filter and axis type).
    explicit CChart2DMappingData(COperationMapping* operation, QObject* parent = nullptr);
    ~CChart2DMappingData() override;

    CSettings::t_Mapping2DPlotHorizontalAxisType GetHorizontalAxisType() const { return m_HorizontalAxisType; }
    bool IsTimeAxis() const { return m_HorizontalAxisType == CSettings::e_HorizAxisIsTime; }
    double GetPositionMargin() const { return m_PositionMargin; }

    /// One live or replayed block; anything but a mapping block is ignored.
    void AddMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    void LoadDataset(const CDataSetMapping::BlockQueue& blocks);
    /// Blocks 0 to `index`; an index outside the dataset loads nothing.
    void LoadDatasetUntil(const CDataSetMapping::BlockQueue& blocks, int index);
    void ProcessMeasureBlock(const QSharedPointer<CMeasureBlockMapping>& block);
    void ClearChartData() override;

    Q_INVOKABLE void refreshLegendData(double axeXMin, double axeXMax) override;
    Q_INVOKABLE void resetAxisXDelta(bool resetFullAxis = false) override;

    // Read access for the tests.
    int RecordCount() const { return m_Records.Size(); }
    /// Record `index` in key order.
    const RecordPointer& RecordAt(int index) const { return m_Records.At(index); }
    int BlockCount() const { return static_cast<int>(m_Blocks.size()); }
    unsigned long long SampleCount() const { return m_SampleCount; }

protected:
    void ScrollAxisX(unsigned long long count) override;
    void UpdateAxisXLabels() override;
    void UpdateDownsampling() override;
    /// Builds every record again from the kept blocks (after a filter change).
    void AppendNewResults() override;
    CSettings* Settings() const override;

private:
    double KeyOf(const CMeasureBlockMapping& block) const;
    RecordPointer BuildRecord(const QSharedPointer<CMeasureBlockMapping>& block);
    /// Takes the blocks in one go: records are put in key order once at the end.
    void LoadBlocks(const CDataSetMapping::BlockQueue& blocks, std::size_t count);
    /// Key order of every kept block's record, built at once.
    void SortAllRecords();
    /// The data range of the horizontal axis after the kept records changed.
    void UpdateDataRange();
    /// X of a record's sample on the time axis.
    double RecordX(const CMappingBlockColumns& record, int sample) const
    {
        return record.Time(sample) - GetTimeOrigin();
    }
    /// X of the newest sample (time axis).
    double NewestX() const;
    /// Half-open range of records whose samples may fall in Xmin .. Xmax.
    void VisibleRecords(int& first, int& last) const;
    /// Index of the last record whose key lies at or below `x` (on the axis), -1 when none.
    int LastRecordAtOrBelow(double x) const;
    void SetPositionWindow(double lastKey);
    void UpdateOrigin();

    CSettings::t_Mapping2DPlotHorizontalAxisType m_HorizontalAxisType = CSettings::e_HorizAxisIsTime;
    double m_PositionMargin = 1.0;
    COperationMapping* m_OwnerOperation = nullptr;
    std::deque<QSharedPointer<CMeasureBlockMapping>> m_Blocks;  ///< arrival order
    std::deque<RecordPointer> m_BlockRecords;                   ///< record of each kept block, null when not plotted
    CKeyOrderedRecords m_Records;                               ///< key order; equal keys: the latest first
    bool m_LoadingBlocks = false;                               ///< records are sorted once the load is done
    unsigned long long m_SampleCount = 0;
    std::vector<float> m_Scratch;
    std::vector<double> m_TimeScratch;  ///< times of the block being made a record
    std::vector<float> m_ValueScratch;  ///< its columns
};
