// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CLowBinsTransform.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/numeric/FftwPlans.h"

namespace Numeric {
namespace {

using Complex = std::complex<float>;
using Fftw::Allocate;
using Fftw::AsFftw;
using Fftw::Buffer;
using Fftw::MakePlanGuarded;
using Fftw::Plan;

constexpr double kTwoPi = 6.283185307179586476925286766559;

// FFTW has straight-line code for short transforms whose prime factors are at most 13; 17 takes
// a general algorithm about twice as slow, larger primes slower still, in the short transforms
// here as in a full one.
constexpr int kFastPrime = 13;
constexpr int kSmallPrime = 17;
constexpr double kSmallPrimePenalty = 2.0;
constexpr double kLargePrimePenalty = 4.0;
// What summing one bin of one part costs beside one step of the short transforms (one sample
// through one factor of two of their length): a complex product and sum in double precision.
constexpr double kSumCost = 6.0;
// The split must cost well under the full transform to be worth its bookkeeping.
constexpr double kWorthShare = 0.5;
// The turning factor is taken afresh every so many parts, so that its rounding cannot add up.
constexpr int kReseedEvery = 64;
// Signals summed in one pass over the parts.
constexpr std::size_t kSignalsPerPass = 8;

int LargestPrimeFactor(int n)
{
    int largest = 1;
    int rest = n;
    for (int p = 2; p * p <= rest; ++p) {
        while (rest % p == 0) {
            largest = p;
            rest /= p;
        }
    }
    return rest > 1 ? std::max(largest, rest) : largest;
}

struct Split
{
    int parts = 0;   // Q
    int length = 0;  // P
    double cost = std::numeric_limits<double>::infinity();
};

// The cheapest P (a divisor of n made of small primes) for `bins` bins.
Split CheapestSplit(int n, int bins)
{
    Split best;
    const auto consider = [&](int p) {
        if (LargestPrimeFactor(p) > kSmallPrime) {
            return;
        }
        const int q = n / p;
        const double steps = double(n) * std::log2(double(std::max(p, 2)));
        const double cost = steps * (LargestPrimeFactor(p) > kFastPrime ? kSmallPrimePenalty : 1.0) +
                            kSumCost * double(bins) * double(q);
        if (cost < best.cost) {
            best = {q, p, cost};
        }
    };
    for (int d = 1; d * d <= n; ++d) {
        if (n % d == 0) {
            consider(d);
            consider(n / d);
        }
    }
    return best;
}

double FullTransformCost(int n)
{
    const double cost = double(n) * std::log2(double(std::max(n, 2)));
    const int largest = LargestPrimeFactor(n);
    return cost * (largest > kSmallPrime ? kLargePrimePenalty : largest > kFastPrime ? kSmallPrimePenalty : 1.0);
}

}  // namespace

struct CLowBinsTransform::Impl
{
    int n = 0;
    int bins = 0;
    int parts = 0;     // Q
    int length = 0;    // P
    int halfBins = 0;  // P / 2 + 1 bins of each part
    Buffer<float> input;
    std::vector<Buffer<Complex>> outputs;  // per signal: bin m of part q at m * Q + q
    Plan plan;
};

CLowBinsTransform::CLowBinsTransform(int length, int bins) : m_impl(std::make_unique<Impl>())
{
    if (length < 1 || bins < 1 || bins > length / 2 + 1) {
        throw std::invalid_argument("Low bins transform needs 1 <= bins <= length / 2 + 1");
    }
    Impl& d = *m_impl;
    d.n = length;
    d.bins = bins;
    const Split split = CheapestSplit(length, bins);
    d.parts = split.parts;
    d.length = split.length;
    d.halfBins = d.length / 2 + 1;
    d.input = Allocate<float>(length);
    d.outputs.push_back(Allocate<Complex>(d.halfBins * d.parts));
    int p = d.length;
    d.plan = MakePlanGuarded([&] {
        return fftwf_plan_many_dft_r2c(1, &p, d.parts, d.input.get(), nullptr, d.parts, 1,
                                       AsFftw(d.outputs.front().get()), nullptr, d.parts, 1,
                                       FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    });
}

CLowBinsTransform::~CLowBinsTransform() = default;

bool CLowBinsTransform::Pays(int length, int bins)
{
    if (length < 2 || bins < 1 || bins > length / 2 + 1) {
        return false;
    }
    return CheapestSplit(length, bins).cost < kWorthShare * FullTransformCost(length);
}

int CLowBinsTransform::Length() const { return m_impl->n; }

int CLowBinsTransform::BinCount() const { return m_impl->bins; }

void CLowBinsTransform::Forward(const std::vector<const float*>& signals, const std::vector<std::complex<float>*>& bins)
{
    Impl& d = *m_impl;
    const std::size_t count = std::min(signals.size(), bins.size());
    while (d.outputs.size() < count) {
        d.outputs.push_back(Allocate<Complex>(d.halfBins * d.parts));
    }
    // The short transforms of every part of every signal.
    for (std::size_t s = 0; s < count; ++s) {
        std::copy_n(signals[s], d.n, d.input.get());
        fftwf_execute_dft_r2c(d.plan.get(), d.input.get(), AsFftw(d.outputs[s].get()));
    }
    // Bin k: the parts' bins k mod P, part q turned by exp(-2 pi i k q / N).
    // Sums in double precision, written out: std::complex's product checks for infinities at
    // every step, which a finite signal never needs.
    for (std::size_t first = 0; first < count; first += kSignalsPerPass) {
        const std::size_t passCount = std::min(kSignalsPerPass, count - first);
        for (int k = 0; k < d.bins; ++k) {
            const int m = k % d.length;
            // A real part's bins above P / 2 are the conjugates of those below.
            const bool mirrored = m >= d.halfBins;
            const int row = mirrored ? d.length - m : m;
            const double sign = mirrored ? -1.0 : 1.0;
            const double step = -kTwoPi * double(k) / double(d.n);
            const double turnRe = std::cos(step);
            const double turnIm = std::sin(step);
            double re[kSignalsPerPass] = {};
            double im[kSignalsPerPass] = {};
            const Complex* rows[kSignalsPerPass] = {};
            for (std::size_t s = 0; s < passCount; ++s) {
                rows[s] = d.outputs[first + s].get() + static_cast<std::size_t>(row) * std::size_t(d.parts);
            }
            for (int start = 0; start < d.parts; start += kReseedEvery) {
                const long long turns = (static_cast<long long>(k) * start) % d.n;
                const double angle = -kTwoPi * double(turns) / double(d.n);
                double factorRe = std::cos(angle);
                double factorIm = std::sin(angle);
                const int end = std::min(d.parts, start + kReseedEvery);
                for (int q = start; q < end; ++q) {
                    for (std::size_t s = 0; s < passCount; ++s) {
                        const double partRe = rows[s][q].real();
                        const double partIm = sign * double(rows[s][q].imag());
                        re[s] += factorRe * partRe - factorIm * partIm;
                        im[s] += factorRe * partIm + factorIm * partRe;
                    }
                    const double nextRe = factorRe * turnRe - factorIm * turnIm;
                    factorIm = factorRe * turnIm + factorIm * turnRe;
                    factorRe = nextRe;
                }
            }
            for (std::size_t s = 0; s < passCount; ++s) {
                bins[first + s][k] = Complex(float(re[s]), float(im[s]));
            }
        }
    }
}

}  // namespace Numeric
