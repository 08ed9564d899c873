// SPDX-License-Identifier: GPL-3.0-or-later
// The Meter page view model on a real measure operation: the cutting of replayed blocks into
// paced sub-blocks and the handshake with the replay, live blocks presented once per frame, the
// compass, the signed maxima, the 3-D arrow, and the alarm with its notices.

#include <QPointer>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/data/CBackgroundRelease.h"
#include "presentation/meter/CMeterOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/measurepages/MeasurePageBench.h"

Q_DECLARE_METATYPE(QList<qint64>)

class tst_CMeterOperationViewModel : public QObject
{
    Q_OBJECT

private:
    static void StartPacedReplay(ViewModelBench& bench, double speed)
    {
        bench.manager().SetTimeWarp(speed);
        bench.manager().SetReplayStepByStep(false);
        bench.manager().SetIsPlayingBack(true);
        bench.manager().SetIsHolding(false);
        bench.manager().SetIsProcessingBlock(true);
    }

    static void SetAlarm(ViewModelBench& bench, CAlarm::AlarmState state, CAxis::AxisType axis, double min, double max)
    {
        CAlarmParametersMeter* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersMeter();
        alarm->SetState(state);
        alarm->SetAxis(axis);
        alarm->SetMinimum(min);
        alarm->SetMaximum(max);
    }

private slots:
    void replayedBlocksAreCutOnTheSamplesFullTime_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("firstDelayMs");

