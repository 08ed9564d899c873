// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the Mapping page's view model with a full mapping window (100 000 blocks of 10
// samples): showing a loaded file whole (chart, table, the vector store rebuilt), choosing a
// block while browsing (redraw up to it, the store kept), one live block of a run, and reading
// back every stored vector as the vector view does when it is built.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <memory>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "bench/common/BenchmarkMain.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMapping.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "types/core/CMeasureBlockMapping.h"

namespace {

constexpr int kBlocks = 100000;
constexpr int kSamples = 10;
constexpr qint64 kEpoch = 1766000000;

QSharedPointer<CMeasureBlockMapping> Block(int index)
{
    auto block = QSharedPointer<CMeasureBlockMapping>::create();
    for (int i = 0; i < kSamples; ++i) {
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(kEpoch + index, Qt::UTC));
        sample->SetNanoseconds(static_cast<quint64>(i) * 100000000ULL);
        sample->SetBx(0.1F + 0.001F * static_cast<float>(index % 97));
        sample->SetBy(0.2F);
        sample->SetBz(-0.05F);
        sample->SetB(0.25F);
        sample->SetdB(0.001F);
        block->AppendResult(sample);
    }
    block->GetPosition().SetX(index % 100);
    block->GetPosition().SetY((index / 100) % 100);
    block->GetPosition().SetZ(index / 10000);
    block->SetRotAppliedOnMeasBlock(true);
    return block;
}

/// The mapping operation holding a finished run of kBlocks blocks, and the page's view model
/// that has shown it once.
struct Bench
{
    CSettings settings{QCoreApplication::applicationDirPath()};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    COperationMapping mapping{&settings, &plugins, &supervisor};
    std::unique_ptr<CMappingOperationViewModel> vm;

    Bench()
    {
        settings.RestoreDefaults(false);
        CRecordingManagerMapping* recording = mapping.GetRecordingManager();
        recording->ResetRecord();
        for (int i = 0; i < kBlocks; ++i) {
            recording->AddMeasureBlock(Block(i));
        }
        recording->StopRecord();
        vm = std::make_unique<CMappingOperationViewModel>(&mapping, nullptr);
    }
};

Bench& Shared()
{
    static Bench bench;
    return bench;
}

void BM_ShowLoadedFile(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state) {
        emit bench.vm->DatasetLoaded();
    }
    state.counters["vectors"] = bench.vm->VectorCount();
}
BENCHMARK(BM_ShowLoadedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChooseBlockWhileBrowsing(benchmark::State& state)
{
    Bench& bench = Shared();
    int block = 1;
    for (auto _ : state) {
        bench.mapping.GetRecordingManager()->playCurrentBlock(block);
        block = block == 1 ? kBlocks / 2 : 1;
    }
    state.counters["rows"] = bench.vm->MappingOperationDatasetViewModel()->TableData()->rowCount();
}
BENCHMARK(BM_ChooseBlockWhileBrowsing)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ReadBackEveryVector(benchmark::State& state)
{
    Bench& bench = Shared();
    for (auto _ : state) {
        for (int i = 0; i < bench.vm->VectorCount(); ++i) {
            bench.vm->getComputeVector3D(i);
        }
    }
}
BENCHMARK(BM_ReadBackEveryVector)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
