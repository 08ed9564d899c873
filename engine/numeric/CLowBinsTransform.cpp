// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CLowBinsTransform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

#include "engine/numeric/CInterleavedPartsTransform.h"
#include "engine/numeric/FftwPlans.h"

namespace Numeric {
namespace {

using Complex = std::complex<float>;

constexpr double kTwoPi = 6.283185307179586476925286766559;

// What the split costs, in the steps of a full transform (one sample through one factor of two of
// its length in FFTW): a sample through a prime factor f of the parts' length (vector
// instructions across the parts; lanes past the parts cost as much as the others), and summing
// one bin of one part (a complex product and sum in double precision, two of them for a pair of
// signals). Measured on blocks near 65536 samples.
constexpr double kFactorCost = 0.2;
constexpr double kFactorBaseCost = 0.4;
constexpr double kSumCost = 3.2;
// The split must cost well under the full transform to be worth its bookkeeping.
constexpr double kWorthShare = 0.5;
// FFTW's straight-line code covers primes up to 13; 17 takes a general algorithm about twice as
// slow, larger primes slower still.
constexpr int kFastPrime = 13;
constexpr int kSmallPrime = 17;
constexpr double kSmallPrimePenalty = 2.0;
constexpr double kLargePrimePenalty = 4.0;
// The turning factors of the sums are kept in a table up to this many (two doubles each), else
// taken afresh for every block, one bin at a time.
constexpr std::size_t kLargestTurnTable = std::size_t(1) << 17;
// A turning factor taken by steps is taken afresh every so many parts, so that its rounding
// cannot add up.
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

// What a sample costs through the transforms of parts of p samples.
double PartCost(int p)
{
    double cost = 0.0;
    for (int rest = p; rest > 1;) {
        int f = 2;
        while (rest % f != 0) {
            ++f;
        }
        cost += kFactorBaseCost + kFactorCost * f;
        rest /= f;
    }
    return cost;
}

// The cheapest P (a divisor of n whose parts the interleaved transform handles) for `bins` bins.
Split CheapestSplit(int n, int bins)
{
    Split best;
    const auto consider = [&](int p) {
        if (!CInterleavedPartsTransform::Handles(p)) {
            return;
        }
        const int q = n / p;
        const int group = CInterleavedPartsTransform::kLaneGroup;
        const double lanes = double((q + group - 1) / group * group);
        const double cost = double(p) * lanes * PartCost(p) + kSumCost * double(bins) * double(q);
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

// Four partial sums of products in double precision, so that neither waits for the other's
// additions and the compiler keeps them in vector registers.
struct Sums
{
    double re[4] = {};
    double im[4] = {};
    double Re() const { return (re[0] + re[1]) + (re[2] + re[3]); }
    double Im() const { return (im[0] + im[1]) + (im[2] + im[3]); }
};

}  // namespace

struct CLowBinsTransform::Impl
{
    int n = 0;
    int bins = 0;
    int parts = 0;   // Q
    int length = 0;  // P
    int stride = 0;  // floats per row: Q rounded up to a lane group
    // Two real signals x, y go through one complex transform as z = x + i y, real and imaginary
    // parts in planes of P rows: part q's sample j (z[j * Q + q]) at j * stride + q; its bin m at
    // m * stride + q of the spectra. Lanes past Q stay zero.
    std::vector<float> packedRe;
    std::vector<float> packedIm;
    std::vector<float> spectraRe;
    std::vector<float> spectraIm;
    std::unique_ptr<CInterleavedPartsTransform> transform;
    // exp(-2 pi i k q / N) at k * stride + q, zero past Q; empty when too large to keep, then
    // taken into `turnRow` for each bin.
    std::vector<double> turnRe;
    std::vector<double> turnIm;
    std::vector<double> turnRowRe;
    std::vector<double> turnRowIm;

    // The turning factors of bin k: exactly where they start every kReseedEvery parts, by steps
    // between.
    void TakeTurns(int k, double* re, double* im) const
    {
        const double step = -kTwoPi * double(k) / double(n);
        const double turnRe = std::cos(step);
        const double turnIm = std::sin(step);
        for (int start = 0; start < parts; start += kReseedEvery) {
            const long long turns = (static_cast<long long>(k) * start) % n;
            const double angle = -kTwoPi * double(turns) / double(n);
            double factorRe = std::cos(angle);
            double factorIm = std::sin(angle);
            const int end = std::min(parts, start + kReseedEvery);
            for (int q = start; q < end; ++q) {
                re[q] = factorRe;
                im[q] = factorIm;
                const double nextRe = factorRe * turnRe - factorIm * turnIm;
                factorIm = factorRe * turnIm + factorIm * turnRe;
                factorRe = nextRe;
            }
        }
        std::fill(re + parts, re + stride, 0.0);
        std::fill(im + parts, im + stride, 0.0);
    }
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
    d.transform = std::make_unique<CInterleavedPartsTransform>(d.length, d.parts);
    d.stride = d.transform->RowStride();
    const std::size_t plane = std::size_t(d.length) * std::size_t(d.stride);
    d.packedRe.assign(plane, 0.0f);
    d.packedIm.assign(plane, 0.0f);
    d.spectraRe.assign(plane, 0.0f);
    d.spectraIm.assign(plane, 0.0f);
    const std::size_t table = std::size_t(bins) * std::size_t(d.stride);
    if (table <= kLargestTurnTable) {
        d.turnRe.resize(table);
        d.turnIm.resize(table);
        for (int k = 0; k < bins; ++k) {
            const std::size_t row = std::size_t(k) * std::size_t(d.stride);
            for (int q = 0; q < d.parts; ++q) {
                const long long turns = (static_cast<long long>(k) * q) % length;
                const double angle = -kTwoPi * double(turns) / double(length);
                d.turnRe[row + std::size_t(q)] = std::cos(angle);
                d.turnIm[row + std::size_t(q)] = std::sin(angle);
            }
        }
    } else {
        d.turnRowRe.resize(std::size_t(d.stride));
        d.turnRowIm.resize(std::size_t(d.stride));
    }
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

void CLowBinsTransform::Forward(const std::vector<const float*>& inputs, const std::vector<std::complex<float>*>& bins)
{
    const std::size_t count = std::min(inputs.size(), bins.size());
    for (std::size_t first = 0; first < count; first += 2) {
        ForwardPair(inputs[first], first + 1 < count ? inputs[first + 1] : nullptr, bins[first],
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
    const std::size_t stride = std::size_t(d.stride);
    for (int j = 0; j < d.length; ++j) {
        const std::size_t from = std::size_t(j) * std::size_t(d.parts);
        float* re = d.packedRe.data() + std::size_t(j) * stride;
        float* im = d.packedIm.data() + std::size_t(j) * stride;
        for (int q = 0; q < d.parts; ++q) {
            re[q] = x[from + std::size_t(q)] * scaleX;
        }
        if (y) {
            for (int q = 0; q < d.parts; ++q) {
                im[q] = y[from + std::size_t(q)] * scaleY;
            }
        }
    }
    if (!y) {
        std::fill(d.packedIm.begin(), d.packedIm.end(), 0.0f);
    }
    d.transform->Forward(d.packedRe.data(), d.packedIm.data(), d.spectraRe.data(), d.spectraIm.data());
    // Bin k of z: the parts' bins k mod P, part q turned by w^q with w = exp(-2 pi i k / N); bin
    // N - k: the parts' bins -k mod P turned by conj(w)^q. As x and y are real,
    // X[k] = (Z[k] + conj(Z[N - k])) / 2 and Y[k] = (Z[k] - conj(Z[N - k])) / 2i.
    for (int k = 0; k < d.bins; ++k) {
        const int m = k % d.length;
        const int mirror = (d.length - m) % d.length;
        const double* turnRe = nullptr;
        const double* turnIm = nullptr;
        if (d.turnRe.empty()) {
            d.TakeTurns(k, d.turnRowRe.data(), d.turnRowIm.data());
            turnRe = d.turnRowRe.data();
            turnIm = d.turnRowIm.data();
        } else {
            turnRe = d.turnRe.data() + std::size_t(k) * stride;
            turnIm = d.turnIm.data() + std::size_t(k) * stride;
        }
        const float* upRe = d.spectraRe.data() + std::size_t(m) * stride;
        const float* upIm = d.spectraIm.data() + std::size_t(m) * stride;
        const float* downRe = d.spectraRe.data() + std::size_t(mirror) * stride;
        const float* downIm = d.spectraIm.data() + std::size_t(mirror) * stride;
        Sums up;
        Sums down;
        // The rows hold whole lane groups, a multiple of four; lanes past Q turn by zero.
        if (y) {
            for (std::size_t q = 0; q < stride; q += 4) {
                for (std::size_t w = 0; w < 4; ++w) {
                    const double c = turnRe[q + w];
                    const double s = turnIm[q + w];
                    const double aRe = upRe[q + w];
                    const double aIm = upIm[q + w];
                    const double bRe = downRe[q + w];
                    const double bIm = downIm[q + w];
                    up.re[w] += c * aRe - s * aIm;
                    up.im[w] += c * aIm + s * aRe;
                    // conj(turn) * down
                    down.re[w] += c * bRe + s * bIm;
                    down.im[w] += c * bIm - s * bRe;
                }
            }
        } else {
            for (std::size_t q = 0; q < stride; q += 4) {
                for (std::size_t w = 0; w < 4; ++w) {
                    const double c = turnRe[q + w];
                    const double s = turnIm[q + w];
                    const double aRe = upRe[q + w];
                    const double aIm = upIm[q + w];
                    up.re[w] += c * aRe - s * aIm;
                    up.im[w] += c * aIm + s * aRe;
                }
            }
            binsX[k] = Complex(float(up.Re() / scaleX), float(up.Im() / scaleX));
            continue;
        }
        const double upSumRe = up.Re();
        const double upSumIm = up.Im();
        const double downSumRe = down.Re();
        const double downSumIm = down.Im();
        // Z[k] + conj(Z[N - k]) and Z[k] - conj(Z[N - k]).
        const double sumRe = upSumRe + downSumRe;
        const double sumIm = upSumIm - downSumIm;
        const double differenceRe = upSumRe - downSumRe;
        const double differenceIm = upSumIm + downSumIm;
        const double halfX = 0.5 / double(scaleX);
        const double halfY = 0.5 / double(scaleY);
        binsX[k] = Complex(float(sumRe * halfX), float(sumIm * halfX));
        binsY[k] = Complex(float(differenceIm * halfY), float(-differenceRe * halfY));
    }
}

}  // namespace Numeric
