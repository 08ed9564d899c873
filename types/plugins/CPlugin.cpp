// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CPlugin.h"

// Gives all plug-in kinds their QObject base; a null parent means no owner.
CPlugin::CPlugin(QObject* parent) : QObject(parent) {}

CPlugin::~CPlugin() = default;
