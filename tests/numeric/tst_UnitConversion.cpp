// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>

#include "engine/numeric/UnitConversion.h"

// Field values are converted between units and compared with known results, through both the
// enum-based call and the one that takes table indexes. The tests also fix the behaviour at the
// edges: refused conversions return false and leave the output alone, and units outside the table
// are treated as tesla. Conversion factors are expected to be single-precision numbers even though
// they are returned as double. The functions under test are called directly, so the tests can run
// in any order.
class tst_UnitConversion : public QObject
{
    Q_OBJECT

private slots:
    void convertsBetweenFieldUnits_data();
    void convertsBetweenFieldUnits();
    void unitToItselfKeepsTheValue();
    void factorsAreSinglePrecisionNumbers();
    void adcAndPhysicalUnitsDoNotMix_data();
    void adcAndPhysicalUnitsDoNotMix();
    void rejectsIndexesOutsideTheTable();
    void unitsOutsideTheTableCountAsTesla();
};

void tst_UnitConversion::convertsBetweenFieldUnits_data()
{
    // Units travel through the table as int and are cast back in the test. QFETCH needs the exact
    // column type, which is why the values below carry an `f`.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("expected");

    QTest::newRow("1.5 mT -> uT") << int(CUnits::MILLI_TESLA) << int(CUnits::MICRO_TESLA) << 1.5f << 1500.0f;
    QTest::newRow("1 uT -> mG") << int(CUnits::MICRO_TESLA) << int(CUnits::MILLI_GAUSS) << 1.0f << 10.0f;
    QTest::newRow("2 G -> mT") << int(CUnits::GAUSS) << int(CUnits::MILLI_TESLA) << 2.0f << 0.2f;
    // In vacuum H = B / (4 * pi * 1e-7), so 1 T corresponds to 795774.7 A/m.
    QTest::newRow("1 T -> A/m") << int(CUnits::TESLA) << int(CUnits::AMPERE_PER_METER) << 1.0f << 795774.7f;
    QTest::newRow("1 T -> kA/m") << int(CUnits::TESLA) << int(CUnits::KILO_AMPERE_PER_METER) << 1.0f << 795.7747f;
    QTest::newRow("1 T -> mA/m") << int(CUnits::TESLA) << int(CUnits::MILLI_AMPERE_PER_METER) << 1.0f << 7.957747e8f;
    // The way back: 1000 * 4 * pi * 1e-7 = 0.001256637 T, which is 1.256637 mT.
    QTest::newRow("1000 A/m -> mT") << int(CUnits::AMPERE_PER_METER) << int(CUnits::MILLI_TESLA) << 1000.0f
                                    << 1.256637f;
    QTest::newRow("1 A/m -> G") << int(CUnits::AMPERE_PER_METER) << int(CUnits::GAUSS) << 1.0f << 0.01256637f;
    QTest::newRow("1 A/m -> uT") << int(CUnits::AMPERE_PER_METER) << int(CUnits::MICRO_TESLA) << 1.0f << 1.256637f;
    QTest::newRow("1 T -> MHzp") << int(CUnits::TESLA) << int(CUnits::MEGA_HERTZ_PROTON) << 1.0f << 42.576385f;
    QTest::newRow("1 MHzp -> T") << int(CUnits::MEGA_HERTZ_PROTON) << int(CUnits::TESLA) << 1.0f << 0.0234872f;
    // The inverse of the tesla to MHzp row, so that both directions are held to the same constant.
    QTest::newRow("42.576385 MHzp -> T") << int(CUnits::MEGA_HERTZ_PROTON) << int(CUnits::TESLA) << 42.576385f << 1.0f;
    QTest::newRow("1 T -> nT") << int(CUnits::TESLA) << int(CUnits::NANO_TESLA) << 1.0f << 1e9f;
    QTest::newRow("3 kG -> T") << int(CUnits::KILO_GAUSS) << int(CUnits::TESLA) << 3.0f << 0.3f;
    // Conversion is a plain factor, so the sign has to survive.
    QTest::newRow("-5 mT -> G") << int(CUnits::MILLI_TESLA) << int(CUnits::GAUSS) << -5.0f << -50.0f;
}

