// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CAlarm.h"
#include "types/core/CAxis.h"
#include "types/core/CUnits.h"

namespace AlarmNotice {

/// The notice of an out-of-limit field component, as the Meter and Mapping alarms give it: a
/// warning in the log ("Bx is out-of-limit [mT] : Minimum = ..., Bx = ..., Maximum = ..."), a
/// balloon for the Notification and Audio states and a beep for Audio. Limits and value in
/// `unit`, five significant digits.
void Give(CAlarm::AlarmState state, CAxis::AxisType axis, CUnits::UnitType unit, double minimum, double value,
          double maximum);

}  // namespace AlarmNotice