        const QList<qint64> tenthSeconds = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
        // The last sample lies within the last w/2 of the block: it joins the sub-block before.
        QTest::newRow("speed 1, 0.1 s spacing") << 1.0 << tenthSeconds << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 2} << 100;
        // w = 0: every sample dated before the last starts a sub-block.
        QTest::newRow("speed 0.0001") << 0.0001 << tenthSeconds << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 2} << 1000000;
        // Shorter than one sub-block: nothing to pace (no sizes), taken whole for the next frame.
        QTest::newRow("speed 10, one sub-block") << 10.0 << tenthSeconds << QList<int>{} << -1;
        QList<qint64> hundredths;
        for (int i = 0; i < 100; ++i) {
            hundredths << 10 * i;
        }
        // All samples within one second: only the nanoseconds tell them apart.
        QTest::newRow("sub-second block, speed 1")
            << 1.0 << hundredths << QList<int>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10} << 100;
        // w = 10 ms: every sample starts a sub-block up to the last w/2 of the block.
        QList<int> singles;
        for (int i = 0; i < 98; ++i) {
            singles << 1;
        }
        singles << 2;
        QTest::newRow("sub-second block, speed 0.1") << 0.1 << hundredths << singles << 100;
        QTest::newRow("one sample") << 1.0 << QList<qint64>{500} << QList<int>{} << -1;
    }

    void replayedBlocksAreCutOnTheSamplesFullTime()
    {
        QFETCH(double, speed);
        QFETCH(QList<qint64>, times);
        QFETCH(QList<int>, sizes);
        QFETCH(int, firstDelayMs);

        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setSectionIndex(CMeterOperationViewModel::kPlotSection);  // the chart takes blocks as they come
        StartPacedReplay(bench, speed);
        vm.OnNewMeasure(MakeBlock(times));
        QCOMPARE(vm.QueuedSubBlockSizes(), sizes);
        if (sizes.isEmpty()) {
            // The replay may go on at once; the page shows the block at its next frame.
            QVERIFY(!bench.manager().GetIsProcessingBlock());
            QVERIFY(!vm.SubBlockTimer().isActive());
            QVERIFY(vm.PresentTimer().isActive());
            QCOMPARE(vm.MeterOperationDatasetViewModel()->Chart2DData()->GetMeasureResultCount(),
                     qulonglong(times.size()));
            vm.PresentPendingBlock();
            QCOMPARE(vm.MeterOperationDatasetViewModel()->TableData()->rowCount(), times.size());
            return;
        }
        QCOMPARE(vm.QueuedSubBlocks(), sizes.size());
        QVERIFY(bench.manager().GetIsProcessingBlock());
        QVERIFY(vm.SubBlockTimer().isActive());

        // The first tick arms the next one at the data spacing scaled by the speed, then shows
        // the first sub-block, which leaves the queue.
        vm.OnSmallBlockTimer();
        QCOMPARE(vm.QueuedSubBlocks(), sizes.size() - 1);
        if (firstDelayMs > 0) {
            QVERIFY(vm.SubBlockTimer().isActive());
            QCOMPARE(vm.SubBlockTimer().interval(), firstDelayMs);
        }
        QCOMPARE(vm.BxLastBlock(), 0.0);
        while (vm.QueuedSubBlocks() > 0) {
            QVERIFY(bench.manager().GetIsProcessingBlock());
            vm.OnSmallBlockTimer();
        }
        // The last sub-block drawn ends the handshake at once.
        QVERIFY(!bench.manager().GetIsProcessingBlock());
    }

    // A record keeps the samples' times to the nanosecond; once loaded, a block is replayed at
    // the pace it was recorded at, like the same block straight from memory.
    void replayPaceOfRecordedAndLoadedBlocks_data()
    {
        QTest::addColumn<bool>("saveAndLoad");
        QTest::addColumn<double>("speed");
        QTest::newRow("recorded, 1x") << false << 1.0;
        QTest::newRow("saved and loaded, 1x") << true << 1.0;
        QTest::newRow("saved and loaded, 2x") << true << 2.0;
    }

    void replayPaceOfRecordedAndLoadedBlocks()
    {
        QFETCH(bool, saveAndLoad);
        QFETCH(double, speed);

        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        // Twelve samples 250 ms apart, starting mid-second so that they cross second boundaries.
        QList<qint64> times;
        for (int i = 0; i < 12; ++i) {
            times << 600 + 250 * i;
        }
        bench.manager().AddMeasureBlock(MakeBlock(times));
        if (saveAndLoad) {
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("pace.xml"));
            bench.manager().Save(path);
            QVERIFY(bench.manager().Load(path));
            QCOMPARE(bench.dataSet().BlockCount(), 1);
        }
        const QSharedPointer<CMeasureBlock> block = bench.dataSet().GetMeasureBlocks().back();
        StartPacedReplay(bench, speed);
        vm.OnNewMeasure(block);
        QList<int> delays;
        while (vm.QueuedSubBlocks() > 0) {
            vm.OnSmallBlockTimer();
            if (vm.QueuedSubBlocks() > 0) {
                delays << vm.SubBlockTimer().interval();
            }
        }
        // The last sample joins the sub-block before it (within the last w/2): 11 sub-blocks.
        const int step = qRound(250.0 / speed);
        QList<int> expected;
        for (int i = 0; i < 10; ++i) {
            expected << step;
        }
        QCOMPARE(delays, expected);
    }

    void pacedReplayEdgeCases()
    {
        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);

        // An empty block is shown whole and ends the handshake.
        StartPacedReplay(bench, 1.0);
        vm.OnNewMeasure(QSharedPointer<CMeasureBlock>::create());
        QVERIFY(!bench.manager().GetIsProcessingBlock());
        QCOMPARE(vm.QueuedSubBlocks(), 0);

        // A hold stops the pacing; its end restarts it after 1 ms while sub-blocks wait.
        bench.manager().SetIsProcessingBlock(true);
        vm.OnNewMeasure(MakeBlock({0, 100, 200, 300}));
        vm.OnSmallBlockTimer();
        bench.manager().SetIsHolding(true);
        vm.OnSmallBlockTimer();
        QVERIFY(!vm.SubBlockTimer().isActive());
        QCOMPARE(vm.QueuedSubBlocks(), 2);
        bench.manager().SetIsHolding(false);
        QVERIFY(vm.SubBlockTimer().isActive());
        QCOMPARE(vm.SubBlockTimer().interval(), 1);

        // A delay the speed makes longer than a timer holds is clamped, not overflowed.
        bench.manager().SetTimeWarp(0.0001);
        vm.OnNewMeasure(MakeBlock({0, 1000000000LL, 2000000000LL}));
        while (vm.QueuedSubBlocks() > 2) {
            vm.OnSmallBlockTimer();
        }
        vm.OnSmallBlockTimer();
        QCOMPARE(vm.SubBlockTimer().interval(), std::numeric_limits<int>::max());

        // Step by step: each block whole, at once, and the handshake ends.
        bench.manager().SetReplayStepByStep(true);
        bench.manager().SetIsProcessingBlock(true);
        vm.OnNewMeasure(MakeValueBlock({{2.0f, 0.5f, 0.5f, 0.5f, 0.0f}, {3.0f, 1.0f, 2.0f, 2.0f, 0.0f}}));
        QVERIFY(!bench.manager().GetIsProcessingBlock());
        QCOMPARE(vm.BLastBlock(), 3.0);
        QCOMPARE(vm.MeterOperationDatasetViewModel()->TableData()->rowCount(), 2);
    }

    // A null sample in a block is skipped everywhere: live, in a paced replay (cutting on the
    // samples' time) and step by step; the page shows the newest sample that is there.
    void blocksHoldingANullSampleSkipIt()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        SetAlarm(bench, CAlarm::Notification, CAxis::Bx, -1.0, 1.0);
        vm.setRotEnable(true);
        const auto withHoles = [](qint64 startMs) {
            QSharedPointer<CMeasureBlock> block = MakeValueBlock(
                {{1.0f, 0.5f, 0.1f, 0.0f, 0.0f}, {2.0f, 0.25f, 0.2f, 0.1f, 0.0f}, {2.0f, 0.75f, 0.2f, 0.3f, 0.0f}},
                startMs);
            block->GetResults().insert(0, QSharedPointer<CFieldIntensityResult>());
            block->GetResults().insert(2, QSharedPointer<CFieldIntensityResult>());
            block->AppendResult(QSharedPointer<CFieldIntensityResult>());
            return block;
        };
        auto onlyHoles = QSharedPointer<CMeasureBlock>::create();
        onlyHoles->AppendResult(QSharedPointer<CFieldIntensityResult>());

        vm.OnNewMeasure(withHoles(0));
        vm.PresentPendingBlock();
        QCOMPARE(vm.BxLastBlock(), 0.75);
        QCOMPARE(vm.BMax(), 2.0);
        vm.OnNewMeasure(onlyHoles);
        vm.PresentPendingBlock();
        QCOMPARE(vm.BxLastBlock(), 0.75);
        QCOMPARE(notifier.titles.size(), 0);

        StartPacedReplay(bench, 0.001);
        vm.OnNewMeasure(withHoles(0));
        vm.OnNewMeasure(withHoles(1000));
        while (vm.QueuedSubBlocks() > 0) {
            vm.OnSmallBlockTimer();
        }
        QVERIFY(!bench.manager().GetIsProcessingBlock());
        QCOMPARE(vm.BxLastBlock(), 0.75);
        bench.manager().SetIsProcessingBlock(true);
        vm.OnNewMeasure(onlyHoles);
        QVERIFY(!bench.manager().GetIsProcessingBlock());

        bench.manager().SetReplayStepByStep(true);
        bench.manager().SetIsProcessingBlock(true);
        vm.OnNewMeasure(withHoles(2000));
        QVERIFY(!bench.manager().GetIsProcessingBlock());
        QCOMPARE(vm.BxLastBlock(), 0.75);
        QCOMPARE(notifier.titles.size(), 0);
    }

    // The chart rebuilds its rows only while the "2D Plot" tab is on show, and reads the samples
    // of the blocks that came while it was hidden only when it is shown again.
    void chartRestsWhileItsTabIsHidden()
    {
        ViewModelBench bench;
        bench.measure.Activate();
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        CChart2DMeterData* chart = vm.MeterOperationDatasetViewModel()->Chart2DData();
        QVERIFY(!chart->IsPlotTimerActive());
        vm.OnNewMeasure(MakeBlock({0, 10, 20}));
        vm.PresentPendingBlock();
        QVERIFY(!chart->IsPlotTimerActive());
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(0));
        QCOMPARE(chart->GetReceivedValues().size(), std::size_t(0));
        vm.setSectionIndex(CMeterOperationViewModel::kPlotSection);
        QVERIFY(chart->IsPlotTimerActive());
        QVERIFY(!chart->GetHasNewData());
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(3));
        QCOMPARE(chart->rowCount(), 3);
        vm.setSectionIndex(2);
        QVERIFY(!chart->IsPlotTimerActive());
        vm.OnNewMeasure(MakeBlock({30, 40}));
        QVERIFY(!chart->IsPlotTimerActive());
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(3));
        vm.setSectionIndex(CMeterOperationViewModel::kPlotSection);
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(5));
        QCOMPARE(chart->rowCount(), 5);
    }

    // The chart of a hidden "2D Plot" tab holds on to the live blocks instead of reading their
    // samples, no more of them than it draws plus what its filter needs before them; shown again,
    // it draws what a chart on show all along draws, after any filter and however many blocks the
    // dataset and the chart let go meanwhile.
    void hiddenChartDrawsOnShowWhatAChartOnShowDraws_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("budget");
        QTest::addColumn<int>("hiddenBlocks");
        QTest::addColumn<int>("mostWaiting");  // blocks of 5 samples held while hidden
        QTest::addColumn<bool>("sameValues");
        // Budget 12 samples: 3 blocks are enough to draw it.
        QTest::newRow("no filter, a few blocks") << int(CChart2DMeterData::Off) << 1 << 12 << 2 << 2 << true;
        QTest::newRow("no filter, many blocks") << int(CChart2DMeterData::Off) << 1 << 12 << 20 << 3 << true;
        // 12 + 4 samples.
        QTest::newRow("moving average of 4") << int(CChart2DMeterData::Moving) << 4 << 12 << 20 << 4 << true;
        // 40 + 20 x 2 samples.
        QTest::newRow("exponential of 2") << int(CChart2DMeterData::Exponential) << 2 << 40 << 30 << 16 << true;
        // 20 x 10 samples of history are held to the budget: 12 + 12 samples.
        QTest::newRow("exponential of 10, history held to the budget")
            << int(CChart2DMeterData::Exponential) << 10 << 12 << 30 << 5 << false;
    }

    void hiddenChartDrawsOnShowWhatAChartOnShowDraws()
    {
        QFETCH(int, mode);
        QFETCH(int, length);
        QFETCH(int, budget);
        QFETCH(int, hiddenBlocks);
        QFETCH(int, mostWaiting);
        QFETCH(bool, sameValues);
        const auto block = [](int index) {
            auto made = QSharedPointer<CMeasureBlock>::create();
            for (int i = 0; i < 5; ++i) {
                const int k = index * 5 + i;
                const float b = 1.0f + 0.5f * static_cast<float>(std::sin(0.7 * k));
                made->AppendResult(MakeSample(k * 250, {b, 0.1f * static_cast<float>(k % 7), -b, 0.5f, 0.01f}));
            }
            return made;
        };
        ViewModelBench shownBench;
        ViewModelBench hiddenBench;
        std::vector<std::unique_ptr<CMeterOperationViewModel>> pages;
        for (ViewModelBench* bench : {&shownBench, &hiddenBench}) {
            bench->settings.setMeasurementMaxMeasurementCount(static_cast<quint64>(budget));
            bench->measure.Activate();
            pages.push_back(std::make_unique<CMeterOperationViewModel>(&bench->measure, nullptr));
            pages.back()->setSectionIndex(CMeterOperationViewModel::kPlotSection);
            CChart2DMeterData* chart = pages.back()->MeterOperationDatasetViewModel()->Chart2DData();
            chart->SetAveragingMode(static_cast<CChart2DMeterData::AveragingModes>(mode));
            chart->SetAveragingCount(static_cast<uint>(length));
        }
        CChart2DMeterData* shown = pages[0]->MeterOperationDatasetViewModel()->Chart2DData();
        CChart2DMeterData* hidden = pages[1]->MeterOperationDatasetViewModel()->Chart2DData();
        int next = 0;
        const auto deliver = [&](int count) {
            for (int i = 0; i < count; ++i, ++next) {
                const QSharedPointer<CMeasureBlock> made = block(next);
                emit shownBench.instrument->OnNewMeasureBlock(made);
                // The other page gets blocks of its own, as from its own instrument.
                emit hiddenBench.instrument->OnNewMeasureBlock(block(next));
                pages[0]->PresentPendingBlock();
                pages[1]->PresentPendingBlock();
            }
        };
        deliver(2);
        pages[1]->setSectionIndex(0);
        const QPointer<CFieldIntensityResult> early =
            hiddenBench.dataSet().GetMeasureBlocks().back()->GetResults().first().data();
        deliver(hiddenBlocks);
        // What came while hidden is not read yet, and the blocks no longer needed are let go.
        QCOMPARE(hidden->GetMeasureResultCount(), qulonglong(10));
        QCOMPARE(int(hidden->WaitingBlockCount()), mostWaiting);
        CBackgroundRelease::Drain();
        QCOMPARE(early.isNull(), hiddenBlocks + 1 > mostWaiting);

        pages[1]->setSectionIndex(CMeterOperationViewModel::kPlotSection);
        QCOMPARE(hidden->WaitingBlockCount(), std::size_t(0));
        QCOMPARE(hidden->GetMeasureResultCount(), shown->GetMeasureResultCount());
        QCOMPARE(hidden->GetResultTimes().size(), std::size_t(budget));
        for (std::size_t i = 0; i < std::size_t(budget); ++i) {
            QCOMPARE(hidden->GetResultTimes()[i], shown->GetResultTimes()[i]);
            QCOMPARE(hidden->GetReceivedValues()[i], shown->GetReceivedValues()[i]);
            for (std::size_t k = 0; k < 6 && sameValues; ++k) {
                const float a = hidden->GetDisplayedValues()[i][k];
                const float b = shown->GetDisplayedValues()[i][k];
                QVERIFY2(std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(b)),
                         qPrintable(QStringLiteral("sample %1 value %2: %3, on show all along %4")
                                        .arg(i)
                                        .arg(k)
                                        .arg(double(a))
                                        .arg(double(b))));
            }
        }
        shown->UpdatePlot();
        QCOMPARE(hidden->rowCount(), shown->rowCount());
        QCOMPARE(hidden->GetXmin(), shown->GetXmin());
        QCOMPARE(hidden->GetXmax(), shown->GetXmax());
        QCOMPARE(hidden->GetXminTime(), shown->GetXminTime());
        QCOMPARE(hidden->GetXmaxTime(), shown->GetXmaxTime());
        for (int row = 0; row < shown->rowCount(); ++row) {
            QCOMPARE(hidden->data(hidden->index(row, 0)).toDouble(), shown->data(shown->index(row, 0)).toDouble());
        }
        // From now on it takes blocks as they come again.
        deliver(1);
        QCOMPARE(hidden->WaitingBlockCount(), std::size_t(0));
        QCOMPARE(hidden->GetResultTimes().back(), shown->GetResultTimes().back());
    }

    // The chart keeps the values and times it draws, not the samples: the samples of a block the
    // dataset lets go are deleted though the chart still draws some of them, and its time axis
    // still names their date and time.
    void samplesLeaveWithTheBlockTheDatasetDrops()
    {
        ViewModelBench bench;
        bench.settings.setMeasurementMaxMeasurementCount(4);
        bench.measure.Activate();
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setSectionIndex(CMeterOperationViewModel::kPlotSection);
        CChart2DMeterData* chart = vm.MeterOperationDatasetViewModel()->Chart2DData();
        QSharedPointer<CMeasureBlock> first = MakeBlock({0, 400, 800});
        const QPointer<CFieldIntensityResult> drawnSample = first->GetResults().last().data();
        emit bench.instrument->OnNewMeasureBlock(first);
        vm.PresentPendingBlock();
        first.reset();

        emit bench.instrument->OnNewMeasureBlock(MakeBlock({1200, 1600, 2000}));
        vm.PresentPendingBlock();
        QCOMPARE(bench.dataSet().BlockCount(), 1);
        CBackgroundRelease::Drain();
        QVERIFY(drawnSample.isNull());

        chart->UpdatePlot();  // the next tick
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(4));
        QCOMPARE(chart->rowCount(), 4);
        QCOMPARE(chart->data(chart->index(0, 0)).toDouble(), 0.0);
        QVERIFY(std::fabs(chart->data(chart->index(3, 0)).toDouble() - 1.2) < 1e-6);
        QCOMPARE(chart->GetXminDate(), QStringLiteral("2026.03.01"));
        QCOMPARE(chart->GetXminTime(), QStringLiteral("10:00:00"));
        QCOMPARE(chart->GetXmaxTime(), QStringLiteral("10:00:02"));
    }

    // The table shows every row's uncertainty in the unit on show, also after a change of that
    // unit, without the page writing it into each of the block's samples first.
    void tableShowsTheUncertaintyInTheUnitOnShow()
    {
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        bench.parameters().SetUncertaintyUnits(CUnits::MILLI_TESLA);
        bench.measure.Activate();
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        const QSharedPointer<CMeasureBlock> block = MakeValueBlock(
            {{2.0f, 0.0f, 0.0f, 2.0f, 0.1f}, {2.0f, 0.0f, 0.0f, 2.0f, 0.05f}, {4.0f, 0.0f, 0.0f, 4.0f, 0.2f}});
        QSignalSpy written(block->GetResults()[1].data(), &CFieldIntensityResult::dBConvertedChanged);
        emit bench.instrument->OnNewMeasureBlock(block);
        vm.PresentPendingBlock();
        CMeasureBlockData* table = vm.MeterOperationDatasetViewModel()->TableData();
        const auto shown = [table](int row) {
            return table->data(table->index(row, 0), CMeasureBlockData::dBRole).toFloat();
        };
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(shown(0), 0.1f);
        QCOMPARE(shown(1), 0.05f);
        QCOMPARE(vm.dBLastBlock(), double(0.2f));

        bench.parameters().SetUncertaintyUnits(CUnits::MICRO_TESLA);
        QCOMPARE(shown(1), 50.0f);
        QCOMPARE(shown(2), 200.0f);
        QCOMPARE(float(vm.dBLastBlock()), 200.0f);
        bench.parameters().SetUncertaintyUnits(CUnits::PERCENT);
        QCOMPARE(shown(0), 5.0f);
        QCOMPARE(shown(1), 2.5f);
        QCOMPARE(float(vm.dBLastBlock()), 5.0f);
        QCOMPARE(written.count(), 0);
    }

    void liveBlocksArePresentedOncePerFrameAndCountedForMaximaAndAlarm()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setSectionIndex(CMeterOperationViewModel::kPlotSection);  // the chart takes blocks as they come
        SetAlarm(bench, CAlarm::Notification, CAxis::Bx, -1.0, 1.0);
        QSignalSpy ready(&vm, &CMeterOperationViewModel::NewMeasureReadyChanged);

        vm.OnNewMeasure(MakeValueBlock({{1.0f, 0.5f, 0.0f, 0.0f, 0.0f}}));
        vm.OnNewMeasure(MakeValueBlock({{7.0f, -6.0f, 0.0f, 0.0f, 0.0f}}));  // out of limits
        vm.OnNewMeasure(MakeValueBlock({{2.0f, 0.25f, 0.0f, 0.0f, 0.0f}}));
        QCOMPARE(vm.BlocksWaiting(), 3);
        QVERIFY(vm.PresentTimer().isActive());
        QCOMPARE(ready.count(), 0);
        // Every block counted for the maxima and the alarm, none presented yet.
        QCOMPARE(vm.BxMax(), -6.0);
        QCOMPARE(vm.BMax(), 7.0);
        QCOMPARE(notifier.titles.size(), 1);
        QCOMPARE(vm.BxLastBlock(), 0.0);

        vm.PresentPendingBlock();
        QCOMPARE(vm.BlocksWaiting(), 0);
        QCOMPARE(vm.SkippedBlocks(), qulonglong(2));
        QCOMPARE(vm.BxLastBlock(), 0.25);
        QVERIFY(vm.NewMeasureReady());
        QCOMPARE(vm.MeterOperationDatasetViewModel()->TableData()->rowCount(), 1);
        QCOMPARE(vm.MeterOperationDatasetViewModel()->Chart2DData()->GetMeasureResultCount(), qulonglong(3));
    }

    // A block the driver had already queued when the user changed the unit arrives in the old
    // unit: it is not shown, counted in the maxima, recorded or checked by the alarm.
    void blocksInFlightOfTheOldUnit_data()
    {
        QTest::addColumn<int>("blockUnits");
        QTest::addColumn<bool>("taken");
        QTest::newRow("G block in flight after G -> mT") << int(CUnits::GAUSS) << false;
        QTest::newRow("mT block after the change") << int(CUnits::MILLI_TESLA) << true;
        QTest::newRow("block naming no unit") << int(CUnits::UNKNOWN) << true;
    }

    void blocksInFlightOfTheOldUnit()
    {
        QFETCH(int, blockUnits);
        QFETCH(bool, taken);

        ViewModelBench bench;
        CScriptedDialogs dialogs;
        dialogs.answer = true;  // "Are you sure you want to change units?"
        bench.instrument->SetUnitList({CUnits::GAUSS, CUnits::MILLI_TESLA});
        bench.measure.Activate();
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setSectionIndex(CMeterOperationViewModel::kPlotSection);  // the chart takes blocks as they come
        CMeasurementParametersViewModel* panel = vm.MeasurementParametersViewModel();
        panel->setSelectedUnitIndex(0);
        QCOMPARE(bench.parameters().GetUnits(), CUnits::GAUSS);
        SetAlarm(bench, CAlarm::Notification, CAxis::B, 0.0, 0.1);
        CRecordingNotifier notifier;

        const auto block = [](float b, CUnits::UnitType units) {
            QSharedPointer<CMeasureBlock> made = MakeValueBlock({{b, 0.0f, 0.0f, b, 0.0f}});
            made->SetUnits(units);
            return made;
        };
        emit bench.instrument->OnNewMeasureBlock(block(0.04803f, CUnits::GAUSS));
        vm.PresentPendingBlock();
        QCOMPARE(vm.BMax(), double(0.04803f));

        // Queued by the driver's thread before the change, delivered after it.
        const float b = blockUnits == CUnits::GAUSS ? 0.4803f : 0.0048f;
        const QSharedPointer<CMeasureBlock> late = block(b, static_cast<CUnits::UnitType>(blockUnits));
        std::thread driver([&] { emit bench.instrument->OnNewMeasureBlock(late); });
        driver.join();
        panel->setSelectedUnitIndex(1);
        QCOMPARE(bench.parameters().GetUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(bench.dataSet().BlockCount(), 0);
        QCoreApplication::processEvents();
        vm.PresentPendingBlock();

        const double shown = taken ? double(b) : 0.0;
        QCOMPARE(bench.dataSet().BlockCount(), taken ? 1 : 0);
        QCOMPARE(vm.BLastBlock(), shown);
        QCOMPARE(vm.BMax(), shown);
        QCOMPARE(vm.MeterOperationDatasetViewModel()->TableData()->rowCount(), taken ? 1 : 0);
        QCOMPARE(vm.MeterOperationDatasetViewModel()->Chart2DData()->GetMeasureResultCount(),
                 qulonglong(taken ? 1 : 0));
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
        QVERIFY(notifier.titles.isEmpty());
    }

    void signedMaxima()
    {
        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        const auto show = [&](float bz) {
            vm.OnNewMeasure(MakeValueBlock({{std::fabs(bz), 0.0f, 0.0f, bz, 0.0f}}));
            vm.PresentPendingBlock();
        };
        show(2.0f);
        QCOMPARE(vm.BzMax(), 2.0);
        show(-3.0f);
        QCOMPARE(vm.BzMax(), -3.0);
        show(2.5f);
        QCOMPARE(vm.BzMax(), -3.0);
        vm.resetAllMaximum();
        QCOMPARE(vm.BzMax(), 0.0);
        // An empty block leaves the last values and re-evaluates the maxima against them.
        vm.OnNewMeasure(QSharedPointer<CMeasureBlock>::create());
        vm.PresentPendingBlock();
        QCOMPARE(vm.BzMax(), 2.5);
    }

    void compass_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("axis");
        QTest::addColumn<float>("bx");
        QTest::addColumn<float>("by");
        QTest::addColumn<float>("bz");
        QTest::addColumn<float>("b");
        QTest::addColumn<bool>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");

        QTest::newRow("By negative, axis By") << 0 << 1 << 0.0f << -0.5f << 0.0f << 1.0f << true << 0.5 << 1.0;
        QTest::newRow("Bz along the axis") << 0 << 2 << 0.0f << 0.0f << 2.0f << 2.0f << false << 1.0 << 1.0;
        QTest::newRow("Bx across axis Bz") << 0 << 2 << 3.0f << 0.0f << 0.0f << 3.0f << false << 0.0 << 0.0;
        QTest::newRow("Bx axis, 3-4-5") << 0 << 0 << 3.0f << 4.0f << 0.0f << 5.0f << false << 0.6 << 0.2;
        // AC: the block's B' vector (3, 0, -4), whose length is the norm.
        QTest::newRow("AC, axis Bz") << 1 << 2 << 0.0f << 0.0f << 0.0f << 1.0f << true << 0.8 << 0.4;
    }

    void compass()
    {
        QFETCH(int, mode);
        QFETCH(int, axis);
        QFETCH(float, bx);
        QFETCH(float, by);
        QFETCH(float, bz);
        QFETCH(float, b);
        QFETCH(bool, left);
        QFETCH(double, width);
        QFETCH(double, height);

        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setSelectedModeIndex(mode);
        vm.setSelectedProbeAxisIndex(axis);
        QSharedPointer<CMeasureBlock> block = MakeValueBlock({{b, bx, by, bz, 0.0f}});
        block->GetBprime().SetX(3.0);
        block->GetBprime().SetZ(-4.0);
        vm.OnNewMeasure(block);
        vm.PresentPendingBlock();
        QCOMPARE(vm.UpdateLeftCompas(), left);
        QCOMPARE(vm.UpdateRightCompas(), !left);
        QVERIFY2(std::fabs(vm.CompasWidth() - width) < 1e-6, qPrintable(QString::number(vm.CompasWidth())));
        QVERIFY2(std::fabs(vm.CompasHeight() - height) < 1e-6, qPrintable(QString::number(vm.CompasHeight())));
    }

    void compassChoicesResetWithTheirSignals()
    {
        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setSelectedModeIndex(1);
        vm.setSelectedProbeAxisIndex(0);
        QSignalSpy mode(&vm, &CMeterOperationViewModel::SelectedModeIndexChanged);
        QSignalSpy axis(&vm, &CMeterOperationViewModel::SelectedProbeAxisIndexChanged);
        bench.dataSet().Clear();
        QCOMPARE(vm.SelectedModeIndex(), 0);
        QCOMPARE(vm.SelectedProbeAxisIndex(), 2);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(axis.count(), 1);
    }

    void arrowFollowsTheFieldAndKeepsItsLastDirectionWithoutOne()
    {
        ViewModelBench bench;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.OnNewMeasure(MakeValueBlock({{1.0f, 1.0f, 0.0f, 0.0f, 0.0f}}));
        vm.PresentPendingBlock();
        // +Y turned onto +X: a quarter turn about -Z.
        QVERIFY(std::fabs(vm.QuatScalar() - std::sqrt(0.5)) < 1e-5);
        QVERIFY(std::fabs(vm.QuatZ() + std::sqrt(0.5)) < 1e-5);
        const double z = vm.QuatZ();
        vm.OnNewMeasure(MakeValueBlock({{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}));
        vm.PresentPendingBlock();
        QCOMPARE(vm.QuatZ(), z);
        vm.OnNewMeasure(MakeValueBlock({{0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f}}));
        vm.PresentPendingBlock();
        QCOMPARE(vm.QuatZ(), z);
    }

    void rotationSense_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("counterClockwise");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("rotY");

        // A field turning about +Z (seen along z with preset 14): sense 0, yaw -90.
        QTest::newRow("preset 14, z axis") << 14 << true << true << -std::sqrt(0.5);
        QTest::newRow("preset 14, other sense") << 14 << false << true << std::sqrt(0.5);
        // Preset 16 looks along y: the same turn has no component there.
        QTest::newRow("preset 16, y axis") << 16 << true << false << 0.0;
        // A preset outside the table looks along z.
        QTest::newRow("preset 99") << 99 << true << true << -std::sqrt(0.5);
    }

    void rotationSense()
    {
        QFETCH(int, preset);
        QFETCH(bool, counterClockwise);
        QFETCH(bool, visible);
        QFETCH(double, rotY);

        ViewModelBench bench;
        bench.settings.setMeter3DCameraPreset(static_cast<CSettings::CameraPreset>(preset));
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        vm.setRotEnable(true);
        const float s = counterClockwise ? 1.0f : -1.0f;
        vm.OnNewMeasure(MakeValueBlock(
            {{1.0f, 1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, s, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f, 0.0f, 0.0f}}));
        vm.PresentPendingBlock();
        QCOMPARE(vm.RotVisible(), visible);
        if (visible) {
            QVERIFY2(std::fabs(vm.RotQuatY() - rotY) < 1e-5, qPrintable(QString::number(vm.RotQuatY())));
        }
        vm.setRotEnable(false);
        vm.OnNewMeasure(MakeValueBlock({{1.0f, 1.0f, 0.0f, 0.0f, 0.0f}}));
        vm.PresentPendingBlock();
        QVERIFY(!vm.RotVisible());
    }

    void alarmCheck_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QList<float>>("values");  // B (or dB for the uncertainty axis) of each sample
        QTest::addColumn<bool>("flag");

        QTest::newRow("third sample out")
            << int(CAxis::B) << 0.0 << 1.0 << false << QList<float>{0.5f, 0.9f, 1.2f, 0.5f} << true;
        QTest::newRow("limits inclusive") << int(CAxis::B) << 0.0 << 1.0 << false << QList<float>{0.0f, 1.0f} << false;
        QTest::newRow("NaN is out of limits")
            << int(CAxis::B) << 0.0 << 1.0 << false << QList<float>{std::numeric_limits<float>::quiet_NaN()} << true;
        // dB 0.1 of B 1: 10 %, over a maximum of 9 %.
        QTest::newRow("percent over") << int(CAxis::dB) << 0.0 << 9.0 << true << QList<float>{0.1f} << true;
        QTest::newRow("percent within") << int(CAxis::dB) << 0.0 << 9.0 << true << QList<float>{0.05f} << false;
    }

    void alarmCheck()
    {
        QFETCH(int, axis);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(bool, percent);
        QFETCH(QList<float>, values);
        QFETCH(bool, flag);

        ViewModelBench bench;
        CRecordingNotifier notifier;
        if (percent) {
            bench.parameters().SetUncertaintyUnits(CUnits::PERCENT);
        }
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        if (percent) {
            vm.setDisplayUncertaintyUnits(CUnits::PERCENT);
        }
        SetAlarm(bench, CAlarm::Audio, static_cast<CAxis::AxisType>(axis), minimum, maximum);
        auto block = QSharedPointer<CMeasureBlock>::create();
        for (float v : values) {
            SampleValues s;
            if (axis == CAxis::dB) {
                s.db = v;
            } else {
                s.b = v;
            }
            block->AppendResult(MakeSample(0, s));
        }
        vm.OnNewMeasure(block);
        QCOMPARE(vm.AlarmParametersViewModel()->FlagNotification(), flag);
        QCOMPARE(notifier.titles.size(), flag ? 1 : 0);
        QCOMPARE(notifier.beeps, flag ? 1 : 0);
    }

    void alarmComparesTheStoredLimitsInThePagesUnit()
    {
        // Limits entered in µT and a page showing mT: 2 mT is above 1500 µT.
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        CRecordingNotifier notifier;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        SetAlarm(bench, CAlarm::Notification, CAxis::B, 0.0, 1500.0);
        bench.measure.GetOperationParameters()->GetAlarmParametersMeter()->SetDisplayAlarmUnits(CUnits::MICRO_TESLA);
        QCOMPARE(vm.AlarmParametersViewModel()->Maximum(), 1.5);
        vm.OnNewMeasure(MakeValueBlock({{2.0f, 0.0f, 0.0f, 2.0f, 0.0f}}));
        QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
        QCOMPARE(notifier.titles, QStringList{QStringLiteral("B is out-of-limit [mT]")});
        QCOMPARE(notifier.messages.first(), QStringLiteral("Minimum = 0.0000\nB = 2.0000\nMaximum = 1.5000"));
        vm.OnNewMeasure(MakeValueBlock({{1.0f, 0.0f, 0.0f, 1.0f, 0.0f}}));
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
    }

    void alarmNoticesAreThrottledAndRearmed()
    {
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::TESLA);
        CRecordingNotifier notifier;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        SetAlarm(bench, CAlarm::Notification, CAxis::B, 0.0, 1.0);
        const auto out = [] { return MakeValueBlock({{2.0f, 0.0f, 0.0f, 2.0f, 0.0f}}); };
        const auto in = [] { return MakeValueBlock({{0.5f, 0.0f, 0.0f, 0.5f, 0.0f}}); };

        vm.OnNewMeasure(out());
        vm.OnNewMeasure(out());
        QCOMPARE(notifier.titles, QStringList{QStringLiteral("B is out-of-limit [T]")});
        QCOMPARE(notifier.messages.first(), QStringLiteral("Minimum = 0.0000\nB = 2.0000\nMaximum = 1.0000"));
        vm.OnNewMeasure(in());
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
        vm.OnNewMeasure(out());
        QCOMPARE(notifier.titles.size(), 1);  // within 2000 ms of the last excess
        vm.AlarmRearm()->OnRangeTimerTimedOut();
        vm.OnNewMeasure(out());
        QCOMPARE(notifier.titles.size(), 2);
        // A change of the alarm's axis re-arms at once.
        bench.measure.GetOperationParameters()->GetAlarmParametersMeter()->SetAxis(CAxis::BBprime);
        vm.OnNewMeasure(out());
        QCOMPARE(notifier.titles.size(), 3);
        // Off clears the flag and gives nothing.
        bench.measure.GetOperationParameters()->GetAlarmParametersMeter()->SetState(CAlarm::Off);
        vm.OnNewMeasure(out());
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
        QCOMPARE(notifier.titles.size(), 3);
    }

    // End drops the data; the warning about it goes too.
    void endClearsTheAlarmWarning()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        SetAlarm(bench, CAlarm::FlagNotification, CAxis::B, 0.0, 1.0);
        vm.OnNewMeasure(MakeValueBlock({{2.0f, 0.0f, 0.0f, 2.0f, 0.0f}}));
        QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
        CScriptedDialogs dialogs;
        dialogs.answer = true;
        vm.end();
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
    }

    void browsedBlocksRaiseTheFlagButNoNotice()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        SetAlarm(bench, CAlarm::Audio, CAxis::B, 0.0, 1.0);
        bench.manager().AddMeasureBlock(MakeValueBlock({{2.0f, 0.0f, 0.0f, 2.0f, 0.0f}}));
        bench.manager().SetIsDataLoaded(true);
        bench.manager().SetIsIdleWithData(true);
        vm.OnNewMeasure(bench.dataSet().GetMeasureBlocks().back());
        QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
        QVERIFY(notifier.titles.isEmpty());
        QCOMPARE(notifier.beeps, 0);
        QCOMPARE(vm.BLastBlock(), 2.0);  // shown at once, not at the next frame
    }

    void alarmUnitsFollowTheAxisFromTheStart()
    {
        ViewModelBench bench;
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        bench.parameters().SetUncertaintyUnits(CUnits::PERCENT);
        bench.measure.GetOperationParameters()->GetAlarmParametersMeter()->SetAxis(CAxis::dB);
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        QCOMPARE(vm.AlarmParametersViewModel()->DisplayAlarmUnits(), CUnits::PERCENT);
        bench.measure.GetOperationParameters()->GetAlarmParametersMeter()->SetAxis(CAxis::Bx);
        QCOMPARE(vm.AlarmParametersViewModel()->DisplayAlarmUnits(), CUnits::MILLI_TESLA);
    }

    void constructionWritesNoSetting()
    {
        ViewModelBench bench;
        CAlarmParametersMeter* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersMeter();
        alarm->SetState(CAlarm::Audio);
        alarm->SetAxis(CAxis::By);
        CSignalCounter alarmSignals(alarm);
        CSignalCounter parameterSignals(&bench.parameters());
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        QVERIFY2(alarmSignals.Emitted().filter(QStringLiteral("State")).isEmpty(),
                 qPrintable(alarmSignals.Emitted().join(',')));
        QVERIFY(alarmSignals.Emitted().filter(QStringLiteral("AxisChanged")).isEmpty());
        QCOMPARE(vm.GetHelpPageName(), QStringLiteral("meter_component"));
        vm.setSectionIndex(2);
        QCOMPARE(vm.GetHelpPageName(), QStringLiteral("meter_table"));
        vm.setSectionIndex(3);
        QCOMPARE(vm.GetHelpPageName(), QString());
    }
};

QTEST_MAIN(tst_CMeterOperationViewModel)
#include "tst_CMeterOperationViewModel.moc"
