// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/numeric/Numeric.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "engine/numeric/CBandPeakToPeak.h"
#include "engine/numeric/CHannWindow.h"
#include "engine/numeric/CTransformLease.h"
#include "engine/numeric/PartialSums.h"

namespace Numeric {
namespace {

using Complex = std::complex<float>;

constexpr float kDegreesToRadians = 0.017453292f;

const char* const kNotFiniteSignal = "Signal holds a value that is not a finite number";

void Fail(const char* routine, const char* message) { throw CNumericException(message, routine); }

// x - x is 0 for a finite x and NaN for an infinite or NaN one; the test has no branch, so the
// loop is vectorised.
void RequireFinite(const std::vector<float>& values, const char* routine, const char* message)
{
    int notFinite = 0;
    for (float value : values) {
        notFinite |= int(!(value - value == 0.0f));
    }
    if (notFinite) {
        Fail(routine, message);
    }
}

// Runs `body`; a failure of the standard exception family (ours or one from the library, such as
// an allocation failure) is written to the standard error stream and turns into false.
template <typename Body>
bool Guarded(Body&& body)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::flush;
        return false;
    }
}

// The median of the values (mean of the two middle ones for an even count), without a full sort.
double Median(std::vector<double> values)
{
    const std::size_t n = values.size();
    const auto upper = values.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(values.begin(), upper, values.end());
    if (n % 2 != 0) {
        return *upper;
    }
    const double lower = *std::max_element(values.begin(), upper);
    return (lower + *upper) / 2.0;
}

// The half-spectrum bins that make up one band, or none at all when the band gives 0 without
// computing anything (empty, or beyond half the sample rate).
struct BandBins
{
    bool computed = false;
    BinRange lower;   // the band itself
    BinRange mirror;  // the part of its mirror image that falls into the half spectrum
    BandRanges Ranges() const { return {lower, mirror}; }
};

long RoundHalfAwayFromZero(float value)
{
    const float rounded = std::round(value);
    if (!std::isfinite(rounded)) {
        throw CNumericException("Sample rate must be a finite number greater than 0", "ComputeACFigureOfMeritPerBand");
    }
    return long(rounded);
}

// Cuts the signal's spectrum into bands. A band from lo to hi keeps bins kLo <= j < kHi and, in
// the mirrored upper half, mHi <= j < mLo, with k = f / df and m = (fs - f) / df rounded. Only the
// bins 0 .. N/2 carry information for a real signal (the upper half is their mirror image), so the
// mirror range is kept as far as it reaches below N/2 + 1: at the top band it brings in the
// Nyquist bin that the band's own range leaves out.
std::vector<BandBins> SplitIntoBands(const std::vector<float>& upperFrequencies, int n, float sampleRate)
{
    const long binCount = n / 2 + 1;
    const float binWidth = sampleRate / float(n);
    const float nyquist = sampleRate / 2.0f;
    const auto clip = [binCount](long begin, long end) {
        return BinRange{std::clamp(begin, 0L, binCount), std::clamp(end, 0L, binCount)};
    };

    std::vector<BandBins> bands;
    bands.reserve(upperFrequencies.size());
    float lo = 0.0f;
    long kLo = 0;
    long mLo = n;
    for (float upper : upperFrequencies) {
        const float hi = std::min(upper, nyquist);
        BandBins band;
        if (lo >= nyquist) {
            bands.push_back(band);
            lo = hi;
            continue;
        }
        const long kHi = RoundHalfAwayFromZero(hi / binWidth);
        const long mHi = RoundHalfAwayFromZero((sampleRate - hi) / binWidth);
        if (kLo < kHi && mHi < mLo) {
            band.computed = true;
            band.lower = clip(kLo, kHi);
            band.mirror = clip(mHi, mLo);
        }
        bands.push_back(band);
        kLo = kHi;
        mLo = mHi;
        lo = hi;
    }
    return bands;
}

