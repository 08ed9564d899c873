// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"

/// Registers, by name, the types that cross threads or reach QML through the plug-in
/// interfaces: measure blocks, positions and orientations (queued signals), bound and
/// parameter pointers, and the unit, trigger and range lists.
///
/// The types library calls it when it is loaded, so a driver may emit a block from its own
/// thread before anyone else has touched these types. Calling it again does nothing.
QUVEXAL_TYPES_EXPORT void RegisterPluginMetaTypes();
