// SPDX-License-Identifier: GPL-3.0-or-later
// This file alone selects Eigen's FFTW back end; the rest of the program never includes Eigen's
// FFT module with it.
#define EIGEN_FFTW_DEFAULT
#include "bench/numeric/EigenFftwSpectrum.h"

#include <cmath>
#include <complex>
#include <memory>
#include <unsupported/Eigen/FFT>

#include "engine/numeric/CHannWindow.h"

// The transform object, buffers and window are static and persist between calls, so calls must not
// overlap across threads.
void EigenFftwSpectrum(const std::vector<float>& signal, std::vector<float>& spectrum)
{
    static Eigen::FFT<float> fft;
    static std::vector<float> windowed;
    static std::vector<std::complex<float>> bins;
    const int n = int(signal.size());
    static std::unique_ptr<Numeric::CHannWindow> kept;
    // Only the latest length is kept; alternating between two lengths rebuilds the window on every
    // call.
    if (!kept || kept->Length() != n) {
        kept = std::make_unique<Numeric::CHannWindow>(n);
    }
    const Numeric::CHannWindow& window = *kept;
    windowed.resize(signal.size());
    for (int i = 0; i < n; ++i) {
        windowed[std::size_t(i)] = signal[std::size_t(i)] * window.Values()[i];
    }
    // For real input the bins above n / 2 mirror the lower ones, so only the n / 2 + 1 read below
    // are produced.
    fft.SetFlag(Eigen::FFT<float>::HalfSpectrum);
    fft.fwd(bins, windowed);
    const int last = n / 2;
    spectrum.resize(std::size_t(last + 1));
    for (int k = 0; k <= last; ++k) {
        const double re = bins[std::size_t(k)].real();
        const double im = bins[std::size_t(k)].imag();
        // Doubling adds the mirrored bin's share; bin 0 and, for even n, the last have no mirror:
        // n = 8 leaves 0 and 4 single, n = 7 only 0.
        const double scale = (k == 0 || (n % 2 == 0 && k == last)) ? 1.0 : 2.0;
        spectrum[std::size_t(k)] = float(scale * std::sqrt(re * re + im * im) / window.Sum());
    }
}
