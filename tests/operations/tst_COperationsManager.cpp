// SPDX-License-Identifier: GPL-3.0-or-later
// The operations manager and the measure operation with a fake instrument and fake plug-ins:
// the leave-operation question, the order of a switch, the block road, the trigger rule and
// the exposure-limits file.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <thread>

#include "OperationsBench.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "tests/common/CScriptedDialogs.h"
#include "types/core/CMeasureBlockMapping.h"

namespace {

// The rules for changing between the measure and mapping operations are tested here, along with
// how the measure operation handles blocks, triggers and its limits file. Fakes write their calls
// to a shared log, and some tests add their own entries from signals, so that the order of a
// switch can be compared as one list. The parameter files in the application data folder serve as
// evidence of saving: an operation writes its file when it is left. The folder and the log are
// therefore cleared before each test.
QString MeasureFile() { return ApplicationConstants::AppDataFolder + QStringLiteral("/QuvexalMeasureSettings.xml"); }
QString MappingFile() { return ApplicationConstants::AppDataFolder + QStringLiteral("/QuvexalMappingSettings.xml"); }

// Unlike the mapping tests' bench this one activates no operation, as the moment of activation is
// what many tests look at. Passing false leaves out the active instrument as well.
struct Bench : OperationsBench
{
    explicit Bench(bool withInstrument = true)
    {
        if (withInstrument) {
            supervisor.SetActiveInstrument(instrument);
        }
    }
    COperation* byIndex(int index)
    {
        // The cast gives the branches a common type, since pointers to two different derived
        // classes do not convert to each other. Any index other than 1 or 2 means no operation.
        return index == 1 ? static_cast<COperation*>(&measure()) : index == 2 ? &mapping() : nullptr;
    }
};

}  // namespace

