// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "types/TypesExport.h"

// How the instrument is paced, with the text forms written into parameter and record files.
class QUVEXAL_TYPES_EXPORT CTrigger : public QObject
{
    Q_OBJECT
public:
    enum TriggerMode
    {
        CONTINUOUS = 1,
        IMMEDIATE = 2,
        TIMER = 3,
        EXTERNAL = 4  // paced by a trigger plug-in
    };
    Q_ENUM(TriggerMode)

    explicit CTrigger(QObject* parent = nullptr);
    ~CTrigger() override;

    // "Continuous", "Immediate", "Timer", "External"; empty for any other value.
    static QString GetTriggerText(TriggerMode mode);
    // Exact, case-sensitive match; anything else gives CONTINUOUS, so a file always yields a
    // valid mode.
    static TriggerMode GetTriggerFromText(const QString& text);
};
