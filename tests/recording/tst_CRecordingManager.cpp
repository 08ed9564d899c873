// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

#include "RecordingTestUtils.h"
#include "app/shell/settings/CSettings.h"
#include "engine/recording/CRecordingManagerMapping.h"
#include "engine/recording/CRecordingManagerMeasure.h"
#include "engine/recording/CReplayParameters.h"

using namespace RecordingTest;

namespace {

// Stands in for a page: receives replayed blocks and clears IsProcessingBlock at once, after a
// while, or never.
class PageStub : public QObject
{
public:
    enum class Mode
    {
        ClearAtOnce,
        HoldFor,
        Never
    };

    PageStub(CRecordingManagerMeasure& manager, Mode mode, int holdMs = 0)
        : m_manager(manager), m_mode(mode), m_holdMs(holdMs)
    {
        m_clock.start();
        connect(&manager, &CRecordingManagerMeasure::ReplayMeasureBlock, this,
                [this](const QSharedPointer<CMeasureBlock>& block) { OnBlock(block); });
    }

    void OnBlock(const QSharedPointer<CMeasureBlock>& block)
    {
        received << block;
        indexes << m_manager.GetReplayIndex();
        arrivals << m_clock.elapsed();
        if (m_mode == Mode::ClearAtOnce) {
            m_manager.SetIsProcessingBlock(false);
        } else if (m_mode == Mode::HoldFor) {
            QTimer::singleShot(m_holdMs, this, [this] { m_manager.SetIsProcessingBlock(false); });
        }
    }

    QList<QSharedPointer<CMeasureBlock>> received;
    QList<int> indexes;
    QList<qint64> arrivals;

private:
    CRecordingManagerMeasure& m_manager;
    Mode m_mode;
    int m_holdMs;
    QElapsedTimer m_clock;
};

// Runs a timer's timeout at once instead of waiting for it.
void Fire(const QTimer& timer)
{
    auto* t = const_cast<QTimer*>(&timer);
    t->stop();
    QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
}

void Fill(CRecordingManagerMeasure& manager, const QList<int>& startSeconds, int samples = 3, int stepMs = 100)
{
    for (int s : startSeconds) {
        manager.AddMeasureBlock(MakeBlock(Noon().addSecs(s), samples, stepMs));
    }
}

}  // namespace

class tst_CRecordingManager : public QObject
{
    Q_OBJECT

