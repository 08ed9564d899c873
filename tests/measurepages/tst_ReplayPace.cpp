// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of a replay on the Meter, Spectrum and AC-analysis pages: 1000 short recorded blocks
// replayed at 1x, 10x and 100x keep the chosen speed within 10 %, each block comes when it is due
// (not early with the others of its second, not late), every block reaches the page in order (on
// the Meter page its chart, maxima and alarm; on the AC page its chart), the Meter page is drawn
// and the block number told (replay box, "Block:") at most once per frame, the last one shown. The blocks are stamped
// as the instruments and the record files stamp them: a date-time to the whole second and the fraction of that second
// in nanoseconds. Some rows charge every pass of the event loop a millisecond of other work (drawing, the charts'
// timers), as the whole program does: the replay must then still keep its pace. Every timer of the test runs on
// simulated time (CFakeTimerDispatcher) with the clock following it, so the pace is exact and the test never waits.

#include <QtTest>
#include <cmath>
#include <memory>

#include "app/shell/seams/CClock.h"
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"
#include "presentation/meter/CMeterOperationViewModel.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "tests/common/CFakeTimerDispatcher.h"
#include "tests/measurepages/MeasurePageBench.h"

namespace {

const QDateTime kOrigin(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC);
constexpr int kBlocks = 1000;
constexpr int kSamples = 10;
constexpr int kSpikeBlock = 500;

CFixedClock g_clock{kOrigin};
CFakeTimerDispatcher* g_dispatcher = nullptr;

/// Block `index` of a recording taken at `blocksPerSecond`: ten contiguous samples, stamped to
/// the whole second with the fraction in nanoseconds; the last sample of block kSpikeBlock peaks
/// at 9 mT.
QSharedPointer<CMeasureBlock> RecordedBlock(int index, double blocksPerSecond)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    const double blockNs = 1e9 / blocksPerSecond;
    for (int i = 0; i < kSamples; ++i) {
        const qint64 ns = std::llround(index * blockNs + i * blockNs / kSamples);
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(kOrigin.addSecs(ns / 1000000000));
        sample->SetNanoseconds(static_cast<quint64>(ns % 1000000000));
        const float b = index == kSpikeBlock && i == kSamples - 1 ? 9.0f : 1.0f;
        sample->SetB(b);
        sample->SetBx(0.0f);
        sample->SetBy(0.0f);
        sample->SetBz(b);
        sample->SetBBprime(b);
        block->AppendResult(sample);
    }
    return block;
}

}  // namespace