// Contribution of half-spectrum bin j to the energy of the whole (Hermitian) spectrum: bin 0 and,
// for even N, bin N/2 stand for themselves and count with their real part only; every other bin
// also stands for its mirror image.
double BinEnergy(const Complex* bins, long j, int n)
{
    if (j == 0 || (n % 2 == 0 && j == n / 2)) {
        const double re = bins[j].real();
        return re * re;
    }
    return 2.0 * double(std::norm(bins[j]));
}

// Sum of BinEnergy over the band's bins, each counted once even where its two ranges overlap.
double BandEnergy(const Complex* bins, const BandBins& band, int n, bool withDc)
{
    double energy = 0.0;
    for (const BinRange& range : Disjoint(band.Ranges())) {
        for (long j = range.begin; j < range.end; ++j) {
            if (j != 0 || withDc) {
                energy += BinEnergy(bins, j, n);
            }
        }
    }
    return energy;
}

// The peak-to-peak value of one band the long way: its bins copied into an otherwise zero half
// spectrum, a full inverse transform, and the figure of the samples. Used for the bands whose
// signal the fast path found not finite, so that the figure routine reports the fault as it does
// for any other signal.
bool DensePeakToPeak(CRealFourierTransform& transform, const Complex* bins, const BandBins& band, float& value)
{
    std::vector<Complex> kept(std::size_t(transform.BinCount()), Complex(0.0f, 0.0f));
    for (const BinRange& range : {band.lower, band.mirror}) {
        std::copy(bins + range.begin, bins + std::max(range.begin, range.end), kept.begin() + range.begin);
    }
    std::vector<float> samples(std::size_t(transform.Length()));
    transform.InversePair(kept.data(), nullptr, samples.data(), nullptr);
    return ComputeP2PValue(samples, value);
}

const char* const kBandRoutine = "ComputeACFigureOfMeritPerBand";

// The checks of the per-band figures' arguments, the samples of the signal aside.
void CheckBandArguments(int n, const std::vector<float>& upperFrequencies, int figureType, float sampleRate)
{
    if (n < 2) {
        Fail(kBandRoutine, "Need signal with at least 2 samples");
    }
    if (upperFrequencies.empty()) {
        Fail(kBandRoutine, "Need at least one frequency range");
    }
    float previous = 0.0f;
    for (float upper : upperFrequencies) {
        if (!(upper > previous)) {
            Fail(kBandRoutine, "Frequencies ust be in ascending order");
        }
        previous = upper;
    }
    if (!std::isfinite(sampleRate) || !(sampleRate > 0.0f) || !(sampleRate / float(n) > 0.0f)) {
        Fail(kBandRoutine, "Sample rate must be a finite number greater than 0");
    }
    if (figureType != kFigureRms && figureType != kFigurePeakToPeak && figureType != kFigureStdDev) {
        Fail(kBandRoutine, "Unknown figure of merit");
    }
}

// Whether two signals of n samples go through one transform: the transform of the length says.
bool PairPays(int n)
{
    CTransformLease transform(n);
    return transform->ForwardPairPays();
}

// The figure of each band of the signal of n samples whose half spectrum is `bins`, into `values`.
void FiguresOfBands(CTransformLease& transform, const Complex* bins, const std::vector<BandBins>& bands, int n,
                    int figureType, std::vector<float>& values)
{
    values.assign(bands.size(), 0.0f);
    if (figureType != kFigurePeakToPeak) {
        // Parseval: the energy of the band-limited signal is that of its bins, so neither its
        // samples nor an inverse transform are needed. Its mean is the DC bin over N, and
        // nothing unless the band holds bin 0.
        const double count = double(n);
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (!bands[b].computed) {
                continue;
            }
            if (figureType == kFigureRms) {
                values[b] = float(std::sqrt(BandEnergy(bins, bands[b], n, true)) / count);
            } else {
                values[b] = float(std::sqrt(BandEnergy(bins, bands[b], n, false) / count / (count - 1.0)));
            }
        }
        return;
    }

    // Peak-to-peak needs the band-limited signal itself; two bands share one inverse transform.
    std::vector<std::size_t> pending;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        if (bands[b].computed) {
            pending.push_back(b);
        }
    }
    CBandPeakToPeak& peakToPeak = transform.BandPeakToPeak();
    for (std::size_t i = 0; i < pending.size(); i += 2) {
        const std::size_t first = pending[i];
        const bool hasSecond = i + 1 < pending.size();
        const std::size_t second = hasSecond ? pending[i + 1] : first;
        const BandRanges secondRanges = bands[second].Ranges();
        if (peakToPeak.Pair(bins, bands[first].Ranges(), hasSecond ? &secondRanges : nullptr, values[first],
                            values[second])) {
            continue;
        }
        for (const std::size_t b : {first, second}) {
            if (!DensePeakToPeak(*transform, bins, bands[b], values[b])) {
                Fail(kBandRoutine, "Could not compute figure of merit");
            }
            if (!hasSecond) {
                break;
            }
        }
    }
}

