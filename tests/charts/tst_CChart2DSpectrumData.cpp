// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum chart: the rows of the frequency range, the log-axis Y range, the throttled
// rebuild and the degenerate ranges.

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

#include "presentation/charts/CChart2DSpectrumData.h"
#include "tests/charts/ChartBench.h"

using namespace ChartBench;

namespace {

/// A block of `count` samples of a sine at `frequency` Hz plus `offset`, sampled at `rate` Hz.
QSharedPointer<CMeasureBlock> SineBlock(int count, double rate, double frequency, float offset = 0.0f)
{
    QVector<float> values;
    for (int i = 0; i < count; ++i) {
        values << offset + static_cast<float>(std::sin(2.0 * M_PI * frequency * i / rate));
    }
    // Samples are spaced 1/rate apart, so a 6 Hz sine sampled at 200 Hz completes exactly 3
    // periods in a block of 100.
    return MakeBlock(values, 0.0, 1.0 / rate);
}

/// Gives the dataset acquisition settings of its own, without the couplings between the rates,
/// so that each value stays as written.
void SetAcquisition(Bench& bench, double rate, int blockSize, double fmin, double fmax)
{
    auto* p = new CMeasurementParameters(bench.measure.GetRecordingManager()->GetDataSet());
    // Cuts only the connections from the object to itself, and has to come before the setters.
    // Otherwise setting one value could change another that was already written.
    QObject::disconnect(p, nullptr, p, nullptr);
    bench.measure.GetRecordingManager()->GetDataSet()->SetMeasurementParameters(p);
    p->SetAcquisitionRate(rate);
    p->SetBlockSize(blockSize);
    p->SetFrequencyMin(fmin);
    p->SetFrequencyMax(fmax);
}

}  // namespace

