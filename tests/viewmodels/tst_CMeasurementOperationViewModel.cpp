// SPDX-License-Identifier: GPL-3.0-or-later
// The shared commands of the Meter, Spectrum and AC-analysis pages on a real measure operation
// and recording manager with a fake instrument: what each command does in each state, the
// questions it asks, the units it shows, load and save with a fixed clock, and the uncertainty
// values shown.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "app/shell/seams/CClock.h"
#include "presentation/operations/CMeasurementOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/viewmodels/ViewModelBench.h"

namespace {

// The command table compares this text with the lines from QuestionLines(), so the wording and the
// " | " between the two sentences must both match exactly.
const QString kDataLoss =
    QStringLiteral("Are you sure you want to quit the current operation? | All the measured data will be lost");

// The flags that matter to the action bar, the true ones by name, and the blocks held.
QString Flags(ViewModelBench& bench)
{
    // The order of the add() calls below fixes the order of the words in the result. A loaded file
    // therefore reads "holding idle idleWithData loaded blocks=1", and moving one call breaks the
    // expected strings of the tests. "session" comes from the measure operation, the other flags
    // from its recording manager.
    CRecordingManagerMeasure& rm = bench.manager();
    QStringList on;
    const auto add = [&](bool value, const char* name) {
        if (value) on << QString::fromLatin1(name);
    };
    add(rm.GetIsHolding(), "holding");
    add(rm.GetIsIdle(), "idle");
    add(rm.GetIsPlayingBack(), "playing");
    add(rm.GetIsRecording(), "recording");
    add(bench.measure.GetSessionInProgress(), "session");
    add(rm.GetIsIdleWithData(), "idleWithData");
    add(rm.GetIsDataLoaded(), "loaded");
    // The block count is appended whatever the flags are, so the text is never empty and a page
    // with no flag set still shows how much data it holds.
    on << QStringLiteral("blocks=%1").arg(bench.dataSet().BlockCount());
    return on.join(QLatin1Char(' '));
}

// Brings the page into one of the states of the command table through the commands themselves.
void Reach(const QString& state, CMeasurementOperationViewModel& vm, ViewModelBench& bench)
{
    // The states lie on one path: live, running, recording, idleWithData, playing. Each call walks
    // that path from the start and returns as soon as the wanted state is reached, so a new bench
    // and page are needed for each walk.
    if (state == QLatin1String("live")) return;
    vm.resume();  // running
    if (state == QLatin1String("running")) return;
    vm.record();
    // The blocks are handed to the manager directly, so no acquisition has to deliver them. They
    // are the source of "blocks=2" in the rows that start from recording, idleWithData or playing
    // and keep their data.
    bench.manager().AddMeasureBlock(MakeBlock(3, 1.0));
    bench.manager().AddMeasureBlock(MakeBlock(3, 2.0));
    if (state == QLatin1String("recording")) return;
    vm.stop();  // idle with data
    if (state == QLatin1String("idleWithData")) return;
    vm.start();  // playing back
    // A misspelled state name falls through to this line and fails here. QCOMPARE returns from
    // this helper only, so the calling test still runs on, with the page in playback.
    QCOMPARE(state, QStringLiteral("playing"));
}

// Calls a command by its name through Qt's meta-object system, so one table can drive them all.
// The command must be a slot or invokable method that can be called without arguments; otherwise
// invokeMethod() returns false and the failure message shows the name. Page and test share a
// thread, so the command has finished when this returns.
void Run(const QString& command, CMeasurementOperationViewModel& vm)
{
    QVERIFY2(QMetaObject::invokeMethod(&vm, command.toLatin1().constData()), qPrintable(command));
}

// Builds the expected question list for a row of the command table. Zero times gives an empty
// list, which is what a command that asks nothing must leave behind.
QStringList Repeated(const QString& text, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i) list << text;
    return list;
}

// The one moment behind the dates these tests expect: "2026.03.14 15:09:26" in the dataset,
// "2026-03-14_15.09.26" in a record's file name and "2026.03.14-15.09.26" in that of a parameters
// file.
QDateTime FixedNow() { return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)); }

}  // namespace