// The figures per band of a signal that passed the checks.
void FiguresOfOneSignal(const std::vector<float>& signal, const std::vector<float>& upperFrequencies, int figureType,
                        std::vector<float>& values, float sampleRate)
{
    const int n = int(signal.size());
    CTransformLease transform(n);
    Complex* bins = transform->Bins();
    if (figureType == kFigurePeakToPeak && transform->ForwardIsComplex()) {
        // The measured complex plan the bands need anyway beats the quickly planned one.
        transform.BandPeakToPeak().Forward(signal.data(), bins);
    } else {
        std::copy(signal.begin(), signal.end(), transform->Signal());
        transform->Forward();
    }
    FiguresOfBands(transform, bins, SplitIntoBands(upperFrequencies, n, sampleRate), n, figureType, values);
}

// The bins 0 .. end - 1 hold every bin the bands read.
int BinsTheBandsRead(const std::vector<BandBins>& bands)
{
    long end = 0;
    for (const BandBins& band : bands) {
        if (band.computed) {
            for (const BinRange& range : band.Ranges()) {
                if (!range.IsEmpty()) {
                    end = std::max(end, range.end);
                }
            }
        }
    }
    return int(end);
}

// Where the bands need only the lowest bins of a long block, the figures of the `ready` inputs of
// the first one's length from those bins alone; the inputs done leave `ready`.
void LowBinsFigures(const std::vector<const std::vector<float>*>& inputs, const std::vector<float>& upperFrequencies,
                    int figureType, std::vector<std::vector<float>>& values, float sampleRate,
                    std::vector<std::size_t>& ready, bool& allOk)
{
    if (ready.empty()) {
        return;
    }
    const int n = int(inputs[ready.front()]->size());
    std::vector<BandBins> bands;
    int needed = 0;
    if (!Guarded([&] {
            bands = SplitIntoBands(upperFrequencies, n, sampleRate);
            needed = BinsTheBandsRead(bands);
        }) ||
        needed < 1 || !CLowBinsTransform::Pays(n, needed)) {
        return;
    }
    std::vector<std::size_t> chosen;
    std::vector<std::size_t> rest;
    for (std::size_t i : ready) {
        (int(inputs[i]->size()) == n ? chosen : rest).push_back(i);
    }
    std::unique_ptr<CTransformLease> transform;
    std::vector<std::vector<Complex>> spectra;
    const bool transformed = Guarded([&] {
        transform = std::make_unique<CTransformLease>(n);
        CLowBinsTransform& low = transform->LowBins(needed);
        // The bands read no bin beyond these.
        spectra.assign(chosen.size(), std::vector<Complex>(std::size_t(needed)));
        std::vector<const float*> signalsIn;
        std::vector<Complex*> binsOut;
        for (std::size_t c = 0; c < chosen.size(); ++c) {
            signalsIn.push_back(inputs[chosen[c]]->data());
            binsOut.push_back(spectra[c].data());
        }
        low.Forward(signalsIn, binsOut);
    });
    if (!transformed) {
        return;  // the transforms below try again
    }
    for (std::size_t c = 0; c < chosen.size(); ++c) {
        std::vector<float>& out = values[chosen[c]];
        const Complex* bins = spectra[c].data();
        if (!Guarded([&] { FiguresOfBands(*transform, bins, bands, n, figureType, out); })) {
            out.clear();
            allOk = false;
        }
    }
    ready = std::move(rest);
}

}  // namespace

