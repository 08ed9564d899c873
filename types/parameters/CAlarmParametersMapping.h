// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/parameters/CAlarmParametersRange.h"

// Alarm settings of the Mapping page.
class QUVEXAL_TYPES_EXPORT CAlarmParametersMapping : public CAlarmParametersRange
{
    Q_OBJECT
public:
    explicit CAlarmParametersMapping(QObject* parent = nullptr);
    ~CAlarmParametersMapping() override;
};
