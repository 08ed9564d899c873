// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>
#include <limits>

#include "PropertyWrites.h"
#include "types/parameters/CMeasurementParameters.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

// Notes, in the order an outside receiver sees them, every change signal of the coupled
// values. The coupling slots are connected first, so a receiver sees the innermost change of
// a cascade first and the write that started it last.
class CRecorder : public QObject
{
public:
    // Passing this as the context ends the connections when the recorder is destroyed. The class
    // needs no Q_OBJECT, since it receives through lambdas and declares no signals or slots of its
    // own.
    explicit CRecorder(CMeasurementParameters& p) : m_Parameters(p)
    {
        using P = CMeasurementParameters;
        connect(&p, &P::AcquisitionRateChanged, this, [this](double v) { Note("AcquisitionRate", v); });
        connect(&p, &P::ImmediateAcquisitionRateChanged, this,
                [this](double v) { Note("ImmediateAcquisitionRate", v); });
        connect(&p, &P::BlockSizeChanged, this, [this](int v) { Note("BlockSize", v); });
        connect(&p, &P::DisplayRateChanged, this, [this](double v) { Note("DisplayRate", v); });
        connect(&p, &P::FrequencyMinChanged, this, [this](double v) { Note("FrequencyMin", v); });
        connect(&p, &P::FrequencyMaxChanged, this, [this](double v) { Note("FrequencyMax", v); });
        connect(&p, &P::NumberOfBinsChanged, this, [this](double v) { Note("NumberOfBins", v); });
        connect(&p, &P::TriggerModeChanged, this,
                [this](CTrigger::TriggerMode v) { Note("TriggerMode", CTrigger::GetTriggerText(v)); });
        // The text form is taken inside the signal handler, so it shows the values at the moment
        // the flag changes and not after the cascade has finished.
        connect(&p, &P::ApplyConfigurationChanged, this, [this](bool v) {
            Note("ApplyConfiguration", v ? QStringLiteral("true") : QStringLiteral("false"));
            m_Snapshots.append(m_Parameters.ToString(QStringLiteral(" ")));
        });
    }

    // Entries have the form "Name=value". Tests compare the whole list, so a missing, extra or
    // reordered signal fails.
    QStringList m_Events;
    QStringList m_Snapshots;  // the text form as seen at each ApplyConfiguration change

private:
    // Ten significant digits in general format keep whole numbers short: 1000.0 is noted as "1000"
    // and 12.5 as "12.5". Block sizes arrive as int and are widened to double.
    void Note(const char* name, double value) { Note(name, QString::number(value, 'g', 10)); }
    void Note(const char* name, const QString& value)
    {
        m_Events.append(QLatin1String(name) + QLatin1Char('=') + value);
    }

    // Held by reference, so the parameters must outlive the recorder. The tests declare the
    // recorder second, which destroys it first.
    CMeasurementParameters& m_Parameters;
};

// The smallest trigger that can be instantiated. The test uses it for its identity as an object,
// so its methods do nothing.
struct CDummyTrigger : CTriggerPlugin
{
    void Start() override {}
    void Stop() override {}
    void OnCloseRequested() override {}
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Tests how a write to one of the coupled values (rates, maximum frequency, bins, block size)
// derives the others, depending on the trigger mode. Derived changes sit between
// ApplyConfiguration going false and going true again, called the bracket here. As a worked case
// in continuous mode, a display rate of 10 and an acquisition rate of 1000 give a maximum
// frequency of 1000 / 2 = 500, a block size of 1000 / 10 = 100 and 500 / 10 = 50 bins.
class tst_CMeasurementParameters : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndTextForm();
    // Qt Test finds the table by the _data suffix, so both slots must be renamed together.
    void cascades_data();
    void cascades();
    void bracketOpensBeforeTheFirstDerivedValue();
    void bracketOnlyWhenApplyConfigurationIsTrue();
    void derivedBlockSizeIsClamped_data();
    void derivedBlockSizeIsClamped();
    void nanAcquisitionRateDerivesNothingButEmitsAgain();
    void nonPositiveDisplayRateDerivesNothing_data();
    void nonPositiveDisplayRateDerivesNothing();
    void immediateRateCountsOnlyInImmediateMode();
    void blockRate();
    void setterSemantics_data();
    void setterSemantics();
    void triggerPluginThroughMetaObject();
};

