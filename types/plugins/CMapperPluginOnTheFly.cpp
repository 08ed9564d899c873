// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CMapperPluginOnTheFly.h"

// Restates the inherited default Mode of 1, keeping it matched to this class.
CMapperPluginOnTheFly::CMapperPluginOnTheFly(QObject* parent) : CMapperPlugin(parent) { Mode = kModeOnTheFly; }

CMapperPluginOnTheFly::~CMapperPluginOnTheFly() = default;
