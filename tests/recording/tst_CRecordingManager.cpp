// SPDX-License-Identifier: GPL-3.0-or-later
// The recording manager's state machine and replay. Nothing here waits for real time: the
// tests fire the managers' timers themselves and move a fixed CClock where a remaining time
// matters.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

#include "RecordingTestUtils.h"
#include "app/shell/seams/CClock.h"
#include "app/shell/settings/CSettings.h"
#include "engine/recording/CRecordingManagerMapping.h"
#include "engine/recording/CRecordingManagerMeasure.h"
#include "engine/recording/CReplayParameters.h"

using namespace RecordingTest;

namespace {

// Stands in for a page: receives replayed blocks and clears IsProcessingBlock at once, or
// only when the test calls Done.
class PageStub : public QObject
{
public:
    enum class Mode
    {
        ClearAtOnce,
        Manual
    };

    // The connection has this object as its context and ends with it. Declare the page after its
    // manager, so that it goes first and the reference stays valid.
    PageStub(CRecordingManagerMeasure& manager, Mode mode) : m_manager(manager), m_mode(mode)
    {
        connect(&manager, &CRecordingManagerMeasure::ReplayMeasureBlock, this,
                [this](const QSharedPointer<CMeasureBlock>& block) { OnBlock(block); });
    }

    void OnBlock(const QSharedPointer<CMeasureBlock>& block)
    {
        // Both entries are recorded before the flag is cleared, because clearing it can make the
        // manager deliver the next block inside that call. Recorded afterwards, the entries would
        // be out of order or carry a later index.
        received << block;
        indexes << m_manager.GetReplayIndex();
        if (m_mode == Mode::ClearAtOnce) {
            m_manager.SetIsProcessingBlock(false);
        }
    }
    // With a step waiting, this call can deliver the next block before it returns.
    void Done() { m_manager.SetIsProcessingBlock(false); }

    QList<QSharedPointer<CMeasureBlock>> received;
    // Entry i is the manager's replay index at the moment received[i] arrived.
    QList<int> indexes;

private:
    CRecordingManagerMeasure& m_manager;
    Mode m_mode;
};

// Runs a timer's timeout at once instead of waiting for it.
void Fire(const QTimer& timer)
{
    // The managers hand out their timers as const; the tests need to stop and trigger them.
    auto* t = const_cast<QTimer*>(&timer);
    // Stopped first, so a timer found active afterwards was armed again by the handler and is not
    // left over from before.
    t->stop();
    // timeout is a private signal that other classes cannot emit, so it is invoked by name. Timer
    // and test share a thread, so the handlers have finished when this returns. It works on a
    // stopped timer too, which endOfReplayCancelled uses.
    QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
}

// Fires whichever replay timer is due until the replay is over; the number of timeouts it
// took, or -1 when it did not end within `limit`.
template <typename Manager>
int RunToEnd(Manager& manager, const QTimer& endTimer, int limit = 100)
{
    // The state is checked before a timer is fired, so 0 means that the manager was not playing at
    // all. The limit turns a replay that keeps arming timers into a failed test instead of a hang.
    for (int fired = 0; fired < limit; ++fired) {
        if (!manager.GetIsPlayingBack()) {
            return fired;
        }
        // The step timer goes first: while it is armed there are still blocks to play, and the end
        // has to wait.
        if (manager.GetReplayTimer().isActive()) {
            Fire(manager.GetReplayTimer());
        } else if (endTimer.isActive()) {
            Fire(endTimer);
        } else {
            return -1;  // playing, and nothing left that could end it
        }
    }
    // The last permitted timeout may have ended the replay, so the state is read once more.
    return manager.GetIsPlayingBack() ? -1 : limit;
}
// Picks the end timer of a measurement manager and passes on to the template above, which takes
// the timer as its second argument.
int RunToEnd(CRecordingManagerMeasure& manager) { return RunToEnd(manager, manager.GetStopReplayTimer()); }

// A block of `samples` samples `stepMs` apart from `start` (ms after noon), stamped as the
// instruments stamp them: the date-time to the whole second, the fraction in nanoseconds.
QSharedPointer<CMeasureBlock> StampedBlock(qint64 start, int samples, int stepMs)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    for (int i = 0; i < samples; ++i) {
        const qint64 ms = start + qint64(i) * stepMs;
        // ms 1250 becomes one second after noon with 250000000 ns, so blocks within the same
        // second differ in their nanoseconds alone.
        block->AppendResult(Sample(Noon().addSecs(ms / 1000), quint64(ms % 1000) * 1000000u, 0.001f * (i + 1)));
    }
    return block;
}

void Fill(CRecordingManagerMeasure& manager, const QList<int>& startSeconds, int samples = 3, int stepMs = 100)
{
    for (int s : startSeconds) {
        // Widened before the multiplication: hugeDelayIsClamped passes 30 days, 2592000 s, and
        // that many milliseconds do not fit an int. With the defaults a block spans 200 ms, from
        // its first sample to its third.
        manager.AddMeasureBlock(StampedBlock(qint64(s) * 1000, samples, stepMs));
    }
}

