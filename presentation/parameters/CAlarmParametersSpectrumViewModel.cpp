// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersSpectrumViewModel.h"

#include "engine/operations/COperationMeasure.h"

// Hands the plain alarm base, without components or limits, the Spectrum alarm object of the
// operation, or null without an operation, so only the state is edited.
CAlarmParametersSpectrumViewModel::CAlarmParametersSpectrumViewModel(COperationMeasure* operation, QObject* parent)
    : CAlarmParametersViewModel(
          operation, operation ? operation->GetOperationParameters()->GetAlarmParametersSpectrum() : nullptr, parent)
{
}

CAlarmParametersSpectrumViewModel::~CAlarmParametersSpectrumViewModel() = default;
