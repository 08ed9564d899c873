// SPDX-License-Identifier: GPL-3.0-or-later
// The time-series chart through its Meter form: the row rebuild of the visible range, the Y
// range, the smoothing filter, the sample budget, the window placement of a replay, the labels
// and the clear.

#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "presentation/charts/CChart2DMeterData.h"
#include "tests/charts/ChartBench.h"

using namespace ChartBench;

namespace {

/// `count` samples of value 1, `period` s apart, in one block.
QSharedPointer<CMeasureBlock> FlatBlock(int count, double period, double start = 0.0)
{
    // ConstantBlock takes the start before the period, the reverse of this helper's own order, so
    // the two doubles are swapped here on purpose; both orders compile.
    return ConstantBlock(count, 1.0f, start, period);
}

// Column 0 holds the X of a row, in seconds after the oldest kept sample.
double RowX(const CChart2DFieldsData& chart, int row) { return chart.data(chart.index(row, 0)).toDouble(); }

// Column 1 holds B, the first series; in general series s is read from column s + 1.
float RowB(const CChart2DFieldsData& chart, int row) { return chart.data(chart.index(row, 1)).toFloat(); }

}  // namespace

// Each test builds its own Bench and chart, so no samples or settings pass from one test to the
// next. The usual path is to feed blocks with AddMeasureBlock, call UpdatePlot as the timer tick
// would, then read the rows back through the model interface. The slots ending in _data supply the
// rows that QFETCH reads in the test of the same name.
class tst_CChart2DMeterData : public QObject
{
    Q_OBJECT

private slots:
    void newModelIsEmpty()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        // The tester listens to the model's signals and fails the test when they contradict its
        // row counts or indexes, so it has to be attached before the first change.
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(chart.rowCount(), 0);
        // One X column plus the seven series.
        QCOMPARE(chart.columnCount(), 8);
        QCOMPARE(chart.GetNbPointsAxeX(), 401);
        QCOMPARE(chart.GetYminAllSignal(), CChart2D::kYminUnset);
        QCOMPARE(chart.GetYmaxAllSignal(), CChart2D::kYmaxUnset);
        // Both spies are connected before events are processed, because the window is placed from
        // the event loop and a later spy would miss the signal.
        QSignalSpy sliderX(&chart, &CChart2D::refreshLimitSliderX);
        QSignalSpy xmin(&chart, &CChart2D::XminChanged);
        QCoreApplication::processEvents();  // the zero-delay placement of the window
        QCOMPARE(sliderX.count(), 1);
        // The placement leaves Xmin at the value it already has, so no change is announced.
        QCOMPARE(xmin.count(), 0);
        QVERIFY(!chart.data(chart.index(0, 0)).isValid());
    }

    void rowsOfTheVisibleRange_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("step");
        // A lone sample still gives two rows. The step of this case is not compared, since the
        // test returns before that check.
        QTest::newRow("one sample") << 1 << 2 << 1.0;
        QTest::newRow("ten samples") << 10 << 10 << 1.0;
        QTest::newRow("as many as rows") << 401 << 401 << 1.0;
        // 401 rows span 400 intervals, so 402 samples are the first count that needs a step above
        // 1: 401 / 400 = 1.0025.
        QTest::newRow("one more than rows") << 402 << 401 << 401.0 / 400.0;
        QTest::newRow("thousand") << 1000 << 401 << 999.0 / 400.0;
        QTest::newRow("hundred thousand") << 100000 << 401 << 99999.0 / 400.0;
    }

    void rowsOfTheVisibleRange()
    {
        QFETCH(int, samples);
        QFETCH(int, rows);
        QFETCH(double, step);
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // All samples inside one second, so the 10-second window holds them all.
        chart.AddMeasureBlock(FlatBlock(samples, 1.0 / samples));
        // Adding a block only stores the samples; the rows are rebuilt by this tick.
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), rows);
        QCOMPARE(chart.GetDownsampledSignalLength(), rows);
        QVERIFY(chart.GetFirstDataInit());
        // The second row repeats the sample's value 0.1 s later, which gives the series a flat
        // segment instead of a single point.
        if (samples == 1) {
            QCOMPARE(RowX(chart, 0), 0.0);
            QCOMPARE(RowX(chart, 1), 0.1);
            QCOMPARE(RowB(chart, 1), RowB(chart, 0));
            return;
        }
        // QCOMPARE on doubles allows a tiny relative error, enough for the rounding of the
        // division.
        QCOMPARE(chart.GetDownsamplingStep(), step);
        // The first row is the oldest sample, the last row ends on the newest.
        QCOMPARE(RowX(chart, 0), 0.0);
        QCOMPARE(RowX(chart, rows - 1), chart.SampleX(samples - 1));
        // X must grow strictly: two rows with the same X would mean that two buckets ended on the
        // same sample.
        for (int r = 1; r < rows; ++r) {
            QVERIFY(RowX(chart, r) > RowX(chart, r - 1));
        }
    }

    void spikesSurviveAnywhereInABucket_data()
    {
        QTest::addColumn<int>("position");
        // The bucket of row 1 is samples 1 to 2, as round(999 / 400) = 2, so this spike is the
        // first value after row 0.
        QTest::newRow("second sample") << 1;
        QTest::newRow("bucket end") << 5;  // round(2 * 999 / 400) = 5
        QTest::newRow("middle") << 500;
        // Row 399 ends on round(399 * 2.4975) = 997, so the last bucket is samples 998 to 999;
        // this case and the next put the spike at its two ends.
        QTest::newRow("next to last") << 998;
        QTest::newRow("newest") << 999;
    }

    void spikesSurviveAnywhereInABucket()
    {
        QFETCH(int, position);
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QVector<float> values(1000, 1.0f);
        values[position] = 50.0f;
        // The low spike lies 300 samples further on and wraps round at the end: 999 gives 299. A
        // bucket holds at most three samples here, so the two spikes never compete for one row.
        values[(position + 300) % 1000] = -40.0f;
        // MakeBlock takes the start first and the period second, unlike FlatBlock.
        chart.AddMeasureBlock(MakeBlock(values, 0.0, 0.001));
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 401);
        bool high = false;
        bool low = false;
        for (int r = 0; r < chart.rowCount(); ++r) {
            high = high || RowB(chart, r) == 50.0f;
            low = low || RowB(chart, r) == -40.0f;
        }
        QVERIFY(high);
        QVERIFY(low);
        // The Y range holds every shown extreme (Bz is -B, so -50 too).
        QVERIFY(chart.GetYmax() >= 100.0);
        QVERIFY(chart.GetYmin() <= -50.0);
    }

    // Each row holds, for every series, the bucket's value farthest from the row before (the
    // earliest of equally far ones), also when the samples hold NaNs and infinities: a NaN is
    // never farther, except as a bucket's first value, which nothing then replaces.
    void rowsTakeTheFarthestValueOfEachBucket_data()
    {
        // A comma-separated list of kind:index entries; each entry alters all six stored values of
        // a sample, or those of the sample after it for a tie.
        QTest::addColumn<QString>("specials");
        QTest::newRow("plain") << QString();
        // Sample 7 ends the bucket 6 to 7, while 301 and 302 fill a whole bucket, so that row
        // shows NaN and the next one starts from a NaN reference.
        QTest::newRow("NaNs inside buckets") << QStringLiteral("nan:7,nan:301,nan:302,nan:998");
        QTest::newRow("NaNs first in buckets") << QStringLiteral("nan:1,nan:3,nan:500");
        // Samples 40 and 41 lie in neighbouring buckets: 40 ends 38 to 40 and 41 opens 41 to 42.
        // Seen from +inf, both -inf and a finite value are infinitely far, so the earlier one,
        // -inf, must stay.
        QTest::newRow("infinities") << QStringLiteral("inf:40,-inf:41,inf:700,-inf:999");
        QTest::newRow("ties") << QStringLiteral("tie:100,tie:600");
    }

    void rowsTakeTheFarthestValueOfEachBucket()
    {
        QFETCH(QString, specials);
        constexpr int kSamples = 1000;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        std::vector<std::array<float, 6>> values(kSamples);
        // The fixed seed gives the same samples on every run, so a failing row can be reproduced.
        std::uint32_t seed = 11u;
        for (auto& sample : values) {
            for (float& value : sample) {
                // The unsigned arithmetic wraps modulo 2^32 by definition, which the generator
                // relies on.
                seed = seed * 1664525u + 1013904223u;
                // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24
                // and subtracting 0.5 gives values from -0.5 up to, but not including, 0.5.
                value = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            }
        }
        // Skipping empty parts makes the plain case, an empty list, run no iteration at all.
        for (const QString& special : specials.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString kind = special.section(QLatin1Char(':'), 0, 0);
            const int at = special.section(QLatin1Char(':'), 1).toInt();
            for (std::size_t k = 0; k < 6; ++k) {
                float& value = values[static_cast<std::size_t>(at)][k];
                // A tie rewrites the next sample as the mirror image of this one about the
                // previous sample: with 0.1 before and 0.3 here, the next becomes 2 * 0.1 - 0.3 =
                // -0.1.
                if (kind == QLatin1String("tie")) {
                    // Two values as far from the previous sample's on either side.
                    values[static_cast<std::size_t>(at) + 1][k] =
                        2.0f * values[static_cast<std::size_t>(at) - 1][k] - value;
                } else {
                    value = kind == QLatin1String("nan") ? nan : (kind == QLatin1String("inf") ? inf : -inf);
                }
            }
        }
        auto block = QSharedPointer<CMeasureBlock>::create();
        for (int i = 0; i < kSamples; ++i) {
            // The 0.0f is only a starting value; the setters below replace all six stored fields.
            auto sample = Sample(i * 0.001, 0.0f);
            const std::array<float, 6>& v = values[static_cast<std::size_t>(i)];
            sample->SetB(v[0]);
            sample->SetBBprime(v[1]);
            sample->SetBx(v[2]);
            sample->SetBy(v[3]);
            sample->SetBz(v[4]);
            sample->SetdB(v[5]);
            block->AppendResult(sample);
        }
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        chart.AddMeasureBlock(block);
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 401);
        // The model's series rebuilt from the stored fields: columns 0 to 4 are read as they are,
        // 5 is B - dB and 6 is B + dB. With B and dB both +inf, column 5 becomes inf - inf, a NaN,
        // so the infinity case tests NaN handling as well.
        const auto series = [&values](int i, int column) {
            const std::array<float, 6>& v = values[static_cast<std::size_t>(i)];
            return column == 5 ? v[0] - v[5] : (column == 6 ? v[0] + v[5] : v[static_cast<std::size_t>(column)]);
        };
        // A NaN is unequal even to itself, so a plain comparison would reject a row that rightly
        // shows one.
        const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        const double step = (kSamples - 1) / 400.0;
        // Each series is walked on its own, because the farthest value of a bucket may sit at a
        // different sample for each of them.
        for (int column = 0; column < CChart2DFieldsData::kSeriesCount; ++column) {
            // Row 0 is sample 0 alone; the buckets start at sample 1.
            float previous = series(0, column);
            QVERIFY(same(chart.data(chart.index(0, column + 1)).toFloat(), previous));
            int previousEnd = 0;
            for (int r = 1; r < 401; ++r) {
                // A bucket runs from previousEnd + 1 to the rounded multiple of the step: with
                // 2.4975 the ends are 2, 5, 7, so the buckets are 1-2, 3-5 and 6-7. The min keeps
                // the end on the last sample, and the max keeps a bucket from being empty.
                const int end =
                    std::max(previousEnd + 1, std::min(static_cast<int>(std::llround(r * step)), kSamples - 1));
                float best = series(previousEnd + 1, column);
                // When the first value or the reference is NaN this distance is NaN too, and no
                // later comparison can then be true.
                float bestDelta = std::fabs(previous - best);
                for (int i = previousEnd + 2; i <= end; ++i) {
                    const float delta = std::fabs(previous - series(i, column));
                    // Strictly less keeps the earliest of equally far values; writing <= would
                    // pick the latest and break the expected order on ties.
                    if (bestDelta < delta) {
                        bestDelta = delta;
                        best = series(i, column);
                    }
                }
                const float shown = chart.data(chart.index(r, column + 1)).toFloat();
                QVERIFY2(same(shown, best), qPrintable(QStringLiteral("row %1 series %2: %3, expected %4")
                                                           .arg(r)
                                                           .arg(column)
                                                           .arg(double(shown))
                                                           .arg(double(best))));
                // The next bucket is measured from the value shown, not from the last sample of
                // this bucket, so the rows depend on each other in order and cannot be checked
                // independently.
                previous = best;
                previousEnd = end;
            }
        }
    }

    void niceYRanges_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("ticks");
        // A step of 0.1 rounds the ends outwards to 0.1 and 0.9: eight intervals, nine ticks.
        QTest::newRow("tenths") << 0.13 << 0.87 << 0.1 << 0.9 << 9;
        QTest::newRow("fourteen") << 0.0 << 14.0 << 0.0 << 14.0 << 8;
        // With a step of 2, 13 is not a multiple, so the top moves up to 14 and the ticks are 0,
        // 2, ... 14.
        QTest::newRow("thirteen, odd") << 0.0 << 13.0 << 0.0 << 14.0 << 8;
        QTest::newRow("seventeen") << 0.0 << 17.0 << 0.0 << 18.0 << 10;
        // A step of 2 takes the floor of the low end, -4, and the ceiling of the high end, 8: 12 /
        // 2 + 1 = 7 ticks.
        QTest::newRow("negative") << -3.2 << 7.7 << -4.0 << 8.0 << 7;
        // An axis without height is widened on both sides: by 1 around zero, by 0.5 around 5. Both
        // then split into ten steps.
        QTest::newRow("zero span at zero") << 0.0 << 0.0 << -1.0 << 1.0 << 11;
        QTest::newRow("zero span") << 5.0 << 5.0 << 4.5 << 5.5 << 11;
    }

    void niceYRanges()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, ticks);
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        for (int call = 0; call < 2; ++call) {  // the same input gives the same axis again
            chart.refreshYminYmax(low, high);
            // An absolute tolerance is used because several expected ends are 0, where the
            // relative tolerance of QCOMPARE would demand an exact match.
            QVERIFY(std::fabs(chart.GetYmin() - min) < 1e-9);
            QVERIFY(std::fabs(chart.GetYmax() - max) < 1e-9);
            QCOMPARE(chart.GetYTickCount(), ticks);
        }
        // Ticks fall on a step of 1, 2 or 5 times a power of ten.
        const double step = (chart.GetYmax() - chart.GetYmin()) / (ticks - 1);
        // Dividing by the power of ten below the step leaves its leading factor: 0.2 has a floored
        // logarithm of -1, and 0.2 / 0.1 = 2.
        const double fraction = step / std::pow(10.0, std::floor(std::log10(step)));
        QVERIFY2(std::fabs(fraction - 1) < 1e-9 || std::fabs(fraction - 2) < 1e-9 || std::fabs(fraction - 5) < 1e-9,
                 qPrintable(QString::number(step)));
    }

    void unsetMarkersAreIgnored()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QSignalSpy ymin(&chart, &CChart2D::YminChanged);
        // Each of the three calls has one usable bound and one unusable one; a single bad bound
        // must be enough to drop the whole call.
        chart.refreshYminYmax(CChart2D::kYminUnset, 3.0);
        chart.refreshYminYmax(1.0, CChart2D::kYmaxUnset);
        chart.refreshYminYmax(std::nan(""), 3.0);
        QCOMPARE(ymin.count(), 0);
    }

    void hiddenSeriesResetTheYRange()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        chart.AddMeasureBlock(MakeBlock({1, 3, 2, 8}, 0.0, 0.1));
        chart.UpdatePlot();
        // The largest B is 8 and By is twice B, so the axis must reach 16.
        QVERIFY(chart.GetYmax() >= 16.0);
        QSignalSpy resets(&chart, &QAbstractItemModel::modelReset);
        // The third argument is true for the last series only, and even that call must not reset
        // the model by itself.
        for (int i = 0; i < 7; ++i) {
            chart.setComponantVisibility(i, false, i == 6);
        }
        QCOMPARE(resets.count(), 0);  // the rows follow at the next tick only
        chart.UpdatePlot();
        QCOMPARE(resets.count(), 1);
        // With no series left to measure, the range returns to the same 0.001 to 10 that a clear
        // gives.
        QCOMPARE(chart.GetYmin(), 0.001);
        QCOMPARE(chart.GetYmax(), 10.0);
        QCOMPARE(chart.GetYTickCount(), 11);
    }

    void manualScalingKeepsTheYRange()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        // Switched off before the first block, so no tick in this test scales the axis on its own
        // account.
        chart.SetAutoScaling(false);
        chart.AddMeasureBlock(MakeBlock({1, 2, 3}, 0.0, 0.1));
        chart.UpdatePlot();
        const double ymax = chart.GetYmax();
        QVERIFY(!chart.GetYminMaxReseted());
        // Starts at 0.3 s, right after the three samples at 0, 0.1 and 0.2; its values are far
        // above the current range, so any rescaling would show.
        chart.AddMeasureBlock(MakeBlock({40, 50}, 0.3, 0.1));
        chart.UpdatePlot();
        QCOMPARE(chart.GetYmax(), ymax);
        QSignalSpy sliderY(&chart, &CChart2D::refreshLimitSliderY);
        // The call only records a request; the range and the slider signal follow at the next
        // tick, even with automatic scaling off.
        chart.resetAxisYDelta();
        QCOMPARE(sliderY.count(), 0);
        chart.UpdatePlot();
        QCOMPARE(sliderY.count(), 1);
        QVERIFY(chart.GetYmax() >= 100.0);  // By is 2 B
        QCOMPARE(chart.GetYmax(), chart.GetYmaxAllSignal());
    }

    void smoothingFilter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QVector<float>>("values");
        QTest::addColumn<QVector<float>>("shown");
        const QVector<float> ramp{0, 4, 4, 4};
        // Each value moves a quarter of the way to the sample: 0, then 0 + 4 / 4 = 1, 1 + 3 / 4 =
        // 1.75, 1.75 + 2.25 / 4 = 2.3125. The first sample is taken unsmoothed.
        QTest::newRow("exponential 4") << 1 << 4 << ramp << QVector<float>{0, 1, 1.75f, 2.3125f};
        // Until three samples exist the mean covers those present: 3, (3 + 6) / 2 = 4.5, (3 + 6 +
        // 9) / 3 = 6, and only then does the window slide, (6 + 9 + 12) / 3 = 9.
        QTest::newRow("moving 3") << 2 << 3 << QVector<float>{3, 6, 9, 12} << QVector<float>{3, 4.5f, 6, 9};
        QTest::newRow("moving 2 long") << 2 << 2 << QVector<float>{4, 8, 8, 2, 0} << QVector<float>{4, 6, 8, 5, 1};
        QTest::newRow("exponential 1") << 1 << 1 << ramp << ramp;
        QTest::newRow("moving 1") << 2 << 1 << ramp << ramp;
        QTest::newRow("off") << 0 << 4 << ramp << ramp;
        // A count of 0 cannot serve as a divisor, so it has to act as no filter.
        QTest::newRow("count 0 shows the samples") << 1 << 0 << ramp << ramp;
    }

    void smoothingFilter()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QVector<float>, values);
        QFETCH(QVector<float>, shown);
        // The same values whether the samples come in one block, one by one or unevenly.
        for (const int split : {100, 1, 3}) {
            // A new bench for each split, since the filter choice is written to the settings and
            // the chart keeps its samples.
            Bench bench;
            CChart2DMeterData chart(&bench.measure);
            chart.SetAveragingCount(static_cast<uint>(count));
            chart.SetAveragingModeIndex(mode);
            for (int i = 0; i < values.size(); i += split) {
                // mid() stops at the end of the vector, so five values split by 3 come as 3 and 2.
                // The start 0.1 * i keeps the sample times the same for every split.
                chart.AddMeasureBlock(MakeBlock(values.mid(i, split), 0.1 * i, 0.1));
            }
            // No tick is needed here: the smoothed values are computed as the samples arrive, one
            // for each sample.
            QCOMPARE(static_cast<int>(chart.GetDisplayedValues().size()), shown.size());
            for (int i = 0; i < shown.size(); ++i) {
                QCOMPARE(chart.GetDisplayedValues()[static_cast<std::size_t>(i)][0], shown[i]);
            }
            // A change of filter recomputes every kept sample at once.
            chart.SetAveragingModeIndex(0);
            QCOMPARE(chart.GetDisplayedValues().back()[0], values.back());
        }
    }

    void filterChoiceReachesTheSettings()
    {
        Bench bench;
        // The settings are filled before the chart is built, because the chart must start from the
        // stored filter.
        bench.settings.setAveragingCount(6);
        bench.settings.setAveragingMode(2);
        CChart2DMeterData chart(&bench.measure);
        QCOMPARE(chart.GetAveragingCount(), 6u);
        QCOMPARE(chart.GetAveragingMode(), CChart2DMeterData::Moving);
        // Only 0 to 2 name a mode; 5 falls back to Off, and the settings receive the corrected 0
        // rather than the 5.
        chart.SetAveragingModeIndex(5);
        QCOMPARE(chart.GetAveragingMode(), CChart2DMeterData::Off);
        QCOMPARE(chart.GetAveragingModeIndex(), 0);
        QCOMPARE(bench.settings.AveragingMode(), 0);
        chart.SetAveragingCount(9);
        QCOMPARE(bench.settings.AveragingCount(), 9u);
        QCOMPARE(chart.GetAveragingModeNames(), (QStringList{"Off", "Exponential", "Moving"}));
    }

    void budgetDropsTheOldestSamples()
    {
        Bench bench;
        // Set before the chart exists, so the budget applies from the first block.
        bench.settings.setMeasurementMaxMeasurementCount(10);
        CChart2DMeterData chart(&bench.measure);
        chart.SetAveragingCount(2);
        chart.SetAveragingModeIndex(2);
        // Three blocks of four make 12 samples, two more than the budget, so the first two of
        // block 0 are dropped.
        for (int b = 0; b < 3; ++b) {
            chart.AddMeasureBlock(MakeBlock({1, 2, 3, 4}, 0.4 * b, 0.1));
        }
        QCOMPARE(chart.GetMeasureResultCount(), 10ull);
        // Received values, smoothed values and times are read by the same index, so dropping
        // samples must shorten all three alike.
        QCOMPARE(chart.GetReceivedValues().size(), std::size_t(10));
        QCOMPARE(chart.GetDisplayedValues().size(), std::size_t(10));
        QCOMPARE(chart.GetResultTimes().size(), std::size_t(10));
        // The origin is now the third sample, taken at 0.2 s.
        QCOMPARE(chart.GetTimeOrigin(), static_cast<double>(kEpoch) + 0.2);
        QCOMPARE(chart.SampleX(0), 0.0);
        // The moving average still slides over the right samples: (3 + 4) / 2 at the end.
        QCOMPARE(chart.GetDisplayedValues().back()[0], 3.5f);
    }

    // A long run through a small budget: the chart keeps the newest samples in their order,
    // with their times, smoothed values and date-times, however often its storage came round.
    void longRunKeepsTheNewestSamplesInOrder()
    {
        Bench bench;
        // 60 blocks of 7 send 420 samples through room for 100. As 7 does not divide 100, the
        // block edges keep falling at different places in the storage.
        bench.settings.setMeasurementMaxMeasurementCount(100);
        CChart2DMeterData chart(&bench.measure);
        chart.SetAveragingCount(3);
        chart.SetAveragingModeIndex(2);
        int next = 0;
        for (int b = 0; b < 60; ++b) {
            QVector<float> values;
            for (int i = 0; i < 7; ++i) {
                values << static_cast<float>(next + i);
            }
            chart.AddMeasureBlock(MakeBlock(values, next * 0.1, 0.1));
            next += 7;
        }
        QCOMPARE(chart.GetMeasureResultCount(), 100ull);
        // Every sample's value is its own number in the run, so the oldest one kept must read 420
        // - 100 = 320.
        const int first = next - 100;
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(chart.GetReceivedValues()[static_cast<std::size_t>(i)][0], static_cast<float>(first + i));
            QVERIFY(std::fabs(chart.SampleX(i) - i * 0.1) < 1e-6);
        }
        // The mean of the last three values, 417, 418 and 419, is 418, which is next - 2.
        QVERIFY(std::fabs(chart.GetDisplayedValues().back()[0] - static_cast<float>(next - 2)) < 1e-3f);
        QCOMPARE(chart.StampOf(0), QDateTime::fromSecsSinceEpoch(kEpoch + first / 10, Qt::UTC));
        // Brings the window back to all the kept data, so that the left label checked below
        // belongs to the oldest kept sample.
        chart.resetAxisXDelta(true);
        chart.UpdatePlot();
        QCOMPARE(chart.FindFirstIndexAtOrAbove(5.0), 50);
        QCOMPARE(chart.GetXminTime(), QDateTime::fromSecsSinceEpoch(kEpoch + first / 10, Qt::UTC).toString("HH:mm:ss"));
    }

    void windowAtABlockOfAReplay()
    {
        Bench bench;
        // Ten samples a second give the period of 0.1 s that is added after the last sample of a
        // block when the window is placed.
        bench.MeasureParameters()->SetAcquisitionRate(10.0);
        CChart2DMeterData chart(&bench.measure);
        // Blocks of different sizes: 3, 7 and 5 samples, 0.1 s apart.
        CDataSetMeasurement::BlockQueue blocks;
        // The blocks end on samples 2, 9 and 14, at 0.2, 0.9 and 1.4 s. Their unequal sizes would
        // expose a position computed as block number times block size.
        blocks.push_back(FlatBlock(3, 0.1, 0.0));
        blocks.push_back(FlatBlock(7, 0.1, 0.3));
        blocks.push_back(FlatBlock(5, 0.1, 1.0));
        // With false as the last argument, loading stops after block 1: 3 + 7 = 10 samples. With
        // true, further down, all 15 are loaded and only the window stops at block 1.
        chart.LoadDatasetUntil(blocks, 1, false);
        QCOMPARE(chart.GetMeasureResultCount(), 10ull);
        QVERIFY(std::fabs(chart.GetXmax() - 0.9) < 1e-6);  // the newest sample loaded
        // Without this the second load would add to the ten samples already held.
        chart.ClearChartData();
        chart.LoadDatasetUntil(blocks, 1, true);
        QCOMPARE(chart.GetMeasureResultCount(), 15ull);
        // The window ends on block 1's last sample (0.9 s) plus one period, raised to 1.0.
        QVERIFY2(std::fabs(chart.GetXmax() - 1.0) < 1e-9, qPrintable(QString::number(chart.GetXmax(), 'g', 17) + " " +
                                                                     QString::number(chart.GetMinDeltaAxisX())));
        QVERIFY(!chart.GetHasNewData());
        chart.ScrollToBlock(blocks, 0, true);
        QVERIFY(std::fabs(chart.GetXmax() - 0.3) < 1e-6);  // 0.2 + 0.1, not above 0.5
        chart.ScrollToBlock(blocks, 7, true);              // beyond the dataset: the newest
        QVERIFY(std::fabs(chart.GetXmax() - 1.4) < 1e-6);
        const double before = chart.GetXmax();
        // A negative block number and an empty dataset must both leave the samples and the window
        // as they are.
        chart.LoadDatasetUntil(blocks, -1, true);
        chart.LoadDataset({});
        QCOMPARE(chart.GetXmax(), before);
        QCOMPARE(chart.GetMeasureResultCount(), 15ull);
    }

    void labelsOfTheWindowEnds()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        // 13 samples 0.25 s apart end at 12 * 0.25 = 3 s, a whole second, so the right label is
        // exactly three seconds after the left one.
        chart.AddMeasureBlock(MakeBlock(QVector<float>(13, 1.0f), 0.0, 0.25));
        chart.UpdatePlot();
        const QDateTime first = QDateTime::fromSecsSinceEpoch(kEpoch, Qt::UTC);
        QCOMPARE(chart.GetXminDate(), first.toString("yyyy.MM.dd"));
        QCOMPARE(chart.GetXminTime(), first.toString("HH:mm:ss"));
        QCOMPARE(chart.GetXmaxTime(), first.addSecs(3).toString("HH:mm:ss"));
        // Ends less than a second apart show the milliseconds of their whole-second stamps.
        chart.refreshLegendData(0.0, 0.5);
        QCOMPARE(chart.GetXminTime(), first.toString("HH:mm:ss.zzz"));
        QCOMPARE(chart.GetXmaxTime(), first.toString("HH:mm:ss.zzz"));
        QCOMPARE(chart.GetXmaxDate(), first.toString("yyyy.MM.dd"));
        // A range without two distinct samples keeps the texts.
        chart.refreshLegendData(2.0, 2.0);
        QCOMPARE(chart.GetXminTime(), first.toString("HH:mm:ss.zzz"));
        // Never wider than the data.
        chart.refreshLegendData(-100.0, 1e9);
        QCOMPARE(chart.GetXmin(), chart.GetMeasureResultMinX());
        QCOMPARE(chart.GetXmax(), chart.GetMeasureResultMaxX());
    }

    void ticksRebuildOnlyWhenSomethingChanged()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&chart, &QAbstractItemModel::modelReset);
        chart.UpdatePlot();
        // A tick on an empty chart has nothing to rebuild and must not reset the model.
        QCOMPARE(resets.count(), 0);
        chart.AddMeasureBlock(MakeBlock({1, 2, 3}, 0.0, 0.1));
        chart.UpdatePlot();
        chart.UpdatePlot();
        QCOMPARE(resets.count(), 1);
        // A NaN range from outside is refused; one set directly does not reset at every tick.
        chart.refreshLegendData(std::nan(""), 1.0);
        // NaN compares unequal to itself, so a plain test of the old range against the new one
        // would see a change at every tick. One more reset is accepted for the three ticks, not
        // three.
        chart.SetXmin(std::nan(""));
        chart.UpdatePlot();
        chart.UpdatePlot();
        chart.UpdatePlot();
        QCOMPARE(resets.count(), 2);
    }

    void clockSteppingBackKeepsTheSearch()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        auto block = MakeBlock({1, 2, 3, 4, 5}, 0.0, 1.0);
        // Stamped before the block is added, so the chart meets the times 0, 1, 2, 1, 4 s.
        block->GetResults()[3]->SetTimestamp(QDateTime::fromSecsSinceEpoch(kEpoch + 1, Qt::UTC));
        chart.AddMeasureBlock(block);
        chart.UpdatePlot();
        // The index searches need times that never decrease. The sample stamped back to 1 s must
        // not be placed before the 2 s one, so it still counts as below 2.5 and sample 4 is the
        // first above.
        QCOMPARE(chart.FindFirstIndexAtOrAbove(2.5), 4);
        QCOMPARE(chart.FindLastIndexAtOrBelow(2.5), 3);
        for (int r = 1; r < chart.rowCount(); ++r) {
            QVERIFY(RowX(chart, r) >= RowX(chart, r - 1));
        }
    }

    void rowCountFollowsNbPointsAxeX()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        chart.AddMeasureBlock(FlatBlock(1000, 0.001));
        chart.UpdatePlot();
        // This setter rebuilds the rows at once, without waiting for a tick. The later growth to
        // 700 needs the kept samples, since 50 rows do not hold enough points.
        chart.SetNbPointsAxeX(50);
        QCOMPARE(chart.rowCount(), 50);
        chart.SetNbPointsAxeX(700);
        QCOMPARE(chart.rowCount(), 700);
        QCOMPARE(RowX(chart, 699), chart.SampleX(999));
        // A write from outside changes the row count inside a reset too.
        QSignalSpy resets(&chart, &QAbstractItemModel::modelReset);
        chart.SetDownsampledSignalLength(3);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(chart.rowCount(), 3);
    }

    void clearReturnsToTheStart()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        chart.AddMeasureBlock(MakeBlock({1, 2, 3}, 0.0, 0.5));
        chart.UpdatePlot();
        // A value unlike the default, to show that the clear leaves the Y tick count alone while
        // it puts the X tick count back to 10.
        chart.SetYTickCount(7);
        QSignalSpy resets(&chart, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy cleared(&chart, &CChart2DFieldsData::clearCharts);
        chart.ClearChartData();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(chart.rowCount(), 0);
        QCOMPARE(chart.GetMeasureResultCount(), 0ull);
        QCOMPARE(chart.GetXTickCount(), 10);
        QCOMPARE(chart.GetMinDeltaAxisX(), 0.1);
        // The shown range returns to its start values, whereas the range of the whole signal goes
        // back to its unset marker, checked at the end.
        QCOMPARE(chart.GetYmin(), 0.001);
        QCOMPARE(chart.GetYmax(), 10.0);
        QCOMPARE(chart.GetXmin(), 0.0);
        QCOMPARE(chart.GetXmax(), 1.0);
        QCOMPARE(chart.GetYTickCount(), 7);
        QVERIFY(chart.GetXminTime().isEmpty());
        QVERIFY(chart.GetVisible());
        QVERIFY(chart.IsPlotTimerActive());
        QVERIFY(chart.IsYmaxAllSignalUnset());
    }

    void refreshYminYmaxStayInsideTheSignal()
    {
        Bench bench;
        CChart2DMeterData chart(&bench.measure);
        QSignalSpy ymin(&chart, &CChart2D::YminChanged);
        // Without samples the range of the signal is unset, so there is nothing to limit the
        // request to and it is ignored.
        chart.refreshYmin(-5.0);
        chart.refreshYmax(5.0);
        QCOMPARE(ymin.count(), 0);
        chart.AddMeasureBlock(MakeBlock({1, 2, 3}, 0.0, 0.1));
        chart.UpdatePlot();
        // Once there is data, requests beyond it are cut to the extremes of the whole signal
        // instead of being refused.
        chart.refreshYmin(-1000.0);
        chart.refreshYmax(1000.0);
        QCOMPARE(chart.GetYmin(), chart.GetYminAllSignal());
        QCOMPARE(chart.GetYmax(), chart.GetYmaxAllSignal());
    }
};

// Runs on a QCoreApplication, so no display is needed, yet events and timers work, which the
// zero-delay placement of the window relies on.
QTEST_GUILESS_MAIN(tst_CChart2DMeterData)
#include "tst_CChart2DMeterData.moc"
