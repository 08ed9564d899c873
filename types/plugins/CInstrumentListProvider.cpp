// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CInstrumentListProvider.h"

#include "types/plugins/CInstrument.h"

// Passes the parent to QObject, so a provider given one is deleted with it.
CInstrumentListProvider::CInstrumentListProvider(QObject* parent) : QObject(parent) {}

CInstrumentListProvider::~CInstrumentListProvider() = default;
