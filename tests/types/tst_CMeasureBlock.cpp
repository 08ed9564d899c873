// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "PropertyWrites.h"
#include "types/core/CBprimeResult.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"
#include "types/core/CXYZVector.h"

namespace {

// Checks the text form, starting state, change signals and copy behaviour of the measurement block
// types. Slots ending in _data fill a table, and Qt Test then runs the slot of the same name once
// for each row. Text rows carry a SampleValues that MakeSample turns into a shared result for a
// block, while setter rows carry a property name that goes to CountEmitsOfTwoWrites. The tests
// build their own objects, so no state passes from one to the next.
struct SampleValues
{
    QDateTime timestamp;
    quint64 nanoseconds;
    // Rows initialise the struct by position, so the order of the fields matters. The uncertainty
    // db stands before the temperature here, although the printed line has the temperature first.
    tFlux b, bbprime, bx, by, bz, db;
    quint16 temperature;
};

// Each value goes through its own setter, so a setter that stored into the wrong field would show
// up as a wrong column in textForm.
QSharedPointer<CFieldIntensityResult> MakeSample(const SampleValues& v)
{
    auto sample = QSharedPointer<CFieldIntensityResult>::create();
    sample->SetTimestamp(v.timestamp);
    sample->SetNanoseconds(v.nanoseconds);
    sample->SetB(v.b);
    sample->SetBBprime(v.bbprime);
    sample->SetBx(v.bx);
    sample->SetBy(v.by);
    sample->SetBz(v.bz);
    sample->SetdB(v.db);
    sample->SetTemperature(v.temperature);
    return sample;
}

// Built as local time, and the expected lines hold the same clock reading, so the rows do not
// depend on the time zone of the machine.
const QDateTime kNoon(QDate(2026, 3, 4), QTime(12, 0, 0));
const tFlux kNaN = std::numeric_limits<tFlux>::quiet_NaN();

}  // namespace

// addColumn and QFETCH carry the struct through the meta-type system, which needs this
// declaration. It must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SampleValues)

class tst_CMeasureBlock : public QObject
{
    Q_OBJECT
private slots:
    void textForm_data();
    void textForm();
    void textFormJoinsLinesWithoutTrailingFeed();
    void newObjects();
    void setterSemantics_data();
    void setterSemantics();
    void positionCopiesAreQuietAndParentless();
    void positionAndBprimeShareOneImplementation();
};

void tst_CMeasureBlock::textForm_data()
{
    QTest::addColumn<SampleValues>("sample");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("line");

    // Floats print with six significant digits, so 1.23456789 becomes 1.23457. The 7 ns are padded
    // on the left to 000000007.
    QTest::newRow("noon plus 7 ns, general format, NaN uncertainty")
        << SampleValues{kNoon, 7, 1.23456789f, 0.000123456789f, 1.23456789e-05f, -2.0f, 0.0f, kNaN, 0}
        << QStringLiteral(";")
        << QStringLiteral("2026.03.04T12:00:00.000000007;1.23457;0.000123457;1.23457e-05;-2;0;0;nan");
    // The date-time holds 500 ms but the line shows .005000000, which is the 5000000 ns alone.
    // 123456789 needs more than six digits and so switches to an exponent, while the integer
    // temperature 65535 prints in full.
    QTest::newRow("5 ms padded to nine digits, milliseconds of the date-time dropped")
        << SampleValues{QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58, 500)),
                        5000000,
                        123456789.0f,
                        0.1f,
                        -0.5f,
                        1e-30f,
                        65504.0f,
                        0.001f,
                        65535}
        << QStringLiteral(";")
        << QStringLiteral("2025.12.31T23:59:58.005000000;1.23457e+08;0.1;-0.5;1e-30;65504;65535;0.001");
    // 999999999 fills the nine digits without padding. The separator also stands between the
    // timestamp and the first value, but not at the end of the line.
    QTest::newRow("largest fraction, other separator")
        << SampleValues{kNoon, 999999999, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 25} << QStringLiteral(", ")
        << QStringLiteral("2026.03.04T12:00:00.999999999, 1, 2, 3, 4, 5, 25, 6");
    // A nanosecond count of 0 still prints nine zeros, so the timestamp column keeps its width.
    QTest::newRow("infinite and NaN components")
        << SampleValues{kNoon, 0, std::numeric_limits<tFlux>::infinity(), kNaN, kNaN, kNaN, kNaN, 0.0f, 0}
        << QStringLiteral(";") << QStringLiteral("2026.03.04T12:00:00.000000000;inf;nan;nan;nan;nan;0;0");
}

