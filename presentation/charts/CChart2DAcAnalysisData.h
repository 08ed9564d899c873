// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <vector>

#include "engine/data/CDataSetMeasurement.h"
#include "presentation/charts/CChart2DFieldsData.h"

class CBlockFieldColumns;
class CMeasureBlock;
class COperationMeasure;

/// The AC-analysis page's chart: one point per block, the block's RMS (figure 0 and any
/// unknown figure), peak-to-peak (1) or standard deviation (2) of each series, stamped with the
/// time of the block's last sample. As many points are kept as the operation's sample budget
/// holds blocks.
class CChart2DAcAnalysisData : public CChart2DFieldsData
{
    Q_OBJECT

public:
    explicit CChart2DAcAnalysisData(COperationMeasure* operation, QObject* parent = nullptr);
    ~CChart2DAcAnalysisData() override;

    /// Adds the point of one block; a block without samples adds nothing.
    void ProcessMeasureBlock(const QSharedPointer<CMeasureBlock>& block, int figure);
    /// The same from the block's columns, read once for the whole page.
    void ProcessMeasureBlock(const CBlockFieldColumns& block, int figure);
    /// Every block, the 10-second window ending at the newest point.
    void LoadDataset(const CDataSetMeasurement::BlockQueue& blocks, int figure);
    /// The blocks up to `index` (placeAtIndex false) or every block with the window ending at
    /// block `index` (placeAtIndex true).
    void LoadDatasetUntil(const CDataSetMeasurement::BlockQueue& blocks, int figure, int index, bool placeAtIndex);

    /// Points kept at most: the sample budget divided by the block size, at least 1.
    std::size_t PointBudget() const;

protected:
    void AppendNewResults() override;

private:
    COperationMeasure* m_OwnerOperation = nullptr;
    /// The bound series of the block in hand, kept from block to block so that a block of
    /// the same size allocates nothing.
    std::vector<float> m_Lower;
    std::vector<float> m_Upper;
};