bool ComputeSpectrum(const std::vector<float>& signal, std::vector<float>& spectrum)
{
    static const char* const kName = "ComputeSpectrum";
    // The output is filled only on success and emptied on failure; until then it keeps its
    // storage, so a caller that passes the same vector for every block pays no new allocation.
    const bool ok = Guarded([&] {
        const int n = int(signal.size());
        if (n < 2) {
            Fail(kName, "Need signal with at least 2 samples");
        }

        CTransformLease transform(n);
        const CHannWindow& window = transform.Window();
        const float* x = signal.data();
        const float* w = window.Values();
        float* windowed = transform->Signal();
        // A window value lies in [0, 1], so a windowed sample is finite exactly when the sample
        // is (infinity times the zero at either end gives NaN); tested as in RequireFinite.
        int notFinite = 0;
        for (int i = 0; i < n; ++i) {
            const float product = x[i] * w[i];
            windowed[i] = product;
            notFinite |= int(!(product - product == 0.0f));
        }
        if (notFinite) {
            Fail(kName, kNotFiniteSignal);
        }
        transform->Forward();
        const Complex* bins = transform->Bins();

        // Dividing by the window's sum rather than by N undoes its coherent gain; every bin but DC
        // and Nyquist also holds the energy of its negative-frequency twin.
        const double windowSum = window.Sum();
        const int last = transform->BinCount() - 1;
        const bool hasNyquist = (n % 2 == 0);
        spectrum.resize(std::size_t(last + 1));
        float* amplitudes = spectrum.data();
        const auto amplitude = [&](int k, double scale) {
            const double re = bins[k].real();
            const double im = bins[k].imag();
            return float(scale * std::sqrt(re * re + im * im) / windowSum);
        };
        for (int k = 0; k <= last; ++k) {
            amplitudes[k] = amplitude(k, 2.0);
        }
        amplitudes[0] = amplitude(0, 1.0);
        if (hasNyquist) {
            amplitudes[last] = amplitude(last, 1.0);
        }
    });
    if (!ok) {
        spectrum.clear();
    }
    return ok;
}

bool ComputeSpectralPeaks(const std::vector<float>& spectrum, std::vector<float>& frequencies,
                          std::vector<float>& amplitudes, float binWidth, float thresholdDb)
{
    static const char* const kName = "ComputeSpectralPeaks";
    frequencies.clear();
    amplitudes.clear();
    const bool ok = Guarded([&] {
        const long n = long(spectrum.size());
        if (n < 2) {
            Fail(kName, "Need spectrum with at least 2 bins");
        }
        RequireFinite(spectrum, kName, "Spectrum holds a value that is not a finite number");
        if (!std::isfinite(binWidth)) {
            Fail(kName, "Bin width must be a finite number");
        }
        if (std::isnan(thresholdDb)) {
            Fail(kName, "Threshold must be a number");
        }

        // Peaks are found on the two-sided scale, where the window spreads every component over
        // its neighbours in the same proportions: bin 0 has no negative-frequency twin, so in the
        // single-sided spectrum it stands at half the weight of the others. Without this, the
        // window's leakage of a steady field into bin 1 (doubled like any other bin) would outrank
        // bin 0 and move the DC peak off 0 Hz. The amplitudes reported are the spectrum's own.
        std::vector<double> bins(spectrum.begin(), spectrum.end());
        bins[0] *= 2.0;
        const double level = Median(bins) * std::pow(10.0, double(thresholdDb / 20.0f));
        const auto above = [&](long i) { return bins[i] > level; };

        long i = 0;
        while (i < n - 2) {
            if (!above(i)) {
                ++i;
                continue;
            }
            const long first = i;
            long last = i;
            while (last + 1 < n && above(last + 1)) {
                ++last;
            }
            const long runLength = last - first + 1;
            long k = 0;
            for (long j = 1; j < runLength; ++j) {
                if (bins[first + j] > bins[first + k]) {
                    k = j;
                }
            }
            double offset = 0.0;
            double peak = bins[first + k];
            if (k > 0 && k < runLength - 1) {
                const double alpha = bins[first + k - 1];
                const double beta = bins[first + k];
                const double gamma = bins[first + k + 1];
                offset = 0.5 * (alpha - gamma) / (alpha - 2.0 * beta + gamma);
                peak = beta - 0.25 * (alpha - gamma) * offset;
            }
            if (first + k == 0) {
                peak = spectrum[0];
            }
            frequencies.push_back(float(double(first + k) + offset) * binWidth);
            amplitudes.push_back(float(peak));
            i = last + 1;
        }
    });
    if (!ok) {
        frequencies.clear();
        amplitudes.clear();
    }
    return ok;
}