    CSettings* m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new CSettings(QCoreApplication::applicationDirPath(), this); }
    void init() { m_settings->setSaveRecordingsAsCsv(false); }

    void stepDelaysFollowRecordedSpacing_data()
    {
        QTest::addColumn<double>("timeWarp");
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("secondDelay");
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
        QCOMPARE(timer.interval(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, 1000);
        QCOMPARE(timer.interval(), firstDelay);
        Fire(timer);
        QCOMPARE(page.received.size(), 2);
        QCOMPARE(timer.interval(), secondDelay);
        Fire(timer);
        QCOMPARE(page.indexes, (QList<int>{0, 1, 2}));
        QVERIFY(!timer.isActive());
        QVERIFY(manager.GetStopReplayTimer().isActive());  // the end of replay is armed
    }

    void sameSecondBlocksFollowAtOnce()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 0});
        manager.SetEndReplayIndex(1);
        manager.StartReplay();
        QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 2, 1000);
        QVERIFY(page.arrivals[1] - page.arrivals[0] < 50);
    }

    void waitsForASlowPage()
    {
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::HoldFor, 250);
        Fill(manager, {0, 1, 2});
        manager.SetEndReplayIndex(2);
        manager.SetTimeWarp(100);  // 10 ms between blocks, far less than the page needs
        manager.StartReplay();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.GetIsPlayingBack(), 3000);
        QCOMPARE(page.indexes, (QList<int>{0, 1, 2}));
        // Each block waits for the page, and follows as soon as it is done, not at the next
        // 100 ms wait.
        for (int i = 1; i < 3; ++i) {
            const qint64 gap = page.arrivals[i] - page.arrivals[i - 1];
            QVERIFY2(gap >= 245 && gap < 345, qPrintable(QString::number(gap)));
        }
    }

    void pageThatNeverClearsDelaysBoundedly()
    {
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::Never);
        Fill(manager, {0, 0}, 1);
        manager.SetEndReplayIndex(1);
        QElapsedTimer clock;
        clock.start();
        manager.StartReplay();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.GetIsPlayingBack(), 5000);
        QCOMPARE(page.indexes, (QList<int>{0, 1}));
        // Ten waits of 100 ms before the second block, at most ten more before the end.
        const qint64 gap = page.arrivals[1] - page.arrivals[0];
        QVERIFY2(gap >= 950 && gap < 1300, qPrintable(QString::number(gap)));
        QVERIFY(clock.elapsed() < 2600);
    }

    void pauseKeepsRemainingTime()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 1});
        manager.SetEndReplayIndex(1);
        manager.StartReplay();
        QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, 1000);
        QCOMPARE(manager.GetReplayTimer().interval(), 1000);
        QTest::qWait(300);
        manager.PauseReplay();
        QVERIFY(manager.GetIsHolding());
        QVERIFY(manager.GetIsPlayingBack());
        QVERIFY(!manager.GetReplayTimer().isActive());
        const qint64 saved = manager.GetSavedRemainingTime();
        QVERIFY2(saved > 550 && saved <= 750, qPrintable(QString::number(saved)));
        manager.StartReplay();  // resume
        QCOMPARE(manager.GetReplayTimer().interval(), int(saved));
        QCOMPARE(manager.GetSavedRemainingTime(), 0);
        QCOMPARE(page.received.size(), 1);

        // A cleared dataset (the operation's reset) forgets the pause.
        manager.PauseReplay();
        QVERIFY(manager.GetSavedRemainingTime() > 0);
        manager.GetDataSet()->Clear();
        QCOMPARE(manager.GetSavedRemainingTime(), 0);
    }

    void stepModePlaysOneBlockPerStart()
    {
        CRecordingManagerMeasure manager(m_settings);
        manager.SetMinReplaySmallBlockDelayMillisecond(10);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 5, 9});
        manager.SetEndReplayIndex(2);
        manager.SetReplayStepByStep(true);
        for (int step = 1; step <= 2; ++step) {
            manager.StartReplay();
            QCOMPARE(manager.GetReplayBlockDelayMillisecond(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), step, 1000);
            QVERIFY(!manager.GetReplayTimer().isActive());
            QVERIFY(manager.GetIsPlayingBack());  // no next step is armed
            manager.PauseReplay();
        }
        // The last block ends the replay once the page has drawn it.
        manager.StartReplay();
        QTRY_VERIFY_WITH_TIMEOUT(!manager.GetIsPlayingBack(), 2000);
        QCOMPARE(page.indexes, (QList<int>{0, 1, 2}));
    }

    void badRangesEndCleanly_data()
    {
        QTest::addColumn<QList<int>>("blockSeconds");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("withEmptyBlock");
        QTest::addColumn<QList<int>>("played");
        QTest::newRow("end beyond the dataset") << QList<int>{0, 0, 0} << 0 << 10 << false << QList<int>{0, 1, 2};
        QTest::newRow("start after end") << QList<int>{0, 0, 0} << 2 << 1 << false << QList<int>{};
        QTest::newRow("start beyond the dataset") << QList<int>{0, 0} << 5 << 9 << false << QList<int>{1};
        QTest::newRow("negative start") << QList<int>{0, 0} << -3 << 1 << false << QList<int>{1};
        QTest::newRow("one-block range") << QList<int>{0, 0, 0} << 1 << 1 << false << QList<int>{1, 2};
        QTest::newRow("unordered times") << QList<int>{50, 10, 0} << 0 << 2 << false << QList<int>{0, 1, 2};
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
        QTRY_VERIFY_WITH_TIMEOUT(!manager.GetIsPlayingBack(), 3000);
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
        Fill(manager, {0, 86400 * 30});
        manager.SetEndReplayIndex(1);
        manager.SetTimeWarp(0.0001);
        manager.StartReplay();
        QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, 1000);
        QVERIFY(manager.GetReplayTimer().isActive());
        QCOMPARE(manager.GetReplayTimer().interval(), std::numeric_limits<int>::max());
        manager.StopReplay();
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
        QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, 1000);
        const QTimer& end = manager.GetStopReplayTimer();
        QVERIFY(end.isActive());
        QCOMPARE(end.interval(), 100 + 5 * 100);  // span / warp + 5 x 100 ms
        manager.PauseReplay();
        QVERIFY(!end.isActive());
        manager.StartReplay();
        QVERIFY(end.isActive());
        Fire(end);
        QVERIFY(!manager.GetIsPlayingBack());
        QVERIFY(manager.GetIsIdleWithData());
    }

    void stopShowsLastBlockAndPlayCurrentBlock()
    {
        CRecordingManagerMeasure manager(m_settings);
        PageStub page(manager, PageStub::Mode::ClearAtOnce);
        Fill(manager, {0, 10, 20, 30});
        manager.SetEndReplayIndex(3);
        manager.StartReplay();
        QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, 1000);
        manager.StopReplay();
        QCOMPARE(page.indexes, (QList<int>{0, 3}));
        QCOMPARE(manager.GetReplayIndex(), 3);
        QVERIFY(!manager.GetReplayTimer().isActive());

        manager.playCurrentBlock(0);
        manager.playCurrentBlock(5);
        QCOMPARE(page.received.size(), 2);
        manager.playCurrentBlock(2);
        manager.playCurrentBlock(4);
        QCOMPARE(page.indexes, (QList<int>{0, 3, 1, 3}));
        QCOMPARE(page.received.last(), manager.GetDataSet()->GetMeasureBlocks().back());
    }

    void mappingReplayEndsAfterLastBlock()
    {
        CRecordingManagerMapping manager(m_settings);
        QList<int> indexes;
        connect(&manager, &CRecordingManagerMapping::ReplayMeasureBlock, this,
                [&](const QSharedPointer<CMeasureBlockMapping>&) {
                    indexes << manager.GetReplayIndex();
                    manager.SetIsProcessingBlock(false);
                });
        for (int i = 0; i < 2; ++i) {
            manager.AddMeasureBlock(MakeBlock<CMeasureBlockMapping>(Noon(), 2));
        }
        manager.SetEndReplayIndex(1);
        manager.SetIsProcessingBlock(false);
        manager.StartReplay();
        QTRY_COMPARE_WITH_TIMEOUT(indexes.size(), 2, 1000);
        QVERIFY(manager.GetIsPlayingBack());
        QTRY_VERIFY_WITH_TIMEOUT(!manager.GetIsPlayingBack(), 1000);
        QVERIFY(manager.GetIsIdleWithData());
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
        manager.SetMeasComment(QStringLiteral("A: "));
        QSignalSpy recording(&manager, &CRecordingManager::IsRecordingChanged);
        manager.ResetRecord();
        QCOMPARE(recording.count(), 1);
        QCOMPARE(manager.GetDataSet()->GetComment(), QStringLiteral("run 7"));
        QCOMPARE(manager.GetNumBlocks(), 0);
        QVERIFY(manager.GetIsDataSetEmpty());

        manager.AddMeasureBlock(MakeBlock(Noon(), 2, 1, QStringLiteral("block")));
        manager.AddMeasureBlock(MakeBlock(Noon(), 2));
        QVERIFY(manager.GetHasUnsavedData());
        QCOMPARE(manager.GetNumBlocks(), 2);
        QCOMPARE(manager.GetReplayIndex(), 1);
        QCOMPARE(manager.GetDataSet()->GetMeasureBlocks()[0]->GetComment(), QStringLiteral("A: block"));
        manager.StopRecord();
        QVERIFY(!manager.GetIsRecording());
        QVERIFY(manager.GetIsIdleWithData());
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
        QCOMPARE(manager.GetDataSet()->GetFilePath(), QStringLiteral("run_measurement.qrd.xml"));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("run_measurement.qrd.csv"))));

        CRecordingManagerMeasure loader(m_settings);
        QVERIFY(loader.Load(path));
        QCOMPARE(loader.GetNumBlocks(), 2);
        QVERIFY(loader.GetIsDataLoaded());
        QVERIFY(loader.GetIsIdleWithData());
        QVERIFY(!loader.GetIsDataSetEmpty());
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
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous record");
        }
        CRecordingManagerMeasure manager(m_settings);
        manager.ResetRecord();
        manager.Save(path);  // an empty dataset: the writer refuses
        QVERIFY(manager.GetHasUnsavedData());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("previous record"));

        // A record that cannot be written, with a CSV copy that can, still counts as unsaved.
        m_settings->setSaveRecordingsAsCsv(true);
        Fill(manager, {0});
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocked.xml")));
        const QString blocked = dir.filePath(QStringLiteral("blocked.xml"));
        manager.Save(blocked);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("blocked.csv"))));
        QVERIFY(manager.GetHasUnsavedData());

        QSignalSpy unsaved(&manager, &CRecordingManager::HasUnsavedDataChanged);
        manager.Save(QString());
        QCOMPARE(unsaved.count(), 0);
    }

    void failedLoadLeavesNothing()
    {
        CRecordingManagerMeasure manager(m_settings);
        Fill(manager, {0});
        QVERIFY(!manager.Load(QStringLiteral("/nonexistent/file.qrd.xml")));
        QCOMPARE(manager.GetNumBlocks(), 1);  // a missing file changes nothing

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.qrd.xml"));
        {
            CRecordingManagerMeasure writer(m_settings);
            Fill(writer, {0, 1, 2});
            writer.Save(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.resize(file.size() - 60);
        }
        QVERIFY(!manager.Load(path));
        QVERIFY(!manager.GetXMLResultsSerializer()->GetLastError().isEmpty());
        QCOMPARE(manager.GetNumBlocks(), 0);
        QVERIFY(manager.GetIsDataSetEmpty());
        QVERIFY(!manager.GetIsIdleWithData());
        QVERIFY(!manager.GetHasUnsavedData());
        QVERIFY(manager.GetIsDataLoaded());
    }

    void mappingSaveAndLoad()
    {
        QTemporaryDir dir;
        CRecordingManagerMapping manager(m_settings);
        manager.ResetRecord();
        auto block = MakeBlock<CMeasureBlockMapping>(Noon(), 4);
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
        QVERIFY(!wrongKind.Load(path));
        QCOMPARE(wrongKind.GetNumBlocks(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_CRecordingManager)
#include "tst_CRecordingManager.moc"