void tst_UnitConversion::convertsBetweenFieldUnits()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(float, value);
    QFETCH(float, expected);

    float result = 0.0f;
    QVERIFY(Numeric::ConvertUnitValue(CUnits::UnitType(from), CUnits::UnitType(to), &result, value));
    // The tolerance scales with the expected value, since the rows run from about 0.01 to 1e9. For
    // 1500 it allows 0.003.
    QVERIFY2(std::abs(result - expected) <= 2e-6f * std::abs(expected),
             qPrintable(QStringLiteral("%1 instead of %2").arg(double(result), 0, 'g', 9).arg(double(expected))));
}

void tst_UnitConversion::unitToItselfKeepsTheValue()
{
    // Covers the whole table, including the last index that the factor test leaves out.
    for (int index = 0; index < Numeric::kUnitCount; ++index) {
        float result = 0.0f;
        QVERIFY(Numeric::ConvertUnitValueByIndex(index, index, &result, 123.456f));
        QCOMPARE(result, 123.456f);
    }
}

void tst_UnitConversion::factorsAreSinglePrecisionNumbers()
{
    // mT -> T is 0.001 rounded to single precision, not the exact decimal.
    QCOMPARE(Numeric::UnitConversionFactor(1, 0), 0.0010000000474974513);
    for (int from = 0; from < Numeric::kUnitCount - 1; ++from) {
        for (int to = 0; to < Numeric::kUnitCount - 1; ++to) {
            const double factor = Numeric::UnitConversionFactor(from, to);
            // A factor with more digits than a float holds would change in the cast. QCOMPARE
            // accepts doubles only to about 1 part in 1e12, so the loss would show.
            QCOMPARE(double(float(factor)), factor);
        }
    }
}

void tst_UnitConversion::adcAndPhysicalUnitsDoNotMix_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("ADC -> T") << int(CUnits::ADC) << int(CUnits::TESLA);
    QTest::newRow("mA/m -> ADC") << int(CUnits::MILLI_AMPERE_PER_METER) << int(CUnits::ADC);
    QTest::newRow("ADC -> G") << int(CUnits::ADC) << int(CUnits::GAUSS);
}

void tst_UnitConversion::adcAndPhysicalUnitsDoNotMix()
{
    QFETCH(int, from);
    QFETCH(int, to);
    // A marker value: a refused conversion must not write to the output.
    float result = 7.0f;
    QVERIFY(!Numeric::ConvertUnitValue(CUnits::UnitType(from), CUnits::UnitType(to), &result, 3.0f));
    QCOMPARE(result, 7.0f);

    // ADC to itself is still a valid conversion and replaces the marker.
    QVERIFY(Numeric::ConvertUnitValue(CUnits::ADC, CUnits::ADC, &result, 3.0f));
    QCOMPARE(result, 3.0f);
}

void tst_UnitConversion::rejectsIndexesOutsideTheTable()
{
    float result = 7.0f;
    QVERIFY(!Numeric::ConvertUnitValueByIndex(-1, 0, &result, 1.0f));
    // Index 12 lies past the end of the table, as -1 lies before its start.
    QVERIFY(!Numeric::ConvertUnitValueByIndex(0, 12, &result, 1.0f));
    QCOMPARE(result, 7.0f);
    // Both indexes are valid here, so the null output alone is the reason for the refusal.
    QVERIFY(!Numeric::ConvertUnitValueByIndex(0, 1, nullptr, 1.0f));
}

void tst_UnitConversion::unitsOutsideTheTableCountAsTesla()
{
    float result = 0.0f;
    // HZ counts as tesla, so 2 becomes 2000 mT.
    QVERIFY(Numeric::ConvertUnitValue(CUnits::HZ, CUnits::MILLI_TESLA, &result, 2.0f));
    QCOMPARE(result, 2000.0f);
    // The same rule for the target: 2 G is 2e-4 T.
    QVERIFY(Numeric::ConvertUnitValue(CUnits::GAUSS, CUnits::UNKNOWN, &result, 2.0f));
    QCOMPARE(result, 2e-4f);
}

QTEST_APPLESS_MAIN(tst_UnitConversion)
#include "tst_UnitConversion.moc"
