// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CBprimeResult.h"

// Sets nothing itself; the parent goes to the CXYZVector base, constructed first.
CBprimeResult::CBprimeResult(QObject* parent) : CXYZVector(parent) {}

CBprimeResult::~CBprimeResult() = default;
