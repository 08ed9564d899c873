// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

#include "engine/limits/CLimitsFileOwner.h"
#include "engine/limits/LimitsXmlFile.h"
#include "tests/common/CScriptedDialogs.h"
#include "types/parameters/CLimitsParameters.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// The first line of the refusal box's informative text: this one when the path gives no readable
// file, the next one when the content is refused.
const QString kCannotRead = QStringLiteral("Cannot read the file");
const QString kNotValid = QStringLiteral("The file is not a valid Quorvane XML limits file");

// Stands in for the measure operation: holds the two parameter objects and the loaded flag.
class CFakeOwner : public CLimitsFileOwner
{
public:
    CMeasurementParameters* LimitsOwnerMeasurementParameters() override { return &measurement; }
    CLimitsParameters* LimitsOwnerLimitsParameters() override { return &limits; }
    bool LimitsOwnerFileLoaded() const override { return loaded; }
    void SetLimitsOwnerFileLoaded(bool value) override { loaded = value; }

    /// A new limits-file path, as the limits box sets it: the file loads it the operation's way.
    void Load(LimitsXmlFile& file, const QString& path)
    {
        // Nothing connects the path's change signal to the file in this class, so the load is
        // called by hand after the path is set. rejectedFile() makes that connection itself and
        // therefore sets the path without using Load().
        limits.SetLimitsFilePath(path);
        file.LoadFile(path);
    }

    CMeasurementParameters measurement;
    CLimitsParameters limits;
    // Starts false and changes only through SetLimitsOwnerFileLoaded(), apart from the one test
    // that lowers it by hand.
    bool loaded = false;
};

QString Fixture(const QString& name) { return QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/") + name; }

// The values are passed as text and inserted as they stand, so a row can hold a limit that is no
// number or a unit that does not exist.
QByteArray Band(const char* frequency, const char* frequencyUnit, const char* limit, const char* limitUnit)
{
    return QByteArray("<freqRange><upperFreqLimit>") + frequency + "</upperFreqLimit><freqUnits>" + frequencyUnit +
           "</freqUnits><exposureLimitValue>" + limit + "</exposureLimitValue><valueUnits>" + limitUnit +
           "</valueUnits></freqRange>\n";
}

// Wraps the bands in the root element with the version the reader accepts; passing another version
// gives a file that is refused for that alone.
QByteArray LimitsFile(const QByteArray& bands, const char* version = "1.0")
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvaneExposureLimitsFile ver=\"") + version +
           "\">\n" + bands + "</QuorvaneExposureLimitsFile>\n";
}

// The limits as they are shown now, in band order. After a unit change they are the converted
// numbers, not those written in the file.
QList<double> Limits(const LimitsXmlFile& file)
{
    QList<double> values;
    for (const auto& band : file.GetFrequencyRanges()) {
        values.append(band->GetExposureLimitValue());
    }
    return values;
}

// Lists of different length are never the same. The tolerance is relative, so it works alike for
// limits in tesla and in microtesla: 0.2 may be off by 2e-7, and 200 by 2e-4.
bool SameFloats(const QList<double>& actual, const QList<double>& expected)
{
    if (actual.size() != expected.size()) {
        return false;
    }
    for (int i = 0; i < actual.size(); ++i) {
        // The conversion goes through single precision.
        if (std::abs(actual[i] - expected[i]) > 1e-6 * std::abs(expected[i])) {
            return false;
        }
    }
    return true;
}

// The ICNIRP 2010 reference levels for the magnetic flux density, in tesla (f in Hz).
double IcnirpPublic(double f)
{
    // A frequency on a boundary belongs to the piece below it. The pieces join up at the first
    // three: 8 Hz gives 6.25e-4 by either formula, 25 Hz gives 5e-3 / 25 = 2e-4, and 400 Hz gives
    // 8e-2 / 400 = 2e-4. The frequency must be above zero, as it is a divisor.
    if (f <= 8) return 4e-2 / (f * f);
    if (f <= 25) return 5e-3 / f;
    if (f <= 400) return 2e-4;
    if (f <= 3000) return 8e-2 / f;
    return 2.7e-5;
}

