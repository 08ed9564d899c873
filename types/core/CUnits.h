// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "types/TypesExport.h"

// Holder of the unit enumeration and its text forms. The values are shared with the plug-ins
// and written into files, so they must never change.
class QUVEXAL_TYPES_EXPORT CUnits : public QObject
{
    Q_OBJECT
public:
    enum UnitType : qint32
    {
        TESLA = 1,
        MILLI_TESLA = 2,
        MICRO_TESLA = 3,
        NANO_TESLA = 4,
        GAUSS = 5,
        KILO_GAUSS = 6,
        MILLI_GAUSS = 7,
        MEGA_HERTZ_PROTON = 8,
        AMPERE_PER_METER = 9,
        KILO_AMPERE_PER_METER = 10,
        MILLI_AMPERE_PER_METER = 11,
        ADC = 12,
        HZ = 13,
        DEGREE = 14,
        DECIBEL = 15,
        PERCENT = 16,
        UNKNOWN = 17
    };
    Q_ENUM(UnitType)

    // Public because QML creates it to reach the enumerators (Unit.HZ, ...).
    explicit CUnits(QObject* parent = nullptr);
    ~CUnits() override;

    // Text of a unit; one blank for UNKNOWN, empty for a value outside the enumeration.
    static QString GetUnitText(UnitType unit);
    // Exact, case-sensitive match against the texts of TESLA .. PERCENT; UNKNOWN otherwise.
    static UnitType GetUnitFromText(const QString& text);
    // Row/column of a field unit in the conversion tables (0..11); 0 for anything else.
    static int GetUnitIndex(UnitType unit);
    // Unit in which the uncertainty of a value shown in the given unit is shown.
    static UnitType GetUncertaintyUnit(UnitType unit);
    // A unit of magnetic field (tesla, gauss, proton MHz, A/m and their multiples); ADC counts
    // are not one: they have no fixed factor to the others.
    static bool IsPhysicalFieldUnit(UnitType unit);
    // A field unit or ADC counts: the units a field value may be shown in, the rows and columns
    // of the conversion tables.
    static bool IsFieldOrAdcUnit(UnitType unit);
};
