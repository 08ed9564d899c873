// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the numeric routines that run on the GUI thread for every shown block. Block sizes are
// the acquisition rate divided by the display rate, so primes and lengths with large prime factors
// (65521, 65535 = 3 * 5 * 17 * 257) matter as much as powers of two.
//
// The spectrum is measured side by side with the same work done by hand on FFTW (a Hann window
// computed once, one real-to-complex plan made with FFTW_MEASURE, single-sided amplitudes), and
// with Eigen's FFT module on its FFTW back end, the rows interleaved by block size.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/BenchmarkMain.h"
#include "bench/numeric/EigenFftwSpectrum.h"
#include "engine/numeric/CHannWindow.h"
#include "engine/numeric/CRealFourierTransform.h"
#include "engine/numeric/CTransformLease.h"
#include "engine/numeric/Numeric.h"

namespace {

constexpr int kComponents = 5;  // Bx, By, Bz, B, dB
constexpr float kSampleRate = 10000.0f;

std::vector<float> Block(int n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    std::vector<float> signal(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        const double t = double(j) / kSampleRate;
        signal[std::size_t(j)] =
            float(1.5 + std::sin(2.0 * M_PI * 50.0 * t) + 0.3 * std::sin(2.0 * M_PI * 1234.5 * t)) + noise(generator);
    }
    return signal;
}

// One block of each of the five components, each with noise of its own.
std::vector<std::vector<float>> Components(int n)
{
    std::vector<std::vector<float>> components;
    for (int c = 0; c < kComponents; ++c) {
        components.push_back(Block(n, unsigned(c + 1)));
    }
    return components;
}

std::vector<float> Bands(int count)
{
    std::vector<float> upper(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        upper[std::size_t(i)] = kSampleRate / 2.0f * float(i + 1) / float(count);
    }
    return upper;
}

// Drops every plan the routines keep, and FFTW's memory of earlier planning: the state of the
// first block at a new block size.
void ForgetPlans()
{
    Numeric::CTransformLease::ClearCache();
    fftwf_forget_wisdom();
}

// The spectrum straight on FFTW: what ComputeSpectrum does, with nothing around it.
class CFftwReference
{
public:
    explicit CFftwReference(int n)
        : m_n(n),
          m_window(n),
          m_in(fftwf_alloc_real(std::size_t(n))),
          m_out(fftwf_alloc_complex(std::size_t(n / 2 + 1)))
    {
        m_plan = fftwf_plan_dft_r2c_1d(n, m_in, m_out, FFTW_MEASURE);
    }
    ~CFftwReference()
    {
        fftwf_destroy_plan(m_plan);
        fftwf_free(m_in);
        fftwf_free(m_out);
    }
    CFftwReference(const CFftwReference&) = delete;
    CFftwReference& operator=(const CFftwReference&) = delete;

