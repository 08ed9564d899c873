// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "tests/common/CFileSizeLimit.h"
#include "tests/common/TestFiles.h"

namespace {

// Checks how the settings object starts, stores and reloads its values, using the real XML file on
// disk. Construction is the moment of reading, so a test that cares about file content puts the
// file in place first and only then creates CSettings. Writing happens on request through
// WriteSettingsFile() or RestoreDefaults(true), after which a test inspects the raw bytes or
// builds a second object from them. The tests share one piece of state, the folder
// ApplicationConstants::AppDataFolder, which init() deletes beforehand so that none depends on
// what another left behind.
const QString kAppDir = QStringLiteral("/opt/quvexal/bin");

// Returns void because a failing QVERIFY leaves the function with a plain return. The QFile goes
// out of scope at the end, which flushes and closes it, so the content is on disk before the
// caller constructs CSettings.
void WriteFile(const QByteArray& content)
{
    // init() has removed the folder and QFile::open does not create parent folders, so without
    // this the open fails.
    QDir().mkpath(ApplicationConstants::AppDataFolder);
    QFile file(CSettings::SettingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Wrats the body in the declaration and the SETTINGS root the reader expects. Rows that need a
// wrong root, truncated XML or an empty file pass raw bytes instead.
QByteArray Settings(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SETTINGS>\n" + body + "\n</SETTINGS>\n";
}

}  // namespace

// Qt Test runs the private slots as tests, except init() and the _data slot, which it calls around
// them. A helper added under private slots would therefore be run as a test too.
class tst_CSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and again before each data row. It deletes the whole folder,
    // including a pipe or a folder that a test put where the settings file belongs, so
    // AppDataFolder must be a place whose content may be lost.
    void init() { QDir(ApplicationConstants::AppDataFolder).removeRecursively(); }

    void firstStartUsesTheDefaults()
    {
        CSettings settings(kAppDir);
        QCOMPARE(settings.InstrumentParameterPath(), ApplicationConstants::AppDataFolder);
        QCOMPARE(settings.InstrumentDriverPluginsPath(), kAppDir + QStringLiteral("/quvexal/instrument"));
        QCOMPARE(settings.MapperPluginsPath(), kAppDir + QStringLiteral("/quvexal/mapper"));
        QCOMPARE(settings.TriggerPluginsPath(), kAppDir + QStringLiteral("/quvexal/trigger"));
        QVERIFY(!settings.SaveRecordingsAsCsv());
        QVERIFY(settings.CheckForNewVersion());
        // The ull and u suffixes keep each literal the same type as the getter's result, which
        // QCOMPARE's template expects.
        QCOMPARE(settings.MeasurementMaxMeasurementCount(), 120000ull);
        QCOMPARE(settings.MappingMaxMeasurementCount(), 1000000ull);
        QCOMPARE(settings.LogMaxHistoryCount(), 200u);
        QCOMPARE(settings.Meter3DCameraPreset(), QtDataVisualization::Q3DCamera::CameraPresetIsometricRight);
        QCOMPARE(settings.CameraPresetNames().size(), 19);
        // The names are indexed by the enumeration's value: CameraPresetIsometricRight is 14, so
        // entry 14 must carry its name. A name inserted earlier in the list would shift every
        // later one.
        QCOMPARE(settings.CameraPresetNames().at(14), QStringLiteral("Isometric Right"));
        QCOMPARE(settings.XAxisTypeNames(), QStringList({"Time", "X Position", "Y Position", "Z Position"}));
        QCOMPARE(settings.Mapping2DPlotHorizontalAxisType(), CSettings::e_HorizAxisIsZPosition);
        // Nothing is written until asked.
        QVERIFY(!QFile::exists(CSettings::SettingsFilePath()));
    }

    void writeThenReadRoundTrips()
    {
        {
            // The inner block destroys the writing object before the file is read, so the values
            // checked further down can have come only from the file.
            CSettings settings(kAppDir);
            settings.setInstrumentParameterPath(QStringLiteral("/data/instruments"));
            // The accented letter tests the encoding, and the ampersand and angle brackets must be
            // escaped or the XML would no longer parse.
            settings.setDefaultStoragePath(QString::fromUtf8("/data/r\u00E9sultats & <mesures>"));
            settings.setIgnoreSpecificVersion(QStringLiteral("1.3.0"));
            settings.setSaveRecordingsAsCsv(true);
            settings.setCheckForNewVersion(false);
            // Larger than 4294967295, so the value survives only if it stays 64 bits wide through
            // both writing and reading.
            settings.setMappingMaxMeasurementCount(5000000000ull);
            settings.setMeasurementMaxMeasurementCount(42);
            // Zero is a legitimate stored value and must not be mistaken for a missing one, which
            // would give 200.
            settings.setLogMaxHistoryCount(0);
            settings.setAveragingMode(2);
            settings.setAveragingCount(7);
            settings.setEnableMeterMode(false);
            settings.setEnableSpectrumMode(false);
            settings.setEnableAcAnalysisMode(false);
            settings.setEnableMappingMode(false);
            settings.setMeter3DCameraPreset(QtDataVisualization::Q3DCamera::CameraPresetFront);
            settings.setMeter3DZoomLevel(123.4567);
            settings.setMeter3DOrthoProjection(true);
            settings.setMapping3DCameraPreset(QtDataVisualization::Q3DCamera::CameraPresetDirectlyAbove);
            settings.setMapping3DZoomLevel(250);
            settings.setMapping3DOrthoProjection(true);
            settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsTime);
            QVERIFY(settings.WriteSettingsFile());
        }
        const QByteArray file = TestFiles::ReadSettingsFile();
        // Zoom levels are written with six significant digits, so 123.4567 becomes 123.457.
        QVERIFY(file.contains("<Meter3DZoomLevel>123.457</Meter3DZoomLevel>"));
        QVERIFY(file.contains("<SaveRecordingsAsCsv>1</SaveRecordingsAsCsv>"));
        // The plug-in folders are derived from the application folder passed to the constructor
        // and never stored, which matches the reader ignoring them.
        QVERIFY(!file.contains("PluginsPath"));
        // The writer's element order is pinned here, although the reader accepts the elements in
        // another order.
        QVERIFY(file.indexOf("<InstrumentParameterPath>") < file.indexOf("<DefaultStoragePath>"));
        QVERIFY(file.indexOf("<MappingMaxMeasurementCount>") < file.indexOf("<MeasurementMaxMeasurementCount>"));

        CSettings settings(kAppDir);
        QCOMPARE(settings.InstrumentParameterPath(), QStringLiteral("/data/instruments"));
        QCOMPARE(settings.DefaultStoragePath(), QString::fromUtf8("/data/r\u00E9sultats & <mesures>"));
        QCOMPARE(settings.IgnoreSpecificVersion(), QStringLiteral("1.3.0"));
        QVERIFY(settings.SaveRecordingsAsCsv());
        QVERIFY(!settings.CheckForNewVersion());
        QCOMPARE(settings.MappingMaxMeasurementCount(), 5000000000ull);
        QCOMPARE(settings.MeasurementMaxMeasurementCount(), 42ull);
        QCOMPARE(settings.LogMaxHistoryCount(), 0u);
        QCOMPARE(settings.AveragingMode(), 2);
        QCOMPARE(settings.AveragingCount(), 7u);
        QVERIFY(!settings.EnableMeterMode());
        QVERIFY(!settings.EnableSpectrumMode());
        QVERIFY(!settings.EnableAcAnalysisMode());
        QVERIFY(!settings.EnableMappingMode());
        QCOMPARE(settings.Meter3DCameraPreset(), QtDataVisualization::Q3DCamera::CameraPresetFront);
        // The expected value is the rounded one from the file, not the 123.4567 that was set.
        QCOMPARE(settings.Meter3DZoomLevel(), 123.457);
        QVERIFY(settings.Meter3DOrthoProjection());
        QCOMPARE(settings.Mapping3DCameraPreset(), QtDataVisualization::Q3DCamera::CameraPresetDirectlyAbove);
        QCOMPARE(settings.Mapping3DZoomLevel(), 250.0);
        QVERIFY(settings.Mapping3DOrthoProjection());
        QCOMPARE(settings.Mapping2DPlotHorizontalAxisType(), CSettings::e_HorizAxisIsTime);
    }

