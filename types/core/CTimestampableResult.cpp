// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CTimestampableResult.h"

CTimestampableResult::CTimestampableResult(QObject* parent) : QObject(parent) {}

CTimestampableResult::~CTimestampableResult() = default;
