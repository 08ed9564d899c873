// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page's view model against the real settings object and settings file: edits
// are in force at once and mark the page unsaved, save and the factory defaults reach the
// file, and opening the page without touching it changes nothing.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "presentation/settings/CSettingsPageViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/common/TestFiles.h"

namespace {

// Every CSettings in this test is built with the same directory, so the objects that read the file
// back are set up like the one under test.
const QString kAppDir = QStringLiteral("/opt/quvexal/bin");
// Title and text joined by " | ", the form in which MessageLines() and QuestionLines() return a
// recorded box.
const QString kRestartBox =
    QStringLiteral("Restart application | Please restart the application to apply the new settings");
const QString kFactoryQuestion =
    QStringLiteral("Are you sure you want to restore the factory settings ? | Your current settings will be lost");

using TestFiles::ReadSettingsFile;
using TestFiles::Snapshot;

}  // namespace

// QtTest runs init() and cleanup() around every test function and every data row, so each starts
// with factory settings, no settings file and an empty dialog record. The view model reaches the
// settings through a static pointer. A test therefore changes either side, the view model or
// m_settings, and compares it with the other and with a second CSettings that reads the file.
class tst_CSettingsPageViewModel : public QObject
{
    Q_OBJECT

private:
    // Owned here; the view model class only gets the raw pointer, so this object has to outlive
    // every view model of a test.
    std::unique_ptr<CSettings> m_settings;
    // Records the boxes the page opens and answers its questions with the preset `answer`.
    std::unique_ptr<CScriptedDialogs> m_dialogs;

    // A settings file whose values all differ from the factory settings.
    static void WriteNonDefaultFile()
    {
        // A separate object: m_settings keeps its own values until something makes it read the
        // file.
        CSettings settings(kAppDir);
        settings.setInstrumentParameterPath(QStringLiteral("/srv/probes"));
        settings.setDefaultStoragePath(QStringLiteral("/srv/records"));
        settings.setSaveRecordingsAsCsv(true);
        settings.setCheckForNewVersion(false);
        // Counts and zoom are picked to be told apart from the defaults: 300 lines against 200,
        // 5000 points against 120000, 7000 against 1000000, zoom 150 against 90.
        settings.setLogMaxHistoryCount(300);
        settings.setMeasurementMaxMeasurementCount(5000);
        settings.setMappingMaxMeasurementCount(7000);
        settings.setEnableMappingMode(false);
        settings.setMeter3DZoomLevel(150.0);
        // A failed check returns from this helper only; the calling test runs on, already marked
        // as failed.
        QVERIFY(settings.WriteSettingsFile());
    }

private slots:
    void init()
    {
        // The path is the same for all tests, so a file left by the previous one would be read as
        // this one's settings.
        QFile::remove(CSettings::SettingsFilePath());
        m_dialogs = std::make_unique<CScriptedDialogs>();
        m_settings = std::make_unique<CSettings>(kAppDir);
        // Has to come before any view model is built, because its constructor already reads the
        // settings through this pointer.
        CSettingsPageViewModel::SetSettings(m_settings.get());
    }

    void cleanup()
    {
        // Cleared while the object still exists, so the static pointer never refers to deleted
        // settings.
        CSettingsPageViewModel::SetSettings(nullptr);
        m_settings.reset();
        m_dialogs.reset();
    }

    void shortenPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");

