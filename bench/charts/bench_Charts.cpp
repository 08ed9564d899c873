// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the chart models on the GUI thread: the row rebuild of one 20 ms tick over the kept
// samples, the Meter chart's block intake with and without a smoothing filter, the mapping
// chart at 100 000 blocks (one more block, one tick, a whole-window load), the spectrum chart
// with 65535-sample blocks, and the resident memory each kept sample costs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "bench/common/BenchmarkMain.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/numeric/Numeric.h"
#include "engine/operations/COperationMapping.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/charts/CChart2DMappingData.h"
#include "presentation/charts/CChart2DMeterData.h"
#include "presentation/charts/CChart2DSpectrumData.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

constexpr qint64 kEpoch = 1766000000;

/// Settings at their defaults and both operations, their datasets on the operations' settings.
struct Bench
{
    CSettings settings{QCoreApplication::applicationDirPath()};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    COperationMeasure measure{&settings, &plugins, &supervisor};
    COperationMapping mapping{&settings, &plugins, &supervisor};

    Bench()
    {
        settings.RestoreDefaults(false);
        measure.GetRecordingManager()->GetDataSet()->SetMeasurementParameters(measure.MeasurementParameters());
        mapping.GetRecordingManager()->GetDataSet()->SetMeasurementParameters(mapping.MeasurementParameters());
    }
};

std::unique_ptr<Bench> MakeBench() { return std::make_unique<Bench>(); }

/// A noisy field sample at `seconds` after kEpoch.
QSharedPointer<CFieldIntensityResult> Sample(double seconds, std::mt19937& generator)
{
    std::normal_distribution<float> noise(0.0f, 0.01f);
    auto sample = QSharedPointer<CFieldIntensityResult>::create();
    const double whole = std::floor(seconds);
    sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(kEpoch + static_cast<qint64>(whole), Qt::UTC));
    sample->SetNanoseconds(static_cast<quint64>((seconds - whole) * 1e9));
    const float x = 0.2f + noise(generator);
    const float y = -0.1f + noise(generator);
    const float z = 0.05f + noise(generator);
    sample->SetBx(x);
    sample->SetBy(y);
    sample->SetBz(z);
    sample->SetB(std::sqrt(x * x + y * y + z * z));
    sample->SetBBprime(0.2f);
    sample->SetdB(0.001f);
    return sample;
}

template <typename Block = CMeasureBlock>
QSharedPointer<Block> MakeBlock(int samples, double start, double period, std::mt19937& generator)
{
    auto block = QSharedPointer<Block>::create();
    for (int i = 0; i < samples; ++i) {
        block->AppendResult(Sample(start + i * period, generator));
    }
    return block;
}

/// `total` samples in blocks of `blockSize`, all inside `span` seconds.
CDataSetMeasurement::BlockQueue MeterBlocks(long total, int blockSize, double span)
{
    std::mt19937 generator(7);
    const double period = span / static_cast<double>(total);
    CDataSetMeasurement::BlockQueue blocks;
    for (long first = 0; first < total; first += blockSize) {
        blocks.push_back(
            MakeBlock(static_cast<int>(std::min<long>(blockSize, total - first)), first * period, period, generator));
    }
    return blocks;
}

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

void SetFilter(CChart2DMeterData& chart, bool filter)
{
    chart.SetAveragingCount(filter ? 10 : 1);
    chart.SetAveragingModeIndex(filter ? CChart2DMeterData::Moving : CChart2DMeterData::Off);
}

// One tick's rebuild of the rows over every kept sample (all inside the 10-second window,
// all seven series shown). Args: kept samples, filter.
void BM_MeterRebuild(benchmark::State& state)
{
    const long kept = state.range(0);
    auto bench = MakeBench();
    bench->settings.setMeasurementMaxMeasurementCount(static_cast<qulonglong>(kept));
    CChart2DMeterData chart(&bench->measure);
    SetFilter(chart, state.range(1) != 0);
    chart.LoadDataset(MeterBlocks(kept, 1000, 9.5));
    chart.UpdatePlot();  // the scroll to the live window
    for (auto _ : state) {
        chart.setComponantVisibility(0, true, true);  // the rows are stale
        chart.UpdatePlot();
    }
    state.counters["rows"] = chart.rowCount();
    state.counters["kept"] = static_cast<double>(chart.GetMeasureResultCount());
}
BENCHMARK(BM_MeterRebuild)
    ->ArgsProduct({{10000, 120000, 1000000}, {0, 1}})
    ->ArgNames({"kept", "filter"})
    ->Unit(benchmark::kMillisecond);

