// SPDX-License-Identifier: GPL-3.0-or-later
// What one live 65535-sample block costs the GUI thread on the Meter, Spectrum and AC-analysis
// pages, from its arrival at the measure operation to the page's next frame: the recording
// manager and its dataset (which lets an older block go), the page view model as the page builds
// it, the Meter's once-per-frame presentation, the chart's row rebuild of that frame, and the
// deletion of the samples let go (which the event loop does later, in slices). The
// views (QML, Qt Charts) are not part of it: bench/measure_pages_load.py measures the whole
// program.
//
// And the pace of a replay on each page (its view model), on the real event loop and clock: 2000 recorded
// blocks of 10 samples replayed at the speed that asks for 2000 blocks/s; "pace" is the speed
// reached divided by the speed asked for.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <memory>
#include <random>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/pages/MeasureLoad.h"
#include "engine/data/CBackgroundRelease.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"
#include "presentation/meter/CMeterOperationViewModel.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

constexpr qint64 kEpoch = 1766000000;
constexpr int kBlockSize = 65535;
constexpr double kRate = 12500.0;

struct Bench
{
    CSettings settings{QCoreApplication::applicationDirPath()};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    COperationMeasure measure{&settings, &plugins, &supervisor};

    Bench()
    {
        SetMeasureLoad(settings, measure, kRate, kBlockSize, 600.0);
    }
};

/// A mains field with noise, stamped as the instruments stamp (local date-time to the second,
/// nanoseconds beside it).
QSharedPointer<CMeasureBlock> FieldBlock(double startSeconds, std::mt19937& generator)
{
    std::normal_distribution<float> noise(0.0f, 0.001f);
    auto block = QSharedPointer<CMeasureBlock>::create();
    block->GetResults().reserve(kBlockSize);
    qint64 lastSecond = -1;
    QDateTime stamp;
    for (int i = 0; i < kBlockSize; ++i) {
        const double t = startSeconds + i / kRate;
        const double whole = std::floor(t);
        if (static_cast<qint64>(whole) != lastSecond) {
            lastSecond = static_cast<qint64>(whole);
            stamp = QDateTime::fromSecsSinceEpoch(kEpoch + lastSecond);
        }
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(stamp);
        sample->SetNanoseconds(static_cast<quint64>((t - whole) * 1e9));
        const double mains = std::sin(2 * M_PI * 50 * t);
        const float bx = static_cast<float>(0.2 + 0.05 * mains) + noise(generator);
        const float by = static_cast<float>(-0.1 + 0.03 * mains) + noise(generator);
        const float bz = static_cast<float>(0.4 + 0.02 * mains) + noise(generator);
        sample->SetBx(bx);
        sample->SetBy(by);
        sample->SetBz(bz);
        sample->SetB(std::sqrt(bx * bx + by * by + bz * bz));
        sample->SetBBprime(sample->GetB());
        sample->SetdB(0.0005f);
        block->AppendResult(sample);
    }
    block->GetBprime().SetX(0.05);
    block->GetBprime().SetY(0.03);
    block->GetBprime().SetZ(0.02);
    return block;
}

template <typename ViewModel>
void Frame(ViewModel&)
{
}
template <>
void Frame(CMeterOperationViewModel& vm)
{
    vm.PresentPendingBlock();
    vm.MeterOperationDatasetViewModel()->Chart2DData()->UpdatePlot();
}
template <>
void Frame(CSpectrumOperationViewModel& vm)
{
    vm.SpectrumOperationDatasetViewModel()->FFTChart2DData()->UpdatePlot();
}
template <>
void Frame(CAcAnalysisOperationViewModel& vm)
{
    vm.AcAnalysisOperationDatasetViewModel()->Chart2DData()->UpdatePlot();
}

template <typename ViewModel>
void BM_LiveBlock(benchmark::State& state)
{
    auto bench = std::make_unique<Bench>();
    ViewModel vm(&bench->measure, nullptr);
    CRecordingManagerMeasure* rm = bench->measure.GetRecordingManager();
    std::mt19937 generator(11);
    double start = 0.0;
    const auto deliver = [&] {
        QSharedPointer<CMeasureBlock> block = FieldBlock(start, generator);
        start += kBlockSize / kRate;
        return block;
    };
    // The window full and the charts in their steady state first.
    for (int i = 0; i < 4; ++i) {
        QSharedPointer<CMeasureBlock> block = deliver();
        rm->AddMeasureBlock(block);
        emit bench->measure.NewMeasure(block);
        Frame(vm);
    }
    for (auto _ : state) {
        state.PauseTiming();
        QSharedPointer<CMeasureBlock> block = deliver();
        state.ResumeTiming();
        rm->AddMeasureBlock(block);
        emit bench->measure.NewMeasure(block);
        Frame(vm);
        block.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the event loop releases afterwards in slices counts too.
        CBackgroundRelease::Drain();
    }
}

