// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CInterleavedPartsTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Numeric {
namespace {

constexpr int kWidth = CInterleavedPartsTransform::kLaneGroup;
constexpr double kTwoPi = 6.283185307179586476925286766559;

int SmallestPrimeFactor(int n)
{
    for (int p = 2; p * p <= n; ++p) {
        if (n % p == 0) {
            return p;
        }
    }
    return n;
}

// cos and sin of 2 pi j m / p for j, m = 1 .. (p - 1) / 2 at [m - 1][j - 1], rounded from double
// precision.
template <int p>
struct Roots
{
    static constexpr int h = (p - 1) / 2;
    Roots()
    {
        for (int m = 1; m <= h; ++m) {
            for (int j = 1; j <= h; ++j) {
                const double angle = kTwoPi * double(j * m % p) / double(p);
                cosines[m - 1][j - 1] = float(std::cos(angle));
                sines[m - 1][j - 1] = float(std::sin(angle));
            }
        }
    }
    float cosines[h > 0 ? h : 1][h > 0 ? h : 1] = {};
    float sines[h > 0 ? h : 1][h > 0 ? h : 1] = {};
};

template <int p>
const Roots<p>& RootsOf()
{
    static const Roots<p> roots;
    return roots;
}

// Four lanes as one vector of the compiler's (two halves of a group, one instruction each).
using Lanes = float __attribute__((vector_size(16)));
constexpr int kLanes = 4;

Lanes Load(const float* from)
{
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

void Store(float* to, Lanes lanes) { std::memcpy(to, &lanes, sizeof lanes); }

// One step of radix p over every lane: v_r = in_r * turn_r (turn_0 = 1; no turns when `turnRe`
// is null), out_m = sum over r of v_r exp(-2 pi i r m / p). For odd p the inputs pair as
// s_j = v_j + v_(p-j) and d_j = v_j - v_(p-j); with a_m = v_0 + sum cos(2 pi j m / p) s_j and
// b_m = sum sin(2 pi j m / p) d_j, out_m = a_m - i b_m and out_(p-m) = a_m + i b_m: half the
// products of the plain sums.
template <int p>
void Radix(const float* const* inRe, const float* const* inIm, const float* turnRe, const float* turnIm,
           float* const* outRe, float* const* outIm, int stride)
{
    constexpr int h = (p - 1) / 2;
    for (int l = 0; l < stride; l += kLanes) {
        Lanes vr[p];
        Lanes vi[p];
        for (int r = 0; r < p; ++r) {
            vr[r] = Load(inRe[r] + l);
            vi[r] = Load(inIm[r] + l);
        }
        if (turnRe) {
            for (int r = 1; r < p; ++r) {
                const float c = turnRe[r];
                const float s = turnIm[r];
                const Lanes re = vr[r] * c - vi[r] * s;
                vi[r] = vr[r] * s + vi[r] * c;
                vr[r] = re;
            }
        }
        if constexpr (p == 2) {
            Store(outRe[0] + l, vr[0] + vr[1]);
            Store(outIm[0] + l, vi[0] + vi[1]);
            Store(outRe[1] + l, vr[0] - vr[1]);
            Store(outIm[1] + l, vi[0] - vi[1]);
        } else {
            const Roots<p>& roots = RootsOf<p>();
            Lanes sr[h];
            Lanes si[h];
            Lanes dr[h];
            Lanes di[h];
            Lanes zr = vr[0];
            Lanes zi = vi[0];
            for (int j = 1; j <= h; ++j) {
                sr[j - 1] = vr[j] + vr[p - j];
                si[j - 1] = vi[j] + vi[p - j];
                dr[j - 1] = vr[j] - vr[p - j];
                di[j - 1] = vi[j] - vi[p - j];
                zr += sr[j - 1];
                zi += si[j - 1];
            }
            Store(outRe[0] + l, zr);
            Store(outIm[0] + l, zi);
            for (int m = 1; m <= h; ++m) {
                Lanes ar = vr[0];
                Lanes ai = vi[0];
                Lanes br = {};
                Lanes bi = {};
                for (int j = 1; j <= h; ++j) {
                    const float c = roots.cosines[m - 1][j - 1];
                    const float s = roots.sines[m - 1][j - 1];
                    ar += c * sr[j - 1];
                    ai += c * si[j - 1];
                    br += s * dr[j - 1];
                    bi += s * di[j - 1];
                }
                Store(outRe[m] + l, ar + bi);
                Store(outIm[m] + l, ai - br);
                Store(outRe[p - m] + l, ar - bi);
                Store(outIm[p - m] + l, ai + br);
            }
        }
    }
}

using RadixStep = void (*)(const float* const*, const float* const*, const float*, const float*, float* const*,
                           float* const*, int);

RadixStep StepOf(int p)
{
    switch (p) {
        case 2:
            return &Radix<2>;
        case 3:
            return &Radix<3>;
        case 5:
            return &Radix<5>;
        case 7:
            return &Radix<7>;
        case 11:
            return &Radix<11>;
        case 13:
            return &Radix<13>;
        case 17:
            return &Radix<17>;
        default:
            return nullptr;
    }
}

// One level of the split: a length L = radix * M transform from `radix` transforms of length M
// of every radix-th sample, each bin m' of part r turned by exp(-2 pi i r m' / L) before the
// radix step joins them.
struct Level
{
    int radix = 1;
    int length = 1;
    RadixStep step = nullptr;
    std::vector<float> turnRe;  // at m' * radix + r
    std::vector<float> turnIm;
    std::vector<float> scratchRe;  // the M-sample transforms, `length` rows
    std::vector<float> scratchIm;
};

}  // namespace

struct CInterleavedPartsTransform::Impl
{
    int length = 1;
    int stride = kWidth;
    std::vector<Level> levels;

