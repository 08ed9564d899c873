// SPDX-License-Identifier: GPL-3.0-or-later
// The AC-analysis chart: one point per block with the selected figure, the point budget and
// the window placement of a replay.

#include <QtTest>
#include <cmath>

#include "presentation/charts/CChart2DAcAnalysisData.h"
#include "tests/charts/ChartBench.h"

using namespace ChartBench;

// Feeds hand-made blocks to the chart model and checks the points it stores, without a view. Each
// test builds its own Bench, changes its settings first and then creates the chart on the bench's
// measure operation, so no state passes from one test to the next. Blocks enter one at a time
// through ProcessMeasureBlock, or as a queue through LoadDataset and LoadDatasetUntil. The stored
// points can be read at once, whereas the rows are read only after UpdatePlot.
class tst_CChart2DAcAnalysisData : public QObject
{
    Q_OBJECT

private slots:
    void figureOfEachBlock_data()
    {
        QTest::addColumn<int>("figure");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("by");
        // For the samples 1, 2, 3, 4 the mean square is (1 + 4 + 9 + 16) / 4 = 7.5. The deviations
        // from the mean 2.5 have squares adding up to 5, divided by n - 1 = 3. Sample() sets By to
        // twice B, so each By figure is twice that of B.
        QTest::newRow("rms") << 0 << std::sqrt(7.5f) << 2.0f * std::sqrt(7.5f);
        QTest::newRow("peak to peak") << 1 << 3.0f << 6.0f;
        QTest::newRow("standard deviation") << 2 << std::sqrt(5.0f / 3.0f) << 2.0f * std::sqrt(5.0f / 3.0f);
        QTest::newRow("unknown is rms") << 7 << std::sqrt(7.5f) << 2.0f * std::sqrt(7.5f);
    }

    void figureOfEachBlock()
    {
        QFETCH(int, figure);
        QFETCH(float, b);
        QFETCH(float, by);
        Bench bench;
        CChart2DAcAnalysisData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto block = MakeBlock({1, 2, 3, 4}, 0.0, 0.25);
        for (const auto& sample : block->GetResults()) {
            sample->SetdB(0.5f);
        }
        chart.ProcessMeasureBlock(block, figure);
        QCOMPARE(chart.GetMeasureResultCount(), 1ull);
        const CChart2DFieldsData::FieldValues& point = chart.GetReceivedValues().front();
        QVERIFY(std::fabs(point[0] - b) < 1e-5f);
        QVERIFY(std::fabs(point[3] - by) < 1e-5f);
        // Stamped with the block's last sample.
        const CFieldIntensityResult& last = *block->GetResults().last();
        QCOMPARE(chart.StampOf(0), last.GetTimestamp());
        // The samples lie at 0, 0.25, 0.5 and 0.75 s, so the expected time is kEpoch + 0.75.
        QCOMPARE(chart.GetResultTimes().front(),
                 static_cast<double>(last.GetTimestamp().toSecsSinceEpoch()) + last.GetNanoseconds() / 1e9);
        chart.UpdatePlot();
        // A single point is given out as two rows.
        QCOMPARE(chart.rowCount(), 2);
    }

    void constantBlockHasNoPeakToPeak()
    {
        Bench bench;
        CChart2DAcAnalysisData chart(&bench.measure);
        auto block = ConstantBlock(5, 2.0f, 0.0, 0.1);
        for (const auto& sample : block->GetResults()) {
            sample->SetdB(0.3f);
        }
        chart.ProcessMeasureBlock(block, 1);
        // Maximum minus minimum of equal values is exactly 0, so no tolerance is needed.
        QCOMPARE(chart.GetReceivedValues().front()[0], 0.0f);
        QCOMPARE(chart.GetReceivedValues().front()[5], 0.0f);
    }

    void emptyBlockAddsNoPoint()
    {
        Bench bench;
        CChart2DAcAnalysisData chart(&bench.measure);
        // A block without samples and a null pointer are both passed over, leaving count and
        // points untouched.
        chart.ProcessMeasureBlock(QSharedPointer<CMeasureBlock>::create(), 0);
        chart.ProcessMeasureBlock(QSharedPointer<CMeasureBlock>(), 0);
        QCOMPARE(chart.GetMeasureResultCount(), 0ull);
        QVERIFY(chart.GetReceivedValues().empty());
    }

    void pointBudget_data()
    {
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("kept");
        // The budget is the sample limit divided by the block size: 120000 / 1000 = 120. A block
        // size of 0 counts as 1, and 10 / 100, which would round down to 0, is raised to one
        // point.
        QTest::newRow("120000 / 1000") << 120000 << 1000 << 120;
        QTest::newRow("block size 0") << 50 << 0 << 50;
        QTest::newRow("budget below a block") << 10 << 100 << 1;
    }

    void pointBudget()
    {
        QFETCH(int, maxCount);
        QFETCH(int, blockSize);
        QFETCH(int, kept);
        Bench bench;
        bench.settings.setMeasurementMaxMeasurementCount(static_cast<qulonglong>(maxCount));
        bench.MeasureParameters()->SetBlockSize(blockSize);
        CChart2DAcAnalysisData chart(&bench.measure);
        QCOMPARE(chart.PointBudget(), static_cast<std::size_t>(kept));
        // Five blocks more than the budget, so the five oldest points have to go.
        for (int b = 0; b < kept + 5; ++b) {
            chart.ProcessMeasureBlock(MakeBlock({1, 2}, b, 0.5), 0);
        }
        QCOMPARE(chart.GetMeasureResultCount(), static_cast<qulonglong>(kept));
        QCOMPARE(chart.GetDisplayedValues().size(), static_cast<std::size_t>(kept));
        // The oldest point left comes from block 5, stamped kEpoch + 5.5 s, yet its X is 0: X
        // counts from the first point kept, not from the first received.
        QCOMPARE(chart.SampleX(0), 0.0);
    }

    void windowAtABlockOfAReplay()
    {
        Bench bench;
        CChart2DAcAnalysisData chart(&bench.measure);
        CDataSetMeasurement::BlockQueue blocks;
        for (int b = 0; b < 6; ++b) {
            blocks.push_back(MakeBlock({1, 2, 3}, b, 0.3));  // last sample at b + 0.6
        }
        // With false, loading stops after block 2. X counts from the first point, so the last one
        // lies at 2.6 - 0.6 = 2.0.
        chart.LoadDatasetUntil(blocks, 0, 2, false);
        QCOMPARE(chart.GetMeasureResultCount(), 3ull);
        QVERIFY(std::fabs(chart.GetXmax() - 2.0) < 1e-6);
        chart.ClearChartData();
        // With true, the whole queue is loaded and only the window is placed at block 2.
        chart.LoadDatasetUntil(blocks, 0, 2, true);
        QCOMPARE(chart.GetMeasureResultCount(), 6ull);
        // Point 2 at 2.0 s plus 0.1, up to the next half second.
        QVERIFY(std::fabs(chart.GetXmax() - 2.5) < 1e-6);
        QVERIFY(!chart.GetHasNewData());
        chart.ClearChartData();
        // Without an end index the axis reaches the last block: 5.6 - 0.6 = 5.0.
        chart.LoadDataset(blocks, 1);
        QCOMPARE(chart.GetMeasureResultCount(), 6ull);
        QVERIFY(std::fabs(chart.GetXmax() - 5.0) < 1e-6);
    }
};

QTEST_GUILESS_MAIN(tst_CChart2DAcAnalysisData)
#include "tst_CChart2DAcAnalysisData.moc"
