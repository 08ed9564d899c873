// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/meter/CMeterOperationDatasetViewModel.h"

#include "engine/operations/COperationMeasure.h"

// Hands the operation's data set and recording manager to the table and the operation itself to
// the chart, so `operation` must not be null here.
CMeterOperationDatasetViewModel::CMeterOperationDatasetViewModel(COperationMeasure* operation, QObject* parent)
    : QObject(parent),
      m_TableData(operation->GetRecordingManager()->GetDataSet(), operation->GetRecordingManager(), this),
      m_Chart2DData(operation, this)
{
}

CMeterOperationDatasetViewModel::~CMeterOperationDatasetViewModel() = default;
