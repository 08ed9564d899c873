// SPDX-License-Identifier: GPL-3.0-or-later
// Save and load of record files at the sizes the windows hold, next to `xmllint --stream` on
// the same file (the bare XML parse), the memory of a full mapping window, and the cost of
// adding a block to a full window.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "app/shell/settings/CSettings.h"
#include "bench/common/BenchmarkMain.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CXMLResultsSerializer.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Builds synthetic measurement and mapping windows, then times writing them to XML and reading
// them back, beside xmllint on the same files, and reports memory per sample and the cost of an
// add. The fill functions turn MakeBlock's samples into a dataset, and saving, loading and xmllint
// meet at the path FileFor gives for a name. A load therefore needs its save to have run earlier,
// or a kept file in QUVEXAL_BENCH_DIR. The datasets share one settings object, so a cap changed in
// one benchmark reaches the next.
CSettings& Settings()
{
    // Built on the first call, which has to come after main has created the QCoreApplication that
    // applicationDirPath needs.
    static CSettings settings(QCoreApplication::applicationDirPath());
    return settings;
}

QTemporaryDir& Scratch()
{
    // Static, so a file written by a save benchmark is still there for the later ones; the folder
    // is removed at exit.
    static QTemporaryDir dir;
    return dir;
}

// QUVEXAL_BENCH_DIR keeps the written files (to profile a load on its own, or look at them).
QString FileFor(const char* name)
{
    const QString kept = qEnvironmentVariable("QUVEXAL_BENCH_DIR");
    const QString file = QString::fromLatin1(name);
    return kept.isEmpty() ? Scratch().filePath(file) : QDir(kept).filePath(file);
}

template <typename Block>
QSharedPointer<Block> MakeBlock(const QDateTime& start, int samples, int index)
{
    auto block = QSharedPointer<Block>::create();
    block->SetComment(QStringLiteral("block %1").arg(index));
    block->GetResults().reserve(samples);
    const qint64 startMs = start.toMSecsSinceEpoch();
    const int offset = start.offsetFromUtc();  // a local-time look-up: once per block, not per sample
    for (int i = 0; i < samples; ++i) {
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        // 2000 samples per second: realistic spacing, many samples per second of text.
        // Built at a fixed offset: constructing local date-times costs microseconds each.
        sample->SetTimestamp(QDateTime::fromMSecsSinceEpoch(startMs + i / 2, Qt::OffsetFromUTC, offset));
        // The whole part of the second since the block's start, below 1e9: i = 1999 gives 500000 +
        // 999 * 1000000 = 999500000, and i = 2001 wraps to 500000.
        sample->SetNanoseconds(quint64(i % 2) * 500000u + quint64(i / 2 % 1000) * 1000000u);
        sample->SetB(0.0123456f + i * 1e-6f);
        sample->SetBBprime(1.5e-5f * i);
        sample->SetBx(-0.00712345f);
        sample->SetBy(0.00912345f + i * 1e-7f);
        sample->SetBz(0.00345678f);
        sample->SetTemperature(static_cast<quint16>(30000 + i % 100));
        sample->SetdB(0.0001f);
        block->AppendResult(sample);
    }
    return block;
}

// Local 10:00, held at its fixed offset so that stepping it needs no time-zone look-up.
QDateTime BenchStart()
{
    const QDateTime local(QDate(2026, 12, 18), QTime(10, 0, 0));
    return local.toOffsetFromUtc(local.offsetFromUtc());
}

// One object serves every dataset and is handed out by address, so it must outlive them; a call
// with another size changes it for all who hold it.
CMeasurementParameters& Parameters(int blockSize)
{
    static CMeasurementParameters parameters;
    parameters.SetApplyConfiguration(false);
    parameters.SetTriggerMode(CTrigger::CONTINUOUS);
    parameters.SetUnits(CUnits::MILLI_TESLA);
    parameters.SetBlockSize(blockSize);
    return parameters;
}

void FillMeasurement(CDataSetMeasurement& dataset, int blocks, int samples)
{
    dataset.SetMeasurementParameters(&Parameters(samples));
    const QDateTime start = BenchStart();
    for (int b = 0; b < blocks; ++b) {
        // Blocks follow each other without a gap at 2000 samples per second: with 100 samples,
        // block 3 starts at 3 * 100 / 2 = 150 ms.
        dataset.AddMeasureBlock(MakeBlock<CMeasureBlock>(start.addMSecs(qint64(b) * samples / 2), samples, b));
    }
}

