// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/AlarmNotice.h"

#include <QDebug>

#include "app/shell/seams/CNotifier.h"
#include "app/shell/utils/CUtils.h"

namespace AlarmNotice {

namespace {
constexpr int kDigits = 5;
constexpr int kBalloonMs = 5000;
}  // namespace

// Nothing here compares the value with the limits or filters on who may be notified; the caller
// must have decided both, since each call gives a notice.
void Give(CAlarm::AlarmState state, CAxis::AxisType axis, CUnits::UnitType unit, double minimum, double value,
          double maximum)
{
    const CUtils utils;
    const QString minimumText = utils.doubleToString(minimum, kDigits, false);
    const QString maximumText = utils.doubleToString(maximum, kDigits, false);
    const QString valueText = utils.doubleToString(value, kDigits, false);
    const QString axisText = CUtils::AxisTypeToDisplayString(axis);
    const QString title =
        axisText + QStringLiteral(" is out-of-limit [") + CUnits::GetUnitText(unit) + QLatin1Char(']');
    // The log line is written before the state is looked at, so a state that raises neither
    // balloon nor beep still leaves a warning. noquote() keeps QDebug from wrapping the string in
    // quotes and escaping it.
    qWarning().noquote() << title + QStringLiteral(" : Minimum = ") + minimumText + QStringLiteral(", ") + axisText +
                                QStringLiteral(" = ") + valueText + QStringLiteral(", Maximum = ") + maximumText;
    // The states build on each other: Audio passes both this test and the next, giving balloon and
    // beep, while Notification stops at the balloon.
    if (state == CAlarm::Notification || state == CAlarm::Audio) {
        CNotifier::Instance().ShowBalloon(title,
                                          QStringLiteral("Minimum = ") + minimumText + QLatin1Char('\n') + axisText +
                                              QStringLiteral(" = ") + valueText + QStringLiteral("\nMaximum = ") +
                                              maximumText,
                                          kBalloonMs);
    }
    if (state == CAlarm::Audio) {
        CNotifier::Instance().Beep();
    }
}

}  // namespace AlarmNotice
