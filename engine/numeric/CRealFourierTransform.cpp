// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/CRealFourierTransform.h"

#include <fftw3.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace Numeric {
namespace {

using Complex = std::complex<float>;

// FFTW's planner keeps global state (wisdom, twiddle tables) and must never run on two threads at
// once; executing finished plans may.
std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct PlanDeleter
{
    void operator()(fftwf_plan plan) const
    {
        const std::lock_guard<std::mutex> lock(PlannerMutex());
        fftwf_destroy_plan(plan);
    }
};
using Plan = std::unique_ptr<std::remove_pointer_t<fftwf_plan>, PlanDeleter>;

struct BufferDeleter
{
    void operator()(void* buffer) const { fftwf_free(buffer); }
};
template <typename T>
using Buffer = std::unique_ptr<T[], BufferDeleter>;

template <typename T>
Buffer<T> Allocate(int count)
{
    void* memory = fftwf_malloc(sizeof(T) * std::size_t(std::max(count, 1)));
    if (!memory) {
        throw std::bad_alloc();
    }
    std::fill_n(static_cast<T*>(memory), std::max(count, 1), T());
    return Buffer<T>(static_cast<T*>(memory));
}

fftwf_complex* AsFftw(Complex* values) { return reinterpret_cast<fftwf_complex*>(values); }

// FFTW_ESTIMATE picks a plan from operation counts without timing candidates, so planning costs
// about a millisecond at 65536 where FFTW_MEASURE takes seconds; ESTIMATE also leaves the arrays
// alone while planning.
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

// The complex and complex-to-real plans may overwrite their input, which is scratch; the
// real-to-complex plan keeps Signal(), as Forward() promises.
constexpr unsigned kScratchInput = FFTW_ESTIMATE | FFTW_DESTROY_INPUT;
constexpr unsigned kKeptInput = FFTW_ESTIMATE | FFTW_PRESERVE_INPUT;

// FFTW's real transforms of a length with a large prime factor run up to half again slower than
// its complex ones of the same length, so those lengths go through a complex transform with a
// zero imaginary part.
bool PrefersComplexForward(int length)
{
    constexpr int kLargePrime = 500;
    int rest = length;
    int largest = 1;
    for (int p = 2; p * p <= rest; ++p) {
        while (rest % p == 0) {
            largest = p;
            rest /= p;
        }
    }
    return std::max(largest, rest) > kLargePrime;
}

}  // namespace

struct CRealFourierTransform::CPairBuffers::Impl
{
    explicit Impl(int length) : in(Allocate<Complex>(length)), out(Allocate<Complex>(length)), n(length) {}

    Buffer<Complex> in;
    Buffer<Complex> out;
    int n;
};

CRealFourierTransform::CPairBuffers::CPairBuffers(int length) : m_impl(std::make_unique<Impl>(length)) {}

CRealFourierTransform::CPairBuffers::~CPairBuffers() = default;

struct CRealFourierTransform::Impl
{
    int n = 0;
    bool complexForward = false;
    Buffer<float> signal;
    Buffer<Complex> bins;
    // The full-length complex buffers of the forward transform of lengths with a large prime
    // factor, made on first use.
    Buffer<Complex> complexIn;
    Buffer<Complex> complexOut;
    // The buffers of InversePair on the object's own thread, made on first use.
    std::unique_ptr<CPairBuffers> pairBuffers;
    Plan forward;
    Plan inverse;
    Plan inversePair;
};

CRealFourierTransform::CRealFourierTransform(int length) : m_impl(std::make_unique<Impl>())
{
    if (length < 1) {
        throw std::invalid_argument("Transform length must be at least 1");
    }
    m_impl->n = length;
    m_impl->complexForward = PrefersComplexForward(length);
    m_impl->signal = Allocate<float>(length);
    m_impl->bins = Allocate<Complex>(length / 2 + 1);
}

CRealFourierTransform::~CRealFourierTransform() = default;
CRealFourierTransform::CRealFourierTransform(CRealFourierTransform&&) noexcept = default;
CRealFourierTransform& CRealFourierTransform::operator=(CRealFourierTransform&&) noexcept = default;

int CRealFourierTransform::Length() const { return m_impl->n; }

int CRealFourierTransform::BinCount() const { return m_impl->n / 2 + 1; }

float* CRealFourierTransform::Signal() { return m_impl->signal.get(); }

std::complex<float>* CRealFourierTransform::Bins() { return m_impl->bins.get(); }

