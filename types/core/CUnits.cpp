// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CUnits.h"

#include <QMap>

namespace {

// Indexed by enumerator value; entry 0 stands for every value outside the enumeration.
const char* const kUnitTexts[] = {"",    "T",    "mT",   u8"\u00b5T", "nT", "G",        "kG", "mG", "MHzp",
                                  "A/m", "kA/m", "mA/m", "ADC",       "Hz", u8"\u00b0", "dB", "%",  " "};

constexpr int kFirstUnit = CUnits::TESLA;
constexpr int kLastUnit = CUnits::UNKNOWN;

const QMap<CUnits::UnitType, CUnits::UnitType>& UncertaintyUnits()
{
    // NANO_TESLA, HZ, DEGREE and DECIBEL are left out on purpose: they map to themselves
    // through the fallback, as any unknown key does.
    static const QMap<CUnits::UnitType, CUnits::UnitType> kMap = {
        {CUnits::TESLA, CUnits::MILLI_TESLA},
        {CUnits::MILLI_TESLA, CUnits::MILLI_TESLA},
        {CUnits::MICRO_TESLA, CUnits::MICRO_TESLA},
        {CUnits::GAUSS, CUnits::MILLI_GAUSS},
        {CUnits::KILO_GAUSS, CUnits::MILLI_GAUSS},
        {CUnits::MILLI_GAUSS, CUnits::MILLI_GAUSS},
        {CUnits::MEGA_HERTZ_PROTON, CUnits::MEGA_HERTZ_PROTON},
        {CUnits::AMPERE_PER_METER, CUnits::MILLI_AMPERE_PER_METER},
        {CUnits::KILO_AMPERE_PER_METER, CUnits::MILLI_AMPERE_PER_METER},
        {CUnits::MILLI_AMPERE_PER_METER, CUnits::MILLI_AMPERE_PER_METER},
        {CUnits::ADC, CUnits::ADC},
        {CUnits::PERCENT, CUnits::PERCENT},
        {CUnits::UNKNOWN, CUnits::PERCENT},
    };
    return kMap;
}

}  // namespace

CUnits::CUnits(QObject* parent) : QObject(parent) {}

CUnits::~CUnits() = default;

QString CUnits::GetUnitText(UnitType unit)
{
    const int value = static_cast<int>(unit);
    if (value < kFirstUnit || value > kLastUnit) {
        return QString();
    }
    return QString::fromUtf8(kUnitTexts[value]);
}

CUnits::UnitType CUnits::GetUnitFromText(const QString& text)
{
    // UNKNOWN's own blank is not compared, so it falls through to the UNKNOWN result anyway.
    for (int value = kFirstUnit; value < kLastUnit; ++value) {
        if (text == QString::fromUtf8(kUnitTexts[value])) {
            return static_cast<UnitType>(value);
        }
    }
    return UNKNOWN;
}

int CUnits::GetUnitIndex(UnitType unit)
{
    if (!IsFieldOrAdcUnit(unit)) {
        return 0;
    }
    return static_cast<int>(unit) - 1;
}

bool CUnits::IsPhysicalFieldUnit(UnitType unit) { return unit >= TESLA && unit <= MILLI_AMPERE_PER_METER; }

bool CUnits::IsFieldOrAdcUnit(UnitType unit) { return unit >= TESLA && unit <= ADC; }

CUnits::UnitType CUnits::GetUncertaintyUnit(UnitType unit) { return UncertaintyUnits().value(unit, unit); }
