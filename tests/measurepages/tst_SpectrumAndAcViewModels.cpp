// SPDX-License-Identifier: GPL-3.0-or-later
// The Spectrum and AC-analysis page view models on a real measure operation with a real limits
// file: the band a frequency falls in, the spectrum alarm, the peak table and its limits in the
// page's unit, the AC band texts and the exposure check with its re-armed notices.

#include <QtTest>
#include <cmath>
#include <cstdint>

#include "app/shell/utils/CUtils.h"
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"
#include "presentation/operations/CExposureLimits.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/measurepages/MeasurePageBench.h"

namespace {
const QString kThreeBands = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/three_bands_uT.xml");

/// The operation shows µT; the fixture's bands end at 50, 400 and 3000 Hz with 200, 100 and
/// 27 µT.
void LoadLimits(ViewModelBench& bench)
{
    if (bench.parameters().GetUnits() != CUnits::MICRO_TESLA) {
        bench.parameters().SetDisplayUnits(CUnits::MICRO_TESLA);
        bench.parameters().SetUnits(CUnits::MICRO_TESLA);
    }
    bench.measure.GetOperationParameters()->GetLimitsParameters()->SetLimitsFilePath(kThreeBands);
    QVERIFY(bench.measure.GetLimitsFileLoaded());
    QVERIFY(bench.measure.GetLimitsFile()->GetConverted());
}

/// Acquisition rate and block size giving the bin width asked for.
void SetBinWidth(ViewModelBench& bench, double rate, int blockSize)
{
    CMeasurementParameters& parameters = bench.parameters();
    parameters.SetApplyConfiguration(false);
    parameters.SetBlockSize(blockSize);
    parameters.SetAcquisitionRate(rate);
    parameters.SetApplyConfiguration(true);
}
}  // namespace

class tst_SpectrumAndAcViewModels : public QObject
{
    Q_OBJECT

private slots:
    void bandOfAFrequency_data()
    {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("band");
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("at the first edge") << 50.0 << 0;
        QTest::newRow("just above it") << 50.001 << 1;
        QTest::newRow("at the last edge") << 3000.0 << 2;
        QTest::newRow("beyond the last band") << 3000.5 << -1;
    }

    void bandOfAFrequency()
    {
        QFETCH(double, frequency);
        QFETCH(int, band);
        ViewModelBench bench;
        LoadLimits(bench);
        const CExposureLimits limits(bench.measure.GetLimitsFile(), CUnits::MICRO_TESLA);
        QCOMPARE(limits.BandOf(frequency), band);
        QCOMPARE(CExposureLimits(nullptr, CUnits::MICRO_TESLA).BandOf(frequency), -1);
    }

    void limitsAreShownInThePagesUnit()
    {
        ViewModelBench bench;
        LoadLimits(bench);
        // A record loaded in mT while the operation measures in µT.
        const CExposureLimits mT(bench.measure.GetLimitsFile(), CUnits::MILLI_TESLA);
        QVERIFY(std::fabs(mT.Limit(0) - 0.2) < 1e-7);
        QVERIFY(std::fabs(mT.Limit(2) - 0.027) < 1e-7);
        QCOMPARE(CExposureLimits(bench.measure.GetLimitsFile(), CUnits::MICRO_TESLA).Limit(1), 100.0);
        QVERIFY(std::isnan(CExposureLimits(bench.measure.GetLimitsFile(), CUnits::ADC).Limit(1)));
    }

    void spectrumAlarm_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("bin");
        QTest::addColumn<float>("amplitude");
        QTest::addColumn<bool>("limits");
        QTest::addColumn<bool>("flag");

