// SPDX-License-Identifier: GPL-3.0-or-later
// The Mapping page's vector view (the real QML view on the real view model and operation) with
// many arrows: building the view over a held recording, choosing a block while browsing, one
// live block, redrawing a frame; and what each block of a live run costs in memory with the
// view shown, without it, and for the recording alone. Each timed step ends with the frame it
// caused. Needs a display (xvfb-run); arrow counts from 1 000 to 100 000.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <cmath>
#include <memory>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "bench/common/BenchmarkMain.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMapping.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "types/core/CMeasureBlockMapping.h"

namespace {

constexpr int kSamples = 10;
constexpr qint64 kEpoch = 1766000000;
constexpr int kGrid = 100;  // positions on a 100 x 100 x 10 grid

/// Block `index`: 10 samples whose field turns with the index, at its grid position.
QSharedPointer<CMeasureBlockMapping> Block(int index)
{
    auto block = QSharedPointer<CMeasureBlockMapping>::create();
    const double angle = 0.01 * index;
    for (int i = 0; i < kSamples; ++i) {
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(kEpoch + index / 10, Qt::UTC));
        sample->SetNanoseconds(static_cast<quint64>(index % 10) * 100000000ULL + static_cast<quint64>(i) * 1000000ULL);
        // Magnitudes from a tenth of the largest to the largest, in every length step.
        const float magnitude = 0.1F + 0.9F * static_cast<float>((index * 37) % 100) / 99.0F;
        const float bx = magnitude * static_cast<float>(std::cos(angle));
        const float by = magnitude * static_cast<float>(std::sin(angle));
        const float bz = magnitude * (0.3F + 0.001F * static_cast<float>(index % 97));
        sample->SetBx(bx);
        sample->SetBy(by);
        sample->SetBz(bz);
        sample->SetB(std::sqrt(bx * bx + by * by + bz * bz));
        sample->SetdB(0.001F);
        block->AppendResult(sample);
    }
    block->GetPosition().SetX(index % kGrid);
    block->GetPosition().SetY((index / kGrid) % kGrid);
    block->GetPosition().SetZ((index / (kGrid * kGrid)) % 10);
    block->SetRotAppliedOnMeasBlock(true);
    return block;
}

long RssKib()
{
    // The file reports no size: read it whole.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).simplified().split(' ').first().toLong();
        }
    }
    return -1;
}

/// Heap bytes in use (small chunks and mapped ones).
double HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// The mapping operation, the page's view model and, when shown, the vector view in a window.
struct Rig
{
    CSettings settings{QCoreApplication::applicationDirPath()};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    COperationMapping mapping{&settings, &plugins, &supervisor};
    std::unique_ptr<CMappingOperationViewModel> vm;
    std::unique_ptr<QQuickView> view;

    Rig()
    {
        settings.RestoreDefaults(false);
        CMapperPositionSourceCartesian* grid = mapping.GetMappingParameters()->GetMapperSourceCartesian();
        grid->GetX()->SetStart(0.0);
        grid->GetX()->SetStop(kGrid);
        grid->GetY()->SetStart(0.0);
        grid->GetY()->SetStop(kGrid);
        grid->GetZ()->SetStart(0.0);
        grid->GetZ()->SetStop(10.0);
        mapping.GetMappingParameters()->SetMapperSource(grid);
    }
    ~Rig()
    {
        view.reset();
        vm.reset();
    }

    CRecordingManagerMapping& Recording() { return *mapping.GetRecordingManager(); }