double IcnirpOccupational(double f)
{
    // Same shape as the public curve, but the flat part ends at 300 Hz instead of 400. The pieces
    // meet there too: 0.3 / 300 = 1e-3, and 0.3 / 3000 = 1e-4 at the last boundary.
    if (f <= 8) return 0.2 / (f * f);
    if (f <= 25) return 2.5e-2 / f;
    if (f <= 300) return 1e-3;
    if (f <= 3000) return 0.3 / f;
    return 1e-4;
}

}  // namespace

// Each test builds its own owner and file. The owner is declared before the LimitsXmlFile that
// holds a pointer to it, so it is destroyed after it. Where message boxes matter, CScriptedDialogs
// comes first, and the test reads them from its messages.
class tst_LimitsXmlFile : public QObject
{
    Q_OBJECT

private slots:
    // The file holds 200, 100 and 27 µT, which a thousandth turns into 0.2, 0.1 and 0.027 mT.
    void threeBandsInMicroTeslaShownInMilliTesla()
    {
        CScriptedDialogs dialogs;
        CFakeOwner owner;
        // The unit is set before the file object exists, so the load is the only thing that
        // converts, and ConvertedChanged is expected exactly once.
        owner.measurement.SetDisplayUnits(CUnits::MILLI_TESLA);
        LimitsXmlFile file(&owner);
        QSignalSpy converted(&file, &LimitsXmlFile::ConvertedChanged);
        QVERIFY(converted.isValid());

        owner.Load(file, Fixture(QStringLiteral("three_bands_uT.xml")));

        QVERIFY(!file.GetFileError());
        QVERIFY(owner.loaded);
        // The name kept in the parameters is the full path, not only its last part.
        QCOMPARE(owner.limits.GetLimitsFileName(), Fixture(QStringLiteral("three_bands_uT.xml")));
        QCOMPARE(file.GetCount(), 3);
        QVERIFY(SameFloats(Limits(file), {0.2, 0.1, 0.027}));
        // Frequencies are never converted, so they are compared with the file's numbers exactly
        // and not through SameFloats().
        QCOMPARE(file.GetUpperFrequency(0), 50.0);
        QCOMPARE(file.GetUpperFrequency(1), 400.0);
        QCOMPARE(file.GetUpperFrequency(2), 3000.0);
        for (const auto& band : file.GetFrequencyRanges()) {
            QCOMPARE(band->GetExposureLimitUnit(), CUnits::MICRO_TESLA);  // the file's unit stays
            QCOMPARE(band->GetUpperFrequencyLimitUnit(), CUnits::HZ);
        }
        QVERIFY(file.GetConverted());
        QCOMPARE(converted.count(), 1);
        QCOMPARE(converted.at(0).at(0).toBool(), true);
        QCOMPARE(file.GetMinFrequencyBound(), 50.0);
        QCOMPARE(file.GetMaxFrequencyBound(), 3000.0);
        // The bounds follow the shown unit as the bands do: 27 and 200 µT become 0.027 and 0.2 mT.
        QVERIFY(SameFloats({file.GetMinLimitBound(), file.GetMaxLimitBound()}, {0.027, 0.2}));
        QCOMPARE(dialogs.messages.size(), 0);
    }

