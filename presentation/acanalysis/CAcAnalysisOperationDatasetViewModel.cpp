// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/acanalysis/CAcAnalysisOperationDatasetViewModel.h"

// Hands one operation to both the table and the chart, which are members and so live exactly as
// long as this object.
CAcAnalysisOperationDatasetViewModel::CAcAnalysisOperationDatasetViewModel(COperationMeasure* operation,
                                                                           QObject* parent)
    : QObject(parent), m_TableData(operation, this), m_Chart2DData(operation, this)
{
}

CAcAnalysisOperationDatasetViewModel::~CAcAnalysisOperationDatasetViewModel() = default;