        // 10 Hz bins: bin 5 is 50 Hz, the first band's edge, compared with 200 µT.
        QTest::newRow("bin at a band edge, within") << 1000.0 << 100 << 5 << 150.0f << true << false;
        QTest::newRow("next bin, next band") << 1000.0 << 100 << 6 << 150.0f << true << true;
        // 100 Hz bins, wider than the first band: bin 1 (100 Hz) belongs to the 100 µT band.
        QTest::newRow("wide bin does not lag") << 1000.0 << 10 << 1 << 150.0f << true << true;
        QTest::newRow("no ranges") << 1000.0 << 100 << 6 << 1.0e6f << false << false;
    }

    void spectrumAlarm()
    {
        QFETCH(double, rate);
        QFETCH(int, blockSize);
        QFETCH(int, bin);
        QFETCH(float, amplitude);
        QFETCH(bool, limits);
        QFETCH(bool, flag);

        ViewModelBench bench;
        CRecordingNotifier notifier;
        if (limits) {
            LoadLimits(bench);
        }
        SetBinWidth(bench, rate, blockSize);
        QCOMPARE(bench.parameters().GetBlockRate(), rate / blockSize);
        bench.parameters().SetFrequencyMin(0.0);
        bench.measure.GetOperationParameters()->GetAlarmParametersSpectrum()->SetState(CAlarm::Notification);
        CSpectrumOperationViewModel vm(&bench.measure, nullptr);
        std::vector<float> spectrum(40, 1.0f);
        spectrum[static_cast<std::size_t>(bin)] = amplitude;
        vm.CheckSpectrumAlarm(spectrum);
        QCOMPARE(vm.AlarmParametersViewModel()->FlagNotification(), flag);
        QCOMPARE(notifier.titles.size(), flag ? 1 : 0);
        if (flag) {
            QCOMPARE(notifier.titles.first(), QStringLiteral("Spectrum is out-of-limit"));
            QVERIFY2(notifier.messages.first().startsWith(
                         QStringLiteral("Frequency = %1 Hz\nExposure = 150.00\nLimit = 100.00")
                             .arg(CUtils().doubleToString(bin * rate / blockSize, 5))),
                     qPrintable(notifier.messages.first()));
        }
    }

    void spectrumAlarmNoticesAreThrottled()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        LoadLimits(bench);
        SetBinWidth(bench, 1000.0, 100);
        bench.measure.GetOperationParameters()->GetAlarmParametersSpectrum()->SetState(CAlarm::Audio);
        CSpectrumOperationViewModel vm(&bench.measure, nullptr);
        std::vector<float> spectrum(40, 1.0f);
        spectrum[10] = 500.0f;
        vm.CheckSpectrumAlarm(spectrum);
        vm.CheckSpectrumAlarm(spectrum);
        QCOMPARE(notifier.titles.size(), 1);
        QCOMPARE(notifier.beeps, 1);
        vm.AlarmRearm()->OnRangeTimerTimedOut();
        vm.CheckSpectrumAlarm(spectrum);
        QCOMPARE(notifier.titles.size(), 2);
        // A file's blocks raise the flag but give no notice.
        vm.AlarmRearm()->OnRangeTimerTimedOut();
        bench.manager().SetIsDataLoaded(true);
        vm.CheckSpectrumAlarm(spectrum);
        QCOMPARE(notifier.titles.size(), 2);
        QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
        // A minimum frequency beyond the spectrum checks nothing.
        bench.manager().SetIsDataLoaded(false);
        vm.AlarmParametersViewModel()->setFlagNotification(false);
        bench.parameters().SetFrequencyMin(450.0);
        vm.CheckSpectrumAlarm(spectrum);
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
    }

    // End drops the data; the warning about it goes too, on both pages.
    void endClearsTheAlarmWarning()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        CScriptedDialogs dialogs;
        dialogs.answer = true;
        LoadLimits(bench);
        SetBinWidth(bench, 1000.0, 100);
        bench.measure.GetOperationParameters()->GetAlarmParametersSpectrum()->SetState(CAlarm::FlagNotification);
        {
            CSpectrumOperationViewModel vm(&bench.measure, nullptr);
            std::vector<float> spectrum(40, 1.0f);
            spectrum[10] = 500.0f;
            vm.CheckSpectrumAlarm(spectrum);
            QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
            vm.end();
            QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
            vm.DisconnectAll();
        }
        CAlarmParametersAcAnalysis* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersAcAnalysis();
        alarm->SetAxis(CAxis::Bx);
        alarm->SetState(CAlarm::FlagNotification);
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        table->CheckExposureLimits({10.0f, 20.0f, 50.0f});
        QVERIFY(table->FlagNotification());
        vm.end();
        QVERIFY(!table->FlagNotification());
    }

    void peakTable()
    {
        ViewModelBench bench;
        LoadLimits(bench);
        CFrequencyPeakListData table(bench.measure.GetLimitsFile());
        table.SetDisplayUnits(CUnits::MICRO_TESLA);
        std::vector<float> spectrum(200, 0.001f);
        spectrum[10] = 1.0f;
        spectrum[50] = 1.0f;
        spectrum[60] = 1.0f;
        spectrum[70] = 1.0f;
        table.Update(spectrum, 1.0, 10.0, 50.0);
        QCOMPARE(table.rowCount(), 3);
        const auto value = [&](int row, int role) { return table.data(table.index(row, 0), role); };
        QCOMPARE(value(0, CFrequencyPeakListData::PeakRole).toInt(), 1);
        QCOMPARE(value(1, CFrequencyPeakListData::PeakRole).toInt(), 2);
        QCOMPARE(value(0, CFrequencyPeakListData::FrequencyRole).toFloat(), 50.0f);
        // A peak at a band's upper frequency has that band's limit.
        QCOMPARE(value(0, CFrequencyPeakListData::ExposureLimitRole).toDouble(), 200.0);
        QCOMPARE(value(1, CFrequencyPeakListData::ExposureLimitRole).toDouble(), 100.0);
        QVERIFY(!value(3, CFrequencyPeakListData::PeakRole).isValid());
        QVERIFY(!table.data(table.index(0, 4), CFrequencyPeakListData::PeakRole).isValid());

        // The limit column follows the page's unit.
        QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
        table.SetDisplayUnits(CUnits::MILLI_TESLA);
        QCOMPARE(changed.count(), 1);
        QVERIFY(std::fabs(value(1, CFrequencyPeakListData::ExposureLimitRole).toDouble() - 0.1) < 1e-7);

        bench.measure.clearLimitsFile();
        QCOMPARE(value(1, CFrequencyPeakListData::ExposureLimitRole).toDouble(), 0.0);
    }

    // Block after block, the peak and band tables change the rows they keep in place and add or
    // remove only the difference, so the page's table keeps its row delegates instead of
    // building them all again ten times a second.
    void tablesUpdateTheirRowsInPlace()
    {
        ViewModelBench bench;
        LoadLimits(bench);
        CFrequencyPeakListData peaks(bench.measure.GetLimitsFile());
        std::vector<float> spectrum(200, 0.001f);
        spectrum[60] = 1.0f;
        spectrum[70] = 1.0f;
        spectrum[80] = 1.0f;
        peaks.Update(spectrum, 1.0, 10.0, 50.0);
        QCOMPARE(peaks.rowCount(), 3);
        QSignalSpy removed(&peaks, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&peaks, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&peaks, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&peaks, &QAbstractItemModel::modelReset);
        spectrum[80] = 0.001f;
        spectrum[90] = 1.0f;
        peaks.Update(spectrum, 1.0, 10.0, 50.0);  // same count, one moved
        QCOMPARE(removed.count() + inserted.count() + reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(peaks.data(peaks.index(2, 0), CFrequencyPeakListData::FrequencyRole).toFloat(), 90.0f);
        spectrum[100] = 1.0f;
        peaks.Update(spectrum, 1.0, 10.0, 50.0);  // one more
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        QCOMPARE(inserted.first().at(2).toInt(), 3);
        spectrum[70] = 0.001f;
        spectrum[90] = 0.001f;
        peaks.Update(spectrum, 1.0, 10.0, 50.0);  // two fewer
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 2);
        QCOMPARE(removed.first().at(2).toInt(), 3);
        QCOMPARE(peaks.rowCount(), 2);
        QCOMPARE(peaks.data(peaks.index(1, 0), CFrequencyPeakListData::FrequencyRole).toFloat(), 100.0f);
        QCOMPARE(reset.count(), 0);

        // The AC page's band table on show: three bands, block after block.
        SetBinWidth(bench, 1000.0, 1000);
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        vm.setSectionIndex(1);
        CFrequencyTableData* bands = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        const auto deliver = [&bench](double amplitude) {
            auto block = QSharedPointer<CMeasureBlock>::create();
            for (int i = 0; i < 1000; ++i) {
                SampleValues v;
                v.bx = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 20.0 * i / 1000.0));
                block->AppendResult(MakeSample(i, v));
            }
            bench.manager().AddMeasureBlock(block);
            emit bench.measure.NewMeasure(block);
        };
        deliver(1.0);
        QCOMPARE(bands->rowCount(), 3);
        const double first = bands->data(bands->index(0, 0), CFrequencyTableData::BxRole).toDouble();
        QSignalSpy bandsReset(bands, &QAbstractItemModel::modelReset);
        QSignalSpy bandsChanged(bands, &QAbstractItemModel::dataChanged);
        deliver(2.0);
        QCOMPARE(bandsReset.count(), 0);
        QCOMPARE(bands->rowCount(), 3);
        QVERIFY(bands->data(bands->index(0, 0), CFrequencyTableData::BxRole).toDouble() > first);
        // Only what changed is announced, role by role: the Bx texts, not the steady B and Bz
        // (the same values block after block), nor the band texts and limits.
        QSet<int> announced;
        for (const QList<QVariant>& change : qAsConst(bandsChanged)) {
            const QVector<int> roles = change.at(2).value<QVector<int>>();
            QVERIFY2(!roles.isEmpty(), "a change of every role");
            for (int role : roles) {
                announced.insert(role);
            }
            if (roles.contains(CFrequencyTableData::BxTextRole)) {
                QCOMPARE(change.at(0).toModelIndex().row(), 0);
            }
        }
        QVERIFY(announced.contains(CFrequencyTableData::BxTextRole));
        for (int steady : {CFrequencyTableData::BTextRole, CFrequencyTableData::BzTextRole,
                           CFrequencyTableData::FrequencyBandRole, CFrequencyTableData::ExposureLimitRole}) {
            QVERIFY2(!announced.contains(steady), qPrintable(QString::number(steady)));
        }
        QCOMPARE(bands->data(bands->index(0, 0), CFrequencyTableData::BxTextRole).toString(),
                 QString::number(bands->data(bands->index(0, 0), CFrequencyTableData::BxRole).toDouble(), 'g', 4));
        // The same block again changes nothing the table holds: nothing is announced.
        bandsChanged.clear();
        deliver(2.0);
        QCOMPARE(bandsChanged.count(), 0);
    }

    void spectrumPageFollowsItsBlocks()
    {
        ViewModelBench bench;
        SetBinWidth(bench, 1000.0, 1000);
        CSpectrumOperationViewModel vm(&bench.measure, nullptr);
        QCOMPARE(vm.SelectedFieldIndex(), 1);
        QCOMPARE(vm.GetHelpPageName(), QStringLiteral("spectrum_plot"));
        auto block = QSharedPointer<CMeasureBlock>::create();
        // A 50 Hz line over a floor of white noise (a noiseless signal's window leakage would
        // join every bin into one run).
        std::uint32_t seed = 12345;
        for (int i = 0; i < 1000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.01;
            SampleValues v;
            v.b = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 50.0 * i / 1000.0) + noise);
            block->AppendResult(MakeSample(i, v));
        }
        bench.manager().SetIsProcessingBlock(true);
        bench.manager().AddMeasureBlock(block);
        vm.OnNewMeasure(block);
        QVERIFY(!bench.manager().GetIsProcessingBlock());
        CFrequencyPeakListData* peaks = vm.SpectrumOperationDatasetViewModel()->TableData();
        QVERIFY(peaks->rowCount() >= 1);
        bool found50 = false;
        for (int row = 0; row < peaks->rowCount(); ++row) {
            const float f = peaks->data(peaks->index(row, 0), CFrequencyPeakListData::FrequencyRole).toFloat();
            found50 = found50 || std::fabs(f - 50.0f) < 1.0f;
        }
        QStringList found;
        for (int row = 0; row < peaks->rowCount(); ++row) {
            found << peaks->data(peaks->index(row, 0), CFrequencyPeakListData::FrequencyRole).toString();
        }
        QVERIFY2(found50,
                 qPrintable(found.join(',') + ", bin width " + QString::number(bench.parameters().GetBlockRate()) +
                            ", fmin " + QString::number(bench.parameters().GetFrequencyMin())));
        // A higher threshold recomputes the peaks of the same spectrum.
        vm.setThreshold(200.0);
        QCOMPARE(peaks->rowCount(), 0);
        vm.unloadData();
        QCOMPARE(peaks->rowCount(), 0);
    }

    // The spectrum's frequencies come from the rate the instrument took the block at, not from
    // the acquisition rate the fields ask for: with the display rate at 0.5 Hz and a block size
    // of 65535 the fields ask for 32767.5 Hz, which the instrument clamps to what it can do.
    void spectrumOfABlockTakenAtAnotherRateThanAskedFor_data()
    {
        QTest::addColumn<double>("blockRate");  // what the block says, 0 for nothing
        QTest::addColumn<int>("samples");
        QTest::addColumn<double>("signalRate");  // the rate the samples really were taken at
        QTest::newRow("clamped by the instrument") << 10000.0 << 65535 << 10000.0;
        QTest::newRow("as asked") << 32767.5 << 65535 << 32767.5;
        QTest::newRow("block naming no rate (a record)") << 0.0 << 65535 << 32767.5;
    }

    void spectrumOfABlockTakenAtAnotherRateThanAskedFor()
    {
        QFETCH(double, blockRate);
        QFETCH(int, samples);
        QFETCH(double, signalRate);

        ViewModelBench bench;
        bench.measure.Activate();
        CMeasurementParameters& parameters = bench.parameters();
        parameters.SetTriggerMode(CTrigger::CONTINUOUS);
        parameters.SetDisplayRate(0.5);
        parameters.SetBlockSize(65535);
        QCOMPARE(parameters.GetAcquisitionRate(), 32767.5);
        parameters.SetFrequencyMin(0.0);
        CSpectrumOperationViewModel vm(&bench.measure, nullptr);

        // Mains at 50 Hz with its third and fifth harmonics, over a little noise.
        auto block = QSharedPointer<CMeasureBlock>::create();
        block->SetSampleRate(blockRate);
        std::uint32_t seed = 99;
        const QDateTime origin(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC);
        for (int i = 0; i < samples; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.001;
            const double t = i / signalRate;
            const double phase = 2.0 * M_PI * 50.0 * t;
            auto sample = QSharedPointer<CFieldIntensityResult>::create();
            const qint64 ns = static_cast<qint64>(std::llround(t * 1e9));
            sample->SetTimestamp(origin.addSecs(ns / 1000000000LL));
            sample->SetNanoseconds(static_cast<quint64>(ns % 1000000000LL));
            const float b =
                static_cast<float>(std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase) + noise);
            sample->SetB(b);
            sample->SetBBprime(b);
            block->AppendResult(sample);
        }
        emit bench.instrument->OnNewMeasureBlock(block);
        QCOMPARE(bench.dataSet().BlockCount(), 1);

        CFrequencyPeakListData* peaks = vm.SpectrumOperationDatasetViewModel()->TableData();
        CChart2DSpectrumData* chart = vm.SpectrumOperationDatasetViewModel()->FFTChart2DData();
        QStringList found;
        QList<double> frequencies;
        for (int row = 0; row < peaks->rowCount(); ++row) {
            const double f = peaks->data(peaks->index(row, 0), CFrequencyPeakListData::FrequencyRole).toDouble();
            const double amplitude =
                peaks->data(peaks->index(row, 0), CFrequencyPeakListData::AmplitudeRole).toDouble();
            found << QStringLiteral("%1 Hz (%2)").arg(f).arg(amplitude);
            if (amplitude > 0.05) {
                frequencies << f;
            }
        }
        const double tolerance = 2.0 * signalRate / samples;
        for (double mains : {50.0, 150.0, 250.0}) {
            bool listed = false;
            for (double f : frequencies) {
                listed = listed || std::fabs(f - mains) <= tolerance;
            }
            QVERIFY2(listed, qPrintable(QStringLiteral("%1 Hz not in ").arg(mains) + found.join(QStringLiteral(", "))));
        }
        for (double f : frequencies) {
            QVERIFY2(f > 1.0 && f < 300.0, qPrintable(found.join(QStringLiteral(", "))));
        }
        // The plot ends where the block's spectrum does, half the rate it was taken at.
        QVERIFY(chart->GetMaxFrequency() <= signalRate / 2.0);
    }

    void acBandTexts()
    {
        ViewModelBench bench;
        bench.parameters().SetDisplayUnits(CUnits::MICRO_TESLA);
        bench.parameters().SetUnits(CUnits::MICRO_TESLA);
        SetBinWidth(bench, 200.0, 200);
        bench.manager().AddMeasureBlock(MakeBlock({0, 5, 10, 15}));
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        const auto text = [&](int row, int role) { return table->data(table->index(row, 0), role); };
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(text(0, CFrequencyTableData::FrequencyBandRole).toString(), QStringLiteral("0-100"));
        QCOMPARE(text(0, CFrequencyTableData::ExposureLimitRole).toString(), QStringLiteral("0"));
        QVERIFY(!text(1, CFrequencyTableData::BRole).isValid());

        // Converted limits give the bands, their texts and their limits (in the page's unit).
        QSignalSpy reset(table, &QAbstractItemModel::modelReset);
        LoadLimits(bench);
        QVERIFY(reset.count() >= 1);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(text(0, CFrequencyTableData::FrequencyBandRole).toString(), QStringLiteral("0-50"));
        QCOMPARE(text(1, CFrequencyTableData::FrequencyBandRole).toString(), QStringLiteral("50-400"));
        QCOMPARE(text(2, CFrequencyTableData::FrequencyBandRole).toString(), QStringLiteral("400-3000"));
        QCOMPARE(text(2, CFrequencyTableData::ExposureLimitRole).toDouble(), 27.0);
        QCOMPARE(vm.GetHelpPageName(), QStringLiteral("ac_analysis_plot"));
    }

    void acExposureCheck()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        LoadLimits(bench);
        CAlarmParametersAcAnalysis* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersAcAnalysis();
        alarm->SetAxis(CAxis::Bx);
        alarm->SetState(CAlarm::Audio);
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();

        table->CheckExposureLimits({10.0f, 20.0f, 50.0f});
        QVERIFY(table->FlagNotification());
        QCOMPARE(notifier.titles, QStringList{QStringLiteral("Bx is out-of-limit")});
        QCOMPARE(notifier.messages.first(), QStringLiteral("Minimum = 100.00\nBx = 50.000\nMaximum = 27.000"));
        QCOMPARE(notifier.beeps, 1);
        // The excess goes on: no new notice until 2000 ms pass without one.
        table->CheckExposureLimits({10.0f, 20.0f, 50.0f});
        QCOMPARE(notifier.titles.size(), 1);
        table->Rearm()->OnRangeTimerTimedOut();
        table->CheckExposureLimits({10.0f, 20.0f, 50.0f});
        QCOMPARE(notifier.titles.size(), 2);
        table->CheckExposureLimits({10.0f, 20.0f, 20.0f});
        QVERIFY(!table->FlagNotification());
        // Fewer values than bands compare only what there is.
        table->CheckExposureLimits({300.0f});
        QVERIFY(table->FlagNotification());
    }

    // What the AC page shows of a live block, component by component: the table's figure in each
    // band (the tones sit on bins, so the figures are known), the chart's point of the block and
    // the alarm on the component it watches. The second block has other amplitudes: the page
    // shows its figures, not those of the block before.
    void acPageShowsTheFiguresOfEachComponent_data()
    {
        QTest::addColumn<int>("figure");
        QTest::newRow("rms") << 0;
        QTest::newRow("peak to peak") << 1;
        QTest::newRow("standard deviation") << 2;
    }

    void acPageShowsTheFiguresOfEachComponent()
    {
        QFETCH(int, figure);
        ViewModelBench bench;
        CRecordingNotifier notifier;
        LoadLimits(bench);  // bands up to 50, 400 and 3000 Hz, limits 200, 100 and 27 µT
        constexpr int kSamples = 1000;
        constexpr double kRate = 10000.0;
        SetBinWidth(bench, kRate, kSamples);
        CAlarmParametersAcAnalysis* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersAcAnalysis();
        alarm->SetAxis(CAxis::Bx);
        alarm->SetState(CAlarm::Notification);
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        vm.setSelectedFigureOfMeritIndex(figure);
        struct Component
        {
            int role;
            double offset;
            double frequency;  // Hz, on a bin
            double amplitude;
            int band;
        };
        // B, B·B′, Bx, By, Bz: each its own tone in its own band, with a whole number of samples
        // to a quarter period, so that the samples reach its peaks.
        const Component components[] = {{CFrequencyTableData::BRole, 5.0, 10.0, 1.0, 0},
                                        {CFrequencyTableData::BBprimeRole, 0.0, 250.0, 3.0, 1},
                                        {CFrequencyTableData::BxRole, 0.0, 1250.0, 50.0, 2},
                                        {CFrequencyTableData::ByRole, -1.0, 100.0, 0.5, 1},
                                        {CFrequencyTableData::BzRole, 0.0, 20.0, 4.0, 0}};
        const auto deliver = [&](double scale) {
            auto block = QSharedPointer<CMeasureBlock>::create();
            for (int i = 0; i < kSamples; ++i) {
                double v[5];
                for (int c = 0; c < 5; ++c) {
                    const Component& k = components[c];
                    v[c] = k.offset + scale * k.amplitude * std::sin(2.0 * M_PI * k.frequency * i / kRate);
                }
                auto sample = MakeSample(i / 10);
                sample->SetB(float(v[0]));
                sample->SetBBprime(float(v[1]));
                sample->SetBx(float(v[2]));
                sample->SetBy(float(v[3]));
                sample->SetBz(float(v[4]));
                sample->SetdB(0.1f);
                block->AppendResult(sample);
            }
            bench.manager().AddMeasureBlock(block);
            emit bench.measure.NewMeasure(block);
        };
        // The figure of a tone of amplitude `a` over an offset, in a band with (dc) or without
        // the offset, and of nothing.
        const double stdScale = std::sqrt(double(kSamples) / double(kSamples - 1));
        const auto expected = [figure, stdScale](double offset, double a, bool dc, bool tone) {
            const double ac = tone ? a : 0.0;
            switch (figure) {
                case 1:
                    return 2.0 * ac;
                case 2:
                    return ac / std::sqrt(2.0) * stdScale;
                default:
                    return std::sqrt((dc ? offset * offset : 0.0) + ac * ac / 2.0);
            }
        };
        const auto close = [](double value, double wanted) {
            return std::abs(value - wanted) <= 1e-3 * (1.0 + std::abs(wanted));
        };
        deliver(1.0);
        deliver(2.0);
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        QCOMPARE(table->rowCount(), 3);
        for (const Component& k : components) {
            for (int band = 0; band < 3; ++band) {
                const double value = table->data(table->index(band, 0), k.role).toDouble();
                const double wanted = expected(k.offset, 2.0 * k.amplitude, band == 0, band == k.band);
                QVERIFY2(close(value, wanted), qPrintable(QStringLiteral("role %1, band %2: %3 instead of %4")
                                                              .arg(k.role)
                                                              .arg(band)
                                                              .arg(value)
                                                              .arg(wanted)));
            }
        }
        // Bx's tone lies above the 27 µT of its band whatever the figure.
        QVERIFY(table->FlagNotification());
        QCOMPARE(notifier.titles.value(0), QStringLiteral("Bx is out-of-limit"));

        CChart2DAcAnalysisData* chart = vm.AcAnalysisOperationDatasetViewModel()->Chart2DData();
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(2));
        // B, B·B′, Bx, By, Bz of the newest point.
        const CChart2DFieldsData::FieldValues& shown = chart->GetReceivedValues().back();
        for (int c = 0; c < 5; ++c) {
            const Component& k = components[c];
            const double wanted = expected(k.offset, 2.0 * k.amplitude, true, true);
            QVERIFY2(close(shown[c], wanted),
                     qPrintable(QStringLiteral("series %1: %2 instead of %3").arg(c).arg(shown[c]).arg(wanted)));
        }
    }

    // A null sample in a block is skipped by the AC page as by every page: the chart's point and
    // the band table of a block holding some are those of the block without them, and a block
    // of nothing but null samples adds no point.
    void acPageSkipsNullSamples()
    {
        ViewModelBench bench;
        SetBinWidth(bench, 1000.0, 1000);
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        vm.setSectionIndex(1);  // the table on show
        CChart2DAcAnalysisData* chart = vm.AcAnalysisOperationDatasetViewModel()->Chart2DData();
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        const auto block = [](bool holes, qint64 startMs) {
            auto made = QSharedPointer<CMeasureBlock>::create();
            for (int i = 0; i < 1000; ++i) {
                SampleValues v;
                v.b = static_cast<float>(2.0 + std::sin(2.0 * M_PI * 20.0 * i / 1000.0));
                v.bx = static_cast<float>(0.5 * std::cos(2.0 * M_PI * 30.0 * i / 1000.0));
                v.db = 0.01f;
                made->AppendResult(MakeSample(startMs + i, v));
            }
            if (holes) {
                made->GetResults().insert(0, QSharedPointer<CFieldIntensityResult>());
                made->GetResults().insert(500, QSharedPointer<CFieldIntensityResult>());
                made->AppendResult(QSharedPointer<CFieldIntensityResult>());
            }
            return made;
        };
        const auto deliver = [&bench](const QSharedPointer<CMeasureBlock>& b) {
            bench.manager().AddMeasureBlock(b);
            emit bench.measure.NewMeasure(b);
        };
        const auto shown = [&] {
            QList<double> values;
            for (int role = CFrequencyTableData::BRole; role <= CFrequencyTableData::BzRole; ++role) {
                values << table->data(table->index(0, 0), role).toDouble();
            }
            return values;
        };
        deliver(block(false, 0));
        const CChart2DFieldsData::FieldValues plain = chart->GetReceivedValues().back();
        const QList<double> plainTable = shown();
        QCOMPARE(table->rowCount(), 1);
        QVERIFY(plainTable.first() > 2.0);  // B: its steady 2 and its 20 Hz tone
        deliver(block(true, 1000));
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(2));
        QCOMPARE(chart->GetReceivedValues().back(), plain);
        QCOMPARE(shown(), plainTable);
        // Stamped with the newest sample there is, not with the null one after it.
        QVERIFY(std::abs(chart->GetResultTimes().back() - chart->GetResultTimes().front() - 1.0) < 1e-6);

        auto onlyHoles = QSharedPointer<CMeasureBlock>::create();
        onlyHoles->AppendResult(QSharedPointer<CFieldIntensityResult>());
        onlyHoles->AppendResult(QSharedPointer<CFieldIntensityResult>());
        deliver(onlyHoles);
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(2));
        // Live blocks are read into the same columns one after another: after the empty one, a
        // whole block again holds its own samples only.
        deliver(block(false, 3000));
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(3));
        QCOMPARE(chart->GetReceivedValues().back(), plain);
        QCOMPARE(shown(), plainTable);
    }

    void acFigureChangeRebuildsFromTheDataset()
    {
        ViewModelBench bench;
        SetBinWidth(bench, 200.0, 4);
        for (int i = 0; i < 3; ++i) {
            bench.manager().AddMeasureBlock(MakeValueBlock({{1.0f}, {3.0f}, {1.0f}, {3.0f}}, i * 1000));
        }
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        CChart2DAcAnalysisData* chart = vm.AcAnalysisOperationDatasetViewModel()->Chart2DData();
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(3));
        vm.setSelectedFigureOfMeritIndex(1);
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(3));
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        QCOMPARE(table->rowCount(), 1);
        QVERIFY(table->data(table->index(0, 0), CFrequencyTableData::BRole).isValid());
    }

    // The band table of a live block costs its transforms only where it is seen or checked:
    // on the plot tab with the AC alarm off it follows no block, and shown again it holds the
    // block on display; with the alarm on, every block is compared with the limits whichever
    // tab is shown.
    void acTableFollowsLiveBlocksWhereSeenOrChecked()
    {
        ViewModelBench bench;
        CRecordingNotifier notifier;
        LoadLimits(bench);  // bands up to 50, 400 and 3000 Hz, limits 200, 100 and 27 µT
        SetBinWidth(bench, 10000.0, 1000);
        CAcAnalysisOperationViewModel vm(&bench.measure, nullptr);
        CFrequencyTableData* table = vm.AcAnalysisOperationDatasetViewModel()->TableData();
        CChart2DAcAnalysisData* chart = vm.AcAnalysisOperationDatasetViewModel()->Chart2DData();
        // Bx: a 1250 Hz tone of amplitude `amplitude` (RMS amplitude / sqrt 2, in the last band).
        const auto deliver = [&bench](double amplitude) {
            auto block = QSharedPointer<CMeasureBlock>::create();
            for (int i = 0; i < 1000; ++i) {
                SampleValues v;
                v.bx = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1250.0 * i / 10000.0));
                block->AppendResult(MakeSample(i / 10, v));
            }
            bench.manager().AddMeasureBlock(block);
            emit bench.measure.NewMeasure(block);
        };
        const auto bx = [&] { return table->data(table->index(2, 0), CFrequencyTableData::BxRole).toDouble(); };
        const auto near = [](double value, double amplitude) {
            return std::abs(value - amplitude / std::sqrt(2.0)) < 1e-3 * amplitude;
        };

        QCOMPARE(vm.SectionIndex(), 0);
        deliver(1.0);
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(1));
        QCOMPARE(table->rowCount(), 0);
        vm.setSectionIndex(1);
        QCOMPARE(table->rowCount(), 3);
        QVERIFY2(near(bx(), 1.0), qPrintable(QString::number(bx())));
        deliver(2.0);
        QVERIFY2(near(bx(), 2.0), qPrintable(QString::number(bx())));
        vm.setSectionIndex(0);
        deliver(3.0);
        QCOMPARE(chart->GetMeasureResultCount(), qulonglong(3));
        QVERIFY2(near(bx(), 2.0), qPrintable(QString::number(bx())));
        vm.setSectionIndex(1);
        QVERIFY2(near(bx(), 3.0), qPrintable(QString::number(bx())));

        // The alarm on Bx: the table follows every block on the plot tab too, and raises the flag.
        vm.setSectionIndex(0);
        CAlarmParametersAcAnalysis* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersAcAnalysis();
        alarm->SetAxis(CAxis::Bx);
        alarm->SetState(CAlarm::FlagNotification);
        deliver(50.0);  // 35 µT over the last band's 27
        QVERIFY2(near(bx(), 50.0), qPrintable(QString::number(bx())));
        QVERIFY(table->FlagNotification());
    }
};

QTEST_MAIN(tst_SpectrumAndAcViewModels)
#include "tst_SpectrumAndAcViewModels.moc"