void Fill(CRecordingManagerMapping& manager, int blocks)
{
    for (int i = 0; i < blocks; ++i) {
        manager.AddMeasureBlock(MakeBlock<CMeasureBlockMapping>(Noon().addSecs(i), 2));
    }
}

}  // namespace

// Lets QFETCH carry the mode in a data column. The macro specializes a Qt template and has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PageStub::Mode)

class tst_CRecordingManager : public QObject
{
    Q_OBJECT

    CSettings* m_settings = nullptr;
    CFixedClock m_clock{Noon()};

    // Moves the clock alone; no timer runs out by it. Tests advance the time first and then fire a
    // timer, pause or call Done.
    void Advance(qint64 ms) { m_clock.Set(m_clock.Now().addMSecs(ms)); }

private slots:
    void initTestCase()
    {
        m_settings = new CSettings(QCoreApplication::applicationDirPath(), this);
        CClock::SetInstance(&m_clock);
    }
    void cleanupTestCase() { CClock::SetInstance(nullptr); }
    // Runs before each test function and each of its data rows, so a test that turns the CSV copy
    // on does not affect the next one.
    void init() { m_settings->setSaveRecordingsAsCsv(false); }

    void stepDelaysFollowRecordedSpacing_data()
    {
        QTest::addColumn<double>("timeWarp");
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("secondDelay");
        // Blocks at 0, 2 and 5 s are 2000 and 3000 ms apart. The gap is divided by the factor:
        // 2000 / 10 gives 200, and 2000 / 0.1 gives 20000.
        QTest::newRow("real time") << 1.0 << 2000 << 3000;
        QTest::newRow("ten times faster") << 10.0 << 200 << 300;
        QTest::newRow("ten times slower") << 0.1 << 20000 << 30000;
    }
    void stepDelaysFollowRecordedSpacing()
    {
        QFETCH(double, timeWarp);
        QFETCH(int, firstDelay);
        QFETCH(int, secondDelay);
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 2, 5});
        manager.SetEndReplayIndex(2);
        manager.SetTimeWarp(timeWarp);
        manager.StartReplay();
        const QTimer& timer = manager.GetReplayTimer();
        // The first block does not wait for any recorded gap; its step is armed with 1 ms, so
        // StartReplay returns before a block is shown.
        QCOMPARE(timer.interval(), 1);
        Fire(timer);
        QCOMPARE(page.received.size(), 1);
        // The delay is armed when a block has been played, from the gap between that block and the
        // next.
        QCOMPARE(timer.interval(), firstDelay);
        Fire(timer);
        QCOMPARE(page.received.size(), 2);
        QCOMPARE(timer.interval(), secondDelay);
        Fire(timer);
        QCOMPARE(page.indexes, (QList<int>{0, 1, 2}));
        // After the last block of the range no step is left, and the end timer takes over from the
        // step timer.
        QVERIFY(!timer.isActive());
        QVERIFY(manager.GetStopReplayTimer().isActive());  // the end of replay is armed
    }

    // Blocks already due play in the same timeout, one after the other, while the page takes
    // each at once; the next one not yet due is armed to the nanosecond of its first sample,
    // also within one second of the date-time.
    void dueBlocksPlayInOneTimeout_data()
    {
        QTest::addColumn<QList<int>>("startMs");
        QTest::addColumn<double>("timeWarp");
        QTest::addColumn<PageStub::Mode>("mode");
        QTest::addColumn<QList<int>>("playedAtOnce");
        QTest::addColumn<int>("nextDelay");  // -1: nothing armed
        QTest::newRow("same instant") << QList<int>{0, 0} << 1.0 << PageStub::Mode::ClearAtOnce << QList<int>{0, 1}
                                      << -1;
        QTest::newRow("same instant, then 250 ms on")
            << QList<int>{0, 0, 0, 250} << 1.0 << PageStub::Mode::ClearAtOnce << QList<int>{0, 1, 2} << 250;
        // The date-times are equal here, since StampedBlock cuts them to the second. A delay taken
        // from them alone would be 0 and all three blocks would play at once.
        QTest::newRow("same second, 5 ms apart")
            << QList<int>{0, 5, 10} << 1.0 << PageStub::Mode::ClearAtOnce << QList<int>{0} << 5;
        // 5 ms / 10 is 0.5 ms. Cut down to 0, it would make the next block due too early.
        QTest::newRow("0.5 ms apart at 10x, rounded up")
            << QList<int>{0, 5, 10} << 10.0 << PageStub::Mode::ClearAtOnce << QList<int>{0} << 1;
        // The second block is due at once, so its step is armed with 0 ms, but it may not play
        // inside the same timeout while the page is busy.
        QTest::newRow("a page still drawing holds the next one")
            << QList<int>{0, 0, 0} << 1.0 << PageStub::Mode::Manual << QList<int>{0} << 0;
    }
    void dueBlocksPlayInOneTimeout()
    {
        QFETCH(QList<int>, startMs);
        QFETCH(double, timeWarp);
        QFETCH(PageStub::Mode, mode);
        QFETCH(QList<int>, playedAtOnce);
        QFETCH(int, nextDelay);
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, mode);
        for (int ms : startMs) {
            manager.AddMeasureBlock(StampedBlock(ms, 1, 1));
        }
        manager.SetEndReplayIndex(startMs.size() - 1);
        manager.SetTimeWarp(timeWarp);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        QCOMPARE(page.indexes, playedAtOnce);
        // 0 is a real delay with an armed timer, so only -1 stands for nothing armed.
        QCOMPARE(manager.GetReplayTimer().isActive(), nextDelay >= 0);
        if (nextDelay >= 0) {
            QCOMPARE(manager.GetReplayTimer().interval(), nextDelay);
        } else {
            QVERIFY(manager.GetStopReplayTimer().isActive());  // the end of replay is armed
        }
    }

    // A page still drawing holds the next step back in waits of 100 ms; once it is done, the
    // step follows at once unless the wait is about to end anyway.
    void waitsForASlowPage()
    {
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::Manual);
        Fill(manager, {0, 1, 2});
        manager.SetEndReplayIndex(2);
        manager.SetTimeWarp(100);  // 10 ms between blocks, far less than the page needs
        manager.StartReplay();
        const QTimer& timer = manager.GetReplayTimer();
        Fire(timer);
        QCOMPARE(page.received.size(), 1);
        // 1000 ms between the blocks divided by 100.
        QCOMPARE(timer.interval(), 10);
        QVERIFY(manager.GetIsProcessingBlock());

        Fire(timer);  // the page is still drawing: wait
        QCOMPARE(page.received.size(), 1);
        QCOMPARE(timer.interval(), CRecordingManager::kProcessingWaitMs);
        Advance(50);
        // 100 - 50 leaves 50 ms, too long to let pass, so Done itself triggers the step and the
        // block has arrived when the call returns.
        page.Done();  // 50 ms left in the wait: the next block goes at once
        QCOMPARE(page.received.size(), 2);
        // It came 40 ms after it was due, and so is the third: no waiting for it, the replay
        // catches up with its schedule.
        QCOMPARE(timer.interval(), 0);

        // The page has not finished the second block yet, so the third is held back by a new wait.
        Fire(timer);
        QCOMPARE(timer.interval(), CRecordingManager::kProcessingWaitMs);
        // 100 - 95 leaves 5 ms. Done then leaves the timer as it is, and the next timeout finds
        // the page free.
        Advance(95);
        page.Done();  // 5 ms left: the wait's own end plays it
        QCOMPARE(page.received.size(), 2);
        QVERIFY(timer.isActive());
        Fire(timer);
        QCOMPARE(page.indexes, (QList<int>{0, 1, 2}));
    }

    // Ten waits of 100 ms before the next block, at most ten more before the end.
    void pageThatNeverClearsDelaysBoundedly()
    {
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::Manual);
        // Both blocks have one sample at the same instant: the step between them has no delay and
        // a block has no span, which leaves the waits as the only thing to count.
        Fill(manager, {0, 0}, 1);
        manager.SetEndReplayIndex(1);
        manager.StartReplay();
        const QTimer& timer = manager.GetReplayTimer();
        Fire(timer);
        QCOMPARE(page.received.size(), 1);
        Fire(timer);  // the step's own 0 ms delay: the page is still drawing
        int waits = 1;
        // The bound of 50 ends the loop if the manager never gives up waiting; the count below
        // then fails.
        while (page.received.size() == 1 && waits < 50) {
            QCOMPARE(timer.interval(), CRecordingManager::kProcessingWaitMs);
            Fire(timer);
            ++waits;
        }
        // The first timeout finds the page busy and starts wait 1. Ten waits run out after it, and
        // the tenth plays the block although the flag is still set, so 11 timeouts in all.
        QCOMPARE(waits, 1 + CRecordingManager::kMaxProcessingWaits);
        QCOMPARE(page.indexes, (QList<int>{0, 1}));

        const QTimer& end = manager.GetStopReplayTimer();
        QVERIFY(end.isActive());
        // The block's span is 0, which leaves five times the small-block delay of 10 ms set above.
        QCOMPARE(end.interval(), 5 * 10);
        int endWaits = 0;
        while (manager.GetIsPlayingBack() && endWaits < 50) {
            QVERIFY(end.isActive());
            Fire(end);
            ++endWaits;
        }
        // The same count as for the step: one timeout that finds the page busy, then ten waits,
        // after which the replay ends regardless.
        QCOMPARE(endWaits, 1 + CRecordingManager::kMaxProcessingWaits);
        QVERIFY(!manager.GetIsPlayingBack());
    }

    void pauseKeepsRemainingTime()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 1});
        manager.SetEndReplayIndex(1);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        QCOMPARE(page.received.size(), 1);
        QCOMPARE(manager.GetReplayTimer().interval(), 1000);
        // 300 of the 1000 ms pass before the pause, so 700 are saved.
        Advance(300);
        manager.PauseReplay();
        QVERIFY(manager.GetIsHolding());
        // A paused replay still counts as playing back; holding is a separate flag, and both are
        // set here.
        QVERIFY(manager.GetIsPlayingBack());
        QVERIFY(!manager.GetReplayTimer().isActive());
        QCOMPARE(manager.GetSavedRemainingTime(), 700);
        // StartReplay on a held replay resumes it: the saved 700 ms are armed and then forgotten,
        // and no block is shown again.
        manager.StartReplay();  // resume
        QCOMPARE(manager.GetReplayTimer().interval(), 700);
        QCOMPARE(manager.GetSavedRemainingTime(), 0);
        QCOMPARE(page.received.size(), 1);

        // A cleared dataset (the operation's reset) forgets the pause.
        manager.PauseReplay();
        // The clock has not moved since the resume, so the whole 700 ms are saved again.
        QCOMPARE(manager.GetSavedRemainingTime(), 700);
        // Without this reset the 700 ms would be carried into a replay of other data.
        manager.GetDataSet()->Clear();
        QCOMPARE(manager.GetSavedRemainingTime(), 0);
    }

    void stepModePlaysOneBlockPerStart()
    {
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        // The blocks are 5 and 4 s apart, so a delay of 1 ms below shows that step mode ignores
        // the recorded gaps.
        Fill(manager, {0, 5, 9});
        manager.SetEndReplayIndex(2);
        manager.SetReplayStepByStep(true);
        for (int step = 1; step <= 2; ++step) {
            manager.StartReplay();
            QCOMPARE(manager.GetReplayBlockDelayMillisecond(), 1);
            QCOMPARE(manager.GetReplayTimer().interval(), 1);
            Fire(manager.GetReplayTimer());
            QCOMPARE(page.received.size(), step);
            QVERIFY(!manager.GetReplayTimer().isActive());  // no next step is armed
            // The replay is not over between the steps: it stays in the playing state until the
            // last block has been shown.
            QVERIFY(manager.GetIsPlayingBack());
            // Puts the replay on hold, so the next StartReplay goes on with the following block.
            manager.PauseReplay();
        }
        // The last block ends the replay once the page has drawn it.
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        // In step mode the end waits for one small-block delay, 10 ms, and not five of them. The
        // page has already cleared its flag, so a single timeout ends the replay.
        QCOMPARE(manager.GetStopReplayTimer().interval(), 10);
        QCOMPARE(RunToEnd(manager), 1);
        QCOMPARE(page.indexes, (QList<int>{0, 1, 2}));
    }

    void badRangesEndCleanly_data()
    {
        QTest::addColumn<QList<int>>("blockSeconds");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("withEmptyBlock");
        QTest::addColumn<QList<int>>("played");
        // The end is limited to the last block, index 2.
        QTest::newRow("end beyond the dataset") << QList<int>{0, 0, 0} << 0 << 10 << false << QList<int>{0, 1, 2};
        // Nothing lies in the range, and the start is already the dataset's last block, so the
        // stop has nothing to show either.
        QTest::newRow("start after end") << QList<int>{0, 0, 0} << 2 << 1 << false << QList<int>{};
        // No block is at index 5, so the page sees just the last one.
        QTest::newRow("start beyond the dataset") << QList<int>{0, 0} << 5 << 9 << false << QList<int>{1};
        // The start is not raised to 0, which would play 0 and 1: the replay ends and the last
        // block is shown.
        QTest::newRow("negative start") << QList<int>{0, 0} << -3 << 1 << false << QList<int>{1};
        // Block 1 is the range; block 2 comes from the stop.
        QTest::newRow("one-block range") << QList<int>{0, 0, 0} << 1 << 1 << false << QList<int>{1, 2};
        // Blocks play in index order even where the times run backwards, and a negative gap must
        // not block the next step.
        QTest::newRow("unordered times") << QList<int>{50, 10, 0} << 0 << 2 << false << QList<int>{0, 1, 2};
        // The empty block is added behind the two others. It has no sample to take a time from and
        // is still handed to the page.
        QTest::newRow("an empty block") << QList<int>{0, 0} << 0 << 2 << true << QList<int>{0, 1, 2};
        QTest::newRow("empty dataset") << QList<int>{} << 0 << 0 << false << QList<int>{};
    }
    void badRangesEndCleanly()
    {
        QFETCH(QList<int>, blockSeconds);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, withEmptyBlock);
        QFETCH(QList<int>, played);
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, blockSeconds);
        if (withEmptyBlock) {
            manager.AddMeasureBlock(QSharedPointer<CMeasureBlock>::create());
        }
        manager.SetStartReplayIndex(start);
        manager.SetEndReplayIndex(end);
        manager.StartReplay();
        // Above 0 means that the replay started and came to its end by its own timers. 0 would be
        // a replay that did not start, -1 one that got stuck; both matter for the empty dataset
        // too.
        QVERIFY(RunToEnd(manager) > 0);
        // The page ends on the dataset's last block (StopReplay shows it once more when the
        // replay stopped before it).
        QCOMPARE(page.indexes, played);
        QVERIFY(!manager.GetReplayTimer().isActive());
        QVERIFY(!manager.GetStopReplayTimer().isActive());
    }

    void hugeDelayIsClamped()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        // 30 days are 2592000000 ms, and the factor 0.0001 stretches them to about 2.6e13, far
        // beyond the int that a QTimer interval takes. Unclamped, the value could turn negative or
        // arbitrary.
        Fill(manager, {0, 86400 * 30});
        manager.SetEndReplayIndex(1);
        manager.SetTimeWarp(0.0001);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        QCOMPARE(page.received.size(), 1);
        QVERIFY(manager.GetReplayTimer().isActive());
        QCOMPARE(manager.GetReplayTimer().interval(), std::numeric_limits<int>::max());
        manager.StopReplay();
        // Stopping during the long wait still brings the page to the last block.
        QCOMPARE(page.indexes, (QList<int>{0, 1}));
    }

    void endOfReplayWaitAndHold()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0}, 3, 100);  // span 200 ms
        manager.SetEndReplayIndex(0);
        manager.SetTimeWarp(2);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        QCOMPARE(page.received.size(), 1);
        const QTimer& end = manager.GetStopReplayTimer();
        QVERIFY(end.isActive());
        // 200 ms at double speed are 100 ms, plus 500, so 600 ms.
        QCOMPARE(end.interval(), 100 + 5 * 100);  // span / warp + 5 x 100 ms
        manager.PauseReplay();
        // A pause has to stop the end timer as well, or the replay would end while it is on hold.
        QVERIFY(!end.isActive());
        manager.StartReplay();
        QVERIFY(end.isActive());
        // The pause came after the last block, so resuming arms the end again and does not play a
        // step.
        QCOMPARE(end.interval(), 100 + 5 * 100);
        Fire(end);
        QVERIFY(!manager.GetIsPlayingBack());
        QVERIFY(manager.GetIsIdleWithData());
    }

    // A replay that has reached its end and waits to stop must not stop whatever comes next.
    void endOfReplayCancelled_data()
    {
        QTest::addColumn<bool>("mapping");
        QTest::addColumn<QString>("action");
        for (bool mapping : {false, true}) {
            const char* kind = mapping ? "mapping" : "measure";
            for (const char* action : {"clear", "new recording", "load"}) {
                // Two kinds times three actions, six rows with names such as "mapping, load".
                QTest::addRow("%s, %s", kind, action) << mapping << QString::fromLatin1(action);
            }
        }
    }
    void endOfReplayCancelled()
    {
        QFETCH(bool, mapping);
        QFETCH(QString, action);
        CRecordingManagerMeasure measure(m_settings);
        CRecordingManagerMapping map(m_settings);
        // The shared steps go through the base class. The end timers belong to the two derived
        // classes and have different getters, so the right one is picked here.
        CRecordingManager& manager = mapping ? static_cast<CRecordingManager&>(map) : measure;
        const QTimer& end = mapping ? map.GetEndOfReplayTimer() : measure.GetStopReplayTimer();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.qrd.xml"));
        if (mapping) {
            Fill(map, 2);
        } else {
            Fill(measure, {0, 1});
        }
        // Written up front in all rows, so that the load action has a valid file of the right
        // kind.
        manager.Save(path);
        // No page is connected in this test, so nothing else would clear the flag, and a busy page
        // would hold the replay back.
        manager.SetIsProcessingBlock(false);
        // With a range of block 0 alone, the first timeout plays it and arms the end of the
        // replay.
        manager.SetEndReplayIndex(0);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        QVERIFY(end.isActive());  // the end of the replay waits

        if (action == QLatin1String("clear")) {
            (mapping ? static_cast<CDataset*>(map.GetDataSet()) : measure.GetDataSet())->Clear();
        } else if (action == QLatin1String("new recording")) {
            // Starts a recording on the same manager. The block added next must not be followed by
            // the end of the old replay.
            manager.ResetRecord();
            manager.SetIsHolding(false);  // resume: the page runs live
            if (mapping) {
                Fill(map, 1);
            } else {
                Fill(measure, {3});
            }
        } else {
            QVERIFY(manager.Load(path));
        }
        QVERIFY(!end.isActive());
        // Read after the action and before the late timeout, so the comparison is with the state
        // the action produced, whatever it is for this row.
        const bool holding = manager.GetIsHolding();
        const bool recording = manager.GetIsRecording();
        const bool idleWithData = manager.GetIsIdleWithData();
        Fire(end);  // a timeout already queued changes nothing either
        QCOMPARE(manager.GetIsHolding(), holding);
        QCOMPARE(manager.GetIsRecording(), recording);
        QCOMPARE(manager.GetIsIdleWithData(), idleWithData);
    }

    // A factor that would start a replay that never plays or never ends is refused.
    void timeWarpMustBePositiveAndFinite_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0.0 << false;
        QTest::newRow("-1") << -1.0 << false;
        // NaN compares false with everything, so a check for values of 0 or less would let it
        // through.
        QTest::newRow("NaN") << qQNaN() << false;
        QTest::newRow("inf") << qInf() << false;
        // Very slow but accepted: the 2 s gap becomes 2000000000 ms, which still fits an int.
        QTest::newRow("1e-6") << 1e-6 << true;
        QTest::newRow("1") << 1.0 << true;
        QTest::newRow("1000") << 1000.0 << true;
    }
    void timeWarpMustBePositiveAndFinite()
    {
        QFETCH(double, factor);
        QFETCH(bool, accepted);
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 2});
        // A start value that is in none of the rows: a refused factor visibly leaves 4, and an
        // accepted one is a change and signals.
        manager.SetTimeWarp(4.0);
        QSignalSpy changed(&manager, &CRecordingManager::TimeWarpChanged);
        if (!accepted) {
            // Also a check: the test fails if the warning does not come.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Replay speed factor .* refused")));
        }
        manager.SetTimeWarp(factor);
        QCOMPARE(manager.GetTimeWarp(), accepted ? factor : 4.0);
        QCOMPARE(changed.count(), factor == 4.0 || !accepted ? 0 : 1);

        // Whatever was written, a replay plays every block and ends.
        manager.SetEndReplayIndex(1);
        manager.StartReplay();
        QVERIFY(RunToEnd(manager) > 0);
        QCOMPARE(page.indexes, (QList<int>{0, 1}));
        QVERIFY(manager.GetIsIdleWithData());
    }

    void stopShowsLastBlock()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 10, 20, 30});
        manager.SetEndReplayIndex(3);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        QCOMPARE(page.received.size(), 1);
        // Stopped after the first of four blocks: the page goes straight to index 3, and 1 and 2
        // are not shown.
        manager.StopReplay();
        QCOMPARE(page.indexes, (QList<int>{0, 3}));
        QCOMPARE(manager.GetReplayIndex(), 3);
        QVERIFY(!manager.GetReplayTimer().isActive());
    }

    // The replay box's "Current block" shows that block whatever the replay range: after a
    // live recording EndReplayIndex is still 0.
    void playCurrentBlock_data()
    {
        QTest::addColumn<int>("currentBlock");
        QTest::addColumn<int>("shown");  // -1: nothing
        // The argument counts from 1 and the index from 0: block 1 is index 0.
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("inside, past the replay range") << 3 << 2;
        QTest::newRow("at the last block") << 4 << 3;
        // 5 would be index 4, one past the end, and is limited to 3.
        QTest::newRow("past the last block") << 5 << 3;
        QTest::newRow("far past the last block") << 100000 << 3;
        // Numbers below 1 are ignored and not raised to the first block.
        QTest::newRow("zero") << 0 << -1;
        QTest::newRow("negative") << -2 << -1;
    }
    void playCurrentBlock()
    {
        QFETCH(int, currentBlock);
        QFETCH(int, shown);
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        manager.ResetRecord();
        Fill(manager, {0, 10, 20, 30});
        manager.StopRecord();
        QCOMPARE(manager.GetEndReplayIndex(), 0);
        // An index that no row expects to be shown: a shown block must change it and signal once,
        // and an ignored number must leave it at 1.
        manager.SetReplayIndex(1);
        QSignalSpy index(&manager, &CRecordingManager::ReplayIndexChanged);

        manager.playCurrentBlock(currentBlock);
        if (shown < 0) {
            QVERIFY(page.received.isEmpty());
            QCOMPARE(index.count(), 0);
            QCOMPARE(manager.GetReplayIndex(), 1);
            return;
        }
        QCOMPARE(page.indexes, QList<int>{shown});
        QCOMPARE(page.received.first(), manager.GetDataSet()->GetMeasureBlocks()[std::size_t(shown)]);
        QCOMPARE(manager.GetReplayIndex(), shown);
        QCOMPARE(index.count(), 1);
        QCOMPARE(index.first().first().toInt(), shown);
        // Showing a single block is not a replay, so neither the playing state nor the end timer
        // may be left on.
        QVERIFY(!manager.GetIsPlayingBack());
        QVERIFY(!manager.GetStopReplayTimer().isActive());

        CRecordingManagerMeasure empty(m_settings);
        QSignalSpy emptyIndex(&empty, &CRecordingManager::ReplayIndexChanged);
        // Without blocks, a number that would be limited to the last block has nothing to go to,
        // and the index must not move.
        empty.playCurrentBlock(currentBlock);
        QCOMPARE(emptyIndex.count(), 0);
    }

    void mappingReplayEndsAfterLastBlock()
    {
        CRecordingManagerMapping manager(m_settings);
        QList<int> indexes;
        connect(&manager, &CRecordingManagerMapping::ReplayMeasureBlock, this,
                [&](const QSharedPointer<CMeasureBlockMapping>&) {
                    indexes << manager.GetReplayIndex();
                    // Takes the part of the page: without it the second step would wait for the
                    // drawing to finish.
                    manager.SetIsProcessingBlock(false);
                });
        Fill(manager, 2);
        manager.SetEndReplayIndex(1);
        manager.SetIsProcessingBlock(false);
        manager.StartReplay();
        Fire(manager.GetReplayTimer());
        Fire(manager.GetReplayTimer());
        QCOMPARE(indexes, (QList<int>{0, 1}));
        QVERIFY(manager.GetIsPlayingBack());
        const QTimer& end = manager.GetEndOfReplayTimer();
        QVERIFY(end.isActive());
        // A fixed wait here, where the measurement manager derives its own from the last block's
        // span.
        QCOMPARE(end.interval(), CRecordingManagerMapping::kEndOfReplayMs);
        Fire(end);
        QVERIFY(!manager.GetIsPlayingBack());
        QVERIFY(manager.GetIsIdleWithData());
        // The replay ended on the last block, so the stop does not show it a second time.
        QCOMPARE(indexes, (QList<int>{0, 1}));
    }

    void recordingFlags()
    {
        CRecordingManagerMeasure manager(m_settings);
        QVERIFY(manager.GetIsOperationMeasure());
        QVERIFY(!CRecordingManagerMapping(m_settings).GetIsOperationMeasure());
        manager.AddMeasureBlock(MakeBlock(Noon(), 2));
        QCOMPARE(manager.GetNumBlocks(), 1);
        QVERIFY(!manager.GetHasUnsavedData());  // live, not recorded

        manager.SetBodyComment(QStringLiteral("run 7"));
        // Put in front of the comment of blocks recorded from now on: "A: " and "block" give "A:
        // block".
        manager.SetMeasComment(QStringLiteral("A: "));
        QSignalSpy recording(&manager, &CRecordingManager::IsRecordingChanged);
        // Starts the recording: drops the live block, gives the dataset the body comment and
        // signals the change once.
        manager.ResetRecord();
        QCOMPARE(recording.count(), 1);
        QCOMPARE(manager.GetDataSet()->GetComment(), QStringLiteral("run 7"));
        QCOMPARE(manager.GetNumBlocks(), 0);
        QVERIFY(manager.GetIsDataSetEmpty());

        manager.AddMeasureBlock(MakeBlock(Noon(), 2, 1, QStringLiteral("block")));
        manager.AddMeasureBlock(MakeBlock(Noon(), 2));
        QVERIFY(manager.GetHasUnsavedData());
        QCOMPARE(manager.GetNumBlocks(), 2);
        // While recording, the replay index follows the newest block: two blocks, index 1.
        QCOMPARE(manager.GetReplayIndex(), 1);
        QCOMPARE(manager.GetDataSet()->GetMeasureBlocks()[0]->GetComment(), QStringLiteral("A: block"));
        manager.StopRecord();
        QVERIFY(!manager.GetIsRecording());
        QVERIFY(manager.GetIsIdleWithData());
        // One signal for the start and one for the stop.
        QCOMPARE(recording.count(), 2);
    }

    void replayParametersDefaults()
    {
        CReplayParameters parameters;
        QCOMPARE(parameters.GetSelectedTimeWarpIndex(), -1);
        QCOMPARE(parameters.GetStartingBlock(), 1);
        QCOMPARE(parameters.GetEndingBlock(), 1);
        QSignalSpy spy(&parameters, &CReplayParameters::EndingBlockChanged);
        parameters.SetEndingBlock(4);
        // Setting the same value again is not a change and must not signal.
        parameters.SetEndingBlock(4);
        QCOMPARE(spy.count(), 1);
    }

    // ---- Save and load -----------------------------------------------------------------------

    void saveWritesRecordAndCsvCopy()
    {
        QTemporaryDir dir;
        m_settings->setSaveRecordingsAsCsv(true);
        CRecordingManagerMeasure manager(m_settings);
        manager.ResetRecord();
        Fill(manager, {0, 1});
        QVERIFY(manager.GetHasUnsavedData());
        const QString path = dir.filePath(QStringLiteral("run_measurement.qrd.xml"));
        manager.Save(path);
        QVERIFY(!manager.GetHasUnsavedData());
        // The dataset keeps the file name without its directory.
        QCOMPARE(manager.GetDataSet()->GetFilePath(), QStringLiteral("run_measurement.qrd.xml"));
        QVERIFY(QFileInfo::exists(path));
        // Only the last suffix is exchanged: ".qrd.xml" becomes ".qrd.csv".
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("run_measurement.qrd.csv"))));

        CRecordingManagerMeasure loader(m_settings);
        QVERIFY(loader.Load(path));
        QCOMPARE(loader.GetNumBlocks(), 2);
        QVERIFY(loader.GetIsDataLoaded());
        QVERIFY(loader.GetIsIdleWithData());
        QVERIFY(!loader.GetIsDataSetEmpty());
        // Loading sets this flag too, unlike the live blocks in recordingFlags.
        QVERIFY(loader.GetHasUnsavedData());
        QCOMPARE(loader.GetDataSet()->GetFilePath(), QStringLiteral("run_measurement.qrd.xml"));
    }

    void csvCopyNeverReplacesTheRecord()
    {
        QTemporaryDir dir;
        m_settings->setSaveRecordingsAsCsv(true);
        CRecordingManagerMeasure manager(m_settings);
        manager.ResetRecord();
        Fill(manager, {0});
        // The copy's name is made by putting .csv in place of the last suffix, which here gives
        // the record's own name. The XML must win, as the CSV cannot be loaded back.
        const QString path = dir.filePath(QStringLiteral("named.csv"));
        manager.Save(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("<?xml"));
        QVERIFY(!manager.GetHasUnsavedData());
    }

    void failedSaveKeepsOldFileAndUnsavedFlag()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.qrd.xml"));
        {
            // The inner scope closes the file, so its content is on disk before Save looks at the
            // path.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous record");
        }
        CRecordingManagerMeasure manager(m_settings);
        manager.ResetRecord();
        manager.Save(path);  // an empty dataset: the writer refuses
        // The flag must survive a failed save, or the user would not be asked about the data
        // again.
        QVERIFY(manager.GetHasUnsavedData());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("previous record"));

        // A record that cannot be written gets no copy either: the pair never disagrees.
        m_settings->setSaveRecordingsAsCsv(true);
        Fill(manager, {0});
        // A directory already has this name, so no file can be put there; this makes the save fail
        // without relying on access rights.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocked.xml")));
        const QString blocked = dir.filePath(QStringLiteral("blocked.xml"));
        QVERIFY(!manager.Save(blocked));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("blocked.csv"))));
        QVERIFY(manager.GetHasUnsavedData());
        QCOMPARE(manager.LastSaveFailure().path, blocked);

        QSignalSpy unsaved(&manager, &CRecordingManager::HasUnsavedDataChanged);
        // An empty path is ignored: the flag is not touched, so there is no signal.
        manager.Save(QString());
        QCOMPARE(unsaved.count(), 0);
    }

    void failedLoadLeavesNothing()
    {
        CRecordingManagerMeasure manager(m_settings);
        Fill(manager, {0});
        // The missing file is noticed before the dataset is cleared, so the block from above
        // remains.
        QVERIFY(!manager.Load(QStringLiteral("/nonexistent/file.qrd.xml")));
        QCOMPARE(manager.GetNumBlocks(), 1);  // a missing file changes nothing

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.qrd.xml"));
        {
            // A second manager writes the file, and the scope closes it before it is read again.
            CRecordingManagerMeasure writer(m_settings);
            Fill(writer, {0, 1, 2});
            writer.Save(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Cuts off the closing tags. The reader gets through the beginning and fails later,
            // after the old data has been given up.
            file.resize(file.size() - 60);
        }
        QVERIFY(!manager.Load(path));
        QVERIFY(!manager.GetXMLResultsSerializer()->GetLastError().isEmpty());
        // Blocks read before the error are dropped as well: a failed load leaves an empty dataset,
        // not a part of the file.
        QCOMPARE(manager.GetNumBlocks(), 0);
        QVERIFY(manager.GetIsDataSetEmpty());
        QVERIFY(!manager.GetIsIdleWithData());
        QVERIFY(!manager.GetHasUnsavedData());
        // True in spite of the failure, so it does not tell whether a load succeeded; the result
        // of Load does.
        QVERIFY(manager.GetIsDataLoaded());
    }

    void mappingSaveAndLoad()
    {
        QTemporaryDir dir;
        CRecordingManagerMapping manager(m_settings);
        manager.ResetRecord();
        auto block = MakeBlock<CMeasureBlockMapping>(Noon(), 4);
        // 12.5 is exact in binary, so the value read back can be compared directly.
        block->GetPosition().SetY(12.5);
        manager.AddMeasureBlock(block);
        const QString path = dir.filePath(QStringLiteral("grid_mapping.qrd.xml"));
        manager.Save(path);
        QVERIFY(!manager.GetHasUnsavedData());
        CRecordingManagerMapping loader(m_settings);
        QVERIFY(loader.Load(path));
        QCOMPARE(loader.GetNumBlocks(), 1);
        QCOMPARE(loader.GetDataSet()->GetMeasureBlocks()[0]->GetPosition().GetY(), 12.5);
        CRecordingManagerMeasure wrongKind(m_settings);
        // The same valid file is refused by a manager of the other kind, and no block of it is
        // taken over.
        QVERIFY(!wrongKind.Load(path));
        QCOMPARE(wrongKind.GetNumBlocks(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_CRecordingManager)
#include "tst_CRecordingManager.moc"