    void Spectrum(const std::vector<float>& signal, std::vector<float>& spectrum)
    {
        const float* w = m_window.Values();
        for (int i = 0; i < m_n; ++i) {
            m_in[i] = signal[std::size_t(i)] * w[i];
        }
        fftwf_execute(m_plan);
        const int last = m_n / 2;
        spectrum.resize(std::size_t(last + 1));
        for (int k = 0; k <= last; ++k) {
            const double re = m_out[k][0];
            const double im = m_out[k][1];
            const double scale = (k == 0 || (m_n % 2 == 0 && k == last)) ? 1.0 : 2.0;
            spectrum[std::size_t(k)] = float(scale * std::sqrt(re * re + im * im) / m_window.Sum());
        }
    }

private:
    int m_n;
    Numeric::CHannWindow m_window;
    float* m_in;
    fftwf_complex* m_out;
    fftwf_plan m_plan;
};

// Measured plans take seconds at the large lengths: one per length for the whole run.
CFftwReference& Reference(int n)
{
    static std::map<int, std::unique_ptr<CFftwReference>> references;
    std::unique_ptr<CFftwReference>& reference = references[n];
    if (!reference) {
        reference = std::make_unique<CFftwReference>(n);
    }
    return *reference;
}

void SpectrumFftwMeasure(benchmark::State& state, int n)
{
    const std::vector<float> signal = Block(n, 1u);
    std::vector<float> spectrum;
    CFftwReference& reference = Reference(n);
    for (auto _ : state) {
        reference.Spectrum(signal, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
}

void SpectrumRoutine(benchmark::State& state, int n)
{
    const std::vector<float> signal = Block(n, 1u);
    std::vector<float> spectrum;
    for (auto _ : state) {
        Numeric::ComputeSpectrum(signal, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
}

void SpectrumEigenFftw(benchmark::State& state, int n)
{
    const std::vector<float> signal = Block(n, 1u);
    std::vector<float> spectrum;
    for (auto _ : state) {
        EigenFftwSpectrum(signal, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
}

// The Spectrum page for every shown block; `cold` drops the plans first, as at the first block of
// a new block size.
void SpectrumAndPeaks(benchmark::State& state, bool cold)
{
    const std::vector<float> signal = Block(int(state.range(0)), 1u);
    std::vector<float> spectrum;
    std::vector<float> frequencies;
    std::vector<float> amplitudes;
    for (auto _ : state) {
        if (cold) {
            ForgetPlans();
        }
        Numeric::ComputeSpectrum(signal, spectrum);
        Numeric::ComputeSpectralPeaks(spectrum, frequencies, amplitudes, kSampleRate / float(signal.size()), 20.0f);
        benchmark::DoNotOptimize(amplitudes.data());
    }
}

// One table of the AC-analysis page: the figure per band for each of the five components;
// `cold` drops the plans first.
void FiguresPerBand(benchmark::State& state, bool cold)
{
    const int n = int(state.range(0));
    const std::vector<float> upper = Bands(int(state.range(1)));
    const int type = int(state.range(2));
    const std::vector<std::vector<float>> components = Components(n);
    std::vector<float> values;
    if (!cold) {
        // Plans made before timing starts: a measured plan takes about a second to make.
        Numeric::ComputeACFigureOfMeritPerBand(components.front(), upper, type, values, kSampleRate);
    }
    for (auto _ : state) {
        if (cold) {
            ForgetPlans();
        }
        for (const std::vector<float>& signal : components) {
            Numeric::ComputeACFigureOfMeritPerBand(signal, upper, type, values, kSampleRate);
            benchmark::DoNotOptimize(values.data());
        }
    }
}

// The same table as the AC-analysis page computes it: the five components together, two of them
// to a transform.
void FiguresPerBandTogether(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<float> upper = Bands(int(state.range(1)));
    const int type = int(state.range(2));
    const std::vector<std::vector<float>> components = Components(n);
    std::vector<const std::vector<float>*> inputs;
    for (const std::vector<float>& component : components) {
        inputs.push_back(&component);
    }
    std::vector<std::vector<float>> values;
    Numeric::ComputeACFiguresOfMeritPerBand(inputs, upper, type, values, kSampleRate);
    for (auto _ : state) {
        Numeric::ComputeACFiguresOfMeritPerBand(inputs, upper, type, values, kSampleRate);
        benchmark::DoNotOptimize(values.data());
    }
}

// The AC-analysis page's table at ten blocks a second of N samples with thirty 20 Hz bands up to
// 600 Hz (bench/measure_pages_load.py's load): the five components one by one (`together`
// false, as the page computed them before) or together.
// What the program does between two blocks leaves none of the table's memory in the caches
// (drawing, the item tree) and the heap full of small free chunks (the last block's 65535 sample
// objects deleted): `afterBlock` does both before every table, outside the timing.
void AfterBlock()
{
    static std::vector<char> sweep(std::size_t(64) << 20, 1);
    for (std::size_t i = 0; i < sweep.size(); i += 64) {
        sweep[i] = char(sweep[i] + 1);
    }
    benchmark::DoNotOptimize(sweep.data());
    constexpr std::size_t kSamples = 65535;
    constexpr std::size_t kSampleBytes = 112;
    std::vector<std::unique_ptr<char[]>> samples(kSamples);
    for (std::unique_ptr<char[]>& sample : samples) {
        sample = std::make_unique<char[]>(kSampleBytes);
    }
    benchmark::DoNotOptimize(samples.data());
}

void PageTable(benchmark::State& state, bool together, bool afterBlock = false)
{
    const int n = int(state.range(0));
    const float rate = 10.0f * float(n);
    std::vector<float> upper;
    for (int b = 1; b <= 30; ++b) {
        upper.push_back(20.0f * float(b));
    }
    const std::vector<std::vector<float>> components = Components(n);
    std::vector<const std::vector<float>*> inputs;
    for (const std::vector<float>& component : components) {
        inputs.push_back(&component);
    }
    std::vector<std::vector<float>> values(components.size());
    const auto table = [&] {
        if (together) {
            Numeric::ComputeACFiguresOfMeritPerBand(inputs, upper, Numeric::kFigureRms, values, rate);
            return;
        }
        for (std::size_t c = 0; c < components.size(); ++c) {
            Numeric::ComputeACFigureOfMeritPerBand(components[c], upper, Numeric::kFigureRms, values[c], rate);
        }
    };
    table();
    for (auto _ : state) {
        if (afterBlock) {
            state.PauseTiming();
            AfterBlock();
            state.ResumeTiming();
        }
        table();
        benchmark::DoNotOptimize(values.data());
    }
}

// One forward transform, with its plan made anew (`cold`) or reused.
void ForwardTransform(benchmark::State& state, bool cold)
{
    const std::vector<float> signal = Block(int(state.range(0)), 1u);
    std::vector<std::complex<float>> bins(signal.size() / 2 + 1);
    Numeric::CRealFourierTransform reused(int(signal.size()));
    for (auto _ : state) {
        if (cold) {
            fftwf_forget_wisdom();
            Numeric::CRealFourierTransform transform(int(signal.size()));
            transform.Forward(signal.data(), bins.data());
        } else {
            reused.Forward(signal.data(), bins.data());
        }
        benchmark::DoNotOptimize(bins.data());
    }
}

void TransformSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int n : {100, 2000, 8192, 32768, 32769, 65498, 65521, 65524, 65535, 65536}) {
        benchmark->Arg(n);
    }
}

void BlockSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int n : {100, 2000, 8192, 65521, 65535, 65536}) {
        benchmark->Arg(n);
    }
}

void BandTables(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"N", "bands", "type"});
    for (int type : {Numeric::kFigureRms, Numeric::kFigurePeakToPeak, Numeric::kFigureStdDev}) {
        for (int n : {100, 2000, 8192, 65521, 65535, 65536}) {
            for (int bands : {1, 10, 30}) {
                benchmark->Args({n, bands, type});
            }
        }
    }
}

void ColdBandTables(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"N", "bands", "type"});
    for (int type : {Numeric::kFigureRms, Numeric::kFigurePeakToPeak}) {
        for (int n : {65521, 65535, 65536}) {
            benchmark->Args({n, 30, type});
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(SpectrumAndPeaks, warm, false)->Apply(BlockSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpectrumAndPeaks, cold, true)->Apply(BlockSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresPerBand, warm, false)->Apply(BandTables)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresPerBand, cold, true)->Apply(ColdBandTables)->Unit(benchmark::kMillisecond);
BENCHMARK(FiguresPerBandTogether)->Apply(BandTables)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTable, one_by_one, false)->Arg(65535)->Arg(65536)->Arg(65521)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTable, together, true)->Arg(65535)->Arg(65536)->Arg(65521)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageTable, together_after_block, true, true)
    ->Arg(65535)
    ->Arg(65536)
    ->Arg(65521)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ForwardTransform, warm, false)->Apply(TransformSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ForwardTransform, cold, true)->Apply(TransformSizes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Interleaved by block size, so that the three rows of one size see the same machine load.
    for (int n : {2000, 8192, 65521, 65535, 65536}) {
        const std::string size = "/" + std::to_string(n);
        benchmark::RegisterBenchmark(("Spectrum/FftwMeasure" + size).c_str(), SpectrumFftwMeasure, n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Spectrum/ComputeSpectrum" + size).c_str(), SpectrumRoutine, n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Spectrum/EigenFftw" + size).c_str(), SpectrumEigenFftw, n)
            ->Unit(benchmark::kMicrosecond);
    }
    return RunRegisteredBenchmarks(argc, argv);
}
