// SPDX-License-Identifier: GPL-3.0-or-later
// The Spectrum page view model on the measure operation, fed with blocks of the simulated
// instrument taken with the settings it applies (its own clamping included): the mains line at
// 50 Hz and its harmonics at 150 and 250 Hz are listed at their frequencies at every display
// rate and block size the Measurement box offers whose bins the peak finder resolves, from the
// smallest block that reaches 250 Hz to the largest one.

#include <QtTest>
#include <cmath>

#include "plugins/simulated-instrument/CFieldSimulator.h"
#include "plugins/simulated-instrument/CSimulatedInstrument.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "tests/measurepages/MeasurePageBench.h"

class tst_SpectrumOfTheSimulatedField : public QObject
{
    Q_OBJECT

private slots:
    void mainsLinesAtEveryBlockSizeOffered_data()
    {
        QTest::addColumn<double>("displayRate");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<double>("appliedRate");
        // The instrument takes 10 .. 10000 Hz and the box offers block sizes up to
        // 10000 Hz / display rate: 20000 at 0.5 Hz, 200 at 50 Hz.
        QTest::newRow("0.5 Hz, 1200 samples") << 0.5 << 1200 << 600.0;
        QTest::newRow("0.5 Hz, 5000 samples") << 0.5 << 5000 << 2500.0;
        QTest::newRow("0.5 Hz, 20000 samples (largest)") << 0.5 << 20000 << 10000.0;
        QTest::newRow("1 Hz, 1000 samples") << 1.0 << 1000 << 1000.0;
        QTest::newRow("1 Hz, 10000 samples (largest)") << 1.0 << 10000 << 10000.0;
        QTest::newRow("5 Hz, 120 samples") << 5.0 << 120 << 600.0;
        QTest::newRow("10 Hz, 100 samples") << 10.0 << 100 << 1000.0;
        // With bins of 5 Hz and more over 5 kHz, the peak finder joins the harmonics into the
        // runs around them: a limit of its resolution, not of the frequencies.
        // Not offered, as a parameter file could still hold it: the instrument clamps its rate.
        QTest::newRow("0.5 Hz, 65535 samples, clamped") << 0.5 << 65535 << 10000.0;
    }

    void mainsLinesAtEveryBlockSizeOffered()
    {
        QFETCH(double, displayRate);
        QFETCH(int, blockSize);
        QFETCH(double, appliedRate);

        ViewModelBench bench;
        bench.measure.Activate();
        SSimulatedInstrumentInfo info;
        info.name = QStringLiteral("Bench probe");
        info.serialNumber = QStringLiteral("SIM-0031");
        info.maxAcquisitionRate = 10000.0;
        CSimulatedInstrument instrument(info, 20261219);
        CMeasurementParameters& parameters = bench.parameters();
        parameters.SetApplyConfiguration(false);
        parameters.SetUnits(CUnits::MICRO_TESLA);
        parameters.SetDisplayUnits(CUnits::MICRO_TESLA);
        parameters.SetTriggerMode(CTrigger::CONTINUOUS);
        parameters.SetDisplayRate(displayRate);
        parameters.SetBlockSize(blockSize);
        parameters.SetFrequencyMin(0.0);
        parameters.SetApplyConfiguration(true);
        QCOMPARE(parameters.GetAcquisitionRate(), blockSize * displayRate);
        instrument.SetMeasurementParameters(&parameters);
        const SAcquisitionSettings settings = instrument.CurrentSettings();
        QCOMPARE(settings.sampleRate, appliedRate);
        QCOMPARE(settings.blockSize, blockSize);

        CSpectrumOperationViewModel vm(&bench.measure, nullptr);
        CFieldSimulator field(7);
        emit bench.instrument->OnNewMeasureBlock(field.MakeBlock(settings, 0.0, 1766000000000000000LL));
        QCOMPARE(bench.dataSet().BlockCount(), 1);

        CFrequencyPeakListData* peaks = vm.SpectrumOperationDatasetViewModel()->TableData();
        QList<double> frequencies;
        QStringList found;
        for (int row = 0; row < peaks->rowCount(); ++row) {
            const double f = peaks->data(peaks->index(row, 0), CFrequencyPeakListData::FrequencyRole).toDouble();
            frequencies << f;
            found << QString::number(f);
        }
        const double binWidth = appliedRate / blockSize;
        for (double mains : {50.0, 150.0, 250.0}) {
            bool listed = false;
            for (double f : frequencies) {
                listed = listed || std::fabs(f - mains) <= std::max(binWidth, 1.0);
            }
            QVERIFY2(listed, qPrintable(QStringLiteral("%1 Hz not among %2 (bins of %3 Hz)")
                                            .arg(mains)
                                            .arg(found.join(QStringLiteral(", ")))
                                            .arg(binWidth)));
        }
    }
};

QTEST_MAIN(tst_SpectrumOfTheSimulatedField)
#include "tst_SpectrumOfTheSimulatedField.moc"
