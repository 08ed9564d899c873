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
    int parts = 0;   // Q
    int length = 0;  // P
    // Two real signals x, y go through one complex transform as z = x + i y: part q's sample j
    // at j * Q + q in `packed`, its bin m at m * Q + q in `spectra`. Out of place: FFTW plans an
    // in-place batch of this layout with a buffer it allocates on every run, and its real
    // transforms of these short lengths allocate one per part, which costs far more than the
    // transforms on a heap a block's samples have just been freed from.
    Buffer<Complex> packed;
    Buffer<Complex> spectra;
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
    d.packed = Allocate<Complex>(length);
    d.spectra = Allocate<Complex>(length);
    int p = d.length;
    d.plan = MakePlanGuarded([&] {
        return fftwf_plan_many_dft(1, &p, d.parts, AsFftw(d.packed.get()), nullptr, d.parts, 1, AsFftw(d.spectra.get()),
                                   nullptr, d.parts, 1, FFTW_FORWARD, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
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
    const std::size_t count = std::min(signals.size(), bins.size());
    for (std::size_t first = 0; first < count; first += 2) {
        ForwardPair(signals[first], first + 1 < count ? signals[first + 1] : nullptr, bins[first],
                    first + 1 < count ? bins[first + 1] : nullptr);
    }
}

void CLowBinsTransform::ForwardPair(const float* x, const float* y, std::complex<float>* binsX,
                                    std::complex<float>* binsY)
{
    Impl& d = *m_impl;
    // Each signal brought near unit size by a power of two, so that neither drowns in the
    // rounding of the other's bins; undone exactly at the end.
    const float scaleX = Fftw::PairScale(x, d.n);
    const float scaleY = y ? Fftw::PairScale(y, d.n) : 1.0f;
    Complex* z = d.packed.get();
    if (y) {
        for (int j = 0; j < d.n; ++j) {
            z[j] = Complex(x[j] * scaleX, y[j] * scaleY);
        }
    } else {
        for (int j = 0; j < d.n; ++j) {
            z[j] = Complex(x[j] * scaleX, 0.0f);
        }
    }
    fftwf_execute_dft(d.plan.get(), AsFftw(d.packed.get()), AsFftw(d.spectra.get()));
    const Complex* spectra = d.spectra.get();
    // Bin k of z: the parts' bins k mod P, part q turned by w^q with w = exp(-2 pi i k / N); bin
    // N - k: the parts' bins -k mod P turned by conj(w)^q. As x and y are real,
    // X[k] = (Z[k] + conj(Z[N - k])) / 2 and Y[k] = (Z[k] - conj(Z[N - k])) / 2i.
    // Sums in double precision, written out: std::complex's product checks for infinities at
    // every step, which a finite signal never needs.
    for (int k = 0; k < d.bins; ++k) {
        const int m = k % d.length;
        const int mirror = (d.length - m) % d.length;
        const Complex* up = spectra + static_cast<std::size_t>(m) * std::size_t(d.parts);
        const Complex* down = spectra + static_cast<std::size_t>(mirror) * std::size_t(d.parts);
        const double step = -kTwoPi * double(k) / double(d.n);
        const double turnRe = std::cos(step);
        const double turnIm = std::sin(step);
        double upRe = 0.0;
        double upIm = 0.0;
        double downRe = 0.0;
        double downIm = 0.0;
        for (int start = 0; start < d.parts; start += kReseedEvery) {
            const long long turns = (static_cast<long long>(k) * start) % d.n;
            const double angle = -kTwoPi * double(turns) / double(d.n);
            double factorRe = std::cos(angle);
            double factorIm = std::sin(angle);
            const int end = std::min(d.parts, start + kReseedEvery);
            for (int q = start; q < end; ++q) {
                const double aRe = up[q].real();
                const double aIm = up[q].imag();
                upRe += factorRe * aRe - factorIm * aIm;
                upIm += factorRe * aIm + factorIm * aRe;
                if (y) {
                    // conj(factor) * down[q]
                    const double bRe = down[q].real();
                    const double bIm = down[q].imag();
                    downRe += factorRe * bRe + factorIm * bIm;
                    downIm += factorRe * bIm - factorIm * bRe;
                }
                const double nextRe = factorRe * turnRe - factorIm * turnIm;
                factorIm = factorRe * turnIm + factorIm * turnRe;
                factorRe = nextRe;
            }
        }
        if (!y) {
            binsX[k] = Complex(float(upRe / scaleX), float(upIm / scaleX));
            continue;
        }
        // Z[k] + conj(Z[N - k]) and Z[k] - conj(Z[N - k]).
        const double sumRe = upRe + downRe;
        const double sumIm = upIm - downIm;
        const double differenceRe = upRe - downRe;
        const double differenceIm = upIm + downIm;
        const double halfX = 0.5 / double(scaleX);
        const double halfY = 0.5 / double(scaleY);
        binsX[k] = Complex(float(sumRe * halfX), float(sumIm * halfX));
        binsY[k] = Complex(float(differenceIm * halfY), float(-differenceRe * halfY));
    }
}

}  // namespace Numeric
