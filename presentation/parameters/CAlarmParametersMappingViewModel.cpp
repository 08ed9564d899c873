// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersMappingViewModel.h"

#include "engine/operations/COperationMapping.h"

// Hands the range base the Mapping alarm object of the operation; the operation is tested before
// its parameters are read, and null passes on as a null stored object.
CAlarmParametersMappingViewModel::CAlarmParametersMappingViewModel(COperationMapping* operation, QObject* parent)
    : CAlarmParametersRangeViewModel(
          operation, operation ? operation->GetOperationParameters()->GetAlarmParametersMapping() : nullptr, parent)
{
}

CAlarmParametersMappingViewModel::~CAlarmParametersMappingViewModel() = default;