// A whole refilter after a change of the filter (Args: kept samples).
void BM_MeterRecomputeFilter(benchmark::State& state)
{
    auto bench = MakeBench();
    bench->settings.setMeasurementMaxMeasurementCount(static_cast<qulonglong>(state.range(0)));
    CChart2DMeterData chart(&bench->measure);
    chart.LoadDataset(MeterBlocks(state.range(0), 1000, 9.5));
    int mode = 0;
    chart.SetAveragingCount(10);
    for (auto _ : state) {
        mode = mode == 1 ? 2 : 1;
        chart.SetAveragingModeIndex(mode);
    }
}
BENCHMARK(BM_MeterRecomputeFilter)->Arg(120000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Steady-state block intake of the Meter chart at its default budget of 120 000 samples: each
// block pushes as many of the oldest out. Args: block size, filter.
void BM_MeterProcessBlock(benchmark::State& state)
{
    const int blockSize = static_cast<int>(state.range(0));
    auto bench = MakeBench();
    CChart2DMeterData chart(&bench->measure);
    SetFilter(chart, state.range(1) != 0);
    const long budget = static_cast<long>(bench->measure.GetMaxMeasurementCount());
    // Enough blocks to fill the budget, then cycled (their times only repeat, which the chart
    // treats as a clock standing still).
    const CDataSetMeasurement::BlockQueue blocks =
        MeterBlocks(std::max<long>(budget + blockSize, 4L * blockSize), blockSize, 100.0);
    for (const auto& block : blocks) {
        chart.ProcessMeasureBlock(block);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        chart.ProcessMeasureBlock(blocks[next]);
        next = (next + 1) % blocks.size();
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}
BENCHMARK(BM_MeterProcessBlock)->ArgsProduct({{1, 100, 2000, 65535}, {0, 1}})->ArgNames({"block", "filter"});

// Resident memory per kept sample of the Meter chart's own queues (the samples themselves are
// shared with the dataset and made before the measurement). Args: filter.
void BM_MeterMemoryPerSample(benchmark::State& state)
{
    const long kept = 1000000;
    for (auto _ : state) {
        auto bench = MakeBench();
        bench->settings.setMeasurementMaxMeasurementCount(static_cast<qulonglong>(kept));
        const CDataSetMeasurement::BlockQueue blocks = MeterBlocks(kept, 1000, 9.5);
        CChart2DMeterData chart(&bench->measure);
        SetFilter(chart, state.range(0) != 0);
        const long before = ResidentBytes();
        chart.LoadDataset(blocks);
        const long after = ResidentBytes();
        state.counters["bytes_per_sample"] = static_cast<double>(after - before) / kept;
    }
}
BENCHMARK(BM_MeterMemoryPerSample)->Arg(0)->Arg(1)->ArgName("filter")->Iterations(1)->Unit(benchmark::kMillisecond);

/// `count` mapping blocks of 10 samples, 0.01 s apart, one block every 0.1 s, at Z = index.
std::vector<QSharedPointer<CMeasureBlockMapping>> MappingBlocks(int count)
{
    std::mt19937 generator(11);
    std::vector<QSharedPointer<CMeasureBlockMapping>> blocks;
    blocks.reserve(static_cast<std::size_t>(count));
    for (int b = 0; b < count; ++b) {
        auto block = MakeBlock<CMeasureBlockMapping>(10, b * 0.1, 0.01, generator);
        block->GetPosition().SetZ(b);
        block->GetOrientation().SetYaw(15.0);
        blocks.push_back(block);
    }
    return blocks;
}

constexpr int kMappingBlocks = 100000;
constexpr int kMappingExtra = 20000;

std::vector<QSharedPointer<CMeasureBlockMapping>>& SharedMappingBlocks()
{
    static std::vector<QSharedPointer<CMeasureBlockMapping>> blocks = MappingBlocks(kMappingBlocks + kMappingExtra);
    return blocks;
}

/// A mapping chart with the horizontal axis of type `axis` that has taken the first 100 000
/// blocks of the shared pool.
struct FilledMappingChart
{
    explicit FilledMappingChart(int64_t axis) : bench(MakeBench())
    {
        bench->settings.setMapping2DPlotHorizontalAxisType(
            static_cast<CSettings::t_Mapping2DPlotHorizontalAxisType>(axis));
        chart = std::make_unique<CChart2DMappingData>(&bench->mapping);
        for (int b = 0; b < kMappingBlocks; ++b) {
            chart->ProcessMeasureBlock(SharedMappingBlocks()[static_cast<std::size_t>(b)]);
        }
    }
    std::unique_ptr<Bench> bench;
    std::unique_ptr<CChart2DMappingData> chart;
};

// One more block on a chart holding 100 000 blocks of 10 (the budget of 1 000 000 samples:
// the oldest block goes). Args: horizontal axis type.
void BM_MappingAddBlock(benchmark::State& state)
{
    FilledMappingChart filled(state.range(0));
    CChart2DMappingData& chart = *filled.chart;
    auto& blocks = SharedMappingBlocks();
    std::size_t next = kMappingBlocks;
    for (auto _ : state) {
        if (next == blocks.size()) {
            state.SkipWithError("pool of blocks exhausted");
            break;
        }
        chart.AddMeasureBlock(blocks[next++]);
    }
    state.counters["blocks"] = chart.BlockCount();
}
BENCHMARK(BM_MappingAddBlock)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("axis")
    ->Iterations(kMappingExtra)
    ->Unit(benchmark::kMicrosecond);

// One 20 ms tick with a new block (window scroll and row rebuild) at 100 000 blocks.
void BM_MappingTick(benchmark::State& state)
{
    FilledMappingChart filled(state.range(0));
    CChart2DMappingData& chart = *filled.chart;
    chart.UpdatePlot();
    for (auto _ : state) {
        chart.setComponantVisibility(0, true, true);
        chart.UpdatePlot();
    }
    state.counters["rows"] = chart.rowCount();
}
BENCHMARK(BM_MappingTick)->Arg(0)->Arg(3)->ArgName("axis")->Unit(benchmark::kMicrosecond);

// Loading a whole window of 100 000 blocks of 10 into an empty chart.
void BM_MappingLoadDataset(benchmark::State& state)
{
    auto bench = MakeBench();
    CDataSetMapping::BlockQueue blocks;
    for (int b = 0; b < kMappingBlocks; ++b) {
        blocks.push_back(SharedMappingBlocks()[static_cast<std::size_t>(b)]);
    }
    CChart2DMappingData chart(&bench->mapping);
    for (auto _ : state) {
        chart.ClearChartData();
        chart.LoadDataset(blocks);
        chart.UpdatePlot();
    }
    state.counters["rows"] = chart.rowCount();
}
BENCHMARK(BM_MappingLoadDataset)->Iterations(3)->Unit(benchmark::kMillisecond);

// Resident memory per kept sample of the mapping chart's own records (100 000 blocks of 10; the
// blocks are made before the measurement).
void BM_MappingMemoryPerSample(benchmark::State& state)
{
    for (auto _ : state) {
        auto bench = MakeBench();
        const std::vector<QSharedPointer<CMeasureBlockMapping>> blocks = MappingBlocks(kMappingBlocks);
        CChart2DMappingData chart(&bench->mapping);
        const long before = ResidentBytes();
        for (const auto& block : blocks) {
            chart.ProcessMeasureBlock(block);
        }
        const long after = ResidentBytes();
        state.counters["bytes_per_sample"] = static_cast<double>(after - before) / (10.0 * kMappingBlocks);
    }
}
BENCHMARK(BM_MappingMemoryPerSample)->Iterations(1)->Unit(benchmark::kMillisecond);

// A spectrum update of one 65535-sample block, with the rows of the tick and the peak search
// the Spectrum page runs on the result.
void BM_SpectrumUpdate(benchmark::State& state)
{
    auto bench = MakeBench();
    CMeasurementParameters* parameters = bench->measure.MeasurementParameters();
    const int blockSize = static_cast<int>(state.range(0));
    parameters->SetAcquisitionRate(10000.0);
    parameters->SetBlockSize(blockSize);
    parameters->SetFrequencyMin(0.0);
    parameters->SetFrequencyMax(5000.0);
    std::mt19937 generator(3);
    auto block = MakeBlock(blockSize, 0.0, 1e-4, generator);
    CChart2DSpectrumData chart(&bench->measure);
    std::vector<float> frequencies;
    std::vector<float> amplitudes;
    for (auto _ : state) {
        chart.Update(block, 2);
        chart.UpdatePlot();
        Numeric::ComputeSpectralPeaks(chart.GetSpectrum(), frequencies, amplitudes,
                                      static_cast<float>(parameters->GetBlockRate()), 10.0f);
    }
    state.counters["rows"] = chart.rowCount();
    state.counters["bins"] = static_cast<double>(chart.GetSpectrum().size());
}
BENCHMARK(BM_SpectrumUpdate)->Arg(65535)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
