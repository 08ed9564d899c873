// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include "app/shell/seams/CException.h"

/// The numbers the pages show, computed from the samples of one block: spectrum, spectral peaks,
/// peak-to-peak, RMS and standard deviation, the same figures per frequency band, the rotation of
/// a field vector by a probe orientation, and two tolerance tests.
///
/// The Compute routines return false on failure after writing the reason to the standard error
/// stream as "<routine> : <message>"; callers log their own warning and show whatever the output
/// holds (empty for the vectors, 0 for the single figures). Results depend on the arguments only;
/// the transform tables of the last few block sizes are kept per thread (CTransformLease), so the
/// routines are reentrant and may run on any thread.
namespace Numeric {

struct NumericRoutinesTag;
/// The failure the Compute routines raise and catch internally; its text names the routine.
using CNumericException = QVN::CException<NumericRoutinesTag>;

/// Figure types of ComputeACFigureOfMeritPerBand.
enum FigureOfMerit : int
{
    kFigureRms = 0,
    kFigurePeakToPeak = 1,
    kFigureStdDev = 2
};

/// The single-sided amplitude spectrum of a Hann-windowed signal of N >= 2 samples: N/2 + 1 bins,
/// corrected for the window's gain, so that a sine of amplitude A shows A at its frequency and a
/// constant c shows c in bin 0 (DC and, for even N, the Nyquist bin are not doubled).
bool ComputeSpectrum(const std::vector<float>& signal, std::vector<float>& spectrum);

/// The peaks of a spectrum: runs of bins above the median level raised by `thresholdDb`, one peak
/// per run at its largest bin, refined by parabolic interpolation when the maximum has a run
/// neighbour on both sides. Frequencies in ascending order, amplitudes in the spectrum's scale.
/// Bin 0 counts double while peaks are located (it has no negative-frequency twin), so that the
/// window's leakage of a steady field into bin 1 does not pull the DC peak off 0 Hz.
bool ComputeSpectralPeaks(const std::vector<float>& spectrum, std::vector<float>& frequencies,
                          std::vector<float>& amplitudes, float binWidth, float thresholdDb);

/// Maximum minus minimum of a signal.
bool ComputeP2PValue(const std::vector<float>& signal, float& value);

/// Root mean square of a signal.
bool ComputeRMSValue(const std::vector<float>& signal, float& value);

/// Sample standard deviation (divided by N - 1) of a signal of at least 2 samples.
bool ComputeStdDevValue(const std::vector<float>& signal, float& value);

/// One figure (a FigureOfMerit) per frequency band of a signal sampled at `sampleRate` Hz. Band i
/// runs from the previous upper frequency (0 for the first) to `upperFrequencies[i]`, which must
/// rise strictly; a band reaching beyond half the sample rate is cut there and later bands give 0.
/// The figure of a band is that of the signal limited to the band's frequency bins.
bool ComputeACFigureOfMeritPerBand(const std::vector<float>& signal, std::vector<float> upperFrequencies,
                                   int figureType, std::vector<float>& values, float sampleRate);

/// ComputeACFigureOfMeritPerBand of several signals (none null): values[i] is what it gives for
/// *inputs[i] (empty where that fails; false when any fails). Where the bands need only the lowest
/// bins of a long block, only those are computed (CLowBinsTransform); otherwise two signals of one
/// length share one complex transform where that is quicker than two real ones (odd lengths and
/// lengths with a large prime factor).
bool ComputeACFiguresOfMeritPerBand(const std::vector<const std::vector<float>*>& inputs,
                                    const std::vector<float>& upperFrequencies, int figureType,
                                    std::vector<std::vector<float>>& values, float sampleRate);

/// The rotation matrix Rz(a) * Rx(b) * Ry(c) for angles in degrees (callers pass roll, pitch,
/// yaw), stored column after column: element 3 * column + row.
bool RotationMatrixFromAngles(std::array<float, 9>& matrix, float a, float b, float c);

/// `out` = RotationMatrixFromAngles(a, b, c) * `in`.
bool RotateVector(const std::array<float, 3>& in, std::array<float, 3>& out, float a, float b, float c);

/// True when abs(b - a) <= tolerance; false when any argument is NaN.
bool IsAlmostEqual(double a, double b, double tolerance);

/// True when abs(a) <= abs(b) - abs(c); false when any argument is NaN.
bool IsWithinMargin(double a, double b, double c);

}  // namespace Numeric