void tst_CMeasurementParameters::defaultsAndTextForm()
{
    CMeasurementParameters p;
    // This text pins the starting values that other tests build on: immediate mode, display rate
    // 1, block size 1 and zero for the acquisition rate, frequencies and bins.
    QCOMPARE(p.ToString(QStringLiteral(";")),
             QStringLiteral("Units= ;Range=0;AutoRange=0;TriggerMode=Immediate;AcqRate=0;DispRate=1;Avg=1;"
                            "FreqMin=0;FreqMax=0;Bins=0;BlockSize=1"));
    QVERIFY(p.GetApplyConfiguration());
    QCOMPARE(p.GetTriggerPlugin(), static_cast<CTriggerPlugin*>(nullptr));

    // The acquisition rate is written last, so its cascade runs with the external trigger already
    // set. The block size stays 1 and the display rate becomes 1234567 / 1. The maximum frequency
    // is half the rate, 617283.5, which prints as 617284 with six digits.
    p.SetUnits(CUnits::MICRO_TESLA);
    p.SetRange(0.1f);
    p.SetAutoRange(true);
    p.SetTriggerMode(CTrigger::EXTERNAL);
    p.SetAveraging(16);
    p.SetFrequencyMin(0.000123456789);
    p.SetAcquisitionRate(1234567.0);
    QCOMPARE(
        p.ToString(QStringLiteral(" ")),
        QString::fromUtf8("Units=\xC2\xB5T Range=0.1 AutoRange=1 TriggerMode=External AcqRate=1.23457e+06 "
                          "DispRate=1.23457e+06 Avg=16 FreqMin=0.000123457 FreqMax=617284 Bins=617284 BlockSize=1"));
}

