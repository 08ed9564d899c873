// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "presentation/parameters/CAlarmParametersAxisViewModel.h"

class COperationMeasure;

/// The alarm of the AC-analysis page: state and component (B, B·B', Bx, By, Bz; the bands are
/// compared with the exposure limits), written into the operation's `AlarmParametersAcAnalysis`.
/// Its `FlagNotification` stays unused: that page's flag belongs to its band table.
class CAlarmParametersAcAnalysisViewModel : public CAlarmParametersAxisViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned and outlives the view model; null gives an inert view model.
    explicit CAlarmParametersAcAnalysisViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CAlarmParametersAcAnalysisViewModel() override;
};
