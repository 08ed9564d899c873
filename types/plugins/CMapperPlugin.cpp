// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CMapperPlugin.h"

// Forwards only the parent; Mode starts at 1 and Name empty.
CMapperPlugin::CMapperPlugin(QObject* parent) : CPlugin(parent) {}

CMapperPlugin::~CMapperPlugin() = default;
