// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping chart: rotation once per block, records in key order, the per-block filter, the
// rows picked across records and samples, the sample budget with blocks of different sizes,
// the position and time axes, and one large run.

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/charts/CChart2DMappingData.h"
#include "tests/charts/ChartBench.h"

using namespace ChartBench;

namespace {

// Reads B the way a view would, through column 1 of the model. The rows are those picked by the
// last UpdatePlot, so that call has to come first.
float RowB(const CChart2DFieldsData& chart, int row) { return chart.data(chart.index(row, 1)).toFloat(); }

// Column 0 holds X: a position or a time, depending on the axis type in the settings.
double RowX(const CChart2DFieldsData& chart, int row) { return chart.data(chart.index(row, 0)).toDouble(); }

/// `count` blocks of `samples` samples at Z = block index; sample k of block b has B = 100 b + k.
CDataSetMapping::BlockQueue Blocks(int count, int samples)
{
    CDataSetMapping::BlockQueue blocks;
    for (int b = 0; b < count; ++b) {
        // Each block starts one period after the last sample of the one before: with 10 samples,
        // block 2 ends at 0.29 s and block 3 starts at 0.30 s. B modulo 100 gives back the sample
        // index as long as a block has at most 100 samples.
        blocks.push_back(MappingBlock(samples, b * samples * 0.01, 0.01, 0.0, 0.0, b, 100.0f * b));
    }
    return blocks;
}

}  // namespace

