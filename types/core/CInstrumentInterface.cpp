// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CInstrumentInterface.h"

// Hands the parent to QObject; the object holds no state.
CInstrumentInterface::CInstrumentInterface(QObject* parent) : QObject(parent) {}

CInstrumentInterface::~CInstrumentInterface() = default;
