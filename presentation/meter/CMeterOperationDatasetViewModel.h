// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "presentation/charts/CChart2DMeterData.h"
#include "presentation/tables/CMeasureBlockData.h"

class COperationMeasure;

/// The table and the time-series chart of the Meter page, built on the measure operation.
class CMeterOperationDatasetViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMeasureBlockData* TableData   READ TableData   CONSTANT)
    Q_PROPERTY(CChart2DMeterData* Chart2DData READ Chart2DData CONSTANT)
    // clang-format on

public:
    /// `operation` (not owned) must outlive this object.
    explicit CMeterOperationDatasetViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CMeterOperationDatasetViewModel() override;

    CMeasureBlockData* TableData() { return &m_TableData; }
    CChart2DMeterData* Chart2DData() { return &m_Chart2DData; }

private:
    CMeasureBlockData m_TableData;
    CChart2DMeterData m_Chart2DData;
};