bool ComputeP2PValue(const std::vector<float>& signal, float& value)
{
    static const char* const kName = "ComputeP2PValue";
    value = 0.0f;
    return Guarded([&] {
        if (signal.empty()) {
            Fail(kName, "No signal");
        }
        RequireFinite(signal, kName, kNotFiniteSignal);
        float lowest = signal.front();
        float highest = signal.front();
        for (float sample : signal) {
            lowest = std::min(lowest, sample);
            highest = std::max(highest, sample);
        }
        value = highest - lowest;
    });
}

bool ComputeRMSValue(const std::vector<float>& signal, float& value)
{
    static const char* const kName = "ComputeRMSValue";
    value = 0.0f;
    return Guarded([&] {
        if (signal.empty()) {
            Fail(kName, "No signal");
        }
        RequireFinite(signal, kName, kNotFiniteSignal);
        const double sum =
            PartialSums(signal.data(), signal.size(), [](float sample) { return double(sample) * double(sample); });
        value = float(std::sqrt(sum / double(signal.size())));
    });
}

bool ComputeStdDevValue(const std::vector<float>& signal, float& value)
{
    static const char* const kName = "ComputeStdDevValue";
    value = 0.0f;
    return Guarded([&] {
        if (signal.size() < 2) {
            Fail(kName, "Need a signal with at least 2 samples");
        }
        RequireFinite(signal, kName, kNotFiniteSignal);
        // Double precision throughout: a small variation on a large steady field drowns in the
        // rounding of single-precision sums.
        const double mean = PartialSums(signal.data(), signal.size(), [](float sample) { return double(sample); }) /
                            double(signal.size());
        const double squares = PartialSums(signal.data(), signal.size(), [mean](float sample) {
            const double deviation = double(sample) - mean;
            return deviation * deviation;
        });
        value = float(std::sqrt(squares / double(signal.size() - 1)));
    });
}

bool ComputeACFigureOfMeritPerBand(const std::vector<float>& signal, std::vector<float> upperFrequencies,
                                   int figureType, std::vector<float>& values, float sampleRate)
{
    values.clear();
    const bool ok = Guarded([&] {
        CheckBandArguments(int(signal.size()), upperFrequencies, figureType, sampleRate);
        RequireFinite(signal, kBandRoutine, kNotFiniteSignal);
        FiguresOfOneSignal(signal, upperFrequencies, figureType, values, sampleRate);
    });
    if (!ok) {
        values.clear();
    }
    return ok;
}