    void defaultZoomIsWrittenAsNinety()
    {
        CSettings settings(kAppDir);
        // Passing true also saves the file, so no WriteSettingsFile() call is needed before
        // reading it back.
        settings.RestoreDefaults(true);
        QVERIFY(TestFiles::ReadSettingsFile().contains("<Meter3DZoomLevel>90</Meter3DZoomLevel>"));
    }

    // Each row pairs file content with the property values that must hold afterwards. Where input
    // has to be ignored, the expected value is the default, such as 200 for LogMaxHistoryCount or
    // 1 for AveragingCount.
    void readerTolerance_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariantMap>("expected");  // property name -> value after reading

        QTest::newRow("wrong root changes nothing")
            << QByteArray("<OTHER><LogMaxHistoryCount>5</LogMaxHistoryCount></OTHER>")
            << QVariantMap{{"LogMaxHistoryCount", 200u}};
        // The nested count of 5 must not leak out of the unknown element, and the 3 that follows
        // shows that reading resumes at the right depth.
        QTest::newRow("unknown elements are skipped with their content")
            << Settings(
                   "<Unknown><LogMaxHistoryCount>5</LogMaxHistoryCount></Unknown>"
                   "<AveragingCount>3</AveragingCount>")
            << QVariantMap{{"LogMaxHistoryCount", 200u}, {"AveragingCount", 3u}};
        QTest::newRow("plug-in folders in the file are ignored")
            << Settings("<InstrumentDriverPluginsPath>/evil</InstrumentDriverPluginsPath>")
            << QVariantMap{{"InstrumentDriverPluginsPath", kAppDir + QStringLiteral("/quvexal/instrument")}};
        QTest::newRow("only the text 1 is true")
            << Settings("<SaveRecordingsAsCsv>true</SaveRecordingsAsCsv><EnableMeterMode>yes</EnableMeterMode>")
            << QVariantMap{{"SaveRecordingsAsCsv", false}, {"EnableMeterMode", false}};
        QTest::newRow("a count that is no number is ignored")
            << Settings("<LogMaxHistoryCount>many</LogMaxHistoryCount>") << QVariantMap{{"LogMaxHistoryCount", 200u}};
        QTest::newRow("a negative averaging mode is ignored")
            << Settings("<AveragingMode>-1</AveragingMode>") << QVariantMap{{"AveragingMode", 0}};
        // 4294967295 fits an unsigned 32-bit number but exceeds the int maximum of 2147483647; an
        // unchecked conversion would typically turn it into -1.
        QTest::newRow("an averaging mode beyond int is ignored")
            << Settings("<AveragingMode>4294967295</AveragingMode>") << QVariantMap{{"AveragingMode", 0}};
        // The four axis types are numbered 0 to 3, so 4 is the first value out of range and the
        // default 3 stays.
        QTest::newRow("axis type 4 is ignored")
            << Settings("<Mapping2DPlotHorizontalAxisType>4</Mapping2DPlotHorizontalAxisType>")
            << QVariantMap{{"Mapping2DPlotHorizontalAxisType", 3}};
        QTest::newRow("axis type 1 is accepted")
            << Settings("<Mapping2DPlotHorizontalAxisType>1</Mapping2DPlotHorizontalAxisType>")
            << QVariantMap{{"Mapping2DPlotHorizontalAxisType", 1}};
        // 25 lies beyond the 19 names and the named presets, yet it is kept because the
        // enumeration's type can still represent it.
        QTest::newRow("camera preset has no range test")
            << Settings("<Meter3DCameraPreset>25</Meter3DCameraPreset>") << QVariantMap{{"Meter3DCameraPreset", 25}};
        // The presets run from -1 to 23, which takes six signed bits, so the enumeration can hold
        // -32 to 31. 52 and -33 fall outside on either side, and both presets keep the default 14.
        QTest::newRow("a camera preset the enumeration cannot hold is ignored")
            << Settings(
                   "<Meter3DCameraPreset>52</Meter3DCameraPreset><Mapping3DCameraPreset>-33</Mapping3DCameraPreset>")
            << QVariantMap{{"Meter3DCameraPreset", 14}, {"Mapping3DCameraPreset", 14}};
        // Qt's text-to-double conversion reports success for nan and inf, so a check of the
        // conversion flag alone would let them through.
        QTest::newRow("a zoom level of nan is ignored")
            << Settings("<Meter3DZoomLevel>nan</Meter3DZoomLevel><Mapping3DZoomLevel>inf</Mapping3DZoomLevel>")
            << QVariantMap{{"Meter3DZoomLevel", 90.0}, {"Mapping3DZoomLevel", 90.0}};
        QTest::newRow("reverse order reads the same")
            << Settings(
                   "<Mapping2DPlotHorizontalAxisType>2</Mapping2DPlotHorizontalAxisType>"
                   "<CheckForNewVersion>0</CheckForNewVersion>"
                   "<InstrumentParameterPath>/p</InstrumentParameterPath>")
            << QVariantMap{{"Mapping2DPlotHorizontalAxisType", 2},
                           {"CheckForNewVersion", false},
                           {"InstrumentParameterPath", "/p"}};
        // Traced in order: 4 is accepted, x is no number and leaves 4, 9 replaces it, and -2 is
        // rejected for an unsigned count, leaving 9.
        QTest::newRow("the last accepted occurrence wins")
            << Settings(
                   "<AveragingCount>4</AveragingCount><AveragingCount>x</AveragingCount>"
                   "<AveragingCount>9</AveragingCount><AveragingCount>-2</AveragingCount>")
            << QVariantMap{{"AveragingCount", 9u}};
        // The file is put aside, so the next start finds none: this one starts as that will.
        QTest::newRow("broken XML puts the defaults in force")
            << QByteArray("<SETTINGS><AveragingCount>4</AveragingCount><LogMaxHistoryCount>7</Log")
            << QVariantMap{{"AveragingCount", 1u}, {"LogMaxHistoryCount", 200u}};
        // A file of zero bytes exists but holds no root element, which is a different case from a
        // first start with no file.
        QTest::newRow("an empty file changes nothing") << QByteArray() << QVariantMap{{"AveragingCount", 1u}};
    }
    void readerTolerance()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);
        // Must precede the construction below, since the constructor does the reading.
        WriteFile(content);
        CSettings settings(kAppDir);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant actual = settings.property(it.key().toLatin1().constData());
            // property() returns an invalid QVariant for an unknown name, so a misspelt key in a
            // row fails here with that name in the message.
            QVERIFY2(actual.isValid(), qPrintable(it.key()));
            // Comparing text lets a row's plain literal match a property of another numeric type:
            // 90.0 becomes "90" on both sides.
            QCOMPARE(actual.toString(), it.value().toString());
        }
    }

    void wrongRootLogsIncorrectFile()
    {
        WriteFile("<OTHER/>");
        // Has to be registered before the constructor logs. Qt Test fails the test if the message
        // never arrives, so this is the actual check. A wrong root is logged at debug level, while
        // failed writes are warnings.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error: Failed to parse file : .*"
                                                                           "QuvexalApplicationSettings.xml : "
                                                                           "Incorrect file$")));
        CSettings settings(kAppDir);
    }

    void namedPipeInPlaceOfTheFileDoesNotStopTheStart()
    {
        QDir().mkpath(ApplicationConstants::AppDataFolder);
        // mkfifo does not create parent folders, hence the mkpath before it. It returns 0 on
        // success, and encodeName turns the path into the bytes the system call takes.
        QCOMPARE(::mkfifo(QFile::encodeName(CSettings::SettingsFilePath()).constData(), 0600), 0);
        CSettings settings(kAppDir);  // used to wait here for a writer, for ever
        QCOMPARE(settings.AveragingCount(), 1u);
        QVERIFY2(settings.ReadProblem().contains(QStringLiteral("not a regular file")),
                 qPrintable(settings.ReadProblem()));
        QVERIFY(QFileInfo(CSettings::SettingsFilePath()).exists());  // not the settings' to remove
    }

    void restoringDefaultsSignalsOnlyWhatChanges()
    {
        CSettings settings(kAppDir);
        // Set before the spies exist, so this change is not counted and only the later return from
        // 5 to 1 is.
        settings.setAveragingCount(5);
        QSignalSpy averaging(&settings, &CSettings::AveragingCountChanged);
        QSignalSpy logCount(&settings, &CSettings::LogMaxHistoryCountChanged);
        QSignalSpy csv(&settings, &CSettings::SaveRecordingsAsCsvChanged);
        // A spy that failed to connect would also report zero signals, which would make the
        // logCount check below pass for nothing.
        QVERIFY(averaging.isValid() && logCount.isValid() && csv.isValid());
        settings.setSaveRecordingsAsCsv(true);
        settings.RestoreDefaults(false);
        QCOMPARE(averaging.count(), 1);
        // The first index picks the emission, the second its argument: the signal carries the new
        // value, 1.
        QCOMPARE(averaging.at(0).at(0).toUInt(), 1u);
        // LogMaxHistoryCount was already at its default, so restoring it changes nothing and stays
        // silent.
        QCOMPARE(logCount.count(), 0);
        // Restoring the defaults leaves the CSV choice to the user.
        QCOMPARE(csv.count(), 1);
        QVERIFY(settings.SaveRecordingsAsCsv());

        // The restore already left the count at 1, so setting the same value again must not emit.
        settings.setAveragingCount(1);
        QCOMPARE(averaging.count(), 1);
    }

    void failedWriteKeepsTheOldFile()
    {
        CSettings settings(kAppDir);
        settings.setIgnoreSpecificVersion(QStringLiteral("old"));
        QVERIFY(settings.WriteSettingsFile());
        const QByteArray before = TestFiles::ReadSettingsFile();

        // 4000 characters make the new file far larger than the limit below, so the write fails
        // part way rather than at opening.
        settings.setIgnoreSpecificVersion(QString(4000, QLatin1Char('n')));
        {
            CFileSizeLimit limit(512);  // far below the new file's size
            QVERIFY(limit.ok());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Cannot write file : .*"
                                                                                 "previous settings file is kept$")));
            QVERIFY(!settings.WriteSettingsFile());
        }
        // The comparison is byte for byte, so even a partly overwritten file would be noticed.
        QCOMPARE(TestFiles::ReadSettingsFile(), before);
        // Only the settings file may remain; a leftover temporary file from the failed write would
        // show up in this list.
        QCOMPARE(QDir(ApplicationConstants::AppDataFolder).entryList(QDir::Files),
                 QStringList{ApplicationConstants::ApplicationSettingsFileName});
        QCOMPARE(CSettings(kAppDir).IgnoreSpecificVersion(), QStringLiteral("old"));
    }

    void unopenableFileIsAWarning()
    {
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(CSettings::SettingsFilePath()));
        CSettings settings(kAppDir);
        // Opening fails here, hence "Cannot create file", as distinct from the "Cannot write file"
        // logged when the data itself cannot be stored.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Cannot create file : .*")));
        QVERIFY(!settings.WriteSettingsFile());
    }

    void writerCreatesTheMissingFolder()
    {
        // Confirms the starting point; with the folder already present the test would prove
        // nothing about its creation.
        QVERIFY(!QDir(ApplicationConstants::AppDataFolder).exists());
        CSettings settings(kAppDir);
        QVERIFY(settings.WriteSettingsFile());
        QVERIFY(QFile::exists(CSettings::SettingsFilePath()));
    }
};

// A QCoreApplication is enough, since only the camera's enumeration is used and no window is made.
// The moc include that follows is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(tst_CSettings)
#include "tst_CSettings.moc"