void FillMapping(CDataSetMapping& dataset, int blocks, int samples)
{
    // Must come before the first add: CDataSetMapping::AddMeasureBlock reads the block size to
    // limit the window.
    dataset.SetMeasurementParameters(&Parameters(samples));
    const QDateTime start = BenchStart();
    for (int b = 0; b < blocks; ++b) {
        auto block = MakeBlock<CMeasureBlockMapping>(start.addMSecs(qint64(b) * 10), samples, b);
        // Each block gets its own point of a 100 by 100 grid with layers in Z: block 12345 lies at
        // X 45, Y 23, Z 1.
        block->GetPosition().SetX(b % 100);
        block->GetPosition().SetY(b / 100 % 100);
        block->GetPosition().SetZ(b / 10000);
        dataset.AddMeasureBlock(block);
    }
}

// Has no body, so a dataset type without a specialisation below does not build.
template <typename Dataset>
bool Save(Dataset& dataset, const QString& path);
template <>
bool Save(CDataSetMeasurement& dataset, const QString& path)
{
    QSaveFile file(path);
    CXMLResultsSerializer serializer;
    // QSaveFile replaces the target only in commit, so a failed write leaves an earlier file as it
    // was.
    return file.open(QIODevice::WriteOnly) && serializer.WriteMeasurement(&dataset, &file) && file.commit();
}
template <>
bool Save(CDataSetMapping& dataset, const QString& path)
{
    QSaveFile file(path);
    CXMLResultsSerializer serializer;
    return file.open(QIODevice::WriteOnly) && serializer.WriteMapping(&dataset, &file) && file.commit();
}

template <typename Dataset>
void BM_Save(benchmark::State& state, int blocks, int samples, const char* name)
{
    Dataset dataset(&Settings());
    if constexpr (std::is_same_v<Dataset, CDataSetMapping>) {
        FillMapping(dataset, blocks, samples);
    } else {
        FillMeasurement(dataset, blocks, samples);
    }
    // The window is filled before the loop, so only the writing is timed; each iteration replaces
    // the same file.
    const QString path = FileFor(name);
    for (auto _ : state) {
        if (!Save(dataset, path)) {
            state.SkipWithError("save failed");
        }
    }
    state.counters["samples"] = double(blocks) * samples;
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}

template <typename Dataset>
void BM_Load(benchmark::State& state, const char* name, int expectedBlocks)
{
    const QString path = FileFor(name);
    if (!qEnvironmentVariableIsEmpty("QUVEXAL_BENCH_DIR")) {
        expectedBlocks = 0;  // a kept file may have been cut down to profile a smaller load
    }
    for (auto _ : state) {
        Dataset dataset(&Settings());
        QFile file(path);
        CXMLResultsSerializer serializer;
        bool ok = file.open(QIODevice::ReadOnly);
        if constexpr (std::is_same_v<Dataset, CDataSetMapping>) {
            ok = ok && serializer.ReadMapping(&file, &dataset);
        } else {
            ok = ok && serializer.ReadMeasurement(&file, &dataset);
        }
        // An expected count of 0 turns the count check off; otherwise a read that reports success
        // but leaves blocks out fails here.
        if (!ok || (expectedBlocks > 0 && dataset.BlockCount() != expectedBlocks)) {
            state.SkipWithError("load failed");
            break;  // timing may not be paused after an error
        }
        state.PauseTiming();
        // Emptied while the clock is stopped, since the destructor at the end of the iteration
        // runs in timed code.
        dataset.Clear();
        // No event loop runs in this program, so objects waiting for deferred deletion have to be
        // deleted explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_XmllintStream(benchmark::State& state, const char* name)
{
    // The quotes keep a path with spaces in one argument. The time includes starting the shell and
    // xmllint.
    const QByteArray command = "xmllint --noout --stream '" + FileFor(name).toLocal8Bit() + "'";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("xmllint failed");
        }
    }
}

