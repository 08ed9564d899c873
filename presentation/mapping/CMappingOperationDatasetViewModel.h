// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "presentation/charts/CChart2DMappingData.h"
#include "presentation/tables/CMeasureBlockData.h"

class COperationMapping;

/// The two models that show the mapping dataset: the 2-D chart and the table (one row per
/// block, with its position and orientation). GUI thread only.
class CMappingOperationDatasetViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CChart2DMappingData* Chart2DData READ Chart2DData CONSTANT)
    Q_PROPERTY(CMeasureBlockData*   TableData   READ TableData   CONSTANT)
    // clang-format on

public:
    /// `operation` is not owned and outlives the view model; null gives empty models.
    explicit CMappingOperationDatasetViewModel(COperationMapping* operation, QObject* parent = nullptr);
    ~CMappingOperationDatasetViewModel() override;

    CChart2DMappingData* Chart2DData() { return &m_Chart2DData; }
    CMeasureBlockData* TableData() { return &m_TableData; }

private:
    // Declared in this order so that the table goes first.
    CChart2DMappingData m_Chart2DData;
    CMeasureBlockData m_TableData;
};
