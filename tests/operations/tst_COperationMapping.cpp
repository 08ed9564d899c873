// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping runs with a fake instrument (one block per acquisition, delivered later as a
// driver thread would) and fake stop-and-go and on-the-fly mappers.
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include "OperationsBench.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "types/core/CMeasureBlockMapping.h"

namespace {

// Whole mapping runs are driven through the operations manager with fake mappers, and the tests
// check which calls were made, in which order, and which blocks were kept. Session start begins
// the run at the mapper; the mapper's signal starts the instrument, and the instrument's block is
// stored with a position before the stage is sent on. Ready signals and blocks arrive through the
// event loop, so tests wait for a result or let the loop run before they check that nothing more
// happened. This bench activates the instrument first and the mapping operation second, because an
// operation picks up the instrument when it is activated.
struct Bench : OperationsBench
{
    Bench()
    {
        instrument->blockPerStart = true;
        supervisor.SetActiveInstrument(instrument);
        manager.SetActiveOperation(&mapping());
    }
    CRecordingManagerMapping& recording() { return *mapping().GetRecordingManager(); }
    CMappingParameters& parameters() { return *mapping().GetMappingParameters(); }

    /// X from 0 to xStop in steps of 1, Y and Z at 0.
    void UseLine(double xStop)
    {
        // Start and stop are both included: xStop = 2 gives the points 0, 1 and 2.
        CMapperPositionSourceCartesian* grid = parameters().GetMapperSourceCartesian();
        grid->GetX()->SetStart(0.0);
        grid->GetX()->SetStop(xStop);
        grid->GetX()->SetStepSize(1.0);
        // Start equal to stop leaves one position on these axes, so the number of points is that
        // of X alone.
        for (CAxisStepSeries* axis : {grid->GetY(), grid->GetZ()}) {
            axis->SetStart(0.0);
            axis->SetStop(0.0);
            axis->SetStepSize(1.0);
        }
        parameters().SetMapperSource(grid);
    }

    QList<QSharedPointer<CMeasureBlockMapping>> Blocks()
    {
        QList<QSharedPointer<CMeasureBlockMapping>> blocks;
        for (const auto& block : recording().GetDataSet()->GetMeasureBlocks()) {
            blocks.append(block);
        }
        return blocks;
    }
};

}  // namespace

