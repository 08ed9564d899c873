// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersAcAnalysisViewModel.h"

#include "engine/operations/COperationMeasure.h"

// Supplies the axis base with the operation's AC-analysis alarm object, or null without an
// operation, and with five components; CAxis::dB is not offered, so it has no row.
CAlarmParametersAcAnalysisViewModel::CAlarmParametersAcAnalysisViewModel(COperationMeasure* operation, QObject* parent)
    : CAlarmParametersAxisViewModel(
          operation, operation ? operation->GetOperationParameters()->GetAlarmParametersAcAnalysis() : nullptr,
          {CAxis::B, CAxis::BBprime, CAxis::Bx, CAxis::By, CAxis::Bz}, parent)
{
}

CAlarmParametersAcAnalysisViewModel::~CAlarmParametersAcAnalysisViewModel() = default;
