// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/parameters/CAlarmParametersRange.h"

// Alarm settings of the Meter page.
class QUVEXAL_TYPES_EXPORT CAlarmParametersMeter : public CAlarmParametersRange
{
    Q_OBJECT
public:
    explicit CAlarmParametersMeter(QObject* parent = nullptr);
    ~CAlarmParametersMeter() override;
};