class tst_ReplayPace : public QObject
{
    Q_OBJECT

private slots:
    void replayKeepsTheChosenSpeed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<double>("blocksPerSecond");
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("passCostMs");
        for (const char* page : {"Meter", "Spectrum", "AC analysis"}) {
            QTest::addRow("%s, 20 blocks/s at 1x", page) << page << 20.0 << 1.0 << 0;
            QTest::addRow("%s, 20 blocks/s at 10x", page) << page << 20.0 << 10.0 << 0;
            QTest::addRow("%s, 20 blocks/s at 100x (2000 blocks/s)", page) << page << 20.0 << 100.0 << 0;
            QTest::addRow("%s, 200 blocks/s at 10x (2000 blocks/s)", page) << page << 200.0 << 10.0 << 0;
            QTest::addRow("%s, 200 blocks/s at 1x, 1 ms per pass", page) << page << 200.0 << 1.0 << 1;
            QTest::addRow("%s, 200 blocks/s at 10x, 1 ms per pass", page) << page << 200.0 << 10.0 << 1;
        }
    }

    void replayKeepsTheChosenSpeed()
    {
        QFETCH(QString, page);
        QFETCH(double, blocksPerSecond);
        QFETCH(double, speed);
        QFETCH(int, passCostMs);

        ViewModelBench bench;
        bench.parameters().SetApplyConfiguration(false);
        bench.parameters().SetBlockSize(kSamples);
        bench.parameters().SetAcquisitionRate(kSamples * blocksPerSecond);
        bench.parameters().SetApplyConfiguration(true);
        CAlarmParametersMeter* alarm = bench.measure.GetOperationParameters()->GetAlarmParametersMeter();
        alarm->SetState(CAlarm::FlagNotification);
        alarm->SetAxis(CAxis::B);
        alarm->SetMinimum(0.0);
        alarm->SetMaximum(5.0);
        // The page as the program builds it for its tab.
        std::unique_ptr<CMeterOperationViewModel> meter;
        std::unique_ptr<CSpectrumOperationViewModel> spectrum;
        std::unique_ptr<CAcAnalysisOperationViewModel> ac;
        CMeasurementOperationViewModel* vm = nullptr;
        if (page == QLatin1String("Meter")) {
            meter = std::make_unique<CMeterOperationViewModel>(&bench.measure, nullptr);
            vm = meter.get();
        } else if (page == QLatin1String("Spectrum")) {
            spectrum = std::make_unique<CSpectrumOperationViewModel>(&bench.measure, nullptr);
            vm = spectrum.get();
        } else {
            ac = std::make_unique<CAcAnalysisOperationViewModel>(&bench.measure, nullptr);
            vm = ac.get();
        }
        CRecordingManagerMeasure& rm = bench.manager();

        // A recording as the page takes it live, then stopped.
        vm->record();
        for (int i = 0; i < kBlocks; ++i) {
            const QSharedPointer<CMeasureBlock> block = RecordedBlock(i, blocksPerSecond);
            rm.AddMeasureBlock(block);
            emit bench.measure.NewMeasure(block);
        }
        g_dispatcher->RunUntil(g_dispatcher->Elapsed() + 100);
        vm->stop();
        QCOMPARE(rm.GetNumBlocks(), kBlocks);
        vm->ReplayParametersViewModel()->setStartingBlock(1);
        vm->ReplayParametersViewModel()->setEndingBlock(kBlocks);
        QCOMPARE(rm.GetEndReplayIndex(), kBlocks - 1);
        rm.SetTimeWarp(speed);
        if (meter) {
            meter->resetAllMaximum();
        }

        QList<int> order;
        QList<qint64> sentAt;
        connect(&bench.measure, &COperationMeasure::NewMeasure, this, [&] {
            order << rm.GetReplayIndex();
            sentAt << g_dispatcher->Elapsed();
        });
        int indexTold = 0;
        connect(&rm, &CRecordingManager::ReplayIndexChanged, this, [&indexTold] { ++indexTold; });
        int frames = 0;
        int flagRaised = 0;
        if (meter) {
            connect(meter.get(), &CMeterOperationViewModel::NewMeasureReadyChanged, this,
                    [&frames](bool ready) { frames += ready ? 1 : 0; });
            connect(meter->AlarmParametersViewModel(), &CAlarmParametersMeterViewModel::FlagNotificationChanged, this,
                    [&flagRaised](bool flag) { flagRaised += flag ? 1 : 0; });
        }

        vm->start();  // the Play button
        for (int events = 0; rm.GetIsPlayingBack() && events < 1000000; ++events) {
            QVERIFY(g_dispatcher->RunNext());
            g_dispatcher->Spend(passCostMs);
        }
        QVERIFY(!rm.GetIsPlayingBack());

        // Every block once, in order.
        QCOMPARE(order.size(), kBlocks);
        for (int i = 0; i < kBlocks; ++i) {
            QCOMPARE(order.at(i), i);
        }
        // Wall time from the first block to the last against the recorded time between them.
        const double blockMs = 1000.0 / blocksPerSecond;
        const double recordedMs = (kBlocks - 1) * blockMs;
        const double wallMs = static_cast<double>(sentAt.last() - sentAt.first());
        QVERIFY2(wallMs > 0.0, "the whole replay took no time");
        const double pace = recordedMs / wallMs;
        QVERIFY2(std::fabs(pace / speed - 1.0) <= 0.10,
                 qPrintable(QStringLiteral("played at %1x instead of %2x (%3 ms for %4 ms of data)")
                                .arg(pace)
                                .arg(speed)
                                .arg(wallMs)
                                .arg(recordedMs)));
        // Each block within a frame of its place at that pace.
        for (int i = 0; i < kBlocks; ++i) {
            const double due = static_cast<double>(sentAt.first()) + i * blockMs / speed;
            const double off = static_cast<double>(sentAt.at(i)) - due;
            QVERIFY2(std::fabs(off) <= CMeterOperationViewModel::kPresentIntervalMs,
                     qPrintable(QStringLiteral("block %1 came %2 ms %3")
                                    .arg(i)
                                    .arg(std::fabs(off))
                                    .arg(off < 0 ? QStringLiteral("early") : QStringLiteral("late"))));
        }
        // The block number at most once a frame (and at the start and the end); the replay box
        // ends on the last block.
        QVERIFY2(indexTold <= wallMs / CRecordingManager::kIndexIntervalMs + 5,
                 qPrintable(QStringLiteral("block number told %1 times in %2 ms").arg(indexTold).arg(wallMs)));
        QCOMPARE(vm->ReplayParametersViewModel()->CurrentBlock(), kBlocks);
        if (meter) {
            // The chart (drawing on show what came while its tab was hidden), the maxima and the
            // alarm saw every block, the values at most once a frame.
            meter->setSectionIndex(CMeterOperationViewModel::kPlotSection);
            QCOMPARE(meter->MeterOperationDatasetViewModel()->Chart2DData()->GetMeasureResultCount(),
                     qulonglong(kBlocks * kSamples));
            QCOMPARE(meter->BMax(), 9.0);
            QCOMPARE(flagRaised, 1);
            QVERIFY(frames >= 1);
            QVERIFY2(frames <= wallMs / CMeterOperationViewModel::kPresentIntervalMs + 2,
                     qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(wallMs)));
        }
        if (ac) {
            // One point per block.
            QCOMPARE(ac->AcAnalysisOperationDatasetViewModel()->Chart2DData()->GetMeasureResultCount(),
                     qulonglong(kBlocks));
        }
    }
};

int main(int argc, char** argv)
{
    // Before the application: every timer of the test then runs on simulated time.
    CClock::SetInstance(&g_clock);
    g_dispatcher = new CFakeTimerDispatcher(&g_clock, kOrigin);
    QCoreApplication::setEventDispatcher(g_dispatcher);
    QApplication app(argc, argv);
    tst_ReplayPace test;
    const int result = QTest::qExec(&test, argc, argv);
    CClock::SetInstance(nullptr);
    return result;
}

#include "tst_ReplayPace.moc"