// Each test builds its own bench and page, drives the page as a view would and then looks at the
// operation, the dataset, the scripted dialogs or the event log. What the tests share is the
// temporary folder, the fixed clock and the global event log. The clock is swapped once for the
// whole run, while init() empties the log before each test function and each data row.
class tst_CMeasurementOperationViewModel : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run and deleted with this object. Files saved by one test are still
    // there for the next, so the tests that write use different file names.
    QTemporaryDir m_folder;
    // CClock is given the address of this member, so it has to stay alive until cleanupTestCase()
    // puts the former clock back.
    CFixedClock m_clock{FixedNow()};
    const CClock* m_previousClock = nullptr;

private slots:
    void initTestCase()
    {
        // This comes first because the paths the tests write to are built from the folder. When it
        // fails, QtTest runs none of the test functions.
        QVERIFY(m_folder.isValid());
        m_previousClock = CClock::SetInstance(&m_clock);
    }
    // Without this the global clock would still point at m_clock after the test object is gone.
    void cleanupTestCase() { CClock::SetInstance(m_previousClock); }
    void init() { EventLog().clear(); }

    // One row is one command given in one state. "answer" is the reply to a data-loss question
    // (true is OK), "questions" the number of such questions, "flags" the text of Flags()
    // afterwards and "instrument" the events logged by the command itself, without those of
    // reaching the state.
    void commands_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("instrument");

        // The rows need a real QStringList here, because QtTest checks the streamed type against
        // the column type. Plain literals are accepted for the QString columns, but not for a
        // list.
        const QStringList none;
        const QStringList start{QStringLiteral("instrument.start")};
        const QStringList stop{QStringLiteral("instrument.stop")};
        QTest::newRow("live, resume starts") << "live"
                                             << "resume" << false << 0 << "session blocks=0" << start;
        QTest::newRow("running, hold stops") << "running"
                                             << "hold" << false << 0 << "holding blocks=0" << stop;
        // Hold during a replay leaves "playing" set and adds "holding", so the replay is paused
        // and not ended. The data comes from the dataset, hence no instrument event; the next row
        // shows resume without a restart of the instrument.
        QTest::newRow("playing, hold pauses the replay") << "playing"
                                                         << "hold" << false << 0 << "holding playing blocks=2" << none;
        QTest::newRow("playing, resume only resumes the replay")
            << "playing"
            << "resume" << false << 0 << "playing blocks=2" << none;
        // This row and the next differ in the answer alone. Cancel leaves the page holding its two
        // blocks, while OK empties the dataset and starts the instrument, as resume does on a live
        // page.
        QTest::newRow("idle with data, resume, Cancel keeps the data")
            << "idleWithData"
            << "resume" << false << 1 << "holding idleWithData blocks=2" << none;
        QTest::newRow("idle with data, resume, OK starts afresh")
            << "idleWithData"
            << "resume" << true << 1 << "session blocks=0" << start;
        QTest::newRow("live, end asks even without data, Cancel")
            << "live"
            << "end" << false << 1 << "holding idle blocks=0" << none;
        QTest::newRow("live, end, OK") << "live"
                                       << "end" << true << 1 << "holding idle blocks=0" << none;
        // The instrument is stopped here because a session was running. In the other "end" rows
        // nothing runs, so the same command logs no event.
        QTest::newRow("running, end, OK stops and resets") << "running"
                                                           << "end" << true << 1 << "holding blocks=0" << stop;
        QTest::newRow("idle with data, end, OK drops the data") << "idleWithData"
                                                                << "end" << true << 1 << "holding blocks=0" << none;
        QTest::newRow("recording, stop ends the recording")
            << "recording"
            << "stop" << false << 0 << "holding idleWithData blocks=2" << stop;
        QTest::newRow("playing, stop ends the replay")
            << "playing"
            << "stop" << false << 0 << "holding idleWithData blocks=2" << none;
        // Stop ends a recording or a replay. With neither of them active it changes nothing: the
        // session goes on and the instrument is not told to stop.
        QTest::newRow("running, stop without a recording") << "running"
                                                           << "stop" << false << 0 << "session blocks=0" << none;
        // The two blocks already recorded are dropped without a question and recording goes on
        // from zero. The session keeps running, so the instrument sees neither a stop nor a start.
        QTest::newRow("recording, record starts again")
            << "recording"
            << "record" << false << 0 << "recording session blocks=0" << none;
        QTest::newRow("idle with data, start plays back") << "idleWithData"
                                                          << "start" << false << 0 << "playing blocks=2" << none;
        QTest::newRow("idle with data, step plays back") << "idleWithData"
                                                         << "step" << false << 0 << "playing blocks=2" << none;
        QTest::newRow("recording, load, Cancel keeps recording")
            << "recording"
            << "load" << false << 1 << "recording session blocks=2" << none;
        // No file answer is scripted, so the file dialog is cancelled. By then the recording has
        // been stopped and its blocks dropped, so cancelling the dialog does not bring them back.
        QTest::newRow("recording, load, OK stops before the dialog, which is cancelled")
            << "recording"
            << "load" << true << 1 << "holding blocks=0" << stop;
        // Without recorded blocks there is nothing to lose, so load asks no question and "answer"
        // plays no part. The running session is stopped all the same, before the dialog.
        QTest::newRow("running, load stops before the dialog") << "running"
                                                               << "load" << false << 0 << "holding blocks=0" << stop;
    }
    void commands()
    {
        QFETCH(QString, state);
        QFETCH(QString, command);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(QString, flags);
        QFETCH(QStringList, instrument);

        // The dialogs object is not passed to the page; it takes effect by existing. As the first
        // local it is also destroyed last, after the page that may ask through it.
        CScriptedDialogs dialogs;
        dialogs.answer = answer;
        ViewModelBench bench;
        CTestMeasurementPage vm(&bench.measure, nullptr);
        Reach(state, vm, bench);
        // Reaching the state must not raise a question by itself, or the count checked below would
        // not belong to the command under test.
        QCOMPARE(dialogs.questions.size(), 0);
        // Reach() may have started or stopped the instrument. Clearing the log here leaves just
        // the events of the command for the comparison at the end.
        EventLog().clear();

        Run(command, vm);
        QCOMPARE(Flags(bench), flags);
        QCOMPARE(dialogs.QuestionLines(), Repeated(kDataLoss, questions));
        QCOMPARE(EventLog(), instrument);
    }

    void recordNamesTheInstrumentAndTheTime()
    {
        ViewModelBench bench;
        CTestMeasurementPage vm(&bench.measure, nullptr);
        QSignalSpy names(&bench.dataSet(), &CDataset::InstrumentNameChanged);
        QSignalSpy parameters(&bench.dataSet(), &CDataset::MeasurementParametersChanged);
        vm.record();
        QCOMPARE(bench.dataSet().GetInstrumentName(), QStringLiteral("QMT-3A QX-0417"));
        QCOMPARE(bench.dataSet().GetDate(), QStringLiteral("2026.03.14 15:09:26"));
        // The addresses are compared, not the values: the dataset must refer to the live settings
        // object itself and not to a copy with the same contents.
        QCOMPARE(bench.dataSet().GetMeasurementParameters(), &bench.parameters());
        QCOMPARE(parameters.count(), 1);
        QVERIFY(names.count() >= 1);

        // A bench built with false has no instrument. Recording can still be started, but the
        // dataset then gets neither a name nor a date.
        ViewModelBench alone(false);
        CTestMeasurementPage lonely(&alone.measure, nullptr);
        lonely.record();
        QCOMPARE(alone.dataSet().GetInstrumentName(), QString());
        QCOMPARE(alone.dataSet().GetDate(), QString());
        QVERIFY(alone.manager().GetIsRecording());
    }

    void stoppingARecordingShowsItsComment()
    {
        ViewModelBench bench;
        CTestMeasurementPage vm(&bench.measure, nullptr);
        QSignalSpy comment(&vm, &CMeasurementOperationViewModel::CommentOverAllChanged);
        // The comment is stored in the manager before anything is recorded. The page keeps showing
        // an empty text during the recording and takes the comment over on stop, which gives the
        // single signal counted at the end.
        bench.manager().SetBodyComment(QStringLiteral("north wall, 1 m"));
        vm.resume();
        vm.record();
        bench.manager().AddMeasureBlock(MakeBlock(2));
        QCOMPARE(vm.CommentOverAll(), QString());
        vm.stop();
        QCOMPARE(vm.CommentOverAll(), QStringLiteral("north wall, 1 m"));
        vm.stop();  // nothing recorded any more: no change
        QCOMPARE(comment.count(), 1);
    }

    void zeroOffset()
    {
        ViewModelBench bench;
        CTestMeasurementPage vm(&bench.measure, nullptr);
        // The call without an argument uses the default of the command, which moc exposes as a
        // method of its own, and is logged as "checked". Passing true is logged as "forced".
        QVERIFY(QMetaObject::invokeMethod(&vm, "zeroOffset"));
        QVERIFY(QMetaObject::invokeMethod(&vm, "zeroOffset", Q_ARG(bool, true)));
        vm.restoreZeroOffsetToFactory();
        QCOMPARE(EventLog(), (QStringList{QStringLiteral("instrument.zeroOffset checked"),
                                          QStringLiteral("instrument.zeroOffset forced"),
                                          QStringLiteral("instrument.factoryZeroOffset")}));

        ViewModelBench alone(false);
        CTestMeasurementPage lonely(&alone.measure, nullptr);
        lonely.zeroOffset(true);
        lonely.restoreZeroOffsetToFactory();
        QVERIFY(EventLog().isEmpty());
    }

    void proposedNames_data()
    {
        QTest::addColumn<bool>("withInstrument");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");

        // The name starts with four digits taken from the model. "QMT-3A" holds a single digit, so
        // "0000" takes their place; the serial number goes in unchanged.
        QTest::newRow("model without four digits") << true << "QMT-3A"
                                                   << "QX-0417"
                                                   << "0000_QX-0417_2026-03-14_15.09.26_measurement.qrd.xml";
        // The digits of "QMT-30417-B" are 30417. The first four are kept, which gives "3041", and
        // the rest is dropped.
        QTest::newRow("first four digits of the model") << true << "QMT-30417-B"
                                                        << "QX-1"
                                                        << "3041_QX-1_2026-03-14_15.09.26_measurement.qrd.xml";
        // Dots, slashes and backslashes are removed from the serial number, so
        // "../../etc/QX\77/.." (the doubled backslash is C++ escaping) becomes "etcQX77". Left in,
        // they would turn the file name into a path that leads out of the storage folder.
        QTest::newRow("serial number cannot leave the folder")
            << true << "QMF-1"
            << "../../etc/QX\\77/.."
            << "0000_etcQX77_2026-03-14_15.09.26_measurement.qrd.xml";
        // Without an instrument the model part is "0000" and the serial part is empty, which is
        // why two underscores follow each other in the name.
        QTest::newRow("no instrument (a loaded file)") << false << ""
                                                       << ""
                                                       << "0000__2026-03-14_15.09.26_measurement.qrd.xml";
    }
    void proposedNames()
    {
        QFETCH(bool, withInstrument);
        QFETCH(QString, model);
        QFETCH(QString, serial);
        QFETCH(QString, name);

        ViewModelBench bench(withInstrument);
        bench.instrument->SetModel(model);
        bench.instrument->SetSerialNumber(serial);
        bench.settings.setDefaultStoragePath(m_folder.path());
        CTestMeasurementPage vm(&bench.measure, nullptr);
        QCOMPARE(vm.ProposedRecordPath(), m_folder.path() + QLatin1Char('/') + name);
        // The resolved directory is compared as well, because a name with ".." or a slash in it
        // could match as text and still point elsewhere. The parameters file below takes neither
        // model nor serial number and writes its date in another form.
        QCOMPARE(QFileInfo(vm.ProposedRecordPath()).absolutePath(), m_folder.path());
        QCOMPARE(vm.ProposedParametersPath(),
                 m_folder.path() + QStringLiteral("/MeasurementParameters-2026.03.14-15.09.26.xml"));

        // The dialog is offered the name; cancelling it writes nothing.
        CScriptedDialogs dialogs;
        vm.save();
        QCOMPARE(dialogs.fileDialogs.size(), 1);
        QCOMPARE(dialogs.fileDialogs[0].kind, QStringLiteral("save"));
        QCOMPARE(dialogs.fileDialogs[0].caption, QStringLiteral("Save File"));
        QCOMPARE(dialogs.fileDialogs[0].path, m_folder.path() + QLatin1Char('/') + name);
        QCOMPARE(dialogs.fileDialogs[0].filter, QStringLiteral("XML (*.xml)"));
        QVERIFY(!QFile::exists(m_folder.path() + QLatin1Char('/') + name));
    }

    // "units" and "uncertainty" are set before recording, "shownUncertainty" is what a page shows
    // after loading the file again. The second row tells them apart: recorded in percent with
    // gauss, it comes back in milligauss.
    void saveAndLoadBackTheUnitsOfTheFile_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("uncertainty");
        QTest::addColumn<int>("shownUncertainty");

        QTest::newRow("mT, uncertainty mT")
            << int(CUnits::MILLI_TESLA) << int(CUnits::MILLI_TESLA) << int(CUnits::MILLI_TESLA);
        // A record keeps no uncertainty unit of its own: it is that of the file's unit.
        QTest::newRow("G, recorded in percent")
            << int(CUnits::GAUSS) << int(CUnits::PERCENT) << int(CUnits::MILLI_GAUSS);
    }
    void saveAndLoadBackTheUnitsOfTheFile()
    {
        QFETCH(int, units);
        QFETCH(int, uncertainty);
        QFETCH(int, shownUncertainty);
        // The unit's number is part of the name, so the two rows do not write over each other's
        // file.
        const QString path = m_folder.filePath(QStringLiteral("units-%1.qrd.xml").arg(units));

        {
            // The writing bench and page end with this scope. What the second session shows can
            // therefore come from the file alone and not from objects still in memory.
            ViewModelBench bench;
            bench.parameters().SetUnits(static_cast<CUnits::UnitType>(units));
            bench.parameters().SetUncertaintyUnits(static_cast<CUnits::UnitType>(uncertainty));
            CTestMeasurementPage vm(&bench.measure, nullptr);
            vm.resume();
            vm.record();
            bench.manager().AddMeasureBlock(MakeBlock(4, 1.0));
            bench.manager().AddMeasureBlock(MakeBlock(4, 3.0));
            vm.stop();
            CScriptedDialogs dialogs;
            dialogs.fileAnswers << path;
            vm.save();
            QVERIFY(QFile::exists(path));
            QVERIFY(!bench.manager().GetHasUnsavedData());
        }

        // Another session in tesla loads the file: the page shows the file's units.
        ViewModelBench bench;
        // Tesla is the unit of neither row, so a page that kept its own settings instead of taking
        // the file's would be noticed.
        bench.parameters().SetUnits(CUnits::TESLA);
        bench.parameters().SetUncertaintyUnits(CUnits::TESLA);
        bench.settings.setDefaultStoragePath(m_folder.path());
        CTestMeasurementPage vm(&bench.measure, nullptr);
        QCOMPARE(vm.DisplayUnits(), CUnits::TESLA);
        QSignalSpy loaded(&vm, &COperationViewModel::DatasetLoaded);
        QSignalSpy uncertaintySignals(&vm, &COperationViewModel::DisplayUncertaintyUnitsChanged);
        CScriptedDialogs dialogs;
        dialogs.fileAnswers << path;
        vm.load();
        QCOMPARE(dialogs.fileDialogs.size(), 1);
        QCOMPARE(dialogs.fileDialogs[0].caption, QStringLiteral("Open File"));
        QCOMPARE(dialogs.fileDialogs[0].path, m_folder.path());
        QCOMPARE(dialogs.fileDialogs[0].filter, QStringLiteral("XML (*.xml)"));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(bench.dataSet().BlockCount(), 2);
        QVERIFY(bench.manager().GetIsDataLoaded());
        QCOMPARE(int(vm.DisplayUnits()), units);
        QCOMPARE(int(vm.DisplayUncertaintyUnits()), shownUncertainty);
        QVERIFY(uncertaintySignals.count() >= 1);
        // The signal must also carry the right unit as its argument, because a receiver may use
        // that value without asking the page again.
        QCOMPARE(uncertaintySignals.last().at(0).value<CUnits::UnitType>(), CUnits::UnitType(shownUncertainty));
        // The live settings are not touched by a loaded file.
        QCOMPARE(bench.parameters().GetUnits(), CUnits::TESLA);

        // A page built while the file is held shows the file's units too.
        CTestMeasurementPage next(&bench.measure, nullptr);
        QCOMPARE(int(next.DisplayUnits()), units);
        QCOMPARE(int(next.DisplayUncertaintyUnits()), shownUncertainty);
        // A held file in percent stays in percent whatever its unit.
        bench.dataSet().GetMeasurementParameters()->SetUncertaintyUnits(CUnits::PERCENT);
        CTestMeasurementPage percent(&bench.measure, nullptr);
        QCOMPARE(int(percent.DisplayUnits()), units);
        QCOMPARE(percent.DisplayUncertaintyUnits(), CUnits::PERCENT);
        // While a file is held, the live settings' uncertainty unit does not replace the file's.
        bench.parameters().SetUncertaintyUnits(CUnits::TESLA);
        QCOMPARE(percent.DisplayUncertaintyUnits(), CUnits::PERCENT);
    }

    // File and settings both use millitesla, so the value shown is the same before and after the
    // load. The change signal is expected nevertheless, and exactly once.
    void loadingTheSameUncertaintyUnitStillAnnouncesIt()
    {
        const QString path = m_folder.filePath(QStringLiteral("same-unit.qrd.xml"));
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        bench.parameters().SetUncertaintyUnits(CUnits::MILLI_TESLA);
        CTestMeasurementPage vm(&bench.measure, nullptr);
        vm.record();
        bench.manager().AddMeasureBlock(MakeBlock(2));
        vm.stop();
        CScriptedDialogs dialogs;
        // Two answers are queued, one for the save dialog and one for the load dialog that follows
        // it.
        dialogs.fileAnswers << path << path;
        vm.save();
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::MILLI_TESLA);
        // The spy is created after saving, so the single signal counted below belongs to the load.
        QSignalSpy uncertaintySignals(&vm, &COperationViewModel::DisplayUncertaintyUnitsChanged);
        vm.load();
        QCOMPARE(uncertaintySignals.count(), 1);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::MILLI_TESLA);
    }

    void aDamagedFileIsReportedAndResetsTheSession()
    {
        const QString path = m_folder.filePath(QStringLiteral("damaged.qrd.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text breaks off inside the closing Header tag, so it is not well-formed XML although
        // a unit can already be read. A failed load must not leave that unit in use, which the
        // last two checks cover.
        file.write("<QuorvaneXmlRecord><Header><Units>mT</Units></Hea");
        file.close();

        ViewModelBench bench;
        CTestMeasurementPage vm(&bench.measure, nullptr);
        QSignalSpy loaded(&vm, &COperationViewModel::DatasetLoaded);
        CScriptedDialogs dialogs;
        dialogs.fileAnswers << path;
        // The expected warning has to be announced before load(). QtTest also fails the test when
        // an announced message does not arrive, so this line checks the logging too.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error while loading file:")));
        vm.load();
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(
            dialogs.MessageLines(),
            QStringList{QStringLiteral("Could not load file | The file is not a valid Quorvane XML measurement file")});
        QCOMPARE(dialogs.messages[0].icon, CDialogProvider::Icon::Critical);
        // The failed load leaves the same flags as a live page on which nothing was started, and
        // the dataset refers to the live settings again.
        QCOMPARE(Flags(bench), QStringLiteral("holding idle blocks=0"));
        QCOMPARE(bench.dataSet().GetMeasurementParameters(), &bench.parameters());
    }

    void loadEndsAnArmedRecording()
    {
        const QString path = m_folder.filePath(QStringLiteral("armed.qrd.xml"));
        {
            ViewModelBench writer;
            writer.parameters().SetUnits(CUnits::MILLI_TESLA);
            CTestMeasurementPage vm(&writer.measure, nullptr);
            vm.resume();
            vm.record();
            writer.manager().AddMeasureBlock(MakeBlock(4, 1.0));
            vm.stop();
            CScriptedDialogs dialogs;
            dialogs.fileAnswers << path;
            vm.save();
            QVERIFY(QFile::exists(path));
        }
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        CTestMeasurementPage vm(&bench.measure, nullptr);
        vm.record();  // armed: nothing runs yet
        // Recording is set while no session runs, a state the command table does not cover. The
        // load has to clear the recording flag here although there is no session to stop, and the
        // flags compared below contain no "recording".
        QVERIFY(bench.manager().GetIsRecording());
        QVERIFY(!bench.measure.GetSessionInProgress());
        CScriptedDialogs dialogs;
        dialogs.fileAnswers << path;
        vm.load();
        // The loaded file is browsed, not recorded: End and Playback, no Stop.
        QCOMPARE(Flags(bench), QStringLiteral("holding idle idleWithData loaded blocks=1"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void aRecordWithoutBlocksLeavesNoEmptyLoadedPage()
    {
        // The directory macro must expand to a string literal, since it is joined with the file
        // name at compile time.
        const QString path = QStringLiteral(QUVEXAL_VIEWMODEL_DATA_DIR "/no-blocks.qrd.xml");
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        CTestMeasurementPage vm(&bench.measure, nullptr);
        CScriptedDialogs dialogs;
        dialogs.fileAnswers << path;

        QSignalSpy loaded(&vm, &COperationViewModel::DatasetLoaded);
        // A file without blocks gives a logged warning but no message box, unlike a damaged one.
        // The page then returns to the live settings and their unit, with no loaded flag set.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("holds no measure block")));
        vm.load();
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!bench.manager().GetIsDataLoaded());
        QCOMPARE(bench.dataSet().GetMeasurementParameters(), &bench.parameters());
        QCOMPARE(vm.DisplayUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(Flags(bench), QStringLiteral("holding idle blocks=0"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void parameterFiles()
    {
        const QString path = m_folder.filePath(QStringLiteral("parameters.xml"));
        ViewModelBench bench;
        bench.settings.setDefaultStoragePath(m_folder.path());
        bench.parameters().SetAveraging(37);
        CTestMeasurementPage vm(&bench.measure, nullptr);
        CScriptedDialogs dialogs;
        vm.saveParameters();  // cancelled
        QVERIFY(!QFile::exists(path));
        dialogs.fileAnswers << path;
        vm.saveParameters();
        QVERIFY(QFile::exists(path));
        // Index 1 is the second dialog, because the cancelled save before it was recorded at index
        // 0.
        QCOMPARE(dialogs.fileDialogs[1].caption, QStringLiteral("Save parameters to file"));
        QCOMPARE(dialogs.fileDialogs[1].path, vm.ProposedParametersPath());

        // The value is changed after saving, so the 37 found below can come from nowhere but the
        // file.
        bench.parameters().SetAveraging(5);
        dialogs.fileAnswers << path;
        vm.loadParameters();
        QCOMPARE(dialogs.fileDialogs[2].caption, QStringLiteral("Open parameters to file"));
        QCOMPARE(dialogs.fileDialogs[2].path, m_folder.path());
        QCOMPARE(bench.parameters().GetAveraging(), 37);

        // Refused while recording: not even the dialog opens.
        bench.parameters().SetAveraging(5);
        vm.record();
        // An answer is queued on purpose. If the dialog did open, the file would be read,
        // averaging would return to 37 and a fourth dialog would be counted.
        dialogs.fileAnswers << path;
        QTest::ignoreMessage(QtWarningMsg, "Parameters are not loaded while recording");
        vm.loadParameters();
        QCOMPARE(dialogs.fileDialogs.size(), 3);
        QCOMPARE(bench.parameters().GetAveraging(), 5);
    }

    void unitsFollowTheSettings()
    {
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::GAUSS);
        bench.parameters().SetUncertaintyUnits(CUnits::TESLA);
        CTestMeasurementPage vm(&bench.measure, nullptr);
        // The uncertainty follows the unit shown unless it is in percent.
        QCOMPARE(vm.DisplayUnits(), CUnits::GAUSS);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::GetUncertaintyUnit(CUnits::GAUSS));
        // Percent is kept as chosen and survives the change of the field unit to microtesla. Once
        // percent is left, the unit shown follows the field unit again, so the stored millitesla
        // below appears as the uncertainty unit that belongs to milligauss.
        bench.parameters().SetUncertaintyUnits(CUnits::PERCENT);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::PERCENT);
        bench.parameters().SetUnits(CUnits::MICRO_TESLA);
        QCOMPARE(vm.DisplayUnits(), CUnits::MICRO_TESLA);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::PERCENT);
        bench.parameters().SetUncertaintyUnits(CUnits::MILLI_TESLA);
        bench.parameters().SetUnits(CUnits::MILLI_GAUSS);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::GetUncertaintyUnit(CUnits::MILLI_GAUSS));
    }

    void constructionWritesOnlyTheDatasetSettings()
    {
        ViewModelBench bench;
        // The counters are attached before the page exists, so a signal sent while it is being
        // built is caught. A write at that point could replace settings that were chosen on an
        // earlier page.
        CSignalCounter parameters(&bench.parameters());
        CSignalCounter manager(&bench.manager());
        CSignalCounter replay(bench.measure.GetOperationParameters()->GetReplayParameters());
        QSignalSpy dataSetParameters(&bench.dataSet(), &CDataset::MeasurementParametersChanged);
        CTestMeasurementPage vm(&bench.measure, nullptr);
        QCOMPARE(parameters.Emitted(), QStringList());
        QCOMPARE(manager.Emitted(), QStringList());
        QCOMPARE(replay.Emitted(), QStringList());
        // The dataset describes the live settings again (it is not a loaded file).
        QCOMPARE(dataSetParameters.count(), 1);
        QCOMPARE(vm.ReplayParametersViewModel()->SelectedTimeWarpIndex(), 4);
    }

    void dbDisplayValues_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("uncertainty");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("db");
        QTest::addColumn<float>("shown");

        // NaN marks the rows in which no uncertainty can be shown. It does not compare equal to
        // itself, so the test has to look for it with isnan().
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // An uncertainty of 0.5 mT is 500 µT. B plays no part unless the uncertainty is shown in
        // percent.
        QTest::newRow("mT in µT") << int(CUnits::MILLI_TESLA) << int(CUnits::MICRO_TESLA) << 2.0f << 0.5f << 500.0f;
        QTest::newRow("same unit") << int(CUnits::GAUSS) << int(CUnits::GAUSS) << 2.0f << 0.25f << 0.25f;
        QTest::newRow("ADC has no field unit") << int(CUnits::ADC) << int(CUnits::MILLI_TESLA) << 2.0f << 0.5f << nan;
        QTest::newRow("percent, B about zero") << int(CUnits::TESLA) << int(CUnits::PERCENT) << 0.00005f << 0.1f << nan;
        // In percent the value is dB / B * 100: 0.1 / 2 gives 5 and 0.18 / 2 gives 9. In the next
        // but one row 0.2 / 2 gives 10, which is no longer shown. The sign of B is kept, so a
        // field of -2 gives -5.
        QTest::newRow("percent, 5 %") << int(CUnits::TESLA) << int(CUnits::PERCENT) << 2.0f << 0.1f << 5.0f;
        QTest::newRow("percent, 9 % shown") << int(CUnits::TESLA) << int(CUnits::PERCENT) << 2.0f << 0.18f << 9.0f;
        QTest::newRow("percent, 10 % too large") << int(CUnits::TESLA) << int(CUnits::PERCENT) << 2.0f << 0.2f << nan;
        QTest::newRow("percent of a negative field")
            << int(CUnits::TESLA) << int(CUnits::PERCENT) << -2.0f << 0.1f << -5.0f;
    }
    void dbDisplayValues()
    {
        QFETCH(int, units);
        QFETCH(int, uncertainty);
        QFETCH(float, b);
        QFETCH(float, db);
        QFETCH(float, shown);

        ViewModelBench bench;
        CTestMeasurementPage vm(&bench.measure, nullptr);
        // Both units are set on the page and not in the settings. The field unit set second must
        // leave the uncertainty unit alone: the first row needs microtesla to get 500.
        vm.setDisplayUncertaintyUnits(static_cast<CUnits::UnitType>(uncertainty));
        vm.setDisplayUnits(static_cast<CUnits::UnitType>(units));
        auto block = QSharedPointer<CMeasureBlock>::create();
        for (int i = 0; i < 2; ++i) {
            auto sample = QSharedPointer<CFieldIntensityResult>::create();
            sample->SetB(b);
            sample->SetdB(db);
            block->AppendResult(sample);
        }
        // The spy watches the second sample, so converting just the first one would be noticed.
        // The call with a null block must do nothing, which leaves the count at one.
        QSignalSpy changed(block->GetResults()[1].data(), &CFieldIntensityResult::dBConvertedChanged);
        vm.ComputeDbDisplayValues(block.data());
        vm.ComputeDbDisplayValues(nullptr);
        QCOMPARE(changed.count(), 1);
        for (const auto& sample : block->GetResults()) {
            if (std::isnan(shown)) {
                QVERIFY2(std::isnan(sample->GetdBConverted()), qPrintable(QString::number(sample->GetdBConverted())));
            } else {
                // The tolerance is relative for large values and absolute below 1: 500 may be off
                // by 0.05, while 0.25 may be off by 0.0001.
                QVERIFY(qAbs(sample->GetdBConverted() - shown) <= 1e-4f * qMax(1.0f, qAbs(shown)));
            }
        }
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include
// below is required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_CMeasurementOperationViewModel)
#include "tst_CMeasurementOperationViewModel.moc"