    // The transform of `levels[level].length` samples at rows 0, step, 2 step, ... of `in` into
    // consecutive rows of `out`.
    void Run(std::size_t level, const float* inRe, const float* inIm, int step, float* outRe, float* outIm)
    {
        Level& d = levels[level];
        const int p = d.radix;
        const int m = d.length / p;
        const std::size_t row = std::size_t(stride);
        std::array<const float*, kLargestFactor> fromRe{};
        std::array<const float*, kLargestFactor> fromIm{};
        std::array<float*, kLargestFactor> toRe{};
        std::array<float*, kLargestFactor> toIm{};
        if (m == 1) {
            for (int r = 0; r < p; ++r) {
                fromRe[std::size_t(r)] = inRe + std::size_t(r) * std::size_t(step) * row;
                fromIm[std::size_t(r)] = inIm + std::size_t(r) * std::size_t(step) * row;
                toRe[std::size_t(r)] = outRe + std::size_t(r) * row;
                toIm[std::size_t(r)] = outIm + std::size_t(r) * row;
            }
            d.step(fromRe.data(), fromIm.data(), nullptr, nullptr, toRe.data(), toIm.data(), stride);
            return;
        }
        float* partRe = d.scratchRe.data();
        float* partIm = d.scratchIm.data();
        for (int r = 0; r < p; ++r) {
            const std::size_t offset = std::size_t(r) * std::size_t(step) * row;
            const std::size_t into = std::size_t(r) * std::size_t(m) * row;
            Run(level + 1, inRe + offset, inIm + offset, step * p, partRe + into, partIm + into);
        }
        for (int k = 0; k < m; ++k) {
            for (int r = 0; r < p; ++r) {
                const std::size_t from = (std::size_t(r) * std::size_t(m) + std::size_t(k)) * row;
                const std::size_t to = (std::size_t(k) + std::size_t(r) * std::size_t(m)) * row;
                fromRe[std::size_t(r)] = partRe + from;
                fromIm[std::size_t(r)] = partIm + from;
                toRe[std::size_t(r)] = outRe + to;
                toIm[std::size_t(r)] = outIm + to;
            }
            const std::size_t turn = std::size_t(k) * std::size_t(p);
            d.step(fromRe.data(), fromIm.data(), d.turnRe.data() + turn, d.turnIm.data() + turn, toRe.data(),
                   toIm.data(), stride);
        }
    }
};

CInterleavedPartsTransform::CInterleavedPartsTransform(int length, int parts) : m_impl(std::make_unique<Impl>())
{
    if (length < 1 || parts < 1 || !Handles(length)) {
        throw std::invalid_argument("Interleaved parts transform needs parts whose length has only small factors");
    }
    Impl& d = *m_impl;
    d.length = length;
    d.stride = (parts + kWidth - 1) / kWidth * kWidth;
    const std::size_t row = std::size_t(d.stride);
    for (int rest = length; rest > 1;) {
        Level level;
        level.radix = SmallestPrimeFactor(rest);
        level.length = rest;
        level.step = StepOf(level.radix);
        const int m = rest / level.radix;
        if (m > 1) {
            level.turnRe.resize(std::size_t(rest));
            level.turnIm.resize(std::size_t(rest));
            for (int k = 0; k < m; ++k) {
                for (int r = 0; r < level.radix; ++r) {
                    const double angle = -kTwoPi * double(r * k) / double(rest);
                    level.turnRe[std::size_t(k * level.radix + r)] = float(std::cos(angle));
                    level.turnIm[std::size_t(k * level.radix + r)] = float(std::sin(angle));
                }
            }
            level.scratchRe.assign(std::size_t(rest) * row, 0.0f);
            level.scratchIm.assign(std::size_t(rest) * row, 0.0f);
        }
        d.levels.push_back(std::move(level));
        rest = m;
    }
}

CInterleavedPartsTransform::~CInterleavedPartsTransform() = default;

bool CInterleavedPartsTransform::Handles(int length)
{
    if (length < 1) {
        return false;
    }
    for (int rest = length; rest > 1;) {
        const int p = SmallestPrimeFactor(rest);
        if (!StepOf(p)) {
            return false;
        }
        rest /= p;
    }
    return true;
}

int CInterleavedPartsTransform::Length() const { return m_impl->length; }

int CInterleavedPartsTransform::RowStride() const { return m_impl->stride; }

void CInterleavedPartsTransform::Forward(const float* inRe, const float* inIm, float* outRe, float* outIm)
{
    Impl& d = *m_impl;
    if (d.levels.empty()) {
        std::copy_n(inRe, d.stride, outRe);
        std::copy_n(inIm, d.stride, outIm);
        return;
    }
    d.Run(0, inRe, inIm, 1, outRe, outIm);
}

}  // namespace Numeric