class tst_COperationMapping : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. Saved settings and the log, which is one static
    // list for the whole process, would otherwise carry over from the test before.
    void init()
    {
        QDir(ApplicationConstants::AppDataFolder).removeRecursively();
        EventLog().clear();
    }

    // Follows a three-point run from the first move to its own end, without any call to
    // StopSession.
    void stopAndGoRunVisitsEveryPointAndEndsItself()
    {
        Bench bench;
        CFakeStopAndGoMapper mapper;
        CFakeTrigger trigger(QStringLiteral("trigger"));
        bench.parameters().SetSelectedMapper(&mapper);
        bench.UseLine(2.0);
        // With an external trigger the fake trigger writes to the log too, which shows where its
        // start and stop fall within each point.
        bench.mapping().MeasurementParameters()->SetTriggerMode(CTrigger::EXTERNAL);
        bench.mapping().MeasurementParameters()->SetTriggerPlugin(&trigger);
        QSignalSpy instrumentBlocks(bench.instrument.data(), &CInstrument::OnNewMeasureBlock);
        QSignalSpy pageBlocks(&bench.mapping(), &COperationMapping::NewMeasure);

        // Puts the recording manager into recording, so that the blocks of the run count as
        // unsaved data.
        bench.recording().ResetRecord();
        bench.mapping().StartSession();
        // Still running here, since the stage's Ready is handled only once the event loop runs,
        // which the next line does.
        QVERIFY(bench.mapping().GetSessionInProgress());
        QTRY_VERIFY(!bench.mapping().GetSessionInProgress());

        // Each point gives four entries in a fixed order. The instrument starts before the
        // trigger, so that it is ready for the pulses, and the trigger stops before the stage
        // moves on. Three points plus mapper start and stop make 14 entries.
        const QStringList expected = {"mapper.start", "mapper.move 0 0 0", "instrument.start", "trigger.start",
                                      "trigger.stop", "mapper.move 1 0 0", "instrument.start", "trigger.start",
                                      "trigger.stop", "mapper.move 2 0 0", "instrument.start", "trigger.start",
                                      "trigger.stop", "mapper.stop"};
        QCOMPARE(EventLog(), expected);

        const auto blocks = bench.Blocks();
        QCOMPARE(blocks.size(), 3);
        QCOMPARE(pageBlocks.count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(blocks[i]->GetPosition().GetX(), double(i));
            QCOMPARE(blocks[i]->GetPosition().GetY(), 0.0);
            QVERIFY(!blocks[i]->GetRotAppliedOnMeasBlock());
            // The samples are the instrument's own, not copies.
            const auto source = instrumentBlocks.at(i).at(0).value<QSharedPointer<CMeasureBlock>>();
            // Compares addresses, not values.
            QCOMPARE(blocks[i]->GetResults().first().data(), source->GetResults().first().data());
            QCOMPARE(blocks[i]->GetBprime().GetX(), source->GetBprime().GetX());
        }
        // The last point's block belongs to the recording: it is unsaved data of a stopped run.
        QVERIFY(!bench.recording().GetIsRecording());
        QVERIFY(bench.mapping().HasUnsavedData());
        QVERIFY(bench.recording().GetIsIdleWithData());

        // The mapper is no longer connected.
        emit mapper.Ready();
        // Gives a queued call time to arrive; without this wait the check below would pass even if
        // the mapper were still connected.
        QTest::qWait(10);
        QCOMPARE(bench.instrument->startCalls, 3);
    }

    // The first point is also the last, so the block must be stored before the run ends itself.
    void onePointRunKeepsItsBlock()
    {
        Bench bench;
        CFakeStopAndGoMapper mapper;
        bench.parameters().SetSelectedMapper(&mapper);
        bench.UseLine(0.0);
        bench.recording().ResetRecord();
        bench.mapping().StartSession();
        QTRY_VERIFY(!bench.mapping().GetSessionInProgress());
        QCOMPARE(bench.Blocks().size(), 1);
        QVERIFY(bench.mapping().HasUnsavedData());
    }

    void emptySourceStopsAtOnce()
    {
        Bench bench;
        CFakeStopAndGoMapper mapper;
        bench.parameters().SetSelectedMapper(&mapper);
        bench.parameters().SetMapperSource(bench.parameters().GetMapperSourceFile());  // no file loaded
        bench.recording().ResetRecord();
        bench.mapping().StartSession();
        // No waiting here: with no first position the run has to end inside StartSession.
        QVERIFY(!bench.mapping().GetSessionInProgress());
        QVERIFY(!bench.recording().GetIsRecording());
        QCOMPARE(EventLog(), QStringList({"mapper.start", "mapper.stop"}));
        QTest::qWait(10);
        QCOMPARE(bench.instrument->startCalls, 0);
        QVERIFY(bench.mapping().IsDataSetEmpty());
    }

    void signalsAfterTheUsersStopDoNothing()
    {
        Bench bench;
        CFakeStopAndGoMapper mapper;
        bench.parameters().SetSelectedMapper(&mapper);
        bench.UseLine(3.0);
        bench.recording().ResetRecord();
        bench.mapping().StartSession();        // Ready is queued already
        // Set by hand because no acquisition has begun yet; StopSession stops the instrument only
        // while it is running.
        bench.instrument->SetIsRunning(true);  // still acquiring, as in the Timer trigger mode
        bench.mapping().StopSession();
        // Delivers the Ready that was queued before the stop, which must no longer start an
        // acquisition.
        QTest::qWait(10);
        QCOMPARE(bench.instrument->startCalls, 0);

        // The acquisition ended with the run; a block still on its way stays out of the
        // dataset and the page, and the stage is not sent on.
        QCOMPARE(bench.instrument->stopCalls, 1);
        QSignalSpy pageBlocks(&bench.mapping(), &COperationMapping::NewMeasure);
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(2));
        QCOMPARE(bench.Blocks().size(), 0);
        QCOMPARE(pageBlocks.count(), 0);
        // Only the move to the first point, made by StartSession.
        QCOMPARE(mapper.moves.size(), 1);
    }

    void theRunBelongsToTheMapperItStartedWith()
    {
        Bench bench;
        CFakeStopAndGoMapper stage;
        CFakeOnTheFlyMapper tracker;
        // Keeps the stage at its first point without a Ready, so the run is still open when the
        // selection changes.
        stage.readyOnArrival = false;
        bench.parameters().SetSelectedMapper(&stage);
        bench.UseLine(3.0);
        bench.mapping().StartSession();
        bench.parameters().SetSelectedMapper(&tracker);
        // Must reach the stage that was started, not the tracker that is selected by now.
        bench.mapping().StopSession();
        QCOMPARE(stage.stops, 1);
        QCOMPARE(tracker.stops, 0);
        emit stage.Ready();
        QTest::qWait(10);
        QCOMPARE(bench.instrument->startCalls, 0);
    }

    // An on-the-fly mapper sets the pace: each Acquire starts one acquisition, and the position
    // comes from the tracker, not from the source.
    void onTheFlyRunAcquiresOncePerRequest()
    {
        Bench bench;
        CFakeOnTheFlyMapper tracker;
        tracker.position.SetX(5.0);
        tracker.position.SetY(6.0);
        tracker.position.SetZ(7.0);
        tracker.orientation.SetYaw(90.0);
        bench.parameters().SetSelectedMapper(&tracker);
        bench.UseLine(1.0);

        bench.mapping().StartSession();
        bench.mapping().StopSession();
        bench.mapping().StartSession();
        bench.mapping().StartSession();  // again, without a stop
        // If the repeated starts had connected the tracker more than once, this single pulse would
        // start several acquisitions.
        tracker.Pulse();
        QTRY_COMPARE(bench.Blocks().size(), 1);
        // A surplus block would arrive during this wait.
        QTest::qWait(10);
        QCOMPARE(bench.instrument->startCalls, 1);
        const auto block = bench.Blocks().first();
        QCOMPARE(block->GetPosition().GetZ(), 7.0);
        QCOMPARE(block->GetOrientation().GetYaw(), 90.0);
        QVERIFY(bench.mapping().GetSessionInProgress());  // only the user ends an on-the-fly run

        bench.mapping().StopSession();
        tracker.Pulse();
        QTest::qWait(10);
        QCOMPARE(bench.instrument->startCalls, 1);
        // Each of the three StartSession calls starts the tracker, including the one made during a
        // run. That one does not stop it first, so there are only two stops.
        QCOMPARE(tracker.starts, 3);
        QCOMPARE(tracker.stops, 2);
    }

    void withoutMapperOrSource()
    {
        Bench bench;
        // Has to be announced before the call that logs it; the test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "Mapper is null");
        bench.mapping().StartSession();
        QVERIFY(!bench.mapping().GetSessionInProgress());
        // No run: a block the instrument sends anyway is not mapping data.
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(1));
        QCOMPARE(bench.Blocks().size(), 0);

        // A stage without a source is started but sent nowhere; blocks keep its position.
        CFakeStopAndGoMapper stage;
        bench.parameters().SetSelectedMapper(&stage);
        bench.mapping().StartSession();
        QVERIFY(bench.mapping().GetSessionInProgress());
        QCOMPARE(stage.starts, 1);
        QVERIFY(stage.moves.isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "MapperSource is not set");
        // The block is stored first; the missing source matters only when the next position is
        // looked up.
        emit bench.instrument->OnNewMeasureBlock(MakeBlock(1));
        QCOMPARE(bench.Blocks().size(), 1);
        QVERIFY(stage.moves.isEmpty());
    }

    // A replayed block already belongs to a recording, so it is shown but not added to the dataset
    // again.
    void replayedBlockGoesToThePageOnly()
    {
        Bench bench;
        QSignalSpy pageBlocks(&bench.mapping(), &COperationMapping::NewMeasure);
        auto block = QSharedPointer<CMeasureBlockMapping>::create();
        bench.mapping().OnReplayMeasure(block);
        QCOMPARE(pageBlocks.count(), 1);
        QVERIFY(bench.mapping().IsDataSetEmpty());
    }
};

// Provides an application object without a GUI, which the queued signals and the waits need.
QTEST_GUILESS_MAIN(tst_COperationMapping)
#include "tst_COperationMapping.moc"
