// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "types/core/CUnits.h"

// Pins down what CUnits knows about a unit: its text, index and uncertainty unit, the way back
// from text to unit, and whether it counts as a field unit. The table tests carry units as int and
// cast them in the test body, so values outside the enum, such as 0, 18 and -1, can be rows as
// well. A separate loop covers the range from TESLA to UNKNOWN, including units without a row of
// their own in the parsing table. The tests share no state and can run in any order.
class tst_CUnits : public QObject
{
    Q_OBJECT
private slots:
    void unitTable_data();
    void unitTable();
    void textToUnit_data();
    void textToUnit();
    void everyUnitRoundTrips();
    void fieldUnitKinds_data();
    void fieldUnitKinds();
};

void tst_CUnits::unitTable_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("uncertainty");

    QTest::newRow("T") << int(CUnits::TESLA) << QStringLiteral("T") << 0 << int(CUnits::MILLI_TESLA);
    QTest::newRow("mT") << int(CUnits::MILLI_TESLA) << QStringLiteral("mT") << 1 << int(CUnits::MILLI_TESLA);
    // C2 B5 is the UTF-8 form of U+00B5. T is not a hex digit, so the escape ends before it and
    // the text has two characters.
    QTest::newRow("uT") << int(CUnits::MICRO_TESLA) << QString::fromUtf8("\xC2\xB5T") << 2 << int(CUnits::MICRO_TESLA);
    QTest::newRow("nT, not in the map") << int(CUnits::NANO_TESLA) << QStringLiteral("nT") << 3
                                        << int(CUnits::NANO_TESLA);
    // The uncertainty unit is chosen per family: G, kG and mG all give mG, just as the A/m rows
    // all give mA/m. The tesla rows differ, as only T and mT share mT, while uT and nT keep their
    // own.
    QTest::newRow("G") << int(CUnits::GAUSS) << QStringLiteral("G") << 4 << int(CUnits::MILLI_GAUSS);
    QTest::newRow("kG") << int(CUnits::KILO_GAUSS) << QStringLiteral("kG") << 5 << int(CUnits::MILLI_GAUSS);
    QTest::newRow("mG") << int(CUnits::MILLI_GAUSS) << QStringLiteral("mG") << 6 << int(CUnits::MILLI_GAUSS);
    QTest::newRow("MHzp") << int(CUnits::MEGA_HERTZ_PROTON) << QStringLiteral("MHzp") << 7
                          << int(CUnits::MEGA_HERTZ_PROTON);
    QTest::newRow("A/m") << int(CUnits::AMPERE_PER_METER) << QStringLiteral("A/m") << 8
                         << int(CUnits::MILLI_AMPERE_PER_METER);
    QTest::newRow("kA/m") << int(CUnits::KILO_AMPERE_PER_METER) << QStringLiteral("kA/m") << 9
                          << int(CUnits::MILLI_AMPERE_PER_METER);
    QTest::newRow("mA/m") << int(CUnits::MILLI_AMPERE_PER_METER) << QStringLiteral("mA/m") << 10
                          << int(CUnits::MILLI_AMPERE_PER_METER);
    QTest::newRow("ADC") << int(CUnits::ADC) << QStringLiteral("ADC") << 11 << int(CUnits::ADC);
    // The running index ends with ADC at 11. From Hz on it is 0, the same as for T, so an index of
    // 0 does not identify a unit.
    QTest::newRow("Hz") << int(CUnits::HZ) << QStringLiteral("Hz") << 0 << int(CUnits::HZ);
    QTest::newRow("degree") << int(CUnits::DEGREE) << QString::fromUtf8("\xC2\xB0") << 0 << int(CUnits::DEGREE);
    QTest::newRow("dB") << int(CUnits::DECIBEL) << QStringLiteral("dB") << 0 << int(CUnits::DECIBEL);
    QTest::newRow("%") << int(CUnits::PERCENT) << QStringLiteral("%") << 0 << int(CUnits::PERCENT);
    // The single blank sets UNKNOWN apart from values outside the enum, whose text is empty. Its
    // uncertainty unit is PERCENT, not UNKNOWN itself.
    QTest::newRow("UNKNOWN is one blank") << int(CUnits::UNKNOWN) << QStringLiteral(" ") << 0 << int(CUnits::PERCENT);
    // Values outside the enum get index 0 and come back unchanged as their own uncertainty unit:
    // 18 gives 18 and -1 gives -1.
    QTest::newRow("0 is outside") << 0 << QString() << 0 << 0;
    QTest::newRow("18 is outside") << 18 << QString() << 0 << 18;
    QTest::newRow("99 is outside") << 99 << QString() << 0 << 99;
    QTest::newRow("negative") << -1 << QString() << 0 << -1;
}