    // Every conversion starts from the file's own values: converting again, or to another
    // unit and back, never stacks one factor onto another.
    void conversionStartsFromTheFileValues()
    {
        CScriptedDialogs dialogs;
        CFakeOwner owner;
        owner.measurement.SetDisplayUnits(CUnits::MILLI_TESLA);
        LimitsXmlFile file(&owner);
        owner.Load(file, Fixture(QStringLiteral("three_bands_uT.xml")));

        // Changing the display unit is enough to convert the bands; the test makes no call on the
        // file. One gauss is 100 µT, so 200 µT becomes 2. The same factor applied to the shown 0.2
        // would have given 0.002.
        owner.measurement.SetDisplayUnits(CUnits::GAUSS);
        QVERIFY(SameFloats(Limits(file), {2.0, 1.0, 0.27}));
        QVERIFY(file.GetConverted());
        QVERIFY(SameFloats({file.GetMinLimitBound(), file.GetMaxLimitBound()}, {0.27, 2.0}));

        // Two more conversions with the unit unchanged have to leave the numbers alone.
        file.ConvertLimits(false);
        file.ConvertLimits(false);
        QVERIFY(SameFloats(Limits(file), {2.0, 1.0, 0.27}));

        // The display unit is now the file's own, so the numbers written in the file come back.
        owner.measurement.SetDisplayUnits(CUnits::MICRO_TESLA);
        QVERIFY(SameFloats(Limits(file), {200.0, 100.0, 27.0}));
        QCOMPARE(file.GetAppliedDisplayUnit(), CUnits::MICRO_TESLA);

        // Raw converter counts have no relation to a field unit: no limit may pass for one.
        QTest::ignoreMessage(QtWarningMsg, "The exposure limits cannot be shown in ADC");
        // This change has to raise the warning registered just above; a registered message that
        // never arrives fails the test.
        owner.measurement.SetDisplayUnits(CUnits::ADC);
        QVERIFY(!file.GetConverted());
        // No ordering comparison with NaN is true, so a reading can be neither above nor below
        // such a limit. The bound falls back to 0 rather than becoming NaN.
        QVERIFY(std::isnan(file.GetExposureLimit(0)));
        QCOMPARE(file.GetMaxLimitBound(), 0.0);

        // While the operation holds no loaded file a unit change converts nothing.
        owner.measurement.SetDisplayUnits(CUnits::MILLI_TESLA);
        // The limits come back from the NaN state because the conversion does not start from the
        // shown values.
        QVERIFY(SameFloats(Limits(file), {0.2, 0.1, 0.027}));
        // Lowered by hand while the bands are still there. Had the change to tesla been converted,
        // the first limit would be 2e-4; it stays at 0.2.
        owner.loaded = false;
        owner.measurement.SetDisplayUnits(CUnits::TESLA);
        QVERIFY(SameFloats(Limits(file), {0.2, 0.1, 0.027}));
        QCOMPARE(dialogs.messages.size(), 0);
    }

    // A unit change goes back to the file on disk. When that file is gone the bands, the loaded
    // flag, the path and the name are all dropped, and no box is shown. A refused new file is
    // treated differently: there the old bands stay, see rejectedFile().
    void unitChangeAfterTheFileWasRemoved()
    {
        CScriptedDialogs dialogs;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("limits.xml"));
        // The test deletes its file, so it works on a copy and leaves the shared fixture in place.
        QVERIFY(QFile::copy(Fixture(QStringLiteral("three_bands_uT.xml")), path));
        CFakeOwner owner;
        owner.measurement.SetDisplayUnits(CUnits::MILLI_TESLA);
        LimitsXmlFile file(&owner);
        owner.Load(file, path);
        QCOMPARE(file.GetCount(), 3);

        QVERIFY(QFile::remove(path));
        owner.measurement.SetDisplayUnits(CUnits::GAUSS);

