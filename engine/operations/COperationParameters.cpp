// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/operations/COperationParameters.h"

// Leaves the settings objects at their own defaults; only the holder gets the parent.
COperationParameters::COperationParameters(QObject* parent) : QObject(parent) {}

COperationParameters::~COperationParameters() = default;
