// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersMeterViewModel.h"

#include "engine/operations/COperationMeasure.h"

// Hands the range base the Meter alarm object, one of several kept in the parameters of a
// COperationMeasure, or null when there is no operation.
CAlarmParametersMeterViewModel::CAlarmParametersMeterViewModel(COperationMeasure* operation, QObject* parent)
    : CAlarmParametersRangeViewModel(
          operation, operation ? operation->GetOperationParameters()->GetAlarmParametersMeter() : nullptr, parent)
{
}

CAlarmParametersMeterViewModel::~CAlarmParametersMeterViewModel() = default;