// Two ways into the chart are covered: AddMeasureBlock, as in a live run, and LoadDataset for a
// whole queue. Both end in records, one per block, which the tests read through RecordAt without a
// plot update; the model's rows exist only after UpdatePlot. Where a test needs a certain axis or
// filter, it sets this in the bench's settings before it creates the chart.
class tst_CChart2DMappingData : public QObject
{
    Q_OBJECT

private slots:
    void rowsPickedAcrossBlocks_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perBlock");
        // At most 401 rows are shown. 20 x 10 = 200 samples fit completely. 100 blocks get 4 rows
        // each, 400 in total, as a fifth would exceed the limit. With more blocks than rows, a
        // block shown has a single row. "perBlock" is the distance in rows between the last
        // samples of neighbouring blocks.
        QTest::newRow("500 x 10") << 500 << 10 << 401 << 1;
        QTest::newRow("20 x 10") << 20 << 10 << 200 << 10;
        QTest::newRow("100 x 10") << 100 << 10 << 400 << 4;
        QTest::newRow("one sample") << 1 << 1 << 2 << 1;
        QTest::newRow("100000 x 10") << 100000 << 10 << 401 << 1;
    }

    void rowsPickedAcrossBlocks()
    {
        QFETCH(int, blocks);
        QFETCH(int, samples);
        QFETCH(int, rows);
        QFETCH(int, perBlock);
        Bench bench;
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsZPosition);
        CChart2DMappingData chart(&bench.mapping);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        chart.LoadDataset(Blocks(blocks, samples));
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), rows);
        // Counts the samples held, not the rows picked from them.
        QCOMPARE(chart.GetMeasureResultCount(), static_cast<qulonglong>(blocks) * samples);
        // The last row is the last sample of the last block; each block shows its last sample.
        QCOMPARE(RowB(chart, rows - 1), 100.0f * (blocks - 1) + (samples - 1));
        // A lone sample is shown twice, the second time 0.1 further along X with the same B. The
        // checks below assume several blocks.
        if (blocks == 1) {
            QCOMPARE(RowB(chart, 1), RowB(chart, 0));
            QCOMPARE(RowX(chart, 1), RowX(chart, 0) + 0.1);
            return;
        }
        // X is the Z position here, which Blocks() sets to the block index.
        QCOMPARE(RowX(chart, rows - 1), static_cast<double>(blocks - 1));
        // Visits the last row of each block shown: with 4 rows per block these are rows 3, 7, 11
        // and so on, where B modulo 100 has to be 9. The largest B, 100 * 99999 + 9 = 9999909, is
        // below 2^24, so a float still holds it exactly.
        for (int r = perBlock - 1; r < rows; r += perBlock) {
            QCOMPARE(static_cast<int>(std::lround(RowB(chart, r))) % 100, samples - 1);
        }
        // Picks are spread evenly from the start of the data.
        QVERIFY(RowX(chart, 0) <= static_cast<double>(blocks) / rows);
    }

    void filterWithinEachBlock_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVector<float>>("values");
        QTest::addColumn<QVector<float>>("shown");
        QTest::addColumn<int>("missing");  // a sample left out of each block (null), -1 for none
        // The exponential filter moves half of the way to each new sample: 0, then 0 + (2 - 0) / 2
        // = 1, then 1 + (2 - 1) / 2 = 1.5.
        QTest::newRow("exponential 2") << 1 << QVector<float>{0, 2, 2} << QVector<float>{0, 1, 1.5f} << -1;
        // The moving mean starts with what it has: 4, then (4 + 8) / 2 = 6, then (8 + 8) / 2 = 8.
        QTest::newRow("moving 2") << 2 << QVector<float>{4, 8, 8} << QVector<float>{4, 6, 8} << -1;
        QTest::newRow("off") << 0 << QVector<float>{4, 8, 8} << QVector<float>{4, 8, 8} << -1;
        QTest::newRow("off, a sample missing") << 0 << QVector<float>{4, 8, 6} << QVector<float>{4, 6} << 1;
        // The null sample takes no place in the mean: the 4 and the last 8 are neighbours, giving
        // (4 + 8) / 2 = 6.
        QTest::newRow("moving 2, a sample missing") << 2 << QVector<float>{4, 8, 8} << QVector<float>{4, 6} << 1;
    }

    void filterWithinEachBlock()
    {
        QFETCH(int, mode);
        QFETCH(QVector<float>, values);
        QFETCH(QVector<float>, shown);
        QFETCH(int, missing);
        Bench bench;
        bench.settings.setAveragingCount(2);
        bench.settings.setAveragingMode(mode);
        CChart2DMappingData chart(&bench.mapping);
        // Two blocks: the filter restarts at each.
        for (int b = 0; b < 2; ++b) {
            auto block = MakeBlock<CMeasureBlockMapping>(values, b, 0.1);
            if (missing >= 0) {
                // Clears the pointer only; the block keeps three entries, while its record is to
                // hold two.
                block->GetResults()[missing].reset();
            }
            chart.AddMeasureBlock(block);
        }
        QCOMPARE(chart.RecordCount(), 2);
        // Both records must show the same values. In "moving 2", a filter carried over from the
        // first block would start the second at (8 + 4) / 2 = 6 instead of 4.
        for (int b = 0; b < 2; ++b) {
            QCOMPARE(chart.RecordAt(b)->SampleCount(), shown.size());
            for (int k = 0; k < shown.size(); ++k) {
                QCOMPARE(chart.RecordAt(b)->Value(0, k), shown[k]);
            }
        }
        // A change of filter rebuilds the records from the blocks.
        chart.SetAveragingModeIndex(0);
        // With the filter off the last raw value is back, for example 2 instead of 1.5 in
        // "exponential 2". This works because filtering leaves the samples in the block unchanged.
        QCOMPARE(chart.RecordAt(1)->Value(0, shown.size() - 1), values.last());
    }

    void timesOfEachSample_data()
    {
        QTest::addColumn<double>("start");   // s after kEpoch
        QTest::addColumn<double>("period");  // s
        QTest::addColumn<int>("mode");       // filter: 0 off, 2 moving
        QTest::addColumn<int>("missing");    // a sample left out (null), -1 for none
        QTest::newRow("within one second") << 3.25 << 0.001 << 0 << -1;
        // The samples lie at 3.995, 3.997, 3.999, 4.001 s and so on, so the whole-second part of
        // the stamp changes between the third and the fourth.
        QTest::newRow("across a whole second") << 3.995 << 0.002 << 0 << -1;
        QTest::newRow("within one second, filtered") << 3.25 << 0.001 << 2 << -1;
        QTest::newRow("across a whole second, filtered") << 3.995 << 0.002 << 2 << -1;
        // Leaving out the sample at 3.254 s makes the spacing uneven, so a time computed from the
        // start and a fixed period would be wrong from there on.
        QTest::newRow("a sample missing") << 3.25 << 0.001 << 0 << 4;
    }

    void timesOfEachSample()
    {
        QFETCH(double, start);
        QFETCH(double, period);
        QFETCH(int, mode);
        QFETCH(int, missing);
        Bench bench;
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsTime);
        bench.settings.setAveragingCount(2);
        bench.settings.setAveragingMode(mode);
        CChart2DMappingData chart(&bench.mapping);
        const QVector<float> values{1, 2, 3, 4, 5, 6, 7, 8};
        auto block = MakeBlock<CMeasureBlockMapping>(values, start, period);
        QVector<double> expected;
        // The expected times come from the samples' own stamps and are collected before one sample
        // is cleared below, because a null pointer could no longer be read.
        for (int k = 0; k < values.size(); ++k) {
            const QSharedPointer<CFieldIntensityResult>& sample = block->GetResults()[k];
            const double whole = static_cast<double>(sample->GetTimestamp().toSecsSinceEpoch());
            if (k != missing) {
                expected.append(whole + static_cast<double>(sample->GetNanoseconds()) / 1e9);
            }
        }
        if (missing >= 0) {
            block->GetResults()[missing].reset();
        }
        chart.AddMeasureBlock(block);
        QCOMPARE(chart.RecordCount(), 1);
        const CChart2DMappingData::RecordPointer& record = chart.RecordAt(0);
        QCOMPARE(record->SampleCount(), expected.size());
        // On the time axis the key that orders the records is the time of the record's first
        // sample.
        QCOMPARE(record->GetKey(), expected.first());
        // The times need a tolerance of their own: QCOMPARE accepts doubles that differ by one
        // part in 10^12, which at 1.766e9 s is nearly 2 ms, more than the 1 ms between samples.
        for (int k = 0; k < expected.size(); ++k) {
            // Well below a microsecond of each sample's own time, whichever way it is kept.
            QVERIFY2(std::fabs(record->Time(k) - expected[k]) < 1e-7, qPrintable(QString::number(k)));
            // The two counts have to differ by exactly one at a sample's own time, so the lookup
            // must use the same value that Time() returns.
            QCOMPARE(record->CountAtOrBelow(expected[k]), k + 1);
            QCOMPARE(record->CountBelow(expected[k]), k);
        }
        // Times outside the record give the ends of the range, 0 or the full count.
        QCOMPARE(record->CountBelow(expected.first() - 1.0), 0);
        QCOMPARE(record->CountAtOrBelow(expected.last() + 1.0), expected.size());
        // The values stay those of the samples (or their filter's) beside the times.
        QCOMPARE(record->Value(0, 0), values.first());
        // The moving mean over two ends at (7 + 8) / 2 = 7.5. The missing sample is in the middle
        // and its row has the filter off, so the last value there is still 8.
        QCOMPARE(record->Value(0, expected.size() - 1), mode == 0 ? values.last() : (values[6] + values[7]) / 2);
    }

    void recordsInKeyOrder()
    {
        Bench bench;
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsYPosition);
        CChart2DMappingData chart(&bench.mapping);
        // Two blocks at Y = 5, then one at Y = -3, added in this order; the records must come out
        // as the third, the second, the first.
        auto first = MappingBlock(2, 0.0, 0.1, 0.0, 5.0, 0.0);
        auto second = MappingBlock(2, 1.0, 0.1, 0.0, 5.0, 0.0);
        auto lower = MappingBlock(2, 2.0, 0.1, 0.0, -3.0, 0.0);
        chart.AddMeasureBlock(first);
        chart.AddMeasureBlock(second);
        chart.AddMeasureBlock(lower);
        QCOMPARE(chart.RecordCount(), 3);
        // Shared pointers compare by address, so this asks for the very same block, not one with
        // equal values.
        QCOMPARE(chart.RecordAt(0)->GetBlock(), lower);
        QCOMPARE(chart.RecordAt(1)->GetBlock(), second);  // the later of two at one position first
        QCOMPARE(chart.RecordAt(2)->GetBlock(), first);
        chart.UpdatePlot();
        // On a position axis the time label carries a caption and the date label the number, here
        // with six significant digits.
        QCOMPARE(chart.GetXminTime(), QStringLiteral("Min Y ="));
        QCOMPARE(chart.GetXmaxTime(), QStringLiteral("Max Y ="));
        QCOMPARE(chart.GetXminDate(), QString::number(chart.GetXmin(), 'g', 6));
        // A plain block is not a mapping block.
        chart.AddMeasureBlock(MakeBlock({1, 2}, 3.0, 0.1));
        QCOMPARE(chart.BlockCount(), 3);
    }

    // Thousands of records over few keys: equal keys run across the chunks the records are
    // kept in, the oldest go by the budget; a live run and a load give the same order.
    void manyRecordsInKeyOrderLiveAndLoaded()
    {
        Bench bench;
        bench.settings.setMappingMaxMeasurementCount(6000);  // 3000 blocks of 2 samples
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsYPosition);
        CChart2DMappingData live(&bench.mapping);
        CDataSetMapping::BlockQueue blocks;
        for (int b = 0; b < 5000; ++b) {
            // 37 and 50 have no common factor, so b * 37 % 50 runs through the 50 keys in a
            // scattered order. Each key is used by 60 of the 3000 blocks that stay.
            blocks.push_back(MappingBlock(2, b * 0.02, 0.01, 0.0, (b * 37) % 50, 0.0));
            live.AddMeasureBlock(blocks.back());
        }
        std::vector<int> expected(3000);
        for (int i = 0; i < 3000; ++i) {
            // Of 5000 blocks the first 2000 exceed the budget, which leaves the indices 2000 to
            // 4999.
            expected[static_cast<std::size_t>(i)] = 2000 + i;
        }
        const auto keyOf = [](int b) { return (b * 37) % 50; };
        // No two indices are equal, so the order is complete and std::sort need not be stable. Key
        // 0, for example, gives the blocks 4950, 4900 and so on down to 2000.
        std::sort(expected.begin(), expected.end(), [&](int a, int b) {
            return keyOf(a) != keyOf(b) ? keyOf(a) < keyOf(b) : a > b;  // the later first
        });
        CChart2DMappingData loaded(&bench.mapping);
        // The live chart sorted in and dropped blocks one by one; this one receives the 5000 at
        // once and has to end with the same 3000 in the same places.
        loaded.LoadDataset(blocks);
        for (CChart2DMappingData* chart : {&live, &loaded}) {
            QCOMPARE(chart->RecordCount(), 3000);
            for (int r = 0; r < 3000; ++r) {
                QCOMPARE(chart->RecordAt(r)->GetBlock(), blocks[static_cast<std::size_t>(expected[r])]);
            }
        }
        // Rows are compared after both charts have been updated, as records alone do not fill the
        // model.
        live.UpdatePlot();
        loaded.UpdatePlot();
        QCOMPARE(loaded.rowCount(), live.rowCount());
        QCOMPARE(RowX(loaded, 0), RowX(live, 0));
        QCOMPARE(RowB(loaded, loaded.rowCount() - 1), RowB(live, live.rowCount() - 1));
    }

    void lateBlockOnTheTimeAxis()
    {
        Bench bench;
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsTime);
        CChart2DMappingData chart(&bench.mapping);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto late = MappingBlock(3, 1.0, 0.1, 0.0, 0.0, 0.0);
        // The block at 2.0 s arrives first and the one at 1.0 s after it, so the new record has to
        // go in front.
        chart.AddMeasureBlock(MappingBlock(3, 2.0, 0.1, 0.0, 0.0, 0.0));
        chart.AddMeasureBlock(late);
        QCOMPARE(chart.RecordAt(0)->GetBlock(), late);
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 6);
        // The origin of X moves back to the earliest sample, at 1.0 s. The rows then lie at 0,
        // 0.1, 0.2, 1.0, 1.1 and 1.2.
        QCOMPARE(RowX(chart, 0), 0.0);
        for (int r = 1; r < chart.rowCount(); ++r) {
            QVERIFY(RowX(chart, r) > RowX(chart, r - 1));
        }
    }

    void rotationAppliedOnce()
    {
        Bench bench;
        CChart2DMappingData chart(&bench.mapping);
        auto block = MappingBlock(1, 0.0, 0.1, 0.0, 0.0, 0.0, 1.0f);  // Bx 1, By 2, Bz -1
        block->GetOrientation().SetYaw(90.0);
        chart.AddMeasureBlock(block);
        // The rotation is written into the block's own samples, and the block carries a flag
        // saying so. The block can therefore outlive the chart's data without losing track of its
        // state.
        QVERIFY(block->GetRotAppliedOnMeasBlock());
        const float bx = block->GetResults()[0]->GetBx();
        const float by = block->GetResults()[0]->GetBy();
        const float bz = block->GetResults()[0]->GetBz();
        QVERIFY(std::hypot(bx, std::hypot(by, bz)) - std::sqrt(6.0f) < 1e-5f);  // a rotation
        // It is enough that one component has moved by more than 0.5; the test does not fix the
        // axis or the direction of the yaw.
        QVERIFY(std::fabs(bx - 1.0f) > 0.5f || std::fabs(by - 2.0f) > 0.5f || std::fabs(bz + 1.0f) > 0.5f);
        // The same block again (a replay of a loaded record) is not rotated twice.
        chart.ClearChartData();
        // Compared with the values after the first pass: a second turn by 90 degrees would change
        // them again.
        chart.AddMeasureBlock(block);
        QCOMPARE(block->GetResults()[0]->GetBx(), bx);
        QCOMPARE(block->GetResults()[0]->GetBy(), by);
        QCOMPARE(block->GetResults()[0]->GetBz(), bz);
    }

    void positionMargins_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("margin");
        // For a span of 37 the blocks lie at 10 and 47, and a margin of 20 gives an axis from -10
        // to 67.
        QTest::newRow("37") << 37.0 << 20.0;
        // Two blocks at one position still get an axis with a width, from 9.5 to 10.5.
        QTest::newRow("0") << 0.0 << 0.5;
        QTest::newRow("120") << 120.0 << 100.0;
        QTest::newRow("3") << 3.0 << 2.0;
    }

    void positionMargins()
    {
        QFETCH(double, span);
        QFETCH(double, margin);
        Bench bench;
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsXPosition);
        CChart2DMappingData chart(&bench.mapping);
        CDataSetMapping::BlockQueue blocks;
        blocks.push_back(MappingBlock(2, 0.0, 0.1, 10.0, 0.0, 0.0));
        blocks.push_back(MappingBlock(2, 1.0, 0.1, 10.0 + span, 0.0, 0.0));
        chart.LoadDataset(blocks);
        QCOMPARE(chart.GetPositionMargin(), margin);
        QCOMPARE(chart.GetXmin(), 10.0 - margin);
        QCOMPARE(chart.GetXmax(), 10.0 + span + margin);
        // Asks for a range far beyond the data; the axis must stay at the data plus its margin.
        chart.refreshLegendData(-1e6, 1e6);
        QCOMPARE(chart.GetXmin(), 10.0 - margin);
        QCOMPARE(chart.GetXmax(), 10.0 + span + margin);
        // The data range of the view's slider is the axis with its margin.
        QCOMPARE(chart.GetMeasureResultMinX(), 10.0 - margin);
        QCOMPARE(chart.GetMeasureResultMaxX(), 10.0 + span + margin);
        // On a position axis the smallest width of the view equals the margin.
        QCOMPARE(chart.GetMinDeltaAxisX(), margin);
    }

    void budgetWithBlocksOfDifferentSizes()
    {
        Bench bench;
        bench.settings.setMappingMaxMeasurementCount(25);
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsZPosition);
        CChart2DMappingData chart(&bench.mapping);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Samples kept after each step, with a budget of 25: 10, 13, 23, then 30 less the oldest
        // block of 10 = 20, then 21. The final block brings 51, and dropping the older ones leaves
        // its own 30. Blocks go as a whole, never in part.
        const int sizes[] = {10, 3, 10, 7, 1, 30};
        for (int b = 0; b < 6; ++b) {
            chart.AddMeasureBlock(MappingBlock(sizes[b], b, 0.01, 0.0, 0.0, b, 100.0f * b));
            chart.UpdatePlot();
            unsigned long long kept = 0;
            // Counts the samples anew from the records to check the total the chart keeps while
            // blocks come and go.
            for (int r = 0; r < chart.RecordCount(); ++r) {
                kept += static_cast<unsigned long long>(chart.RecordAt(r)->SampleCount());
            }
            QCOMPARE(chart.SampleCount(), kept);
            // The budget may be exceeded only by a block that stands alone, so the newest one
            // stays whatever its size.
            QVERIFY(kept <= 25 || chart.BlockCount() == 1);
        }
        // The block of 30 exceeds the budget alone and is kept as the newest.
        QCOMPARE(chart.BlockCount(), 1);
        // Block 5 has values from 500, and its 30th sample is 500 + 29 = 529.
        QCOMPARE(RowB(chart, chart.rowCount() - 1), 529.0f);
        chart.ClearChartData();
        QCOMPARE(chart.rowCount(), 0);
        QCOMPARE(chart.RecordCount(), 0);
        // Without data the smallest width falls back to a tiny positive value instead of a
        // position margin.
        QCOMPARE(chart.GetMinDeltaAxisX(), 0.000001);
    }

    void largeLiveRunOnTheTimeAxis()
    {
        Bench bench;
        bench.settings.setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsTime);
        CChart2DMappingData chart(&bench.mapping);
        // 100000 blocks of 10 samples, 0.01 s apart: one block every 0.1 s.
        for (int b = 0; b < 100000; ++b) {
            // The modulo keeps B at 99909 or below, so a float holds each value exactly.
            chart.AddMeasureBlock(MappingBlock(10, b * 0.1, 0.01, 0.0, 0.0, 0.0, 100.0f * (b % 1000)));
            // Updates the plot 11 times during the run, at b = 0, 9973 and so on up to 99730, so
            // that picking rows alternates with adding blocks.
            if (b % 9973 == 0) {
                chart.UpdatePlot();
            }
        }
        chart.UpdatePlot();
        QCOMPARE(chart.RecordCount(), 100000);
        // Nothing was dropped: the default budget has room for a million samples.
        QCOMPARE(chart.GetMeasureResultCount(), 1000000ull);
        // The 10-second window holds about 100 blocks (101 with the one reaching into it from
        // the left): 3 or 4 samples of each, picked among those records only.
        QVERIFY2(chart.rowCount() >= 300 && chart.rowCount() <= 401, qPrintable(QString::number(chart.rowCount())));
        for (int r = 0; r < chart.rowCount(); ++r) {
            // The block reaching in from the left may start up to 0.09 s before the window, hence
            // the allowance of 0.1 on that side only.
            QVERIFY(RowX(chart, r) >= chart.GetXmin() - 0.1 && RowX(chart, r) <= chart.GetXmax());
        }
        // The last block is b = 99999, and 99999 % 1000 = 999.
        QCOMPARE(RowB(chart, chart.rowCount() - 1), 100.0f * 999 + 9);
        // The last block starts at 9999.9 s, and its tenth sample follows 9 * 0.01 s later.
        QVERIFY(std::fabs(RowX(chart, chart.rowCount() - 1) - 9999.99) < 1e-3);
    }
};

// The chart is used as an item model without a window, so a core application object is enough.
QTEST_GUILESS_MAIN(tst_CChart2DMappingData)
#include "tst_CChart2DMappingData.moc"
