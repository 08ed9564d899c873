// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CAlarm.h"

// A non-null parent deletes this object with itself; with null, the creator must.
CAlarm::CAlarm(QObject* parent) : QObject(parent) {}

CAlarm::~CAlarm() = default;
