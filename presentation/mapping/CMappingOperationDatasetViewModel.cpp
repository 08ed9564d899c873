// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CMappingOperationDatasetViewModel.h"

#include "engine/operations/COperationMapping.h"

namespace {

// Builds the chart and table models over one operation, with two helpers that look up the dataset
// and the recording manager for the table and pass null on for a null operation, because the
// member initialisers run before any check could.
CDataSetMapping* DataSetOf(COperationMapping* operation)
{
    return operation != nullptr ? operation->GetRecordingManager()->GetDataSet() : nullptr;
}

CRecordingManager* RecordingManagerOf(COperationMapping* operation)
{
    return operation != nullptr ? operation->GetRecordingManager() : nullptr;
}

}  // namespace

CMappingOperationDatasetViewModel::CMappingOperationDatasetViewModel(COperationMapping* operation, QObject* parent)
    : QObject(parent), m_Chart2DData(operation), m_TableData(DataSetOf(operation), RecordingManagerOf(operation))
{
}

CMappingOperationDatasetViewModel::~CMappingOperationDatasetViewModel() = default;
