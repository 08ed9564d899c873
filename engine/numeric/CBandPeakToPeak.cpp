// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CBandPeakToPeak.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/numeric/FftwPlans.h"

namespace Numeric {
namespace {

using Complex = std::complex<float>;

// Planned from FFTW's estimate, like the other transforms: a measured plan would run the table
// about a fifth faster but costs over a second to make at block sizes near 65536, and that
// second would freeze the window at the first block after every start or change of block size.
constexpr unsigned kPlanFlags = FFTW_ESTIMATE | FFTW_PRESERVE_INPUT;

// Finite floats ordered as integers: the bits of a non-negative float already are; a negative one
// gets its magnitude bits flipped. Integer minima and maxima vectorise where float ones (which
// must respect NaN) do not. The map is its own inverse.
std::int32_t OrderedKey(std::int32_t bits) { return bits ^ ((bits >> 31) & 0x7fffffff); }

float FromOrderedKey(std::int32_t key)
{
    const std::int32_t bits = OrderedKey(key);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Extremes of the real and of the imaginary parts of z[0 .. n-1], and whether either part holds
// an infinity or NaN (all exponent bits set).
struct Extremes
{
    float lowest[2];
    float highest[2];
    bool notFinite[2];
};

Extremes FindExtremes(const Complex* z, int n)
{
    constexpr std::int32_t kExponent = 0x7f800000;
    const float* parts = reinterpret_cast<const float*>(z);
    std::int32_t lowest[2] = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
    std::int32_t highest[2] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    std::int32_t special[2] = {0, 0};
    for (int j = 0; j < n; ++j) {
        std::int32_t re = 0;
        std::int32_t im = 0;
        std::memcpy(&re, parts + 2 * j, sizeof re);
        std::memcpy(&im, parts + 2 * j + 1, sizeof im);
        special[0] |= int((re & kExponent) == kExponent);
        special[1] |= int((im & kExponent) == kExponent);
        re = OrderedKey(re);
        im = OrderedKey(im);
        lowest[0] = std::min(lowest[0], re);
        highest[0] = std::max(highest[0], re);
        lowest[1] = std::min(lowest[1], im);
        highest[1] = std::max(highest[1], im);
    }
    Extremes extremes{};
    for (int part = 0; part < 2; ++part) {
        extremes.lowest[part] = FromOrderedKey(lowest[part]);
        extremes.highest[part] = FromOrderedKey(highest[part]);
        extremes.notFinite[part] = special[part] != 0;
    }
    return extremes;
}

}  // namespace

BandRanges Disjoint(const BandRanges& ranges)
{
    BinRange first = ranges[0];
    BinRange second = ranges[1];
    if (first.IsEmpty() || (!second.IsEmpty() && second.begin < first.begin)) {
        std::swap(first, second);
    }
    if (!second.IsEmpty() && second.begin <= first.end) {
        first.end = std::max(first.end, second.end);
        second = BinRange{};
    }
    return {first, second};
}

struct CBandPeakToPeak::Impl
{
    explicit Impl(int length) : n(length), in(Fftw::Allocate<Complex>(length)), out(Fftw::Allocate<Complex>(length))
    {
        plan = Fftw::MakePlanGuarded([&] {
            return fftwf_plan_dft_1d(n, Fftw::AsFftw(in.get()), Fftw::AsFftw(out.get()), FFTW_BACKWARD, kPlanFlags);
        });
        // Measuring runs the candidates on the arrays.
        std::fill_n(in.get(), n, Complex(0.0f, 0.0f));
    }

    // Adds the band's bins to the input, as the real part of the inverse (`imaginary` false) or
    // as its imaginary part: v = Y1 + i Y2 over the whole Hermitian-extended spectra, whose
    // inverse is y1 + i y2 as y1 and y2 are real. Bin k > 0 below N/2 also stands for its mirror
    // image N - k, which holds its conjugate; bin 0 and, for even N, bin N/2 hold their real part
    // only, as a real signal has no other.
    void Add(const Complex* bins, const BandRanges& band, bool imaginary)
    {
        const auto slot = [imaginary](Complex y) { return imaginary ? Complex(-y.imag(), y.real()) : y; };
        Complex* v = in.get();
        for (const BinRange& range : Disjoint(band)) {
            for (long k = range.begin; k < range.end; ++k) {
                const Complex y = bins[k];
                if (k == 0 || 2 * k == n) {
                    v[k] += slot(Complex(y.real(), 0.0f));
                } else {
                    v[k] += slot(y);
                    v[n - k] += slot(std::conj(y));
                }
            }
        }
    }

    void Clear(const BandRanges& band)
    {
        Complex* v = in.get();
        for (const BinRange& range : band) {
            for (long k = range.begin; k < range.end; ++k) {
                v[k] = Complex(0.0f, 0.0f);
                v[(n - k) % n] = Complex(0.0f, 0.0f);
            }
        }
    }

    int n;
    Fftw::Buffer<Complex> in;  // zero but for the bins of the bands being transformed
    Fftw::Buffer<Complex> out;
    Fftw::Plan plan;
};

CBandPeakToPeak::CBandPeakToPeak(int length) : m_impl(std::make_unique<Impl>(std::max(length, 1))) {}

CBandPeakToPeak::~CBandPeakToPeak() = default;

void CBandPeakToPeak::Forward(const float* signal, std::complex<float>* bins)
{
    Impl& d = *m_impl;
    Complex* v = d.in.get();
    for (int j = 0; j < d.n; ++j) {
        v[j] = Complex(signal[j], 0.0f);
    }
    fftwf_execute(d.plan.get());
    std::fill_n(v, d.n, Complex(0.0f, 0.0f));
    const Complex* z = d.out.get();
    for (int k = 0; k <= d.n / 2; ++k) {
        bins[k] = std::conj(z[k]);
    }
}

bool CBandPeakToPeak::Pair(const std::complex<float>* bins, const BandRanges& first, const BandRanges* second,
                           float& value1, float& value2)
{
    Impl& d = *m_impl;
    d.Add(bins, first, false);
    if (second) {
        d.Add(bins, *second, true);
    }
    fftwf_execute(d.plan.get());
    d.Clear(first);
    if (second) {
        d.Clear(*second);
    }

    const Extremes extremes = FindExtremes(d.out.get(), d.n);
    if (extremes.notFinite[0] || (second && extremes.notFinite[1])) {
        return false;
    }
    // The samples are the output scaled by 1/N; scaling keeps the order, so the extremes of the
    // samples are the scaled extremes.
    const float scale = 1.0f / float(d.n);
    const auto peakToPeak = [&](int part) { return extremes.highest[part] * scale - extremes.lowest[part] * scale; };
    value1 = peakToPeak(0);
    if (second) {
        value2 = peakToPeak(1);
    }
    return true;
}

}  // namespace Numeric