void tst_CUnits::unitTable()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, uncertainty);
    const auto unit = static_cast<CUnits::UnitType>(value);

    const QString actual = CUnits::GetUnitText(unit);
    QCOMPARE(actual, text);
    QCOMPARE(actual.isEmpty(), text.isEmpty());
    QCOMPARE(CUnits::GetUnitIndex(unit), index);
    QCOMPARE(int(CUnits::GetUncertaintyUnit(unit)), uncertainty);
}

void tst_CUnits::textToUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");

    QTest::newRow("mT") << QStringLiteral("mT") << int(CUnits::MILLI_TESLA);
    QTest::newRow("wrong case") << QStringLiteral("mt") << int(CUnits::UNKNOWN);
    // Three characters look alike here: Latin u, Greek mu (U+03BC) and the micro sign (U+00B5).
    // Only the last one is accepted, because texts are compared by code point without normalising.
    QTest::newRow("latin u for the micro sign") << QStringLiteral("uT") << int(CUnits::UNKNOWN);
    QTest::newRow("Greek mu for the micro sign") << QString::fromUtf8("\xCE\xBCT") << int(CUnits::UNKNOWN);
    QTest::newRow("micro sign") << QString::fromUtf8("\xC2\xB5T") << int(CUnits::MICRO_TESLA);
    QTest::newRow("degree sign") << QString::fromUtf8("\xC2\xB0") << int(CUnits::DEGREE);
    // A blank is the real text of UNKNOWN, yet the result equals that of a failed lookup, so a
    // caller cannot tell the two apart.
    QTest::newRow("one blank") << QStringLiteral(" ") << int(CUnits::UNKNOWN);
    QTest::newRow("empty") << QString() << int(CUnits::UNKNOWN);
    QTest::newRow("padded") << QStringLiteral(" T") << int(CUnits::UNKNOWN);
}

void tst_CUnits::textToUnit()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QCOMPARE(int(CUnits::GetUnitFromText(text)), unit);
}

void tst_CUnits::everyUnitRoundTrips()
{
    // The loop needs enum values without gaps and a different text for each unit. Two units with
    // the same text could not both return to their own value.
    for (int value = CUnits::TESLA; value <= CUnits::UNKNOWN; ++value) {
        const auto unit = static_cast<CUnits::UnitType>(value);
        QCOMPARE(int(CUnits::GetUnitFromText(CUnits::GetUnitText(unit))), value);
    }
    // The two non-ASCII texts are two characters each, so fixed-width columns line up.
    QCOMPARE(CUnits::GetUnitText(CUnits::MICRO_TESLA).size(), 2);
    // The size alone would also accept "uT" or a Greek mu, so the code point is checked as well.
    QCOMPARE(CUnits::GetUnitText(CUnits::MICRO_TESLA).at(0), QChar(0x00B5));
    QCOMPARE(CUnits::GetUnitText(CUnits::DEGREE), QString(QChar(0x00B0)));
}

void tst_CUnits::fieldUnitKinds_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("physical");
    QTest::addColumn<bool>("fieldOrAdc");

    QTest::newRow("T") << int(CUnits::TESLA) << true << true;
    QTest::newRow("MHzp") << int(CUnits::MEGA_HERTZ_PROTON) << true << true;
    QTest::newRow("mA/m") << int(CUnits::MILLI_AMPERE_PER_METER) << true << true;
    // ADC is the row where the two predicates disagree: it is accepted beside field units but is
    // not a physical one.
    QTest::newRow("ADC counts, no factor to a field unit") << int(CUnits::ADC) << false << true;
    QTest::newRow("Hz") << int(CUnits::HZ) << false << false;
    QTest::newRow("UNKNOWN") << int(CUnits::UNKNOWN) << false << false;
    QTest::newRow("0 is outside") << 0 << false << false;
}

void tst_CUnits::fieldUnitKinds()
{
    QFETCH(int, value);
    QFETCH(bool, physical);
    QFETCH(bool, fieldOrAdc);
    const auto unit = static_cast<CUnits::UnitType>(value);
    QCOMPARE(CUnits::IsPhysicalFieldUnit(unit), physical);
    QCOMPARE(CUnits::IsFieldOrAdcUnit(unit), fieldOrAdc);
}

QTEST_GUILESS_MAIN(tst_CUnits)
#include "tst_CUnits.moc"
