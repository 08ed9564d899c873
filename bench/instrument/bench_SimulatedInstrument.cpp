// SPDX-License-Identifier: GPL-3.0-or-later
// What the simulated instrument's acquisition thread spends on one block: the samples of a
// 65535-sample block at 12.5 kHz, with the zone taken from the system (TZ not set, as on a
// desktop) and with TZ set. The thread can deliver at most 1 s / (time per block) blocks a
// second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdlib>
#include <ctime>

#include "bench/common/BenchmarkMain.h"
#include "plugins/simulated-instrument/CFieldSimulator.h"

namespace {

constexpr std::int64_t kWallStartNs = 1766000000LL * 1000000000LL;

void MakeBlocks(benchmark::State& state, bool zoneFromEnvironment)
{
    if (zoneFromEnvironment) {
        setenv("TZ", "Europe/Paris", 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    SAcquisitionSettings settings;
    settings.triggerMode = CTrigger::CONTINUOUS;
    settings.sampleRate = 12500.0;
    settings.blockSize = static_cast<int>(state.range(0));
    settings.displayRate = 10.0;
    settings.units = CUnits::MILLI_TESLA;
    CFieldSimulator simulator(7);
    double start = 0.0;
    for (auto _ : state) {
        QSharedPointer<CMeasureBlock> block =
            simulator.MakeBlock(settings, start, kWallStartNs + static_cast<std::int64_t>(start * 1e9));
        benchmark::DoNotOptimize(block.data());
        start += settings.BlockDuration();
    }
    state.counters["blocks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MakeBlock_SystemZone(benchmark::State& state) { MakeBlocks(state, false); }
void BM_MakeBlock_TzSet(benchmark::State& state) { MakeBlocks(state, true); }

BENCHMARK(BM_MakeBlock_SystemZone)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MakeBlock_TzSet)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
