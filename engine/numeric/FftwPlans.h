// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// FFTW's plans and aligned buffers as owning handles, for the transforms of this folder (the
// header is private to it: nothing outside includes FFTW).
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace Numeric::Fftw {

/// FFTW's planner keeps global state (wisdom, twiddle tables) and must never run on two threads
/// at once; executing finished plans may. Every plan is made and destroyed under this lock.
std::mutex& PlannerMutex();

struct PlanDeleter
{
    void operator()(fftwf_plan plan) const;
};
using Plan = std::unique_ptr<std::remove_pointer_t<fftwf_plan>, PlanDeleter>;

struct BufferDeleter
{
    void operator()(void* buffer) const { fftwf_free(buffer); }
};
template <typename T>
using Buffer = std::unique_ptr<T[], BufferDeleter>;

/// `count` values (at least one), zero, aligned as FFTW's fastest plans want them.
template <typename T>
Buffer<T> Allocate(int count)
{
    const int size = std::max(count, 1);
    void* memory = fftwf_malloc(sizeof(T) * std::size_t(size));
    if (!memory) {
        throw std::bad_alloc();
    }
    std::fill_n(static_cast<T*>(memory), size, T());
    return Buffer<T>(static_cast<T*>(memory));
}

/// The power of two that brings the root of the sum of squares of a signal of `n` samples near 1
/// (1 for an all-zero or not finite signal), so that two signals packed into one complex
/// transform hold their own beside each other. Multiplying by it is exact for every sample that
/// neither overflows nor becomes subnormal, which a factor that only evens out two signals' sizes
/// does not cause in practice.
float PairScale(const float* signal, int n);

inline fftwf_complex* AsFftw(std::complex<float>* values) { return reinterpret_cast<fftwf_complex*>(values); }

/// The plan make() returns, made under the planner lock; throws when FFTW cannot plan.
template <typename MakePlan>
Plan MakePlanGuarded(MakePlan&& make)
{
    fftwf_plan plan = nullptr;
    {
        const std::lock_guard<std::mutex> lock(PlannerMutex());
        plan = make();
    }
    if (!plan) {
        throw std::runtime_error("FFTW could not plan a transform");
    }
    return Plan(plan);
}

}  // namespace Numeric::Fftw