// Qt Test runs a slot once per row of the `_data` slot with the same name. Each test declares its
// bench before the chart, so the chart is destroyed first, while the operation it points to still
// exists.
class tst_CChart2DSpectrumData : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfTheFrequencyRange_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<double>("fmin");
        QTest::addColumn<double>("fmax");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("firstBin");
        QTest::addColumn<int>("lastBin");
        // Bins are 200 / 100 = 2 Hz wide, so 10 Hz is bin 5, 20 Hz is bin 10, and bins 5 to 10
        // give 6 rows.
        QTest::newRow("2 Hz bins, 10 to 20 Hz") << 200.0 << 100 << 10.0 << 20.0 << 6 << 1.0 << 5 << 10;
        // Bins are 1 Hz wide here, so 2000 of them are in range and have to be reduced: 401 rows,
        // with a step of 1999 / 400 = 4.9975 bins.
        QTest::newRow("2000 bins") << 4000.0 << 4000 << 0.0 << 1999.0 << 401 << 1999.0 / 400.0 << 0 << 1999;
        // The top bin is 100 / 2 = 50, at 100 Hz. A maximum of 500 Hz therefore ends there, and
        // bins 5 to 50 give 46 rows.
        QTest::newRow("range beyond the top bin") << 200.0 << 100 << 10.0 << 500.0 << 46 << 1.0 << 5 << 50;
        // With no rows expected, the test returns early, so the step and the bins of this row and
        // the next are never compared.
        QTest::newRow("inverted range") << 200.0 << 100 << 30.0 << 20.0 << 0 << 1.0 << 0 << 0;
        QTest::newRow("above the top bin") << 200.0 << 100 << 300.0 << 400.0 << 0 << 1.0 << 0 << 0;
        // Bins are 1 / 10 = 0.1 Hz wide, so 0 to 0.5 Hz covers bins 0 to 5. Rounding the limits to
        // whole hertz would lose this range.
        QTest::newRow("under one hertz") << 1.0 << 10 << 0.0 << 0.5 << 6 << 1.0 << 0 << 5;
    }

    void rowsOfTheFrequencyRange()
    {
        QFETCH(double, rate);
        QFETCH(int, blockSize);
        QFETCH(double, fmin);
        QFETCH(double, fmax);
        QFETCH(int, rows);
        QFETCH(double, step);
        QFETCH(int, firstBin);
        QFETCH(int, lastBin);
        Bench bench;
        SetAcquisition(bench, rate, blockSize, fmin, fmax);
        const double width = rate / blockSize;
        QCOMPARE(bench.MeasureParameters()->GetBlockRate(), width);
        CChart2DSpectrumData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Three times the bin width puts the sine exactly on bin 3, with whole periods in the
        // block, so its peak is not spread over neighbouring bins.
        chart.Update(SineBlock(blockSize, rate, 3.0 * width), 2);
        // A real signal of n samples has n / 2 + 1 bins, counting bin 0 and the top one: 51 for
        // 100 samples. The spectrum is complete at this point, while the rows wait for
        // UpdatePlot().
        QCOMPARE(chart.GetSpectrum().size(), static_cast<std::size_t>(blockSize / 2 + 1));
        QCOMPARE(chart.GetXmin(), fmin);
        QCOMPARE(chart.GetXmax(), fmax);
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), rows);
        QCOMPARE(chart.GetDownsampledSignalLength(), rows);
        if (rows == 0) {
            QVERIFY(!chart.data(chart.index(0, 0)).isValid());
            return;
        }
        QCOMPARE(chart.GetDownsamplingStep(), step);
        const std::vector<float> spectrum = chart.GetSpectrum();
        // Each row sits at the frequency of the bin it shows; the first and the top bins show.
        for (int r = 0; r < rows; ++r) {
            const double x = chart.data(chart.index(r, 0)).toDouble();
            // Dividing the frequency by the width may land just beside a whole number, so it is
            // rounded, not truncated, to get the bin back.
            const int bin = static_cast<int>(std::lround(x / width));
            QCOMPARE(chart.data(chart.index(r, 1)).toFloat(), spectrum[static_cast<std::size_t>(bin)]);
            if (r > 0) {
                QVERIFY(x > chart.data(chart.index(r - 1, 0)).toDouble());
            }
        }
        QCOMPARE(chart.data(chart.index(0, 0)).toDouble(), firstBin * width);
        // The last bucket ends on the top bin of the range: with one bin per row it is shown.
        const double lastX = chart.data(chart.index(rows - 1, 0)).toDouble();
        // With a step of 4.9975 the last row may show any bin of its bucket, so it only has to lie
        // above 1999 - 5 = 1994 Hz.
        if (step == 1.0) {
            QCOMPARE(lastX, lastBin * width);
        } else {
            QVERIFY(lastX > (lastBin - std::ceil(step)) * width);
        }
        if (rows == 6 && width == 2.0) {
            for (int r = 0; r < 6; ++r) {
                QCOMPARE(chart.data(chart.index(r, 0)).toDouble(), 10.0 + 2.0 * r);
            }
        }
        // The peak of the sine (bin 3) survives the reduction when it is in range.
        if (firstBin <= 3 && lastBin >= 3) {
            // This matters most for the 2000 bins, where bin 3 shares a bucket with its
            // neighbours: the row must show the bucket's peak, not an average or simply its first
            // bin.
            bool peak = false;
            for (int r = 0; r < rows; ++r) {
                peak = peak || chart.data(chart.index(r, 1)).toFloat() == spectrum[3];
            }
            QVERIFY(peak);
        }
        QVERIFY(chart.GetYmin() > 0.0);
        QVERIFY(chart.GetYmax() > chart.GetYmin());
    }

    void zeroBlockSizeKeepsTheRows()
    {
        Bench bench;
        SetAcquisition(bench, 200.0, 100, 0.0, 100.0);
        CChart2DSpectrumData chart(&bench.measure);
        chart.Update(SineBlock(100, 200.0, 20.0), 0);
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 51);
        // A block size of 0 leaves no bin width to work with. The next update must then leave the
        // 51 rows (bins 0 to 50) as they were.
        bench.MeasureParameters()->SetBlockSize(0);
        chart.Update(SineBlock(100, 200.0, 20.0), 0);
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 51);
    }

    void fieldOutsideTheComponentsGivesNoSpectrum()
    {
        Bench bench;
        SetAcquisition(bench, 200.0, 100, 0.0, 100.0);
        CChart2DSpectrumData chart(&bench.measure);
        // Has to be registered before the update that triggers it. Qt Test also fails the test if
        // this exact warning never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Error with ComputeSpectrum: ");
        chart.Update(SineBlock(100, 200.0, 20.0), 5);
        QVERIFY(chart.GetSpectrum().empty());
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 0);
        QVERIFY(chart.GetYmin() > 0.0);
        // A block without samples changes nothing.
        QSignalSpy visible(&chart, &CChart2D::VisibleChanged);
        chart.Update(QSharedPointer<CMeasureBlock>::create(), 0);
        QCOMPARE(visible.count(), 0);
    }

    void logAxisStaysPositive()
    {
        Bench bench;
        SetAcquisition(bench, 64.0, 64, 0.0, 32.0);
        CChart2DSpectrumData chart(&bench.measure);
        // A constant signal: every bin but 0 holds (nearly) nothing, some exactly 0.
        chart.Update(ConstantBlock(64, 0.0f, 0.0, 1.0 / 64), 0);
        chart.UpdatePlot();
        // A logarithmic axis cannot start at 0, so the lower limit must stay positive and finite
        // even when bins hold exactly 0, and again after the chart is cleared.
        QVERIFY(chart.GetYmin() > 0.0);
        QVERIFY(std::isfinite(chart.GetYmin()));
        QVERIFY(chart.GetYmax() > chart.GetYmin());
        chart.ClearChartData();
        QCOMPARE(chart.rowCount(), 0);
        QVERIFY(chart.GetYmin() > 0.0);
        QVERIFY(chart.GetYmax() > chart.GetYmin());
    }

    void rebuildsAtMostOncePerTick()
    {
        Bench bench;
        SetAcquisition(bench, 200.0, 100, 0.0, 100.0);
        CChart2DSpectrumData chart(&bench.measure);
        QAbstractItemModelTester tester(&chart, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&chart, &QAbstractItemModel::modelReset);
        for (int i = 0; i < 5; ++i) {
            chart.Update(SineBlock(100, 200.0, 10.0 + i), 2);
            chart.refreshAxisX(5.0, 60.0);
        }
        // Neither new blocks nor axis changes reset the model by themselves. The first
        // UpdatePlot() does it once for all ten calls, and the second finds nothing new to show.
        QCOMPARE(resets.count(), 0);
        chart.UpdatePlot();
        chart.UpdatePlot();
        QCOMPARE(resets.count(), 1);
    }

    void refreshAxisXStaysInTheFrequencyRange()
    {
        Bench bench;
        SetAcquisition(bench, 200.0, 100, 4.0, 80.0);
        CChart2DSpectrumData chart(&bench.measure);
        chart.Update(SineBlock(100, 200.0, 10.0), 2);
        chart.refreshAxisX(-50.0, 500.0);
        QCOMPARE(chart.GetXmin(), 4.0);
        QCOMPARE(chart.GetXmax(), 80.0);
        // This range is narrower than one 2 Hz bin and contains none. The rows reach out to bins 5
        // and 6, so that a line can still be drawn across the view.
        chart.refreshAxisX(10.25, 10.75);
        QCOMPARE(chart.GetXmin(), 10.25);
        QCOMPARE(chart.GetXmax(), 10.75);
        chart.UpdatePlot();
        QCOMPARE(chart.rowCount(), 2);  // the bins on either side, 10 and 12 Hz
        chart.ResetAxisX();
        QCOMPARE(chart.GetXmin(), 4.0);
        QCOMPARE(chart.GetXmax(), 80.0);
    }
};

QTEST_GUILESS_MAIN(tst_CChart2DSpectrumData)
#include "tst_CChart2DSpectrumData.moc"
