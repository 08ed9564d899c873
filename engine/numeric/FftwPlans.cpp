// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/FftwPlans.h"

#include <algorithm>
#include <cmath>

namespace Numeric::Fftw {

std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

void PlanDeleter::operator()(fftwf_plan plan) const
{
    const std::lock_guard<std::mutex> lock(PlannerMutex());
    fftwf_destroy_plan(plan);
}

float PairScale(const float* signal, int n)
{
    // Four sums, so that the additions need not wait for one another.
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        for (int k = 0; k < 4; ++k) {
            sums[k] += double(signal[j + k]) * double(signal[j + k]);
        }
    }
    for (; j < n; ++j) {
        sums[0] += double(signal[j]) * double(signal[j]);
    }
    const double squares = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    if (!(squares > 0.0) || !std::isfinite(squares)) {
        return 1.0f;
    }
    int exponent = 0;
    std::frexp(std::sqrt(squares), &exponent);
    return std::ldexp(1.0f, std::clamp(-exponent, -100, 100));
}

}  // namespace Numeric::Fftw
