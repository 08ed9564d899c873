// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "presentation/acanalysis/CFrequencyTableData.h"
#include "presentation/charts/CChart2DAcAnalysisData.h"

class COperationMeasure;

/// The band table and the figure-of-merit chart of the AC-analysis page.
class CAcAnalysisOperationDatasetViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CFrequencyTableData*    TableData   READ TableData   CONSTANT)
    Q_PROPERTY(CChart2DAcAnalysisData* Chart2DData READ Chart2DData CONSTANT)
    // clang-format on

public:
    /// `operation` (not owned) must outlive this object.
    explicit CAcAnalysisOperationDatasetViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CAcAnalysisOperationDatasetViewModel() override;

    CFrequencyTableData* TableData() { return &m_TableData; }
    CChart2DAcAnalysisData* Chart2DData() { return &m_Chart2DData; }

private:
    CFrequencyTableData m_TableData;
    CChart2DAcAnalysisData m_Chart2DData;
};
