// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// How an alarm is raised. The values are shared with the plug-ins and the parameter files.
class QUVEXAL_TYPES_EXPORT CAlarm : public QObject
{
    Q_OBJECT
public:
    enum AlarmState
    {
        Off = 1,              // no alarm
        Notification = 2,     // tray balloon
        Audio = 3,            // tray balloon and system beep
        FlagNotification = 4  // flag shown in the page only
    };
    Q_ENUM(AlarmState)

    explicit CAlarm(QObject* parent = nullptr);
    ~CAlarm() override;
};