void tst_CMeasureBlock::textForm()
{
    QFETCH(SampleValues, sample);
    QFETCH(QString, separator);
    QFETCH(QString, line);

    CMeasureBlock block;
    block.AppendResult(MakeSample(sample));
    QCOMPARE(block.ToString(separator), line);
}

void tst_CMeasureBlock::textFormJoinsLinesWithoutTrailingFeed()
{
    CMeasureBlock block;
    // Null and empty strings compare equal in Qt, so this checks for no text and does not tell the
    // two apart.
    QCOMPARE(block.ToString(QStringLiteral(";")), QString());

    // Time, field and temperature differ between the two samples, so swapped or repeated lines
    // would fail the comparison.
    block.AppendResult(MakeSample({kNoon, 1, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 20}));
    block.AppendResult(MakeSample({kNoon.addSecs(1), 2, 2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.5f, 21}));
    // A hole left by a faulty producer is skipped rather than dereferenced.
    block.GetResults().append(QSharedPointer<CFieldIntensityResult>());
    // The list now has three entries, but the null one adds neither a line nor a line feed: two
    // lines, one feed between them.
    const QString text = block.ToString(QStringLiteral(";"));
    QCOMPARE(text, QStringLiteral("2026.03.04T12:00:00.000000001;1;0;0;0;1;20;0.5\n"
                                  "2026.03.04T12:00:01.000000002;2;0;0;0;2;21;0.5"));
}

void tst_CMeasureBlock::newObjects()
{
    CFieldIntensityResult sample;
    QVERIFY(!sample.GetTimestamp().isValid());
    QCOMPARE(sample.GetNanoseconds(), quint64(0));
    const float converted = sample.GetdBConverted();
    // Comparing the bits pins one exact quiet NaN with a clear sign, where std::isnan would accept
    // any NaN. memcpy is the well-defined way to read the bytes of a float as an integer.
    quint32 bits = 0;
    std::memcpy(&bits, &converted, sizeof bits);
    QCOMPARE(bits, quint32(0x7FC00000));

    CMeasureBlockMapping block;
    // isNull is stricter than isEmpty: a comment set to "" would fail here.
    QVERIFY(block.GetComment().isNull());
    QVERIFY(block.GetResults().isEmpty());
    QVERIFY(!block.GetRotAppliedOnMeasBlock());
    QCOMPARE(block.GetPosition().GetX(), 0.0);
    QCOMPARE(block.GetPosition().GetY(), 0.0);
    QCOMPARE(block.GetPosition().GetZ(), 0.0);
    QCOMPARE(block.GetOrientation().GetRoll(), 0.0);
    QCOMPARE(block.GetOrientation().GetPitch(), 0.0);
    QCOMPARE(block.GetOrientation().GetYaw(), 0.0);
    QCOMPARE(block.GetBprime().GetX(), 0.0);
    // The embedded objects are parts of the block, not children that a parent would delete.
    QVERIFY(block.GetPosition().parent() == nullptr);
    QVERIFY(block.GetBprime().parent() == nullptr);
    QVERIFY(block.children().isEmpty());
}

void tst_CMeasureBlock::setterSemantics_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("emits");

    for (const char* name : {"Bx", "By", "Bz", "B", "dB", "BBprime", "dBConverted"}) {
        QTest::newRow(name) << QStringLiteral("sample") << QByteArray(name) << QVariant(0.0f) << 2;
    }
    QTest::newRow("Temperature") << QStringLiteral("sample") << QByteArray("Temperature")
                                 << QVariant::fromValue<quint16>(21) << 1;
    QTest::newRow("Comment") << QStringLiteral("block") << QByteArray("Comment") << QVariant(QStringLiteral("c")) << 1;
    // A row expecting 1 needs a value other than the starting one. The flag starts false, as
    // newObjects checks, so writing false would give 0 signals.
    QTest::newRow("RotAppliedOnMeasBlock")
        << QStringLiteral("block") << QByteArray("RotAppliedOnMeasBlock") << QVariant(true) << 1;
    // Position and Bprime share the property names X, Y and Z, so the prefix keeps the row names
    // distinct.
    for (const char* name : {"X", "Y", "Z"}) {
        QTest::newRow(qPrintable(QStringLiteral("position %1").arg(QLatin1String(name))))
            << QStringLiteral("position") << QByteArray(name) << QVariant(0.0) << 2;
        QTest::newRow(qPrintable(QStringLiteral("Bprime %1").arg(QLatin1String(name))))
            << QStringLiteral("bprime") << QByteArray(name) << QVariant(0.0) << 2;
    }
    for (const char* name : {"Roll", "Pitch", "Yaw"}) {
        QTest::newRow(name) << QStringLiteral("orientation") << QByteArray(name) << QVariant(0.0) << 2;
    }
}