// Each row sets the trigger mode and then writes the set-up values in order (each runs its
// own cascade), checks the state, then makes one write and checks what a receiver saw.
void tst_CMeasurementParameters::cascades_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("setup");  // "Property=value" writes
    QTest::addColumn<QString>("write");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("after");  // text form with " " after the write

    // The display rate is given and stays at 10, so it has no event. Bins are noted before the
    // maximum frequency because a nested change reaches the recorder first.
    QTest::newRow("continuous: acquisition rate derives max frequency, bins and block size")
        << int(CTrigger::CONTINUOUS) << QStringList{"DisplayRate=10"} << QStringLiteral("AcquisitionRate=1000")
        << QStringList{"ApplyConfiguration=false", "NumberOfBins=50",     "FrequencyMax=500", "BlockSize=100",
                       "ApplyConfiguration=true",  "AcquisitionRate=1000"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Continuous AcqRate=1000 DispRate=10 Avg=1 "
               "FreqMin=0 FreqMax=500 Bins=50 BlockSize=100");
    // Here the block size stays 1 and the display rate gives way: 100 / 1 = 100. The bins are
    // announced once, before the display rate, and stay at 50 afterwards.
    QTest::newRow("immediate: acquisition rate derives the display rate from the block size")
        << int(CTrigger::IMMEDIATE) << QStringList{} << QStringLiteral("AcquisitionRate=100")
        << QStringList{"ApplyConfiguration=false", "NumberOfBins=50",         "FrequencyMax=50",
                       "DisplayRate=100",          "ApplyConfiguration=true", "AcquisitionRate=100"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Immediate AcqRate=100 DispRate=100 Avg=1 "
               "FreqMin=0 FreqMax=50 Bins=50 BlockSize=1");
    // The acquisition rate stays at 100, so the display rate becomes 100 / 10 = 10 and the bins 50
    // / 10 = 5. The maximum frequency is half the unchanged rate and has no event.
    QTest::newRow("immediate: block size derives display rate and bins")
        << int(CTrigger::IMMEDIATE) << QStringList{"AcquisitionRate=100"} << QStringLiteral("BlockSize=10")
        << QStringList{"ApplyConfiguration=false", "NumberOfBins=5", "DisplayRate=10", "ApplyConfiguration=true",
                       "BlockSize=10"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Immediate AcqRate=100 DispRate=10 Avg=1 "
               "FreqMin=0 FreqMax=50 Bins=5 BlockSize=10");
    // The set-up gives a block size of 200 / 2 = 100. Halving it to 50 doubles the display rate to
    // 200 / 50 = 4 and halves the bins to 25, whereas continuous mode would change the acquisition
    // rate instead.
    QTest::newRow("timer: block size keeps the acquisition rate")
        << int(CTrigger::TIMER) << QStringList{"DisplayRate=2", "AcquisitionRate=200"} << QStringLiteral("BlockSize=50")
        << QStringList{"ApplyConfiguration=false", "NumberOfBins=25", "DisplayRate=4", "ApplyConfiguration=true",
                       "BlockSize=50"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Timer AcqRate=200 DispRate=4 Avg=1 "
               "FreqMin=0 FreqMax=100 Bins=25 BlockSize=50");
    // A block holds twice as many values as there are bins, so 100 bins give a block size of 200
    // and a display rate of 2000 / 200 = 10. The acquisition rate and the maximum frequency stay
    // as they were.
    QTest::newRow("continuous: bins derive display rate and block size")
        << int(CTrigger::CONTINUOUS) << QStringList{"DisplayRate=2", "AcquisitionRate=2000"}
        << QStringLiteral("NumberOfBins=100")
        << QStringList{"ApplyConfiguration=false", "BlockSize=200", "DisplayRate=10", "ApplyConfiguration=true",
                       "NumberOfBins=100"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Continuous AcqRate=2000 DispRate=10 Avg=1 "
               "FreqMin=0 FreqMax=1000 Bins=100 BlockSize=200");
    // In continuous mode the display rate is kept and the acquisition rate follows: 25 * 4 = 100.
    // The bins become 50 / 4 = 12.5, which shows that they are not rounded to a whole number.
    QTest::newRow("continuous: block size derives the acquisition rate")
        << int(CTrigger::CONTINUOUS) << QStringList{"DisplayRate=4"} << QStringLiteral("BlockSize=25")
        << QStringList{"ApplyConfiguration=false", "NumberOfBins=12.5",       "FrequencyMax=50",
                       "AcquisitionRate=100",      "ApplyConfiguration=true", "BlockSize=25"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Continuous AcqRate=100 DispRate=4 Avg=1 "
               "FreqMin=0 FreqMax=50 Bins=12.5 BlockSize=25");
    // The rate is twice the maximum frequency, 500, and the block size 500 / 10 = 50. The block
    // size is noted before the rate it was derived from, because its change is nested inside that
    // of the rate.
    QTest::newRow("continuous: max frequency derives acquisition rate and block size")
        << int(CTrigger::CONTINUOUS) << QStringList{"DisplayRate=10"} << QStringLiteral("FrequencyMax=250")
        << QStringList{"ApplyConfiguration=false", "BlockSize=50",    "AcquisitionRate=500", "NumberOfBins=25",
                       "ApplyConfiguration=true",  "FrequencyMax=250"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Continuous AcqRate=500 DispRate=10 Avg=1 "
               "FreqMin=0 FreqMax=250 Bins=25 BlockSize=50");
    // Writing 0 bins in the set-up changes neither the rate nor the block size, and it makes the
    // later return to 50 a visible change. The result is 50 and not 47, so the minimum frequency
    // is not subtracted from the range.
    QTest::newRow("min frequency re-derives the bins only")
        << int(CTrigger::TIMER) << QStringList{"AcquisitionRate=100", "NumberOfBins=0"}
        << QStringLiteral("FrequencyMin=3")
        << QStringList{"ApplyConfiguration=false", "NumberOfBins=50", "ApplyConfiguration=true", "FrequencyMin=3"}
        << QStringLiteral(
               "Units=  Range=0 AutoRange=0 TriggerMode=Timer AcqRate=100 DispRate=1 Avg=1 "
               "FreqMin=3 FreqMax=50 Bins=50 BlockSize=100");
}

namespace {

void Write(CMeasurementParameters& p, const QString& assignment)
{
    // The value is always sent as a double and converted to the type of the property, for example
    // to int for BlockSize. Text that is not a number would become 0 without an error, so the
    // trigger mode has a column of its own.
    const QStringList parts = assignment.split(QLatin1Char('='));
    QVERIFY2(parts.size() == 2, qPrintable(assignment));
    // setProperty returns false for a name the class does not declare, which catches a misspelt
    // row. A failing QVERIFY2 returns from this helper but not from the calling test, which
    // carries on with the failure recorded.
    QVERIFY2(p.setProperty(qPrintable(parts.at(0)), parts.at(1).toDouble()), qPrintable(assignment));
}

}  // namespace

