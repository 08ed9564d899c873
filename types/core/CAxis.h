// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// The field component an alarm or a display watches.
class QUVEXAL_TYPES_EXPORT CAxis : public QObject
{
    Q_OBJECT
public:
    enum AxisType
    {
        B = 1,  // magnitude
        BBprime = 2,
        Bx = 3,
        By = 4,
        Bz = 5,
        dB = 6  // uncertainty of the magnitude
    };
    Q_ENUM(AxisType)

    explicit CAxis(QObject* parent = nullptr);
    ~CAxis() override;
};