void CRealFourierTransform::Forward()
{
    Impl& d = *m_impl;
    if (d.complexForward) {
        if (!d.complexIn) {
            d.complexIn = Allocate<Complex>(d.n);
            d.complexOut = Allocate<Complex>(d.n);
        }
        if (!d.forward) {
            d.forward = MakePlanGuarded([&] {
                return fftwf_plan_dft_1d(d.n, AsFftw(d.complexIn.get()), AsFftw(d.complexOut.get()), FFTW_FORWARD,
                                         kScratchInput);
            });
        }
        Complex* in = d.complexIn.get();
        for (int j = 0; j < d.n; ++j) {
            in[j] = Complex(d.signal[j], 0.0f);
        }
        fftwf_execute(d.forward.get());
        std::copy_n(d.complexOut.get(), BinCount(), d.bins.get());
        return;
    }
    if (!d.forward) {
        d.forward = MakePlanGuarded(
            [&] { return fftwf_plan_dft_r2c_1d(d.n, d.signal.get(), AsFftw(d.bins.get()), kKeptInput); });
    }
    fftwf_execute(d.forward.get());
}

void CRealFourierTransform::Inverse()
{
    Impl& d = *m_impl;
    if (!d.inverse) {
        d.inverse = MakePlanGuarded(
            [&] { return fftwf_plan_dft_c2r_1d(d.n, AsFftw(d.bins.get()), d.signal.get(), kScratchInput); });
    }
    // FFTW reads the imaginary parts of DC and Nyquist as zero already; clear them anyway, the
    // result must not depend on what a caller left there.
    d.bins[0].imag(0.0f);
    if (d.n % 2 == 0) {
        d.bins[d.n / 2].imag(0.0f);
    }
    fftwf_execute(d.inverse.get());
    const float scale = 1.0f / float(d.n);
    float* signal = d.signal.get();
    for (int j = 0; j < d.n; ++j) {
        signal[j] *= scale;
    }
}

void CRealFourierTransform::Forward(const float* signal, std::complex<float>* bins)
{
    std::copy_n(signal, m_impl->n, m_impl->signal.get());
    Forward();
    std::copy_n(m_impl->bins.get(), BinCount(), bins);
}

void CRealFourierTransform::Inverse(const std::complex<float>* bins, float* signal)
{
    std::copy_n(bins, BinCount(), m_impl->bins.get());
    Inverse();
    std::copy_n(m_impl->signal.get(), m_impl->n, signal);
}

void CRealFourierTransform::PreparePairs()
{
    Impl& d = *m_impl;
    if (!d.pairBuffers) {
        d.pairBuffers = std::make_unique<CPairBuffers>(d.n);
    }
    if (!d.inversePair) {
        CPairBuffers::Impl& buffers = *d.pairBuffers->m_impl;
        d.inversePair = MakePlanGuarded([&] {
            return fftwf_plan_dft_1d(d.n, AsFftw(buffers.in.get()), AsFftw(buffers.out.get()), FFTW_BACKWARD,
                                     kScratchInput);
        });
    }
}

void CRealFourierTransform::InversePair(const std::complex<float>* bins1, const std::complex<float>* bins2,
                                        float* signal1, float* signal2)
{
    PreparePairs();
    InversePair(bins1, bins2, signal1, signal2, *m_impl->pairBuffers);
}

void CRealFourierTransform::InversePair(const std::complex<float>* bins1, const std::complex<float>* bins2,
                                        float* signal1, float* signal2, CPairBuffers& buffers) const
{
    const Impl& d = *m_impl;
    CPairBuffers::Impl& work = *buffers.m_impl;
    if (!d.inversePair || work.n != d.n) {
        throw std::logic_error("InversePair needs PreparePairs and buffers of the transform's length");
    }
    // v = Y1 + i Y2 over the whole (Hermitian-extended) spectra; its inverse is y1 + i y2, as y1 and
    // y2 are real.
    const int n = d.n;
    Complex* v = work.in.get();
    const auto bin = [](const Complex* bins, int k) { return bins ? bins[k] : Complex(0.0f, 0.0f); };
    const auto real = [&](int k) { v[k] = Complex(bin(bins1, k).real(), bin(bins2, k).real()); };
    real(0);
    for (int k = 1; 2 * k < n; ++k) {
        const Complex y1 = bin(bins1, k);
        const Complex y2 = bin(bins2, k);
        // y1 + i y2 at k, conj(y1) + i conj(y2) at n - k.
        v[k] = Complex(y1.real() - y2.imag(), y1.imag() + y2.real());
        v[n - k] = Complex(y1.real() + y2.imag(), y2.real() - y1.imag());
    }
    if (n % 2 == 0) {
        real(n / 2);
    }
    // Executing a finished plan on other arrays (of the same alignment, which fftwf_malloc gives
    // every buffer) is safe on several threads at once.
    fftwf_execute_dft(d.inversePair.get(), AsFftw(work.in.get()), AsFftw(work.out.get()));
    const float scale = 1.0f / float(n);
    const Complex* z = work.out.get();
    for (int j = 0; j < n; ++j) {
        if (signal1) {
            signal1[j] = z[j].real() * scale;
        }
        if (signal2) {
            signal2[j] = z[j].imag() * scale;
        }
    }
}

}  // namespace Numeric