void tst_CMeasurementParameters::cascades()
{
    QFETCH(int, mode);
    QFETCH(QStringList, setup);
    QFETCH(QString, write);
    QFETCH(QStringList, events);
    QFETCH(QString, after);

    CMeasurementParameters p;
    // Set before the other values, because the mode decides which of them a later write derives.
    p.SetTriggerMode(static_cast<CTrigger::TriggerMode>(mode));
    for (const QString& assignment : setup) {
        Write(p, assignment);
    }
    QVERIFY(p.GetApplyConfiguration());

    // Connected after the set-up, so the event list holds just what the write under test causes.
    CRecorder recorder(p);
    Write(p, write);
    // A mismatch returns here. This matters for the last() call below, which needs at least one
    // snapshot, and a list equal to the expected one guarantees it.
    QCOMPARE(recorder.m_Events, events);
    QCOMPARE(p.ToString(QStringLiteral(" ")), after);
    QVERIFY(p.GetApplyConfiguration());
    // When the bracket closes the whole set is already consistent.
    QCOMPARE(recorder.m_Snapshots.last(), after);
}

// The write itself is assigned before the bracket opens, and nothing is derived yet when it
// does: the emission order is the write, the bracket, then the derived values.
void tst_CMeasurementParameters::bracketOpensBeforeTheFirstDerivedValue()
{
    CMeasurementParameters p;
    p.SetTriggerMode(CTrigger::CONTINUOUS);
    p.SetDisplayRate(10.0);
    CRecorder recorder(p);
    p.SetAcquisitionRate(1000.0);
    // One snapshot for the flag going false and one for it going true. The first already has
    // AcqRate=1000, while FreqMax, Bins and BlockSize still have their starting values.
    QCOMPARE(recorder.m_Snapshots.size(), 2);
    QCOMPARE(recorder.m_Snapshots.first(),
             QStringLiteral("Units=  Range=0 AutoRange=0 TriggerMode=Continuous AcqRate=1000 DispRate=10 Avg=1 "
                            "FreqMin=0 FreqMax=0 Bins=0 BlockSize=1"));
}

void tst_CMeasurementParameters::bracketOnlyWhenApplyConfigurationIsTrue()
{
    CMeasurementParameters p;
    p.SetTriggerMode(CTrigger::CONTINUOUS);
    p.SetDisplayRate(10.0);

    // A caller groups writes: no cascade touches the flag, and closing the group emits once.
    QSignalSpy apply(&p, &CMeasurementParameters::ApplyConfigurationChanged);
    p.SetApplyConfiguration(false);
    // Values are still derived while the flag is false; just the extra flag signals are left out.
    // This write gives a block size of 100 and 50 bins. The next one, 100 bins, gives a block size
    // of 200 and a display rate of 1000 / 200 = 5.
    p.SetAcquisitionRate(1000.0);
    p.SetNumberOfBins(100.0);
    // The one signal so far comes from the caller's own write of false.
    QCOMPARE(apply.count(), 1);
    QCOMPARE(p.GetBlockSize(), 200);
    QCOMPARE(p.GetDisplayRate(), 5.0);
    p.SetApplyConfiguration(true);
    QCOMPARE(apply.count(), 2);
    // The first index picks the emission and the second its argument, so this reads the flag value
    // sent by the first signal.
    QCOMPARE(apply.at(0).at(0).toBool(), false);
    QCOMPARE(apply.at(1).at(0).toBool(), true);

    // An outside write with the flag true gives exactly one false/true pair, however deep.
    apply.clear();
    p.SetAcquisitionRate(4000.0);
    // The write changes several derived values, yet nested changes find the flag already false and
    // open no pair of their own.
    QCOMPARE(apply.count(), 2);
    QCOMPARE(apply.at(0).at(0).toBool(), false);
    QCOMPARE(apply.at(1).at(0).toBool(), true);
}

