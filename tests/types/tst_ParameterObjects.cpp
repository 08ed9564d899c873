// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <memory>

#include "PropertyWrites.h"
#include "types/parameters/CAlarmParametersAcAnalysis.h"
#include "types/parameters/CAlarmParametersMapping.h"
#include "types/parameters/CAlarmParametersMeter.h"
#include "types/parameters/CAlarmParametersSpectrum.h"
#include "types/parameters/CBoundedParm.h"
#include "types/parameters/CLimitsParameters.h"

namespace {

// Checks the default values of the parameter objects and how often their setters notify. Make
// turns the kind named in a row into a fresh object behind a QObject pointer, so one table can
// drive unrelated classes through property names. CountEmitsOfTwoWrites then performs the writes,
// and its result is compared with the count in the row. Each row builds its own object, so the
// starting point is the default state every time.
std::unique_ptr<QObject> Make(const QString& kind)
{
    // The caller deletes the object through a QObject pointer, which is valid because the
    // destructor of QObject is virtual.
    if (kind == QLatin1String("meter")) return std::make_unique<CAlarmParametersMeter>();
    if (kind == QLatin1String("mapping")) return std::make_unique<CAlarmParametersMapping>();
    if (kind == QLatin1String("spectrum")) return std::make_unique<CAlarmParametersSpectrum>();
    if (kind == QLatin1String("ac")) return std::make_unique<CAlarmParametersAcAnalysis>();
    if (kind == QLatin1String("limits")) return std::make_unique<CLimitsParameters>();
    // The "bounded" rows end up here, as would a kind that matches none of the names above.
    return std::make_unique<CBoundedParm>();
}

}  // namespace

class tst_ParameterObjects : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void setterSemantics_data();
    void setterSemantics();
};

void tst_ParameterObjects::defaults()
{
    for (const QString& kind : {QStringLiteral("meter"), QStringLiteral("mapping")}) {
        const auto object = Make(kind);
        QCOMPARE(object->property("State").value<CAlarm::AlarmState>(), CAlarm::Off);
        QCOMPARE(object->property("Axis").value<CAxis::AxisType>(), CAxis::B);
        QCOMPARE(object->property("Minimum").toDouble(), 0.0);
        QCOMPARE(object->property("Maximum").toDouble(), 0.0);
        QCOMPARE(object->property("DisplayAlarmUnits").value<CUnits::UnitType>(), CUnits::TESLA);
    }
    QCOMPARE(CAlarmParametersSpectrum().GetState(), CAlarm::Off);
    QCOMPARE(CAlarmParametersAcAnalysis().GetAxis(), CAxis::B);
    CLimitsParameters limits;
    // isNull is stricter than isEmpty: the path must be a null string, and an empty but non-null
    // one would fail.
    QVERIFY(limits.GetLimitsFilePath().isNull());
    QVERIFY(limits.GetLimitsFileName().isNull());
}

void tst_ParameterObjects::setterSemantics_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("emits");

    for (const QString& kind : {QStringLiteral("meter"), QStringLiteral("mapping")}) {
        // The kind goes in front of the row name to keep names distinct between the two classes.
        // Qt Test copies the name, so the joined temporary may end with the statement.
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + " State, current") << kind << QByteArray("State") << QVariant::fromValue(CAlarm::Off) << 0;
        // The first write changes Off to Audio and notifies; the second finds Audio already set
        // and stays silent, which makes 1.
        QTest::newRow(k + " State") << kind << QByteArray("State") << QVariant::fromValue(CAlarm::Audio) << 1;
        QTest::newRow(k + " Axis, current") << kind << QByteArray("Axis") << QVariant::fromValue(CAxis::B) << 0;
        QTest::newRow(k + " Axis") << kind << QByteArray("Axis") << QVariant::fromValue(CAxis::dB) << 1;
        QTest::newRow(k + " Minimum, current") << kind << QByteArray("Minimum") << QVariant(0.0) << 0;
        QTest::newRow(k + " Maximum") << kind << QByteArray("Maximum") << QVariant(2.5) << 1;
        // This setter notifies on both writes although TESLA is already the default, so listeners
        // must cope with a signal that brings no change.
        QTest::newRow(k + " DisplayAlarmUnits, current")
            << kind << QByteArray("DisplayAlarmUnits") << QVariant::fromValue(CUnits::TESLA) << 2;
    }
    // Qt Test stores a plain literal as QString, so it fits the QString column.
    QTest::newRow("spectrum State") << "spectrum" << QByteArray("State") << QVariant::fromValue(CAlarm::Notification)
                                    << 1;
    QTest::newRow("ac State, current") << "ac" << QByteArray("State") << QVariant::fromValue(CAlarm::Off) << 0;
    QTest::newRow("ac Axis") << "ac" << QByteArray("Axis") << QVariant::fromValue(CAxis::Bz) << 1;
    // The two setters of this class differ: the path notifies even when unchanged, while the name
    // compares first.
    QTest::newRow("limits path, current") << "limits" << QByteArray("LimitsFilePath") << QVariant(QString()) << 2;
    QTest::newRow("limits name, current") << "limits" << QByteArray("LimitsFileName") << QVariant(QString()) << 0;
    QTest::newRow("limits name") << "limits" << QByteArray("LimitsFileName") << QVariant(QStringLiteral("ICNIRP")) << 1;
    // The second write always repeats the first, so a count of 2 shows a setter that does not
    // compare, whatever the value was before.
    for (const char* name : {"Min", "Max", "Default"}) {
        QTest::newRow(name) << "bounded" << QByteArray(name) << QVariant(0.0) << 2;
    }
}

// Writing twice from the default state: "current" rows write the default itself, so a
// compare-first setter stays silent and an always-emit one fires both times.
void tst_ParameterObjects::setterSemantics()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, emits);

    const auto object = Make(kind);
    QCOMPARE(CountEmitsOfTwoWrites(object.get(), property.constData(), value), emits);
    // Counting has already done the writes. Reading back makes sure that the setter stored the
    // value and did not merely emit.
    QCOMPARE(object->property(property.constData()), value);
}

QTEST_GUILESS_MAIN(tst_ParameterObjects)
#include "tst_ParameterObjects.moc"
