// SPDX-License-Identifier: GPL-3.0-or-later
// What the Spectrum page's chart costs the GUI thread per 65535-sample block, views included:
// the real chart view (SpectrumChart2D.qml, Qt Charts) on the real page view model and measure
// operation with a 30-band limits file, in a window on a display (xvfb-run). Blocks come at 10 a
// second as in bench/measure_pages_load.py; each iteration delivers one block and lets the
// event loop run for the rest of its 100 ms (the chart's row rebuild, its painting, the frame,
// the release of the block that left the window). The time reported is the GUI thread's CPU
// time of that period; "frames" counts the window's frames per block. Run it with
// LIBGL_ALWAYS_SOFTWARE=1 as the load script runs the program.
//
// And the spectrum alarm's check of one such block (no view), with the alarm on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>

#include "app/quick/CLogAxisGridItem.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/pages/MeasureLoad.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMeasure.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "types/core/CAlarm.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CUnits.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

constexpr int kSamples = 65535;
constexpr double kRate = 655350.0;  // 10 blocks a second
constexpr int kPeriodMs = 100;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Mains lines and their harmonics over white noise, as the simulated probe gives them.
QSharedPointer<CMeasureBlock> Block(int index, std::mt19937& generator)
{
    std::normal_distribution<float> noise(0.0f, 0.002f);
    auto block = QSharedPointer<CMeasureBlock>::create();
    block->GetResults().reserve(kSamples);
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1766000000 + index / 10, Qt::UTC);
    for (int i = 0; i < kSamples; ++i) {
        const double t = (static_cast<double>(index) * kSamples + i) / kRate;
        double field = 0.0;
        for (int harmonic = 1; harmonic <= 11; harmonic += 2) {
            field += 0.1 / harmonic * std::sin(2 * M_PI * 50 * harmonic * t);
        }
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(stamp);
        sample->SetNanoseconds(static_cast<quint64>(std::fmod(t, 1.0) * 1e9));
        const float b = static_cast<float>(0.5 + field) + noise(generator);
        sample->SetBx(b * 0.6f);
        sample->SetBy(b * 0.8f);
        sample->SetB(b);
        sample->SetBBprime(b);
        block->AppendResult(sample);
    }
    return block;
}

struct Rig
{
    CSettings settings{QCoreApplication::applicationDirPath()};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    COperationMeasure measure{&settings, &plugins, &supervisor};
    QTemporaryDir folder;
    std::unique_ptr<CSpectrumOperationViewModel> vm;
    std::unique_ptr<QQuickView> view;
    int frames = 0;

    /// Limits of 30 bands `bandHz` wide; the chart view shown in a window when `show`.
    explicit Rig(int bandHz = 20, bool show = true)
    {
        // Frequencies up to half the rate, as the load script's settings end up.
        SetMeasureLoad(settings, measure, kRate, kSamples, kRate / 2);
        const QString limits = folder.filePath(QStringLiteral("thirty_bands.xml"));
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvaneExposureLimitsFile ver=\"1.0\">\n";
        for (int band = 1; band <= 30; ++band) {
            text += "<freqRange><upperFreqLimit>" + QByteArray::number(bandHz * band) +
                    "</upperFreqLimit><freqUnits>Hz</freqUnits><exposureLimitValue>200</exposureLimitValue>"
                    "<valueUnits>\xc2\xb5T</valueUnits></freqRange>\n";
        }
        text += "</QuorvaneExposureLimitsFile>\n";
        QFile file(limits);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            qFatal("cannot write %s", qPrintable(limits));
        }
        file.close();
        measure.GetOperationParameters()->GetLimitsParameters()->SetLimitsFilePath(limits);

        vm = std::make_unique<CSpectrumOperationViewModel>(&measure, nullptr);
        if (!show) {
            return;
        }
        view = std::make_unique<QQuickView>();
        QQmlContext* context = view->engine()->rootContext();
        context->setContextProperty(QStringLiteral("ActivePageViewModel"), vm.get());
        context->setContextProperty(QStringLiteral("ActiveOperation"), &measure);
        view->setInitialProperties(
            {{QStringLiteral("dataModel"),
              QVariant::fromValue<QObject*>(vm->SpectrumOperationDatasetViewModel()->FFTChart2DData())},
             {QStringLiteral("limitFileLoaded"), measure.GetLimitsFileLoaded()},
             {QStringLiteral("limitFileConverted"), measure.GetLimitsFile()->GetConverted()},
             {QStringLiteral("unit"), static_cast<int>(CUnits::MILLI_TESLA)}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(640, 520);  // the chart's size in the program's window as it opens
        view->setSource(QUrl(QStringLiteral("qrc:/Resources/Controls/Chart2D/SpectrumChart2D.qml")));
        QObject::connect(view.get(), &QQuickWindow::frameSwapped, [this] { ++frames; });
        view->show();
    }
    ~Rig()
    {
        view.reset();
        vm.reset();
    }

    void Deliver(const QSharedPointer<CMeasureBlock>& block)
    {
        measure.GetRecordingManager()->AddMeasureBlock(block);
        emit measure.NewMeasure(block);
    }
    void Run(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

void BM_SpectrumChartBlock(benchmark::State& state)
{
    Rig rig;
    std::mt19937 generator(5);
    int index = 0;
    // The window shown, the chart and the dataset in their steady state first.
    rig.Run(500);
    for (; index < 5; ++index) {
        rig.Deliver(Block(index, generator));
        rig.Run(kPeriodMs);
    }
    const int framesBefore = rig.frames;
    int blocks = 0;
    for (auto _ : state) {
        QSharedPointer<CMeasureBlock> block = Block(index++, generator);
        QElapsedTimer made;
        made.start();
        const double start = ThreadCpuSeconds();
        rig.Deliver(block);
        block.reset();
        rig.Run(kPeriodMs);
        state.SetIterationTime(ThreadCpuSeconds() - start);
        ++blocks;
    }
    state.counters["frames"] = static_cast<double>(rig.frames - framesBefore) / std::max(1, blocks);
    state.counters["rows"] = rig.vm->SpectrumOperationDatasetViewModel()->FFTChart2DData()->rowCount();
}
BENCHMARK(BM_SpectrumChartBlock)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50)->Repetitions(3);

// The spectrum alarm's comparison of every bin of a 65535-sample block with the band it lies
// in, the alarm on, limits of 30 bands over the whole range and a spectrum under them (the walk
// goes through every bin).
void BM_SpectrumAlarmCheck(benchmark::State& state)
{
    Rig rig(11000, false);
    rig.measure.GetOperationParameters()->GetAlarmParametersSpectrum()->SetState(CAlarm::Notification);
    std::mt19937 generator(5);
    rig.vm->OnNewMeasure(Block(0, generator));
    const std::vector<float> spectrum(kSamples / 2 + 1, 1e-6f);
    for (auto _ : state) {
        rig.vm->CheckSpectrumAlarm(spectrum);
    }
    state.counters["bands"] = rig.vm->getLimitsCount();
    state.counters["raised"] = rig.vm->AlarmParametersViewModel()->FlagNotification() ? 1 : 0;
}
BENCHMARK(BM_SpectrumAlarmCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
    CLogAxisGridItem::RegisterQmlType();
    return RunRegisteredBenchmarks(argc, argv);
}
