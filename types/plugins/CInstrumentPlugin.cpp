// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CInstrumentPlugin.h"

// Forwards the parent through CPlugin to QObject, whose ownership rules then apply.
CInstrumentPlugin::CInstrumentPlugin(QObject* parent) : CPlugin(parent) {}

CInstrumentPlugin::~CInstrumentPlugin() = default;
