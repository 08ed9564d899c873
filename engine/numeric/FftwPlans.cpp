// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/FftwPlans.h"

#include <algorithm>
#include <cmath>

#include "engine/numeric/PartialSums.h"

namespace Numeric::Fftw {

std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Must not run while the same thread holds PlannerMutex(), as std::mutex is not recursive.
void PlanDeleter::operator()(fftwf_plan plan) const
{
    const std::lock_guard<std::mutex> lock(PlannerMutex());
    fftwf_destroy_plan(plan);
}

float PairScale(const float* signal, int n)
{
    const double squares = PartialSums(signal, static_cast<std::size_t>(std::max(n, 0)),
                                       [](float sample) { return double(sample) * double(sample); });
    if (!(squares > 0.0) || !std::isfinite(squares)) {
        return 1.0f;
    }
    int exponent = 0;
    std::frexp(std::sqrt(squares), &exponent);
    // A root of 6 is 0.75 * 2^3, so the factor is 1/8 and the scaled root 0.75. The clamp keeps
    // the factor a normal float.
    return std::ldexp(1.0f, std::clamp(-exponent, -100, 100));
}

}  // namespace Numeric::Fftw