        // 6 characters of "/data/" and 74 more make exactly 80, the longest path shown whole.
        const QString exactly80 = QStringLiteral("/data/") + QString(74, 'x');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("80 characters stay whole") << exactly80 << exactly80;
        // 4 + 77 = 81 characters. Dropping "abc" leaves 77, and the prefix brings the result back
        // to 81: the limit counts the kept part, not the prefix.
        QTest::newRow("81 characters lose the first piece")
            << QStringLiteral("abc/") + QString(77, 'x') << QStringLiteral(".../") + QString(77, 'x');
        // 1 + 10 + 1 + 69 = 81. Without the empty piece before the first slash 80 remain, which
        // fits, so the folder of a's stays and the result has 84 characters.
        QTest::newRow("leading slash loses only the empty piece")
            << QStringLiteral("/") + QString(10, 'a') + QStringLiteral("/") + QString(69, 'b')
            << QStringLiteral(".../") + QString(10, 'a') + QStringLiteral("/") + QString(69, 'b');
        // 28 + 52 + 4 = 84 characters. Dropping "C:/" leaves 81, still one too many, so "Users/"
        // goes as well and 75 remain.
        QTest::newRow("drive first, then the first folder")
            << QStringLiteral("C:/Users/engineer/Documents/") + QString(52, 'm') + QStringLiteral("/run")
            << QStringLiteral(".../engineer/Documents/") + QString(52, 'm') + QStringLiteral("/run");
        // There is no slash to cut at, so the only piece is dropped and the prefix stands alone.
        QTest::newRow("long name without any slash") << QString(81, 'z') << QStringLiteral(".../");
        // The pieces go one by one, 88, 87, then 85 characters; the last is still over 80 and is
        // dropped too.
        QTest::newRow("last part alone too long") << QStringLiteral("/a/") + QString(85, 'q') << QStringLiteral(".../");
    }

    void shortenPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        const QString result = CSettingsPageViewModel::ShortenPath(path);
        QCOMPARE(result, shown);
        // Up to the limit is kept of the path, and ".../" adds 4; the row with the leading slash
        // reaches this bound exactly.
        QVERIFY(result.size() <= CSettingsPageViewModel::kShortPathLength + 4);
    }

    // Each row of the page: in force in the settings at once, the file untouched, the page
    // marked unsaved (the CSV box too, so leaving the page asks before the edit can be lost).
    void editIsInForceAtOnceAndUnsaved_data()
    {
        QTest::addColumn<QByteArray>("property");
        // No file exists in these rows, so the factory settings are in force. Each value must
        // differ from them, such as 500 lines against 200, for the edit to count as a change.
        QTest::addColumn<QVariant>("value");
        // Empty for rows that have no shortened path to show.
        QTest::addColumn<QByteArray>("shortProperty");

        // 9 + 90 + 6 = 105 characters, so this row really shortens. Even "ppp.../probe" has 96, so
        // only ".../probe" is left. The other paths are short and stay whole.
        const QString longPath = QStringLiteral("/mnt/lab/") + QString(90, 'p') + QStringLiteral("/probe");
        QTest::newRow("instrument parameters") << QByteArray("InstrumentParameterPath") << QVariant(longPath)
                                               << QByteArray("InstrumentParameterPathShort");
        QTest::newRow("default storage") << QByteArray("DefaultStoragePath") << QVariant(QStringLiteral("/srv/r"))
                                         << QByteArray("DefaultStoragePathShort");
        QTest::newRow("instrument drivers")
            << QByteArray("InstrumentDriverPluginsPath") << QVariant(QStringLiteral("/opt/d"))
            << QByteArray("InstrumentDriverPluginsPathShort");
        QTest::newRow("mappers") << QByteArray("MapperPluginsPath") << QVariant(QStringLiteral("/opt/m"))
                                 << QByteArray("MapperPluginsPathShort");
        QTest::newRow("triggers") << QByteArray("TriggerPluginsPath") << QVariant(QStringLiteral("/opt/t"))
                                  << QByteArray("TriggerPluginsPathShort");
        QTest::newRow("CSV copy") << QByteArray("SaveRecordingsAsCsv") << QVariant(true) << QByteArray();
        QTest::newRow("update check") << QByteArray("CheckForNewVersion") << QVariant(false) << QByteArray();
        QTest::newRow("lines in log") << QByteArray("LogMaxHistoryCount") << QVariant(500u) << QByteArray();
        // Above 4294967295, so the row fails if the count passes through a 32-bit type on its way
        // to the settings.
        QTest::newRow("points in mapping")
            << QByteArray("MappingMaxMeasurementCount") << QVariant(qulonglong(5000000000ULL)) << QByteArray();
        QTest::newRow("points in other modes")
            << QByteArray("MeasurementMaxMeasurementCount") << QVariant(qulonglong(42)) << QByteArray();
    }

    void editIsInForceAtOnceAndUnsaved()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, shortProperty);

        CSettingsPageViewModel viewModel;
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        // Attached after the page is built, so it counts only what the edit below causes.
        QSignalSpy unsaved(&viewModel, &CPageViewModel::HasUnsavedParameterChanged);
        const QByteArray fileBefore = ReadSettingsFile();

        // setProperty() returns false for a name the class does not declare, so a misspelt row
        // fails here and not by a confusing comparison later.
        QVERIFY(viewModel.setProperty(property.constData(), value));

        QCOMPARE(viewModel.property(property.constData()), value);
        QCOMPARE(m_settings->property(property.constData()), value);
        QCOMPARE(viewModel.HasUnsavedParameter(), true);
        // One edit gives exactly one notification, and its argument carries the new state.
        QCOMPARE(unsaved.count(), 1);
        QCOMPARE(unsaved.first().first().toBool(), true);
        if (!shortProperty.isEmpty()) {
            QCOMPARE(viewModel.property(shortProperty.constData()).toString(),
                     CSettingsPageViewModel::ShortenPath(value.toString()));
        }
        QCOMPARE(ReadSettingsFile(), fileBefore);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // The rows bound to the settings object directly follow the same rule.
    void directSettingsRowsMarkUnsaved_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        // These names are properties of CSettings, not of the view model; the test sets them on
        // m_settings.
        QTest::newRow("Meter mode") << QByteArray("EnableMeterMode") << QVariant(false);
        QTest::newRow("Spectrum mode") << QByteArray("EnableSpectrumMode") << QVariant(false);
        QTest::newRow("AC analysis mode") << QByteArray("EnableAcAnalysisMode") << QVariant(false);
        QTest::newRow("Mapping mode") << QByteArray("EnableMappingMode") << QVariant(false);
        QTest::newRow("Meter camera") << QByteArray("Meter3DCameraPreset") << QVariant(3);
        QTest::newRow("Meter zoom") << QByteArray("Meter3DZoomLevel") << QVariant(120.5);
        QTest::newRow("Meter ortho") << QByteArray("Meter3DOrthoProjection") << QVariant(true);
        QTest::newRow("Mapping camera") << QByteArray("Mapping3DCameraPreset") << QVariant(5);
        QTest::newRow("Mapping zoom") << QByteArray("Mapping3DZoomLevel") << QVariant(60.0);
        QTest::newRow("Mapping ortho") << QByteArray("Mapping3DOrthoProjection") << QVariant(true);
        QTest::newRow("Mapping 2-D axis") << QByteArray("Mapping2DPlotHorizontalAxisType") << QVariant(0);
    }

    void directSettingsRowsMarkUnsaved()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);

        CSettingsPageViewModel viewModel;
        // Set after the view model exists: it has to notice the change by itself, and a value set
        // earlier would be replaced by the file on opening.
        QVERIFY(m_settings->setProperty(property.constData(), value));
        QCOMPARE(viewModel.HasUnsavedParameter(), true);

        // Saving clears the mark, and the next page finds the value in the file.
        viewModel.save();
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        // A new object takes its values from the file, so this proves what was stored and not what
        // is still in memory.
        CSettings fromFile(kAppDir);
        const QVariant stored = fromFile.property(property.constData());
        // The camera and axis rows carry plain integers while the property has an enumeration
        // type, so both sides are compared as numbers. Bool and double rows compare directly.
        if (value.type() == QVariant::Int) {  // the enumerations
            QCOMPARE(stored.toInt(), value.toInt());
        } else {
            QCOMPARE(stored, value);
        }
    }

    void saveWritesTheFileAndAsksForARestart()
    {
        CSettingsPageViewModel viewModel;
        viewModel.setLogMaxHistoryCount(500);
        viewModel.setDefaultStoragePath(QStringLiteral("/srv/records"));
        m_settings->setEnableSpectrumMode(false);  // a row bound to the settings directly
        // Until save() three edits are in force, yet no file has been created.
        QVERIFY(!QFile::exists(CSettings::SettingsFilePath()));

        viewModel.save();

        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        QCOMPARE(m_dialogs->MessageLines(), QStringList{kRestartBox});
        QCOMPARE(m_dialogs->messages.at(0).icon, CDialogProvider::Icon::Information);
        QVERIFY(m_dialogs->questions.isEmpty());
        CSettings fromFile(kAppDir);
        QCOMPARE(fromFile.LogMaxHistoryCount(), 500u);
        QCOMPARE(fromFile.DefaultStoragePath(), QStringLiteral("/srv/records"));
        QCOMPARE(fromFile.EnableSpectrumMode(), false);
    }

    void restoreDefaults_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void restoreDefaults()
    {
        QFETCH(bool, answer);
        // m_settings was built before this file existed; it takes the 300 checked below only when
        // the view model opens.
        WriteNonDefaultFile();
        CSettingsPageViewModel viewModel;
        QCOMPARE(viewModel.LogMaxHistoryCount(), 300u);
        // 6000 is neither the file's 5000 nor the default 120000, so after Cancel it shows that
        // the edit itself survived.
        viewModel.setMeasurementMaxMeasurementCount(6000);  // an unsaved edit
        QVERIFY(viewModel.HasUnsavedParameter());
        const QByteArray fileBefore = ReadSettingsFile();
        // Taken after the edit, so it includes the 6000.
        const QVariantMap settingsBefore = Snapshot(*m_settings);
        m_dialogs->answer = answer;

        viewModel.restoreDefaults();

        QCOMPARE(m_dialogs->QuestionLines(), QStringList{kFactoryQuestion});
        // Cancel must leave all three alone: the settings in memory, the file and the unsaved
        // mark.
        if (!answer) {
            QCOMPARE(Snapshot(*m_settings), settingsBefore);
            QCOMPARE(ReadSettingsFile(), fileBefore);
            QVERIFY(m_dialogs->messages.isEmpty());
            QCOMPARE(viewModel.HasUnsavedParameter(), true);
            QCOMPARE(viewModel.MeasurementMaxMeasurementCount(), 6000ULL);
            return;
        }
        // After OK the defaults are written without a separate save, hence the restart box and the
        // cleared mark.
        QCOMPARE(m_dialogs->MessageLines(), QStringList{kRestartBox});
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        QCOMPARE(viewModel.LogMaxHistoryCount(), 200u);
        QCOMPARE(viewModel.MeasurementMaxMeasurementCount(), 120000ULL);
        QCOMPARE(viewModel.MappingMaxMeasurementCount(), 1000000ULL);
        QCOMPARE(viewModel.InstrumentParameterPath(), ApplicationConstants::AppDataFolder);
        QCOMPARE(viewModel.InstrumentParameterPathShort(),
                 CSettingsPageViewModel::ShortenPath(ApplicationConstants::AppDataFolder));
        QCOMPARE(viewModel.CheckForNewVersion(), true);
        QCOMPARE(m_settings->EnableMappingMode(), true);
        QCOMPARE(m_settings->Meter3DZoomLevel(), 90.0);
        QVERIFY(ReadSettingsFile() != fileBefore);
        // The defaults must be in the file too, or the next start would bring the old values back.
        CSettings fromFile(kAppDir);
        QCOMPARE(fromFile.LogMaxHistoryCount(), 200u);
        QCOMPARE(fromFile.EnableMappingMode(), true);
        QCOMPARE(fromFile.CheckForNewVersion(), true);
    }

    // A settings file that cannot be written is said so, and the page stays unsaved, so the
    // edits are not dropped unasked when the page is left.
    void failedWriteKeepsThePageUnsaved_data()
    {
        QTest::addColumn<bool>("factoryDefaults");
        QTest::newRow("save") << false;
        QTest::newRow("restore defaults") << true;
    }

    void failedWriteKeepsThePageUnsaved()
    {
        QFETCH(bool, factoryDefaults);
        CSettingsPageViewModel viewModel;
        viewModel.setLogMaxHistoryCount(500);
        // A directory at this path cannot be opened as a file, which makes the write fail without
        // touching permissions.
        QVERIFY(QDir().mkpath(CSettings::SettingsFilePath()));  // a folder where the file belongs
        m_dialogs->answer = true;
        // Has to be announced before the write. QtTest also fails the test if the message never
        // comes, so this proves that writing was tried.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: Cannot create file : .*")));

        if (factoryDefaults) {
            viewModel.restoreDefaults();
            QCOMPARE(m_settings->LogMaxHistoryCount(), 200u);  // in force all the same
        } else {
            viewModel.save();
        }

        // Removed before the checks below, since a failing one returns at once and QFile::remove()
        // in init() does not delete a directory.
        QVERIFY(QDir().rmdir(CSettings::SettingsFilePath()));
        QCOMPARE(viewModel.HasUnsavedParameter(), true);
        // The error is the only box: no restart is asked for when nothing was stored.
        QCOMPARE(m_dialogs->MessageLines(),
                 QStringList{QStringLiteral("Cannot save the settings | The settings file could "
                                            "not be written : ") +
                             CSettings::SettingsFilePath()});
        QCOMPARE(m_dialogs->messages.at(0).icon, CDialogProvider::Icon::Critical);
    }

    void restoreReadsTheFileBack()
    {
        WriteNonDefaultFile();
        CSettingsPageViewModel viewModel;
        viewModel.setLogMaxHistoryCount(999);
        viewModel.setSaveRecordingsAsCsv(false);
        // One edit goes past the view model, to show that restore() resets those rows as well.
        m_settings->setEnableMeterMode(false);

        viewModel.restore();

        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        QCOMPARE(viewModel.LogMaxHistoryCount(), 300u);
        QCOMPARE(m_settings->LogMaxHistoryCount(), 300u);
        QCOMPARE(viewModel.SaveRecordingsAsCsv(), true);
        // WriteNonDefaultFile() does not set this mode, so the file holds its default, true.
        QCOMPARE(m_settings->EnableMeterMode(), true);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // Opening the page reads the file again: what was never saved gives way to the file.
    void openingThePageReplacesUnsavedValuesByTheFile()
    {
        WriteNonDefaultFile();
        m_settings->ReadSettingsFile();
        // 999 against 300 in the file, and a mode switched back on: both exist in memory only.
        m_settings->setLogMaxHistoryCount(999);
        m_settings->setEnableMappingMode(true);

        // Building the view model is the step under test; it reads the file into m_settings.
        CSettingsPageViewModel viewModel;

        QCOMPARE(m_settings->LogMaxHistoryCount(), 300u);
        QCOMPARE(viewModel.LogMaxHistoryCount(), 300u);
        QCOMPARE(m_settings->EnableMappingMode(), false);
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        QCOMPARE(viewModel.Name(), QStringLiteral("Settings"));
        QCOMPARE(viewModel.GetHelpPageName(), QStringLiteral("settings"));
        QCOMPARE(viewModel.DefaultStoragePathShort(), QStringLiteral("/srv/records"));
    }

    void openingAndLeavingUntouchedChangesNothing_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("first start, no file") << false;
        QTest::newRow("settings file") << true;
    }

    void openingAndLeavingUntouchedChangesNothing()
    {
        QFETCH(bool, withFile);
        if (withFile) {
            WriteNonDefaultFile();
            // m_settings was built before the file was written. Without this read, opening the
            // page would load the file and the snapshots would differ.
            m_settings->ReadSettingsFile();
        }
        const QByteArray fileBefore = ReadSettingsFile();
        const QVariantMap settingsBefore = Snapshot(*m_settings);
        {
            // The inner block destroys the view model before the comparisons, so its destructor is
            // covered too.
            CSettingsPageViewModel viewModel;
            QCOMPARE(viewModel.HasUnsavedParameter(), false);
            viewModel.OnPageActivated();
            viewModel.DisconnectAll();
        }
        QCOMPARE(Snapshot(*m_settings), settingsBefore);
        QCOMPARE(ReadSettingsFile(), fileBefore);
        // On a first start, opening the page must not create the file either.
        QCOMPARE(QFile::exists(CSettings::SettingsFilePath()), withFile);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(m_dialogs->questions.isEmpty());
    }

    void disconnectedPageNoLongerFollowsTheSettings()
    {
        CSettingsPageViewModel viewModel;
        viewModel.DisconnectAll();
        m_settings->setEnableMeterMode(false);
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        viewModel.DisconnectAll();  // twice is harmless
    }

    void withoutSettingsNothingIsWritten()
    {
        // Takes back the pointer set by init(), while m_settings itself lives on to be checked
        // below.
        CSettingsPageViewModel::SetSettings(nullptr);
        QTest::ignoreMessage(QtWarningMsg, "Settings page opened without application settings");
        CSettingsPageViewModel viewModel;
        viewModel.setLogMaxHistoryCount(10);
        viewModel.save();
        QVERIFY(!QFile::exists(CSettings::SettingsFilePath()));
        // Still the default: neither the edit nor the save reached the settings object.
        QCOMPARE(m_settings->LogMaxHistoryCount(), 200u);
    }
};

// No window is opened, so a core application is enough and the test needs no display.
QTEST_GUILESS_MAIN(tst_CSettingsPageViewModel)
#include "tst_CSettingsPageViewModel.moc"