/// Block `index` of a recording at `blocksPerSecond`: ten contiguous samples, stamped as the
/// instruments stamp them (the date-time to the whole second, the fraction in nanoseconds).
QSharedPointer<CMeasureBlock> ShortBlock(int index, double blocksPerSecond)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    const double blockNs = 1e9 / blocksPerSecond;
    for (int i = 0; i < 10; ++i) {
        const qint64 ns = std::llround(index * blockNs + i * blockNs / 10);
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(kEpoch + ns / 1000000000));
        sample->SetNanoseconds(static_cast<quint64>(ns % 1000000000));
        sample->SetB(1.0f);
        sample->SetBz(1.0f);
        block->AppendResult(sample);
    }
    return block;
}

template <typename ViewModel>
void BM_ReplayPace(benchmark::State& state)
{
    const double blocksPerSecond = static_cast<double>(state.range(0));
    const double speed = static_cast<double>(state.range(1));
    constexpr int kBlocks = 2000;
    double pace = 0.0;
    double blocksPerWallSecond = 0.0;
    for (auto _ : state) {
        auto bench = std::make_unique<Bench>();
        CMeasurementParameters* p = bench->measure.MeasurementParameters();
        p->SetApplyConfiguration(false);
        p->SetBlockSize(10);
        p->SetAcquisitionRate(10 * blocksPerSecond);
        p->SetApplyConfiguration(true);
        ViewModel vm(&bench->measure, nullptr);
        CRecordingManagerMeasure* rm = bench->measure.GetRecordingManager();
        rm->ResetRecord();
        for (int i = 0; i < kBlocks; ++i) {
            const QSharedPointer<CMeasureBlock> block = ShortBlock(i, blocksPerSecond);
            rm->AddMeasureBlock(block);
            emit bench->measure.NewMeasure(block);
        }
        rm->StopRecord();
        rm->SetStartReplayIndex(0);
        rm->SetEndReplayIndex(kBlocks - 1);
        rm->SetTimeWarp(speed);
        QElapsedTimer clock;
        qint64 firstNs = -1;
        qint64 lastNs = 0;
        QObject::connect(&bench->measure, &COperationMeasure::NewMeasure, [&] {
            lastNs = clock.nsecsElapsed();
            if (firstNs < 0) {
                firstNs = lastNs;
            }
        });
        QEventLoop loop;
        QObject::connect(rm, &CRecordingManager::IsPlayingBackChanged, &loop, [&loop](bool playing) {
            if (!playing) {
                loop.quit();
            }
        });
        clock.start();
        vm.start();
        loop.exec();
        const double wall = static_cast<double>(lastNs - firstNs) / 1e9;
        const double recorded = (kBlocks - 1) / blocksPerSecond;
        pace = wall > 0.0 ? recorded / wall / speed : 0.0;
        blocksPerWallSecond = wall > 0.0 ? (kBlocks - 1) / wall : 0.0;
    }
    state.counters["pace"] = pace;
    state.counters["blocks/s"] = blocksPerWallSecond;
}

#define QUVEXAL_REPLAY_PACE(ViewModel)                 \
    BENCHMARK_TEMPLATE(BM_ReplayPace, ViewModel)       \
        ->Args({20, 10})                               \
        ->Args({20, 100})                              \
        ->Args({200, 10})                              \
        ->ArgNames({"recorded_blocks_per_s", "speed"}) \
        ->Iterations(1)                                \
        ->Unit(benchmark::kMillisecond)                \
        ->UseRealTime()
QUVEXAL_REPLAY_PACE(CMeterOperationViewModel);
QUVEXAL_REPLAY_PACE(CSpectrumOperationViewModel);
QUVEXAL_REPLAY_PACE(CAcAnalysisOperationViewModel);

BENCHMARK_TEMPLATE(BM_LiveBlock, CMeterOperationViewModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_LiveBlock, CSpectrumOperationViewModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_LiveBlock, CAcAnalysisOperationViewModel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
