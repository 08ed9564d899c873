// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CTriggerPlugin.h"

// Passes the parent up and leaves Name empty until the plug-in sets it.
CTriggerPlugin::CTriggerPlugin(QObject* parent) : CPlugin(parent) {}

CTriggerPlugin::~CTriggerPlugin() = default;
