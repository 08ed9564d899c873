// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the numeric routines that run on the GUI thread for every shown block. Block sizes are
// the acquisition rate divided by the display rate, so primes and lengths with large prime factors
// (65521, 65535 = 3 * 5 * 17 * 257) matter as much as powers of two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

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
    std::vector<float> signal(n);
    for (int j = 0; j < n; ++j) {
        const double t = double(j) / kSampleRate;
        signal[j] =
            float(1.5 + std::sin(2.0 * M_PI * 50.0 * t) + 0.3 * std::sin(2.0 * M_PI * 1234.5 * t)) + noise(generator);
    }
    return signal;
}

std::vector<float> Bands(int count)
{
    std::vector<float> upper(count);
    for (int i = 0; i < count; ++i) {
        upper[i] = kSampleRate / 2.0f * float(i + 1) / float(count);
    }
    return upper;
}

// The Spectrum page for every shown block; `cold` drops the cached tables first, as at the first
// block of a new block size.
void SpectrumAndPeaks(benchmark::State& state, bool cold)
{
    const std::vector<float> signal = Block(int(state.range(0)), 1u);
    std::vector<float> spectrum;
    std::vector<float> frequencies;
    std::vector<float> amplitudes;
    for (auto _ : state) {
        if (cold) {
            Numeric::CTransformLease::ClearCache();
        }
        Numeric::ComputeSpectrum(signal, spectrum);
        Numeric::ComputeSpectralPeaks(spectrum, frequencies, amplitudes, kSampleRate / float(signal.size()), 20.0f);
        benchmark::DoNotOptimize(amplitudes.data());
    }
}

// One table of the AC-analysis page: the figure per band for each of the five components.
void FiguresPerBand(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<float> upper = Bands(int(state.range(1)));
    const int type = int(state.range(2));
    std::vector<std::vector<float>> components;
    for (int c = 0; c < kComponents; ++c) {
        components.push_back(Block(n, unsigned(c + 1)));
    }
    std::vector<float> values;
    for (auto _ : state) {
        for (const std::vector<float>& signal : components) {
            Numeric::ComputeACFigureOfMeritPerBand(signal, upper, type, values, kSampleRate);
            benchmark::DoNotOptimize(values.data());
        }
    }
}

// One forward transform, with its tables built anew (`cold`) or reused.
void ForwardTransform(benchmark::State& state, bool cold)
{
    const std::vector<float> signal = Block(int(state.range(0)), 1u);
    std::vector<std::complex<float>> bins(signal.size() / 2 + 1);
    Numeric::CRealFourierTransform reused(int(signal.size()));
    for (auto _ : state) {
        if (cold) {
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

}  // namespace

BENCHMARK_CAPTURE(SpectrumAndPeaks, warm, false)->Apply(BlockSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpectrumAndPeaks, cold, true)->Apply(BlockSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(FiguresPerBand)->Apply(BandTables)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ForwardTransform, warm, false)->Apply(TransformSizes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ForwardTransform, cold, true)->Apply(TransformSizes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
