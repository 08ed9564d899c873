// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CTrigger.h"

namespace {

// Translates trigger modes to text and back through one table. Its order must follow the
// enumerators, since both directions index it by mode minus CONTINUOUS: TIMER is 3, so it uses
// entry 2, "Timer".
const char* const kTriggerTexts[] = {"Continuous", "Immediate", "Timer", "External"};

}  // namespace

CTrigger::CTrigger(QObject* parent) : QObject(parent) {}

CTrigger::~CTrigger() = default;

QString CTrigger::GetTriggerText(TriggerMode mode)
{
    const int value = static_cast<int>(mode);
    // A mode cast from some other integer may lie outside the enumeration; this check keeps the
    // index within the table.
    if (value < CONTINUOUS || value > EXTERNAL) {
        return QString();
    }
    return QString::fromLatin1(kTriggerTexts[value - CONTINUOUS]);
}

CTrigger::TriggerMode CTrigger::GetTriggerFromText(const QString& text)
{
    for (int value = CONTINUOUS; value <= EXTERNAL; ++value) {
        if (text == QLatin1String(kTriggerTexts[value - CONTINUOUS])) {
            return static_cast<TriggerMode>(value);
        }
    }
    return CONTINUOUS;
}
