// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A magnetic flux density, or any sample value, as a 32-bit IEEE float. The unit travels
// separately as a CUnits::UnitType. Meta-object declarations (properties, signals) spell the
// type as float so that QML and queued connections need no alias registration.
typedef float tFlux;