bool ComputeACFiguresOfMeritPerBand(const std::vector<const std::vector<float>*>& inputs,
                                    const std::vector<float>& upperFrequencies, int figureType,
                                    std::vector<std::vector<float>>& values, float sampleRate)
{
    values.assign(inputs.size(), {});
    bool allOk = true;
    // The inputs that pass the checks: a sample that is not finite would spoil a partner's bins.
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const bool ok = Guarded([&] {
            CheckBandArguments(int(inputs[i]->size()), upperFrequencies, figureType, sampleRate);
            RequireFinite(*inputs[i], kBandRoutine, kNotFiniteSignal);
        });
        if (ok) {
            ready.push_back(i);
        } else {
            allOk = false;
        }
    }
    LowBinsFigures(inputs, upperFrequencies, figureType, values, sampleRate, ready, allOk);
    while (!ready.empty()) {
        const std::size_t first = ready.front();
        ready.erase(ready.begin());
        const std::size_t n = inputs[first]->size();
        const auto partner =
            std::find_if(ready.begin(), ready.end(), [&](std::size_t j) { return inputs[j]->size() == n; });
        if (!PairPays(int(n))) {
            std::vector<float>& out = values[first];
            if (!Guarded([&] { FiguresOfOneSignal(*inputs[first], upperFrequencies, figureType, out, sampleRate); })) {
                out.clear();
                allOk = false;
            }
            continue;
        }
        // A signal without a partner still goes through the complex transform, the quicker one.
        const bool paired = partner != ready.end();
        const std::size_t second = paired ? *partner : first;
        if (paired) {
            ready.erase(partner);
        }
        std::vector<Complex> secondBins;
        std::vector<BandBins> bands;
        std::unique_ptr<CTransformLease> transform;
        const bool transformed = Guarded([&] {
            transform = std::make_unique<CTransformLease>(int(n));
            secondBins.resize(paired ? std::size_t((*transform)->BinCount()) : 0);
            (*transform)
                ->ForwardPair(inputs[first]->data(), paired ? inputs[second]->data() : nullptr, (*transform)->Bins(),
                              secondBins.data());
            bands = SplitIntoBands(upperFrequencies, int(n), sampleRate);
        });
        if (!transformed) {
            allOk = false;
            continue;
        }
        const std::pair<std::size_t, const Complex*> halves[] = {{first, (*transform)->Bins()},
                                                                 {second, secondBins.data()}};
        for (std::size_t h = 0; h < (paired ? 2u : 1u); ++h) {
            std::vector<float>& out = values[halves[h].first];
            const Complex* bins = halves[h].second;
            if (!Guarded([&] { FiguresOfBands(*transform, bins, bands, int(n), figureType, out); })) {
                out.clear();
                allOk = false;
            }
        }
    }
    return allOk;
}

bool RotationMatrixFromAngles(std::array<float, 9>& matrix, float a, float b, float c)
{
    try {
        const float c1 = std::cos(a * kDegreesToRadians);
        const float s1 = std::sin(a * kDegreesToRadians);
        const float c2 = std::cos(b * kDegreesToRadians);
        const float s2 = std::sin(b * kDegreesToRadians);
        const float c3 = std::cos(c * kDegreesToRadians);
        const float s3 = std::sin(c * kDegreesToRadians);
        // Rz(a) * Rx(b) * Ry(c), column after column.
        // clang-format off
        matrix = {c1 * c3 - s1 * s2 * s3, s1 * c3 + c1 * s2 * s3, -c2 * s3,
                  -s1 * c2,               c1 * c2,               s2,
                  c1 * s3 + s1 * s2 * c3, s1 * s3 - c1 * s2 * c3, c2 * c3};
        // clang-format on
        return true;
    } catch (...) {
        return false;
    }
}

bool RotateVector(const std::array<float, 3>& in, std::array<float, 3>& out, float a, float b, float c)
{
    try {
        std::array<float, 9> m{};
        if (!RotationMatrixFromAngles(m, a, b, c)) {
            return false;
        }
        const std::array<float, 3> v = in;  // `in` and `out` may be the same vector
        for (int row = 0; row < 3; ++row) {
            out[row] = m[row] * v[0] + m[3 + row] * v[1] + m[6 + row] * v[2];
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool IsAlmostEqual(double a, double b, double tolerance) { return std::abs(b - a) <= tolerance; }

bool IsWithinMargin(double a, double b, double c) { return std::abs(a) <= std::abs(b) - std::abs(c); }

}  // namespace Numeric