void tst_CMeasurementParameters::derivedBlockSizeIsClamped_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<double>("acquisitionRate");

    // 131070 / 2 is exactly 65535, the limit itself, so this row passes with or without clamping.
    // The next row divides to 65536 and needs it.
    QTest::newRow("largest block") << "DisplayRate=2"
                                   << "AcquisitionRate=131070" << 65535 << 131070.0;
    QTest::newRow("one past the largest") << "DisplayRate=2"
                                          << "AcquisitionRate=131072" << 65535 << 131072.0;
    QTest::newRow("far past, from the rate") << "DisplayRate=0.5"
                                             << "AcquisitionRate=1e6" << 65535 << 1e6;
    // The writes are in the opposite order here, so the limit is reached from the display rate:
    // 1000 / 0.001 is 1000000.
    QTest::newRow("far past, from the display rate") << "AcquisitionRate=1000"
                                                     << "DisplayRate=0.001" << 65535 << 1000.0;
    // The quotient is far beyond the range of int. Converting such a double to int is undefined in
    // C++, so the limit has to be applied before the conversion.
    QTest::newRow("huge rate") << "DisplayRate=1"
                               << "AcquisitionRate=1e300" << 65535 << 1e300;
    // 200 / 3 is 66.67 and is cut to 66. Were the block size to derive the rate again, 66 * 3
    // would turn 200 into 198, which the rate column would reveal.
    QTest::newRow("fraction truncated") << "DisplayRate=3"
                                        << "AcquisitionRate=200" << 66 << 200.0;
}

void tst_CMeasurementParameters::derivedBlockSizeIsClamped()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, blockSize);
    QFETCH(double, acquisitionRate);

    CMeasurementParameters p;
    p.SetTriggerMode(CTrigger::CONTINUOUS);
    Write(p, first);
    Write(p, second);
    QCOMPARE(p.GetBlockSize(), blockSize);
    // The derived block size does not feed back into the rate that produced it.
    QCOMPARE(p.GetAcquisitionRate(), acquisitionRate);
}

void tst_CMeasurementParameters::nanAcquisitionRateDerivesNothingButEmitsAgain()
{
    CMeasurementParameters p;
    p.SetTriggerMode(CTrigger::CONTINUOUS);
    p.SetAcquisitionRate(100.0);
    // With the default display rate of 1 the block size equals the rate, and the bins are 50 / 1.
    // These are the values that must survive the NaN.
    QCOMPARE(p.GetBlockSize(), 100);
    QCOMPARE(p.GetNumberOfBins(), 50.0);

    QSignalSpy rate(&p, &CMeasurementParameters::AcquisitionRateChanged);
    QSignalSpy fmax(&p, &CMeasurementParameters::FrequencyMaxChanged);
    QSignalSpy block(&p, &CMeasurementParameters::BlockSizeChanged);
    QSignalSpy bins(&p, &CMeasurementParameters::NumberOfBinsChanged);
    p.SetAcquisitionRate(kNaN);
    // The maximum frequency does follow the rate to NaN. Block size, bins and display rate keep
    // their last usable numbers.
    QVERIFY(std::isnan(p.GetFrequencyMax()));
    QCOMPARE(p.GetBlockSize(), 100);
    QCOMPARE(p.GetNumberOfBins(), 50.0);
    QCOMPARE(p.GetDisplayRate(), 1.0);
    // NaN is unequal to itself, so a setter that compares first sees a change on each write. The
    // rate and the maximum frequency therefore signal twice.
    p.SetAcquisitionRate(kNaN);
    QCOMPARE(rate.count(), 2);
    QCOMPARE(fmax.count(), 2);
    QCOMPARE(block.count(), 0);
    QCOMPARE(bins.count(), 0);
    // The flag must return to true even when the cascade stops early, or later writes would run
    // without their bracket.
    QVERIFY(p.GetApplyConfiguration());
}

void tst_CMeasurementParameters::nonPositiveDisplayRateDerivesNothing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("displayRate");
    QTest::newRow("continuous, zero") << int(CTrigger::CONTINUOUS) << 0.0;
    QTest::newRow("continuous, negative") << int(CTrigger::CONTINUOUS) << -5.0;
    QTest::newRow("timer, zero") << int(CTrigger::TIMER) << 0.0;
    // NaN needs its own row because a test such as "rate <= 0" is false for it and would let it
    // through.
    QTest::newRow("continuous, NaN") << int(CTrigger::CONTINUOUS) << kNaN;
}

