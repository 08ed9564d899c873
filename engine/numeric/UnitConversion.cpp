// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/UnitConversion.h"

#include <array>
#include <limits>

namespace Numeric {
namespace {

constexpr int kAdcIndex = 11;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMu0 = 4.0 * kPi * 1e-7;  // flux density of one A/m in vacuum, in tesla
constexpr double kProtonMHzPerTesla = 42.576385;

// The value of one unit in tesla, by table index (ADC has none).
constexpr std::array<double, kAdcIndex> kTeslaPerUnit = {
    1.0,                       // T
    1e-3,                      // mT
    1e-6,                      // µT
    1e-9,                      // nT
    1e-4,                      // G
    1e-1,                      // kG
    1e-7,                      // mG
    1.0 / kProtonMHzPerTesla,  // MHzp
    kMu0,                      // A/m
    kMu0 * 1e3,                // kA/m
    kMu0 * 1e-3,               // mA/m
};

using FactorTable = std::array<std::array<double, kUnitCount>, kUnitCount>;

// Each factor is rounded to single precision once, so that every conversion between two units
// multiplies by exactly the same number wherever it is made (alarm checks, limits file, display).
constexpr FactorTable MakeFactorTable()
{
    FactorTable table{};
    for (int from = 0; from < kUnitCount; ++from) {
        for (int to = 0; to < kUnitCount; ++to) {
            if (from == kAdcIndex || to == kAdcIndex) {
                table[from][to] = (from == to) ? 1.0 : std::numeric_limits<double>::quiet_NaN();
            } else {
                table[from][to] = static_cast<double>(static_cast<float>(kTeslaPerUnit[from] / kTeslaPerUnit[to]));
            }
        }
    }
    return table;
}

constexpr FactorTable kFactors = MakeFactorTable();

bool IsValidIndex(int index) { return index >= 0 && index < kUnitCount; }

bool IsConvertible(int fromIndex, int toIndex)
{
    if (!IsValidIndex(fromIndex) || !IsValidIndex(toIndex)) {
        return false;
    }
    return (fromIndex == kAdcIndex) == (toIndex == kAdcIndex);
}

}  // namespace

double UnitConversionFactor(int fromIndex, int toIndex)
{
    if (!IsConvertible(fromIndex, toIndex)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return kFactors[fromIndex][toIndex];
}

bool ConvertUnitValueByIndex(int fromIndex, int toIndex, float* result, float value)
{
    if (result == nullptr || !IsConvertible(fromIndex, toIndex)) {
        return false;
    }
    *result = static_cast<float>(static_cast<double>(value) * kFactors[fromIndex][toIndex]);
    return true;
}

bool ConvertUnitValue(CUnits::UnitType from, CUnits::UnitType to, float* result, float value)
{
    return ConvertUnitValueByIndex(CUnits::GetUnitIndex(from), CUnits::GetUnitIndex(to), result, value);
}

}  // namespace Numeric