class tst_COperationsManager : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(ApplicationConstants::AppDataFolder).removeRecursively();
        EventLog().clear();
    }

    // The question is expected only when another target, or none, is chosen while the active
    // operation is running or has unsaved data.
    void confirmOperationChange_data()
    {
        QTest::addColumn<int>("active");  // 0 none, 1 measure, 2 mapping
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("asked");

        QTest::newRow("no operation active") << 0 << 2 << false << false << false << true << false;
        // Both pages belong to the measure operation, so nothing is left and nothing is asked,
        // even during a run with unsaved data.
        QTest::newRow("Meter to Spectrum while recording") << 1 << 1 << true << true << false << true << false;
        QTest::newRow("idle measure to Mapping") << 1 << 2 << false << false << false << true << false;
        QTest::newRow("unsaved data to Mapping, OK") << 1 << 2 << true << false << true << true << true;
        QTest::newRow("unsaved data to Mapping, Cancel") << 1 << 2 << true << false << false << false << true;
        // Target 0 stands for a page without an operation. A run alone is enough for the question,
        // with no unsaved data.
        QTest::newRow("run to instrument page, Cancel") << 1 << 0 << false << true << false << false << true;
        QTest::newRow("mapping run, closing the window, OK") << 2 << 0 << false << true << true << true << true;
        QTest::newRow("idle mapping, closing the window") << 2 << 0 << false << false << false << true << false;
    }
    void confirmOperationChange()
    {
        QFETCH(int, active);
        QFETCH(int, target);
        QFETCH(bool, unsaved);
        QFETCH(bool, running);
        QFETCH(bool, answer);
        QFETCH(bool, expected);
        QFETCH(bool, asked);

        CScriptedDialogs dialogs;
        // The scripted reply to the question; it has no effect in rows where nothing is asked.
        dialogs.answer = answer;
        Bench bench;
        bench.manager.SetActiveOperation(bench.byIndex(active));
        // Null in the row without an active operation, where there is no state to set.
        if (COperation* operation = bench.manager.GetActiveOperation()) {
            // Sets the flag only; the instrument is not started, as the question depends on the
            // operation's state.
            operation->SetSessionInProgress(running);
            if (active == 1) {
                bench.measure().GetRecordingManager()->SetHasUnsavedData(unsaved);
            } else {
                bench.mapping().GetRecordingManager()->SetHasUnsavedData(unsaved);
            }
        }

        QCOMPARE(bench.manager.ConfirmOperationChange(bench.byIndex(target)), expected);
        // Checks the number of questions too, so a needless one fails even when the returned
        // answer is right.
        QCOMPARE(dialogs.questions.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(dialogs.questions.first().Line(),
                     QStringLiteral(
                         "Are you sure you want to quit the current operation? | All the measured data will be lost"));
        }
        // Asking never switches by itself.
        QCOMPARE(bench.manager.GetActiveOperation(), bench.byIndex(active));
    }

    // Records a complete switch as one list. The old operation must be finished and saved before
    // the instrument and the new operation are touched.
    void switchStopsResetsAndSavesBeforeTheNewOneLoads()
    {
        Bench bench;
        // Gives the mapping operation a file to load when it is activated.
        bench.mapping().SaveParametersFile(QStringLiteral("QuvexalMappingSettings.xml"));
        QVERIFY(QFile::exists(MappingFile()));

        bench.manager.SetActiveOperation(&bench.measure());
        // Compares pointers: the instrument works on the operation's own parameter object.
        QCOMPARE(bench.instrument->GetMeasurementParameters(), bench.measure().MeasurementParameters());
        bench.measure().StartSession();
        QVERIFY(bench.instrument->GetIsRunning());
        bench.measure().GetRecordingManager()->ResetRecord();
        // Leaves a block in the dataset, so that the switch has something to clear.
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(4));
        QCOMPARE(bench.measure().GetRecordingManager()->GetNumBlocks(), 1);

        QStringList& log = EventLog();
        // Connected after the session has started, so the start leaves only the instrument's own
        // entry in the log.
        connect(&bench.measure(), &COperation::SessionInProgressChanged,
                [&](bool on) { log.append(on ? QStringLiteral("measure.run") : QStringLiteral("measure.stopped")); });
        connect(bench.measure().GetRecordingManager()->GetDataSet(), &CDataset::ClearedChanged,
                [&] { log.append(QStringLiteral("measure.cleared")); });
        // The file is looked up at the moment the instrument receives new parameters. If it exists
        // by then, the measure settings were saved before the change.
        connect(bench.instrument.data(), &CInstrument::MeasurementParametersChanged, [&] {
            log.append(QFile::exists(MeasureFile()) ? QStringLiteral("instrument.parameters after save")
                                                    : QStringLiteral("instrument.parameters before save"));
        });
        connect(&bench.mapping(), &COperation::OnLoadMeasParametersDone,
                [&] { log.append(QStringLiteral("mapping.loaded")); });

        bench.manager.SetActiveOperation(&bench.mapping());

        // The first entry comes from StartSession above, the other five from the switch: stop the
        // instrument, end the session, clear the data, save, then hand over and load.
        const QStringList expected = {QStringLiteral("instrument.start"),
                                      QStringLiteral("instrument.stop"),
                                      QStringLiteral("measure.stopped"),
                                      QStringLiteral("measure.cleared"),
                                      QStringLiteral("instrument.parameters after save"),
                                      QStringLiteral("mapping.loaded")};
        QCOMPARE(log, expected);
        QCOMPARE(bench.manager.GetActiveOperation(), &bench.mapping());
        QCOMPARE(bench.instrument->GetMeasurementParameters(), bench.mapping().MeasurementParameters());
        QVERIFY(bench.measure().IsDataSetEmpty());
        QVERIFY(!bench.measure().HasUnsavedData());

        // Only the active operation receives blocks now.
        QSignalSpy measureBlocks(&bench.measure(), &COperationMeasure::NewMeasure);
        QSignalSpy mappingBlocks(&bench.mapping(), &COperationMapping::NewMeasure);
        bench.mapping().SetSessionInProgress(true);  // the mapping keeps blocks of a run only
        // Without a mapper the block has no source for its position, which is logged, but it still
        // reaches the page.
        QTest::ignoreMessage(QtWarningMsg, "SelectedMapper is not set");
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(2));
        QCOMPARE(measureBlocks.count(), 0);
        QCOMPARE(mappingBlocks.count(), 1);
        bench.mapping().SetSessionInProgress(false);
    }

    // Both operations reset their recording the same way; a replay that waits for its end
    // must not stop anything after the reset.
    void resetSessionClearsTheRecording_data()
    {
        QTest::addColumn<bool>("mapping");
        QTest::newRow("measure") << false;
        QTest::newRow("mapping") << true;
    }
    void resetSessionClearsTheRecording()
    {
        QFETCH(bool, mapping);
        Bench bench;
        // The cast makes both branches the same type, so that one test body serves both operations
        // through their base class.
        COperation& operation = mapping ? static_cast<COperation&>(bench.mapping()) : bench.measure();
        CRecordingManager* manager = mapping ? static_cast<CRecordingManager*>(bench.mapping().GetRecordingManager())
                                             : bench.measure().GetRecordingManager();
        // The two recording managers have differently named timers for the end of a replay.
        const QTimer* end = mapping ? &bench.mapping().GetRecordingManager()->GetEndOfReplayTimer()
                                    : &bench.measure().GetRecordingManager()->GetStopReplayTimer();
        manager->ResetRecord();
        // Filled in so that the reset has a comment to remove.
        manager->SetBodyComment(QStringLiteral("run"));
        if (mapping) {
            bench.mapping().GetRecordingManager()->AddMeasureBlock(QSharedPointer<CMeasureBlockMapping>::create());
        } else {
            bench.measure().GetRecordingManager()->AddMeasureBlock(MakeBlock(2));
        }
        // A recording that has been stopped keeps its block as unsaved data, which can then be
        // replayed.
        manager->StopRecord();
        QVERIFY(operation.HasUnsavedData());
        QVERIFY(!operation.IsDataSetEmpty());
        manager->StartReplay();
        // The getter returns a const reference, but the test has to stop the timer and fire it
        // itself.
        auto* replayTimer = const_cast<QTimer*>(&manager->GetReplayTimer());
        replayTimer->stop();
        // `timeout` is a private signal of QTimer and cannot be emitted from here, so it is called
        // by name. This one tick plays the only block, after which the replay waits for its end
        // timer.
        QMetaObject::invokeMethod(replayTimer, "timeout");
        QVERIFY(end->isActive());

        // Has to stop the end timer as well; otherwise it would fire later into a recording that
        // has already been reset.
        operation.ResetSession();
        QVERIFY(!end->isActive());
        QVERIFY(!operation.HasUnsavedData());
        QVERIFY(operation.IsDataSetEmpty());
        QVERIFY(!manager->GetIsPlayingBack());
        QVERIFY(!manager->GetIsRecording());
        // After the reset the manager is neither recording nor replaying, but on hold.
        QVERIFY(manager->GetIsHolding());
        QVERIFY(manager->GetBodyComment().isEmpty());
        QCOMPARE(manager->Dataset()->BlockCount(), 0);
        // Compares addresses: the operation refers to the plug-in manager's own list, so plug-ins
        // added there are seen here.
        QCOMPARE(operation.GetTriggerPlugins(), &bench.plugins.GetTriggerPlugins());
    }

    // A second activation must not go through the leave steps, which would stop the run and save
    // the settings.
    void activatingTheActiveOperationAgainDoesNothing()
    {
        Bench bench;
        bench.manager.SetActiveOperation(&bench.measure());
        bench.measure().StartSession();
        // Makes sure that no file is there, whether or not one existed, so that a file found at
        // the end could only come from the second activation.
        QVERIFY(QFile::remove(MeasureFile()) || !QFile::exists(MeasureFile()));
        // Drops the entry of the instrument start above.
        EventLog().clear();

        bench.manager.SetActiveOperation(&bench.measure());
        QVERIFY(bench.measure().GetSessionInProgress());
        QVERIFY(EventLog().isEmpty());
        QVERIFY(!QFile::exists(MeasureFile()));
    }

    void nullLeavesTheActiveOperation()
    {
        Bench bench;
        bench.manager.SetActiveOperation(nullptr);  // nothing active: nothing to do
        QCOMPARE(bench.manager.GetActiveOperation(), nullptr);
        // With no operation to leave, nothing is saved.
        QVERIFY(!QFile::exists(MeasureFile()));

        bench.manager.SetActiveOperation(&bench.measure());
        bench.manager.SetActiveOperation(nullptr);
        QCOMPARE(bench.manager.GetActiveOperation(), nullptr);
        // Leaving for no operation saves the settings just as a switch to another one does.
        QVERIFY(QFile::exists(MeasureFile()));
        // Cleared operations receive nothing.
        QSignalSpy blocks(&bench.measure(), &COperationMeasure::NewMeasure);
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(1));
        QCOMPARE(blocks.count(), 0);
        // The instrument keeps the last operation's settings.
        QCOMPARE(bench.instrument->GetMeasurementParameters(), bench.measure().MeasurementParameters());
    }

    // Covers both ways a block can arrive: directly on this thread and from a driver thread.
    void liveBlockEntersTheDatasetAndIsEmittedOnce()
    {
        Bench bench;
        bench.manager.SetActiveOperation(&bench.measure());
        bench.measure().Activate();  // a second activation must not connect twice
        QSignalSpy blocks(&bench.measure(), &COperationMeasure::NewMeasure);

        const auto block = MakeBlock(5);
        emit bench.instrument->OnNewMeasureBlock(block);
        QCOMPARE(blocks.count(), 1);
        // Compares the shared pointers, so the page must receive the same block and not a copy.
        QCOMPARE(blocks.at(0).at(0).value<QSharedPointer<CMeasureBlock>>(), block);
        // Not recording: the block is kept in the window but is not unsaved data.
        QCOMPARE(bench.measure().GetRecordingManager()->GetNumBlocks(), 1);
        QVERIFY(!bench.measure().HasUnsavedData());

        // A driver thread's block arrives queued, on the GUI thread, once.
        QThread* arrivedOn = nullptr;
        connect(&bench.measure(), &COperationMeasure::NewMeasure, this, [&] { arrivedOn = QThread::currentThread(); });
        // Qt compares the emitting thread with the receiver's thread at each emit, so this call is
        // queued where the one above ran directly.
        std::thread driver([&] { emit bench.instrument->OnNewMeasureBlock(MakeBlock(5)); });
        // The emit has finished, but the block stays in the queue until the next line runs the
        // event loop.
        driver.join();
        QTRY_COMPARE(blocks.count(), 2);
        QCOMPARE(arrivedOn, QThread::currentThread());
        // Waits on after the count is reached, to catch a second delivery.
        QTest::qWait(20);
        QCOMPARE(blocks.count(), 2);
        QCOMPARE(bench.measure().GetRecordingManager()->GetNumBlocks(), 2);
    }

    // Disconnecting does not take back a call that is already in the event queue, so an operation
    // that has been left must turn such a block away itself.
    void blockQueuedBeforeTheSwitchStaysOutOfTheOldDataset()
    {
        Bench bench;
        bench.manager.SetActiveOperation(&bench.measure());
        std::thread driver([&] { emit bench.instrument->OnNewMeasureBlock(MakeBlock(5)); });
        driver.join();  // queued to the GUI thread, not yet delivered
        bench.manager.SetActiveOperation(&bench.mapping());
        // Created after the switch but before the event loop runs, so it sees the late block if
        // the operation passes it on.
        QSignalSpy blocks(&bench.measure(), &COperationMeasure::NewMeasure);
        QTest::qWait(20);
        QCOMPARE(blocks.count(), 0);
        QVERIFY(bench.measure().IsDataSetEmpty());
    }

    // The session and the instrument's running state are separate: the instrument can finish while
    // the session is still open.
    void runsStartAndStopTheInstrumentOnlyWhenNeeded()
    {
        Bench bench;
        bench.manager.SetActiveOperation(&bench.measure());
        bench.measure().StartSession();
        bench.measure().StartSession();  // already running: not started again
        QCOMPARE(bench.instrument->startCalls, 1);
        QVERIFY(bench.measure().GetSessionInProgress());

        bench.instrument->SetIsRunning(false);  // the run ended by itself
        bench.measure().StopSession();
        // An instrument that has finished is not stopped again, but the session still ends.
        QCOMPARE(bench.instrument->stopCalls, 0);
        QVERIFY(!bench.measure().GetSessionInProgress());
    }

    // The operation must remember the plug-in it started, since the selection in the parameters
    // can change during the run.
    void externalTriggerStopsThePluginThatWasStarted()
    {
        Bench bench;
        CFakeTrigger first(QStringLiteral("first"));
        CFakeTrigger second(QStringLiteral("second"));
        bench.manager.SetActiveOperation(&bench.measure());
        CMeasurementParameters& parameters = *bench.measure().MeasurementParameters();
        parameters.SetTriggerMode(CTrigger::EXTERNAL);
        parameters.SetTriggerPlugin(&first);

        bench.measure().StartSession();
        QCOMPARE(first.starts, 1);
        // The panel changes selection and mode during the run; the running source is still ours.
        parameters.SetTriggerPlugin(&second);
        parameters.SetTriggerMode(CTrigger::CONTINUOUS);
        bench.measure().StopSession();
        QCOMPARE(first.stops, 1);
        QCOMPARE(second.stops, 0);
        QCOMPARE(second.starts, 0);

        // Stopping again stops nothing more.
        bench.measure().StopSession();
        // The remembered plug-in is forgotten once it has been stopped.
        QCOMPARE(first.stops, 1);
    }

    // Without an instrument no session can begin, but the trigger is still started and has to be
    // stopped again.
    void externalTriggerWithoutInstrumentOrPlugin()
    {
        Bench bench(false);
        CFakeTrigger trigger(QStringLiteral("trigger"));
        bench.manager.SetActiveOperation(&bench.measure());
        CMeasurementParameters& parameters = *bench.measure().MeasurementParameters();
        parameters.SetTriggerMode(CTrigger::EXTERNAL);

        QTest::ignoreMessage(QtWarningMsg, "Trigger plugin is not set");
        // No plug-in has been chosen yet, which gives the warning announced above.
        bench.measure().StartSession();
        QVERIFY(!bench.measure().GetSessionInProgress());

        parameters.SetTriggerPlugin(&trigger);
        bench.measure().StartSession();
        QCOMPARE(trigger.starts, 1);
        QVERIFY(!bench.measure().GetSessionInProgress());
        bench.measure().StopSession();
        // Stopped although no session was in progress, so stopping the trigger must not depend on
        // the session flag.
        QCOMPARE(trigger.stops, 1);
    }

    // An operation takes the instrument that is active at the moment of its own activation and
    // does not follow later changes.
    void instrumentActivatedLaterWaitsForTheNextSwitch()
    {
        Bench bench(false);
        bench.manager.SetActiveOperation(&bench.measure());
        bench.supervisor.SetActiveInstrument(bench.instrument);
        // The late instrument has been given no parameters, and its blocks go nowhere.
        QCOMPARE(bench.instrument->GetMeasurementParameters(), nullptr);
        QSignalSpy blocks(&bench.measure(), &COperationMeasure::NewMeasure);
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(1));
        QCOMPARE(blocks.count(), 0);

        // Needed because activating the operation that is already active does nothing; only
        // leaving and entering again connects the instrument.
        bench.manager.ClearActiveOperation();
        bench.manager.SetActiveOperation(&bench.measure());
        QCOMPARE(bench.instrument->GetMeasurementParameters(), bench.measure().MeasurementParameters());
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(1));
        QCOMPARE(blocks.count(), 1);
    }

    // The data folder was removed before the test, so these values are the built-in defaults.
    // Mapping defaults to a slower rate with more averaging and to an immediate trigger, which
    // suits one acquisition per point.
    void defaultsWithoutParameterFile()
    {
        Bench bench;
        bench.manager.SetActiveOperation(&bench.measure());
        const CMeasurementParameters& measure = *bench.measure().MeasurementParameters();
        QCOMPARE(measure.GetAcquisitionRate(), 20.0);
        QCOMPARE(measure.GetDisplayRate(), 10.0);
        QCOMPARE(measure.GetAveraging(), 10);
        QCOMPARE(measure.GetEnableAdcUnit(), false);
        QCOMPARE(measure.GetTriggerMode(), CTrigger::CONTINUOUS);
        QVERIFY(measure.GetApplyConfiguration());

        bench.manager.SetActiveOperation(&bench.mapping());
        const CMeasurementParameters& mapping = *bench.mapping().MeasurementParameters();
        QCOMPARE(mapping.GetAcquisitionRate(), 10.0);
        QCOMPARE(mapping.GetDisplayRate(), 1.0);
        QCOMPARE(mapping.GetAveraging(), 100);
        QCOMPARE(mapping.GetTriggerMode(), CTrigger::IMMEDIATE);
        QVERIFY(mapping.GetApplyConfiguration());
        // The two operations keep separate settings.
        QCOMPARE(measure.GetAcquisitionRate(), 20.0);
    }

    // Setting the path is what loads the file. The steps build on each other: load, reload, empty
    // path, clear, then a file that cannot be read.
    void limitsFileFollowsItsPath()
    {
        Bench bench;
        COperationMeasure& measure = bench.measure();
        // Set before loading, so that the limits, stored in microtesla, have to be converted for
        // display.
        measure.MeasurementParameters()->SetDisplayUnits(CUnits::MILLI_TESLA);
        CLimitsParameters& limits = *measure.GetOperationParameters()->GetLimitsParameters();
        const QString path = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/three_bands_uT.xml");

        QSignalSpy loaded(&measure, &COperationMeasure::LimitsFileLoadedChanged);
        limits.SetLimitsFilePath(path);
        QVERIFY(measure.GetLimitsFileLoaded());
        QCOMPARE(limits.GetLimitsFileName(), path);  // the full path, not only the name
        QCOMPARE(measure.getLimitsCount(), 3);
        // Bands are counted from 0, so this is the second of the three.
        QCOMPARE(measure.getFrequency(1), 400.0);
        QVERIFY(qAbs(measure.getExposure(0) - 0.2) < 1e-6);  // 200 µT shown in mT
        // The upper end comes from the instrument's frequency range, not from the file.
        QCOMPARE(measure.getMaxFrequency(), bench.instrument->GetFrequencyMaxBound()->GetMax());
        // Index 3 is one past the last band. The request is answered with 0 and a warning, which
        // is matched by a part of its text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("band 3 asked for"));
        QCOMPARE(measure.getExposure(3), 0.0);

        // The same path again reloads; an empty one keeps what is loaded.
        loaded.clear();
        limits.SetLimitsFilePath(path);
        // A reload goes through the unloaded state, so listeners are told twice even though the
        // path is the same.
        QCOMPARE(loaded.count(), 2);  // false, then true again
        limits.SetLimitsFilePath(QString());
        QCOMPARE(measure.getLimitsCount(), 3);

        measure.clearLimitsFile();
        QCOMPARE(measure.getLimitsCount(), 0);
        QVERIFY(!measure.GetLimitsFileLoaded());
        QCOMPARE(limits.GetLimitsFileName(), QString());

        // A file that cannot be read leaves nothing loaded and no name.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot read the file"));
        limits.SetLimitsFilePath(QStringLiteral("/nonexistent/limits.xml"));
        // The file name is cleared along with the loaded state, so the two stay in step after a
        // failed load.
        QVERIFY(!measure.GetLimitsFileLoaded());
        QCOMPARE(limits.GetLimitsFileName(), QString());
        QCOMPARE(measure.getLimitsCount(), 0);

        Bench noInstrument(false);
        // -1 means that there is no active instrument to ask for its range.
        QCOMPARE(noInstrument.measure().getMaxFrequency(), -1.0);
    }
};

// The queued blocks and the replay timers need an application object with an event loop, but no
// GUI.
QTEST_GUILESS_MAIN(tst_COperationsManager)
#include "tst_COperationsManager.moc"
