// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CUnits.h"

namespace Numeric {

/// Number of field units in the conversion table: TESLA .. ADC, numbered by CUnits::GetUnitIndex.
constexpr int kUnitCount = 12;

/// Converts `value` from the unit of table index `fromIndex` to that of `toIndex` (0..11, as
/// CUnits::GetUnitIndex gives them) and writes it to `result`.
///
/// Returns false, and leaves `result` untouched, when an index lies outside 0..11, when
/// `result` is null, or when one side is ADC and the other a physical unit: raw converter
/// counts have no fixed relation to the field, so there is no honest answer to give.
bool ConvertUnitValueByIndex(int fromIndex, int toIndex, float* result, float value);

/// Converts `value` between two units through ConvertUnitValueByIndex. Units outside the twelve
/// field units (HZ, DEGREE, DECIBEL, PERCENT, UNKNOWN) map to index 0 and are treated as tesla:
/// callers deal with those units themselves before they convert.
bool ConvertUnitValue(CUnits::UnitType from, CUnits::UnitType to, float* result, float value);

/// The factor from one unit to another as the table holds it (a single-precision number kept in
/// double precision); NaN for an index outside 0..11 and for ADC paired with a physical unit.
double UnitConversionFactor(int fromIndex, int toIndex);

}  // namespace Numeric
