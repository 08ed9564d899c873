// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "presentation/parameters/CAlarmParametersRangeViewModel.h"

class COperationMeasure;

/// The alarm of the Meter page: state, component (B, B·B', Bx, By, Bz, ε(B)) and limits, written into
/// the operation's `AlarmParametersMeter`.
class CAlarmParametersMeterViewModel : public CAlarmParametersRangeViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned and outlives the view model; null gives an inert view model.
    explicit CAlarmParametersMeterViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CAlarmParametersMeterViewModel() override;
};
