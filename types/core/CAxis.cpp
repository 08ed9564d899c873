// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CAxis.h"

// Holds no state; the parent, if given, owns and deletes it.
CAxis::CAxis(QObject* parent) : QObject(parent) {}

CAxis::~CAxis() = default;