void tst_CMeasurementParameters::nonPositiveDisplayRateDerivesNothing()
{
    QFETCH(int, mode);
    QFETCH(double, displayRate);

    CMeasurementParameters p;
    p.SetTriggerMode(static_cast<CTrigger::TriggerMode>(mode));
    p.SetAcquisitionRate(1000.0);
    // Taken after the first rate write, with the display rate still 1: block size 1000 and 500
    // bins. Later checks expect these same numbers, not the starting ones.
    const int blockSize = p.GetBlockSize();
    const double bins = p.GetNumberOfBins();

    p.SetDisplayRate(displayRate);
    QCOMPARE(p.GetBlockSize(), blockSize);
    QCOMPARE(p.GetNumberOfBins(), bins);
    // Later writes of the other values must not divide by the display rate either.
    p.SetAcquisitionRate(3000.0);
    // Writing the minimum frequency re-derives the bins, as a row of cascades shows, so it is a
    // second way to reach the division.
    p.SetFrequencyMin(1.0);
    QCOMPARE(p.GetBlockSize(), blockSize);
    QCOMPARE(p.GetNumberOfBins(), bins);
    // Half of 3000. This derivation does not use the display rate and so carries on while the
    // others stand still.
    QCOMPARE(p.GetFrequencyMax(), 1500.0);
    QVERIFY(std::isfinite(p.GetNumberOfBins()));
    QVERIFY(p.GetApplyConfiguration());
}

void tst_CMeasurementParameters::immediateRateCountsOnlyInImmediateMode()
{
    CMeasurementParameters p;
    p.SetTriggerMode(CTrigger::TIMER);
    {
        // The inner scope destroys this recorder and its connections before the second one starts
        // with an empty list.
        CRecorder recorder(p);
        // In timer mode the value is merely stored. It takes effect when the mode changes below.
        p.SetImmediateAcquisitionRate(200.0);
        QCOMPARE(recorder.m_Events, QStringList{"ImmediateAcquisitionRate=200"});
    }
    CRecorder recorder(p);
    p.SetTriggerMode(CTrigger::IMMEDIATE);
    // The parentheses around the list are needed because the preprocessor splits macro arguments
    // at commas inside braces. The stored 200 becomes the acquisition rate, half of it the maximum
    // frequency, and 200 / 1 the display rate.
    QCOMPARE(recorder.m_Events, (QStringList{"ApplyConfiguration=false", "DisplayRate=200", "AcquisitionRate=200",
                                             "FrequencyMax=100", "ApplyConfiguration=true", "TriggerMode=Immediate"}));
    // The mode change leaves the bins at 0, unlike a direct write of AcquisitionRate in immediate
    // mode, which derives them in cascades.
    QCOMPARE(p.GetNumberOfBins(), 0.0);
    QCOMPARE(p.GetBlockSize(), 1);

    // In IMMEDIATE mode the immediate rate drives the maximum frequency directly.
    p.SetImmediateAcquisitionRate(50.0);
    QCOMPARE(p.GetFrequencyMax(), 25.0);
    QCOMPARE(p.GetAcquisitionRate(), 50.0);
    QCOMPARE(p.GetDisplayRate(), 50.0);
}

void tst_CMeasurementParameters::blockRate()
{
    CMeasurementParameters p;
    p.SetTriggerMode(CTrigger::TIMER);
    p.SetAcquisitionRate(300.0);
    p.SetBlockSize(4);
    // The block rate is the acquisition rate over the block size: 300 / 4 = 75. The display rate
    // follows to the same number.
    QCOMPARE(p.GetBlockRate(), 75.0);
    p.SetBlockSize(0);
    // A zero block size gives a block rate of 0 instead of a division by zero.
    QCOMPARE(p.GetBlockRate(), 0.0);
    QCOMPARE(p.GetDisplayRate(), 75.0);  // a zero block size derives nothing
}