    /// A finished run of `count` blocks, and a view model made over it.
    void Hold(int count)
    {
        Recording().ResetRecord();
        for (int i = 0; i < count; ++i) {
            Recording().AddMeasureBlock(Block(i));
        }
        Recording().StopRecord();
        vm = std::make_unique<CMappingOperationViewModel>(&mapping, nullptr);
    }
    /// A run going on, shown by a new view model.
    void StartRun()
    {
        vm = std::make_unique<CMappingOperationViewModel>(&mapping, nullptr);
        vm->setCanAcceptNewMeasure(true);
        Recording().ResetRecord();
    }
    /// A live block as the operation passes it on: into the recording, then to the page.
    void Feed(int index)
    {
        const QSharedPointer<CMeasureBlockMapping> block = Block(index);
        Recording().AddMeasureBlock(block);
        emit mapping.NewMeasure(block);
    }
    void ShowVectorView()
    {
        view = std::make_unique<QQuickView>();
        QQmlContext* context = view->engine()->rootContext();
        context->setContextProperty(QStringLiteral("ActivePageViewModel"), vm.get());
        context->setContextProperty(QStringLiteral("ActiveOperation"), &mapping);
        context->setContextProperty(QStringLiteral("Settings"), &settings);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1200, 900);
        view->setSource(QUrl(QStringLiteral("qrc:/Resources/Controls/Chart3D/VectorsChart3D.qml")));
        view->show();
        Frame();
    }
    /// Waits for the next frame (at most 10 s).
    void Frame()
    {
        QEventLoop loop;
        QObject::connect(view.get(), &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        view->update();
        loop.exec();
    }
    int ViewNumber(const char* name) const
    {
        const QVariant value = view && view->rootObject() ? view->rootObject()->property(name) : QVariant();
        return value.isValid() ? value.toInt() : -1;
    }
    /// Scatter series in the graph (the arrows' batches; none when arrows are single items).
    int SeriesCount() const
    {
        QObject* graph = view->rootObject()->findChild<QObject*>(QStringLiteral("vectorsGraph"));
        return graph ? QQmlListReference(graph, "seriesList").count() : -1;
    }
    QObject* Camera()
    {
        QObject* graph = view->rootObject()->findChild<QObject*>(QStringLiteral("vectorsGraph"));
        QObject* scene = graph ? graph->property("scene").value<QObject*>() : nullptr;
        return scene ? scene->property("activeCamera").value<QObject*>() : nullptr;
    }
};

void BM_ShowVectorView(benchmark::State& state)
{
    Rig rig;
    rig.Hold(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rig.ShowVectorView();
        state.PauseTiming();
        rig.view.reset();
        state.ResumeTiming();
    }
    rig.ShowVectorView();
    state.counters["arrows"] = rig.ViewNumber("arrowCount");
    state.counters["series"] = rig.SeriesCount();
}
BENCHMARK(BM_ShowVectorView)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BrowseClickWithVectorView(benchmark::State& state)
{
    Rig rig;
    const int n = static_cast<int>(state.range(0));
    rig.Hold(n);
    rig.ShowVectorView();
    int block = 1;
    for (auto _ : state) {
        rig.Recording().playCurrentBlock(block);
        rig.Frame();
        block = block == 1 ? n / 2 : 1;
    }
    state.counters["visible"] = rig.ViewNumber("visibleArrowCount");
}
BENCHMARK(BM_BrowseClickWithVectorView)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

void BM_LiveBlockWithVectorView(benchmark::State& state)
{
    Rig rig;
    const int n = static_cast<int>(state.range(0));
    rig.StartRun();
    for (int i = 0; i < n; ++i) {
        rig.Feed(i);
    }
    rig.ShowVectorView();
    int next = n;
    for (auto _ : state) {
        rig.Feed(next++);
        rig.Frame();
    }
    state.counters["arrows"] = rig.ViewNumber("arrowCount");
}
BENCHMARK(BM_LiveBlockWithVectorView)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

/// A frame of the whole view without any change to the arrows (the camera turns a little).
void BM_RedrawWithVectorView(benchmark::State& state)
{
    Rig rig;
    rig.Hold(static_cast<int>(state.range(0)));
    rig.ShowVectorView();
    QObject* camera = rig.Camera();
    float rotation = 0.0F;
    for (auto _ : state) {
        rotation += 1.0F;
        if (camera != nullptr) {
            camera->setProperty("xRotation", rotation);
        }
        rig.Frame();
    }
}
BENCHMARK(BM_RedrawWithVectorView)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

