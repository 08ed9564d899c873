// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/FftwPlans.h"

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

}  // namespace Numeric::Fftw
