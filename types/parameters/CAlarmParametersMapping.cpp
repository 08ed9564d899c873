// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CAlarmParametersMapping.h"

// Passes the parent on; the settings and their signals come from CAlarmParametersRange.
CAlarmParametersMapping::CAlarmParametersMapping(QObject* parent) : CAlarmParametersRange(parent) {}

CAlarmParametersMapping::~CAlarmParametersMapping() = default;