/// Resident memory each frame of the vector view adds while nothing but the camera changes
/// (the software renderer's own buffers), over a held recording of n blocks.
void BM_MemoryPerFrame(benchmark::State& state)
{
    constexpr int kFrames = 300;
    double perFrame = 0.0;
    for (auto _ : state) {
        Rig rig;
        rig.Hold(static_cast<int>(state.range(0)));
        rig.ShowVectorView();
        QObject* camera = rig.Camera();
        for (int i = 0; i < 20; ++i) {
            rig.Frame();
        }
        const long before = RssKib();
        for (int i = 0; i < kFrames; ++i) {
            if (camera != nullptr) {
                camera->setProperty("xRotation", static_cast<float>(i % 360));
            }
            rig.Frame();
        }
        perFrame = 1024.0 * static_cast<double>(RssKib() - before) / kFrames;
    }
    state.counters["bytes_per_frame"] = perFrame;
}
BENCHMARK(BM_MemoryPerFrame)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Memory each block of a live run adds (resident, heap in use, resident after giving free heap
/// back): 0 the recording alone, 1 the page without the vector view, 2 the page with it (a frame
/// every 100 blocks); the second argument is the number of blocks. "heap_last_fifth" is the heap
/// each of the last fifth of the blocks adds. Part of the figures with the view is the software
/// renderer's own: it bins the triangles of a frame into scenes of up to 36 MiB each, kept from
/// frame to frame, which fill as the arrows grow (about 38 MB at 80 000 arrows and still at
/// 100 000 when they arrive at once, 64 MB at 100 000 in a live run); see RESULTS.md.
void BM_MemoryPerLiveBlock(benchmark::State& state)
{
    const int kBlocks = static_cast<int>(state.range(1));
    const int mode = static_cast<int>(state.range(0));
    int series = 0;
    double perBlock = 0.0;
    double heapPerBlock = 0.0;
    double trimmedPerBlock = 0.0;
    double heapLastFifth = 0.0;
    for (auto _ : state) {
        Rig rig;
        if (mode == 0) {
            rig.Recording().ResetRecord();
        } else {
            rig.StartRun();
        }
        if (mode == 2) {
            rig.ShowVectorView();
        }
        for (int i = 0; i < 200; ++i) {  // warm up: first allocations, meshes, buffers
            rig.Feed(i);
        }
        if (mode == 2) {
            rig.Frame();
        }
        const long before = RssKib();
        const double heapBefore = HeapBytes();
        const int lastFifth = 200 + kBlocks - kBlocks / 5;
        double heapAtLastFifth = heapBefore;
        for (int i = 200; i < 200 + kBlocks; ++i) {
            if (i == lastFifth) {
                if (mode == 2) {
                    rig.Frame();
                }
                heapAtLastFifth = HeapBytes();
            }
            if (mode == 0) {
                rig.Recording().AddMeasureBlock(Block(i));
            } else {
                rig.Feed(i);
            }
            if (mode == 2 && i % 100 == 0) {
                rig.Frame();
            }
        }
        if (mode == 2) {
            rig.Frame();
        }
        perBlock = 1024.0 * static_cast<double>(RssKib() - before) / kBlocks;
        heapPerBlock = (HeapBytes() - heapBefore) / kBlocks;
        heapLastFifth = (HeapBytes() - heapAtLastFifth) / (kBlocks / 5);
        malloc_trim(0);
        trimmedPerBlock = 1024.0 * static_cast<double>(RssKib() - before) / kBlocks;
        series = rig.view ? rig.SeriesCount() : 0;
    }
    state.counters["bytes_per_block"] = perBlock;
    state.counters["heap_per_block"] = heapPerBlock;
    state.counters["trimmed_per_block"] = trimmedPerBlock;
    state.counters["heap_last_fifth"] = heapLastFifth;
    state.counters["series"] = series;
}
BENCHMARK(BM_MemoryPerLiveBlock)
    ->Args({0, 20000})
    ->Args({1, 20000})
    ->Args({2, 20000})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Args({2, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
