// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "presentation/parameters/CAlarmParametersRangeViewModel.h"

class COperationMapping;

/// The alarm of the Mapping page: state, component (B, B·B', Bx, By, Bz, ε(B)) and limits, written into
/// the operation's `AlarmParametersMapping`.
class CAlarmParametersMappingViewModel : public CAlarmParametersRangeViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned and outlives the view model; null gives an inert view model.
    explicit CAlarmParametersMappingViewModel(COperationMapping* operation, QObject* parent = nullptr);
    ~CAlarmParametersMappingViewModel() override;
};