        QCOMPARE(file.GetCount(), 0);
        QVERIFY(!file.GetConverted());
        QVERIFY(!owner.loaded);
        QVERIFY(owner.limits.GetLimitsFilePath().isEmpty());
        QVERIFY(owner.limits.GetLimitsFileName().isEmpty());
        QCOMPARE(file.GetMaxLimitBound(), 0.0);
        QCOMPARE(dialogs.messages.size(), 0);
    }

    void rejectedFile_data()
    {
        QTest::addColumn<QByteArray>("content");  // "@missing" and "@folder" stand for no file
        QTest::addColumn<QString>("informativeText");
        QTest::addColumn<QString>("reason");  // in the box's second line, as the reader says it

        // Many rows put this valid band ahead of the faulty one, so the reader has already taken a
        // band when it meets the fault. That shows whether a half-read file is dropped whole.
        const QByteArray good = Band("50", "Hz", "200", "µT");
        QTest::newRow("file does not exist") << QByteArray("@missing") << kCannotRead << "does not exist";
        QTest::newRow("a folder, not a file") << QByteArray("@folder") << kCannotRead << "This is a folder, not a file";
        QTest::newRow("root of another format")
            << QByteArray("<QuorvaneMappingFile ver=\"1.0\">" + good + "</QuorvaneMappingFile>") << kNotValid
            << "Incorrect file";
        QTest::newRow("version 2.0") << LimitsFile(good, "2.0") << kNotValid << "Incorrect file";
        QTest::newRow("foreign element after a good band: no band kept")
            << LimitsFile(good + "<point><X>0</X></point>\n" + Band("400", "Hz", "100", "µT")) << kNotValid
            << "Incorrect file";
        QTest::newRow("valueUnits unknown (latin u for the micro sign), not tesla")
            << LimitsFile(good + Band("400", "Hz", "100", "uT")) << kNotValid
            << "band 2: valueUnits is not a field unit";
        // The faulty band comes first here, so the reason has to count it as band 1; bands are
        // numbered from one in the messages.
        QTest::newRow("valueUnits not a field unit")
            << LimitsFile(Band("50", "Hz", "200", "Hz")) << kNotValid << "band 1: valueUnits is not a field unit";
        QTest::newRow("frequency in kHz, never converted")
            << LimitsFile(good + Band("3", "kHz", "27", "µT")) << kNotValid << "band 2: freqUnits must be Hz";
        // The limit is a one followed by two capital letters O, so a reader that stopped at the
        // first wrong character would take it as 1.
        QTest::newRow("limit is not a number")
            << LimitsFile(good + Band("400", "Hz", "1OO", "µT")) << kNotValid << "exposureLimitValue is not a number";
        QTest::newRow("band without its limit")
            << LimitsFile(good +
                          "<freqRange><upperFreqLimit>400</upperFreqLimit><freqUnits>Hz</freqUnits>"
                          "<valueUnits>µT</valueUnits></freqRange>\n")
            << kNotValid << "are all needed";
        // Both bands are valid on their own; only their order, 400 Hz before 50 Hz, is at fault.
        QTest::newRow("frequencies not ascending")
            << LimitsFile(Band("400", "Hz", "100", "µT") + good) << kNotValid << "positive and ascending";
        QTest::newRow("negative limit") << LimitsFile(good + Band("400", "Hz", "-1", "µT")) << kNotValid
                                        << "Incorrect file: band 2: the exposure limit is negative";
        // The first 180 bytes end inside the closing tag of exposureLimitValue, so the limit's
        // digits are there but its unit and the end of the band are not.
        QTest::newRow("truncated") << LimitsFile(good).left(180) << kNotValid << "";
        QTest::newRow("empty file") << QByteArray() << kNotValid << "";
    }

    // A file that fails anywhere is not taken: the bands in force before stay with their own
    // file's name and path (none when there was none), so the settings never keep the refused
    // file; the user is told once, with the reader's reason, and a bad unit is never tesla.
    void rejectedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, informativeText);
        QFETCH(QString, reason);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString path = folder.filePath(QStringLiteral("limits.xml"));
        // The folder itself becomes the path for one marker, and nothing is written for the other,
        // so the path leads nowhere. Other content, even none, creates the file. It is closed at
        // the end of the block, which puts the bytes on disk before the reader opens it.
        if (content == "@folder") {
            path = folder.path();
        } else if (content != "@missing") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }

        CScriptedDialogs dialogs;
        CFakeOwner owner;
        owner.measurement.SetDisplayUnits(CUnits::MILLI_TESLA);
        LimitsXmlFile file(&owner);
        // Loads on a path change, so setting the path is all the test has to do. An empty path
        // names no file and is passed over, which matters because a refusal with nothing in force
        // sets the path back to empty. With the file as context object the connection ends when
        // the file is destroyed, before the owner.
        QObject::connect(&owner.limits, &CLimitsParameters::LimitsFilePathChanged, &file, [&](const QString& named) {
            if (!named.isEmpty()) {
                file.LoadFile(named);  // as the operation does
            }
        });

        // Nothing in force: nothing is named afterwards.
        owner.limits.SetLimitsFileName(QStringLiteral("limits.xml"));
        // Setting the path starts the load, so the name is put in place first. After the refusal
        // both have to be empty again.
        owner.limits.SetLimitsFilePath(path);
        QVERIFY(file.GetFileError());
        QCOMPARE(file.GetCount(), 0);
        QVERIFY(!owner.loaded);
        QCOMPARE(owner.limits.GetLimitsFilePath(), QString());
        QCOMPARE(owner.limits.GetLimitsFileName(), QString());

        // Three bands in force: they stay, under their own file.
        const QString inForce = Fixture(QStringLiteral("three_bands_uT.xml"));
        owner.limits.SetLimitsFilePath(inForce);
        QCOMPARE(file.GetCount(), 3);
        // Kept for an exact comparison later: the refused file must not disturb the shown numbers
        // even by rounding.
        const QList<double> limits = Limits(file);
        const double maxLimit = file.GetMaxLimitBound();
        // The refusal in the first half left its box here; without clearing, the count of one
        // below would not belong to the second refusal alone.
        dialogs.messages.clear();

        // The name already points to the refused file when the load starts, so the reader has to
        // put back the name of the file in force, not just leave it alone.
        owner.limits.SetLimitsFileName(QStringLiteral("limits.xml"));
        owner.limits.SetLimitsFilePath(path);

        // The error flag tells about the last attempt, not about the bands: it is set here while
        // the owner still counts as loaded, with three bands in force.
        QVERIFY(file.GetFileError());
        QCOMPARE(file.GetCount(), 3);
        QCOMPARE(Limits(file), limits);
        QVERIFY(file.GetConverted());
        QVERIFY(owner.loaded);
        QCOMPARE(owner.limits.GetLimitsFilePath(), inForce);
        QCOMPARE(owner.limits.GetLimitsFileName(), inForce);
        QCOMPARE(file.GetMaxLimitBound(), maxLimit);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.at(0).icon, CDialogProvider::Icon::Critical);
        QCOMPARE(dialogs.messages.at(0).text, QStringLiteral("Could not load file"));
        // The box holds two lines, the general message and then the reader's own reason, which is
        // the text GetLastError() returns.
        const QStringList lines = dialogs.messages.at(0).informativeText.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), informativeText);
        QVERIFY2(!lines.at(1).isEmpty() && lines.at(1).contains(reason), qPrintable(lines.at(1)));
        QCOMPARE(file.GetLastError(), lines.at(1));
    }

    // A valid root with no band in it is not an error: no box appears, but there is nothing to
    // convert, so the file does not count as converted.
    void fileWithoutBands()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("empty-limits.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(LimitsFile(QByteArray()));
        // The file object stays in scope during the load, so it is closed by hand to get the bytes
        // on disk first.
        out.close();

        CScriptedDialogs dialogs;
        CFakeOwner owner;
        LimitsXmlFile file(&owner);
        owner.Load(file, path);

        QVERIFY(!file.GetFileError());
        QCOMPARE(file.GetCount(), 0);
        QVERIFY(!file.GetConverted());
        QCOMPARE(dialogs.messages.size(), 0);
    }

    // QML reaches these through the operation with indexes it computes itself.
    void bandAccessorsCheckTheirRange()
    {
        // With three bands the valid indexes are 0 to 2. The last one gives its limit, and the
        // nearest index outside on either side gives 0.0 and a warning instead of reading past the
        // list.
        CFakeOwner owner;
        owner.measurement.SetDisplayUnits(CUnits::MICRO_TESLA);
        LimitsXmlFile file(&owner);
        owner.Load(file, Fixture(QStringLiteral("three_bands_uT.xml")));

        QCOMPARE(file.GetExposureLimit(2), 27.0);
        // The expected warning is registered before the call that raises it, and its text carries
        // the index that was asked for.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GetUpperFrequency: band -1 asked for"));
        QCOMPARE(file.GetUpperFrequency(-1), 0.0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GetExposureLimit: band 3 asked for"));
        QCOMPARE(file.GetExposureLimit(3), 0.0);
    }

    void shippedIcnirpTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("occupational");
        QTest::addColumn<double>("limitAt50HzMicroTesla");
        // The expected limits at 50 Hz are the flat parts of the two curves: 2e-4 T is 200 µT, and
        // 1e-3 T is 1000 µT.
        QTest::newRow("general public") << QStringLiteral("ICNIRP-2010-general-public.xml") << false << 200.0;
        QTest::newRow("occupational") << QStringLiteral("ICNIRP-2010-occupational.xml") << true << 1000.0;
    }

    // The example files that ship with the program: read without fault, bands from 1 Hz to
    // 100 kHz, and no band ever allows more than the guideline anywhere inside it.
    void shippedIcnirpTables()
    {
        QFETCH(QString, name);
        QFETCH(bool, occupational);
        QFETCH(double, limitAt50HzMicroTesla);
        const std::function<double(double)> guideline = occupational ? IcnirpOccupational : IcnirpPublic;

        CScriptedDialogs dialogs;
        CFakeOwner owner;
        // The guideline functions return tesla, so with this display unit the limits compare with
        // them directly.
        owner.measurement.SetDisplayUnits(CUnits::TESLA);
        LimitsXmlFile file(&owner);
        // The examples folder is read from the environment when the test runs. If the variable is
        // unset the path starts at /limits, and a file not found there shows up as a file error
        // below.
        owner.Load(file, qEnvironmentVariable("QUVEXAL_EXAMPLES_DIR") + QStringLiteral("/limits/") + name);

        QVERIFY(!file.GetFileError());
        QCOMPARE(dialogs.messages.size(), 0);
        QVERIFY(file.GetCount() > 20);
        QCOMPARE(file.GetUpperFrequency(0), 1.0);
        QCOMPARE(file.GetUpperFrequency(file.GetCount() - 1), 100000.0);
        for (int i = 0; i < file.GetCount(); ++i) {
            const double upper = file.GetUpperFrequency(i);
            const double limit = file.GetExposureLimit(i);
            // The guideline falls with frequency, so its least value in a band is at the top.
            const double allowed = guideline(upper);
            // The tiny margin above only absorbs single precision. The check below it keeps the
            // table from being needlessly strict, by at most one percent: for a public band up to
            // 10 Hz the guideline gives 5e-3 / 10 = 5e-4 T, so a limit from 4.95e-4 T is accepted.
            QVERIFY2(limit <= allowed * (1 + 1e-6), qPrintable(QStringLiteral("band up to %1 Hz").arg(upper)));
            QVERIFY2(limit >= allowed * 0.99, qPrintable(QStringLiteral("band up to %1 Hz").arg(upper)));
        }
        int band50Hz = 0;
        // The band in force at 50 Hz is the first whose upper end reaches it, so a band ending at
        // exactly 50 Hz counts. The loop ends because the last band was checked to reach 100000
        // Hz; past the end GetUpperFrequency() returns 0.0, which would keep it going.
        while (file.GetUpperFrequency(band50Hz) < 50.0) {
            ++band50Hz;
        }
        // The table's figure is in microtesla and the shown limit in tesla, so 200 becomes 2e-4
        // before the comparison.
        QVERIFY(SameFloats({file.GetExposureLimit(band50Hz)}, {limitAt50HzMicroTesla * 1e-6}));
    }
};

QTEST_GUILESS_MAIN(tst_LimitsXmlFile)
#include "tst_LimitsXmlFile.moc"