void tst_CMeasurementParameters::setterSemantics_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("emits");

    const QList<CUnits::UnitType> units = {CUnits::MILLI_TESLA, CUnits::MICRO_TESLA};
    // Rows that expect 1 must write something other than the starting value, here 8 where
    // averaging starts at 1. For the coupled values, a count of 1 also shows that the cascade does
    // not write back to the property that started it.
    QTest::newRow("Averaging") << QByteArray("Averaging") << QVariant(8) << 1;
    QTest::newRow("AcquisitionRate") << QByteArray("AcquisitionRate") << QVariant(10.0) << 1;
    QTest::newRow("ImmediateAcquisitionRate") << QByteArray("ImmediateAcquisitionRate") << QVariant(10.0) << 1;
    QTest::newRow("BlockSize") << QByteArray("BlockSize") << QVariant(7) << 1;
    QTest::newRow("DisplayRate") << QByteArray("DisplayRate") << QVariant(3.0) << 1;
    QTest::newRow("FrequencyMin") << QByteArray("FrequencyMin") << QVariant(1.0) << 1;
    QTest::newRow("FrequencyMax") << QByteArray("FrequencyMax") << QVariant(20.0) << 1;
    QTest::newRow("NumberOfBins") << QByteArray("NumberOfBins") << QVariant(4.0) << 1;
    // The same setter as in the DisplayRate row, but here the second write signals again because
    // NaN never equals the stored NaN.
    QTest::newRow("NaN rate") << QByteArray("DisplayRate") << QVariant(kNaN) << 2;
    // The four unit properties signal on each write, even when the value stays the same, so a
    // receiver cannot take the signal as proof of a change.
    QTest::newRow("Units") << QByteArray("Units") << QVariant::fromValue(CUnits::UNKNOWN) << 2;
    QTest::newRow("DisplayUnits") << QByteArray("DisplayUnits") << QVariant::fromValue(CUnits::TESLA) << 2;
    QTest::newRow("UncertaintyUnitList") << QByteArray("UncertaintyUnitList") << QVariant::fromValue(units) << 2;
    QTest::newRow("UncertaintyUnits") << QByteArray("UncertaintyUnits") << QVariant::fromValue(CUnits::MILLI_TESLA)
                                      << 2;
    QTest::newRow("EnableAdcUnit") << QByteArray("EnableAdcUnit") << QVariant(true) << 1;
    QTest::newRow("AutoRange") << QByteArray("AutoRange") << QVariant(true) << 1;
    QTest::newRow("Range") << QByteArray("Range") << QVariant(2.5f) << 1;
    QTest::newRow("TriggerMode") << QByteArray("TriggerMode") << QVariant::fromValue(CTrigger::EXTERNAL) << 1;
    // The flag starts true, so false is the value that makes a change.
    QTest::newRow("ApplyConfiguration") << QByteArray("ApplyConfiguration") << QVariant(false) << 1;
}

void tst_CMeasurementParameters::setterSemantics()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, emits);

    // A new object for each row keeps the counts independent of the order of the rows.
    CMeasurementParameters p;
    QCOMPARE(CountEmitsOfTwoWrites(&p, property.constData(), value), emits);
}

void tst_CMeasurementParameters::triggerPluginThroughMetaObject()
{
    CMeasurementParameters p;
    // Lives on the stack, so the parameters may refer to it but must not delete it.
    CDummyTrigger trigger;
    QSignalSpy spy(&p, &CMeasurementParameters::TriggerPluginChanged);

    // QML stores the chosen plug-in object through the property; it must arrive as itself.
    QVERIFY(p.setProperty("TriggerPlugin", QVariant::fromValue(static_cast<QObject*>(&trigger))));
    // The same object is passed again under its own pointer type. The single signal counted below
    // shows that both forms arrive as one address and that an equal pointer is not announced
    // again.
    QVERIFY(p.setProperty("TriggerPlugin", QVariant::fromValue(static_cast<CTriggerPlugin*>(&trigger))));
    QCOMPARE(p.GetTriggerPlugin(), static_cast<CTriggerPlugin*>(&trigger));
    QCOMPARE(p.property("TriggerPlugin").value<QObject*>(), static_cast<QObject*>(&trigger));
    QCOMPARE(spy.count(), 1);
    // Null is a valid value that clears the choice, and it counts as a change. It also drops the
    // pointer before the trigger, declared after the parameters, is destroyed first.
    p.SetTriggerPlugin(nullptr);
    QCOMPARE(spy.count(), 2);
}

// Provides main() with a QCoreApplication and no GUI. The generated moc code has to be included
// after the class it describes.
QTEST_GUILESS_MAIN(tst_CMeasurementParameters)
#include "tst_CMeasurementParameters.moc"