void tst_CMeasureBlock::setterSemantics()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, emits);

    CFieldIntensityResult sample;
    CMeasureBlockMapping block;
    CPosition position;
    COrientation orientation;
    CBprimeResult bprime;
    // The casts give the branches of the conditional one common type. A kind that matches none of
    // the four names falls through to the orientation.
    QObject* object = kind == QLatin1String("sample")     ? static_cast<QObject*>(&sample)
                      : kind == QLatin1String("block")    ? static_cast<QObject*>(&block)
                      : kind == QLatin1String("position") ? static_cast<QObject*>(&position)
                      : kind == QLatin1String("bprime")   ? static_cast<QObject*>(&bprime)
                                                          : static_cast<QObject*>(&orientation);
    QCOMPARE(CountEmitsOfTwoWrites(object, property.constData(), value), emits);
    // Counting signals does not prove that the value was stored, so it is read back through the
    // same property.
    QCOMPARE(object->property(property.constData()), value);
}

void tst_CMeasureBlock::positionCopiesAreQuietAndParentless()
{
    // Declared before its child, so it is destroyed after it. In the other order the owner would
    // try to delete an object that lives on the stack.
    QObject owner;
    CPosition original(&owner);
    original.SetX(1.5);
    original.SetY(-2.0);
    original.SetZ(3.25);
    // Created after the setters, so it counts just what copying and assigning cause.
    QSignalSpy originalSpy(&original, &CPosition::XChanged);

    const CPosition copy(original);
    QVERIFY(copy.parent() == nullptr);
    QCOMPARE(copy.GetX(), 1.5);
    QCOMPARE(copy.GetY(), -2.0);
    QCOMPARE(copy.GetZ(), 3.25);

    CPosition assigned;
    QSignalSpy assignedSpy(&assigned, &CPosition::XChanged);
    assigned = original;
    QCOMPARE(assigned.GetZ(), 3.25);
    QCOMPARE(originalSpy.count(), 0);
    QCOMPARE(assignedSpy.count(), 0);

    COrientation pose;
    pose.SetYaw(90.0);
    QSignalSpy poseSpy(&pose, &COrientation::YawChanged);
    CMeasureBlockMapping block;
    // The getter returns a reference, so this assigns into the block's embedded orientation, as
    // the next check confirms.
    block.GetOrientation() = pose;
    QCOMPARE(block.GetOrientation().GetYaw(), 90.0);
    QVERIFY(block.GetOrientation().parent() == nullptr);
    QCOMPARE(poseSpy.count(), 0);
}

// Two classes with their own names (QML, metatypes) over one X/Y/Z implementation.
void tst_CMeasureBlock::positionAndBprimeShareOneImplementation()
{
    for (const QMetaObject* meta : {&CPosition::staticMetaObject, &CBprimeResult::staticMetaObject}) {
        QCOMPARE(meta->superClass(), &CXYZVector::staticMetaObject);
        // propertyCount includes inherited properties and propertyOffset is the index of the first
        // own one, so the difference counts what the class itself declares.
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 0);  // nothing of its own
        for (const char* name : {"X", "Y", "Z"}) {
            // indexOfProperty also searches base classes. For a missing name it gives -1, which
            // leads to an invalid property without a signal, so the check fails cleanly.
            QVERIFY(meta->property(meta->indexOfProperty(name)).hasNotifySignal());
        }
    }
    QCOMPARE(QByteArray(CPosition::staticMetaObject.className()), QByteArray("CPosition"));
    QCOMPARE(QByteArray(CBprimeResult::staticMetaObject.className()), QByteArray("CBprimeResult"));
    // Only the position may be copied. The trait is evaluated by the compiler but checked at run
    // time, so a change shows as a failed test rather than a failed build.
    QVERIFY(std::is_copy_constructible<CPosition>::value);
    QVERIFY(!std::is_copy_constructible<CBprimeResult>::value);
}

// Runs under QCoreApplication, so no display is needed. The moc include that follows is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_CMeasureBlock)
#include "tst_CMeasureBlock.moc"
