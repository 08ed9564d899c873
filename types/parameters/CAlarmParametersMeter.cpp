// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CAlarmParametersMeter.h"

// Construction only: state, axis, limits and unit are inherited from CAlarmParametersRange.
CAlarmParametersMeter::CAlarmParametersMeter(QObject* parent) : CAlarmParametersRange(parent) {}

CAlarmParametersMeter::~CAlarmParametersMeter() = default;
