// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CMapperPluginStopAndGo.h"

// Replaces the base's Mode of 1 with 2; otherwise the program's class check fails.
CMapperPluginStopAndGo::CMapperPluginStopAndGo(QObject* parent) : CMapperPlugin(parent) { Mode = kModeStopAndGo; }

CMapperPluginStopAndGo::~CMapperPluginStopAndGo() = default;