// Linux only: the second field of statm is the resident size in pages. If it cannot be read, the
// result is 0.
long RssBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// A full mapping window of 1 000 000 samples (100 000 blocks of 10): resident bytes per sample.
void BM_MappingWindowMemory(benchmark::State& state)
{
    for (auto _ : state) {
        // Pages freed by earlier benchmarks would otherwise be reused without showing in RSS.
        malloc_trim(0);
        const long before = RssBytes();
        CDataSetMapping dataset(&Settings());
        FillMapping(dataset, 100000, 10);
        const long after = RssBytes();
        // 1e6 is the number of samples, 100000 * 10, so a growth of 200 MB reads as 200 bytes.
        // Block and position objects are included.
        state.counters["bytes_per_sample"] = double(after - before) / 1e6;
        // Shows whether the window kept all 100000 blocks; if the settings' cap dropped some, the
        // figure per sample no longer fits the divisor.
        state.counters["blocks"] = dataset.BlockCount();
    }
}

// The same window read back from the saved record: the reader's samples of one millisecond
// share their date-time storage.
void BM_LoadedMappingWindowMemory(benchmark::State& state)
{
    for (auto _ : state) {
        malloc_trim(0);
        const long before = RssBytes();
        CDataSetMapping dataset(&Settings());
        // Written by the mapping save benchmark, which must have run before.
        QFile file(FileFor("map.xml"));
        CXMLResultsSerializer serializer;
        if (!file.open(QIODevice::ReadOnly) || !serializer.ReadMapping(&file, &dataset)) {
            state.SkipWithError("load failed");
            break;
        }
        const long after = RssBytes();
        state.counters["bytes_per_sample"] = double(after - before) / 1e6;
        state.counters["blocks"] = dataset.BlockCount();
        state.PauseTiming();
        dataset.Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// Adding to a full window costs the removed block, not the window.
void BM_AddToFullWindow(benchmark::State& state)
{
    const int windowBlocks = static_cast<int>(state.range(0));
    // The cap is in samples, 100 per block, and is set before the fill so that the window ends
    // exactly full: for 120 blocks, 12000 samples.
    Settings().setMeasurementMaxMeasurementCount(qulonglong(windowBlocks) * 100);
    CDataSetMeasurement dataset(&Settings());
    FillMeasurement(dataset, windowBlocks, 100);
    const auto block = MakeBlock<CMeasureBlock>(QDateTime(QDate(2026, 12, 18), QTime(11, 0, 0)), 100, 0);
    for (auto _ : state) {
        // Each add goes to 100 samples over the cap and so drops exactly one old block. The block
        // is built outside the loop to keep its creation out of the time.
        dataset.AddMeasureBlock(block);
    }
    // The settings outlive this benchmark; 120000 samples just hold the 60x2000 and the 1200x100
    // records.
    Settings().setMeasurementMaxMeasurementCount(120000);
}

// These plain functions give BENCHMARK_CAPTURE a name without template arguments.
void BM_SaveMeasurement(benchmark::State& state, int blocks, int samples, const char* name)
{
    BM_Save<CDataSetMeasurement>(state, blocks, samples, name);
}
void BM_SaveMapping(benchmark::State& state, int blocks, int samples, const char* name)
{
    BM_Save<CDataSetMapping>(state, blocks, samples, name);
}
void BM_LoadMeasurement(benchmark::State& state, const char* name, int blocks)
{
    BM_Load<CDataSetMeasurement>(state, name, blocks);
}
void BM_LoadMapping(benchmark::State& state, const char* name, int blocks)
{
    BM_Load<CDataSetMapping>(state, name, blocks);
}

}  // namespace

// Benchmarks run in the order registered here, so each save stands before the load and the xmllint
// run that read its file.
BENCHMARK_CAPTURE(BM_SaveMeasurement, measurement_60x2000, 60, 2000, "m60.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMeasurement, measurement_60x2000, "m60.xml", 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_XmllintStream, measurement_60x2000, "m60.xml")->Unit(benchmark::kMillisecond);
// The same 120000 samples as above in twenty times as many blocks, which shows the cost per block.
BENCHMARK_CAPTURE(BM_SaveMeasurement, measurement_1200x100, 1200, 100, "m1200.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMeasurement, measurement_1200x100, "m1200.xml", 1200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_XmllintStream, measurement_1200x100, "m1200.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveMapping, mapping_100000x10, 100000, 10, "map.xml")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadMapping, mapping_100000x10, "map.xml", 100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_XmllintStream, mapping_100000x10, "map.xml")->Unit(benchmark::kMillisecond)->Iterations(3);
// Similar times for the three window sizes mean that an add does not depend on the window's
// length.
BENCHMARK(BM_AddToFullWindow)->Arg(120)->Arg(1200)->Arg(12000);
BENCHMARK(BM_MappingWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadedMappingWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
