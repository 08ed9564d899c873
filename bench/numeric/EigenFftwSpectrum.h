// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

/// ComputeSpectrum's result through Eigen's FFT module on its FFTW back end, one transform object
/// kept for the whole run (so its plans are reused): the other way of reaching FFTW, measured
/// beside the routine's own.
void EigenFftwSpectrum(const std::vector<float>& signal, std::vector<float>& spectrum);
