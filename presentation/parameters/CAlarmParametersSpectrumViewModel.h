// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "presentation/parameters/CAlarmParametersViewModel.h"

class COperationMeasure;

/// The alarm of the Spectrum page: only its state (the spectrum is compared with the exposure
/// limits), written into the operation's `AlarmParametersSpectrum`.
class CAlarmParametersSpectrumViewModel : public CAlarmParametersViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned and outlives the view model; null gives an inert view model.
    explicit CAlarmParametersSpectrumViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CAlarmParametersSpectrumViewModel() override;
};
