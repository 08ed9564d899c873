// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <unsupported/Eigen/FFT>
#include <vector>

#include "engine/numeric/Numeric.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Catches what the routines write to the standard error stream.
class CaptureStdErr
{
public:
    CaptureStdErr() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CaptureStdErr() { std::cerr.rdbuf(m_previous); }
    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

struct Tone
{
    double frequency;
    double amplitude;
};

// offset + sum of amplitude * sin(2 pi f t), sampled at `rate`.
std::vector<float> Tones(int n, double rate, double offset, const std::vector<Tone>& tones)
{
    std::vector<float> signal(n);
    for (int j = 0; j < n; ++j) {
        double value = offset;
        for (const Tone& tone : tones) {
            value += tone.amplitude * std::sin(2.0 * kPi * tone.frequency * double(j) / rate);
        }
        signal[j] = float(value);
    }
    return signal;
}

std::vector<float> Noise(int n, unsigned seed, float mean)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> noise(mean, 1.0f);
    std::vector<float> signal(n);
    for (float& sample : signal) {
        sample = noise(generator);
    }
    return signal;
}

// The figures per band computed the straightforward way: one full forward transform, then for each
// band a masked copy of the spectrum, a full inverse transform and the figure of its samples.
bool StraightforwardFiguresPerBand(const std::vector<float>& signal, const std::vector<float>& upper, int type,
                                   std::vector<float>& values, float rate)
{
    values.clear();
    const int n = int(signal.size());
    Eigen::FFT<float> fft;
    std::vector<std::complex<float>> spectrum;
    fft.fwd(spectrum, signal);
    const float binWidth = rate / float(n);
    float lo = 0.0f;
    long kLo = 0;
    long mLo = n;
    for (float u : upper) {
        const float hi = std::min(u, rate / 2.0f);
        if (lo >= rate / 2.0f) {
            values.push_back(0.0f);
            lo = hi;
            continue;
        }
        const long kHi = long(std::round(hi / binWidth));
        const long mHi = long(std::round((rate - hi) / binWidth));
        if (kLo < kHi && mHi < mLo) {
            std::vector<std::complex<float>> band = spectrum;
            for (long j = 0; j < n; ++j) {
                if (!((kLo <= j && j < kHi) || (mHi <= j && j < mLo))) {
                    band[j] = 0.0f;
                }
            }
            std::vector<float> samples;
            fft.inv(samples, band);
            float figure = 0.0f;
            const bool ok = type == 0   ? Numeric::ComputeRMSValue(samples, figure)
                            : type == 1 ? Numeric::ComputeP2PValue(samples, figure)
                                        : Numeric::ComputeStdDevValue(samples, figure);
            if (!ok) {
                return false;
            }
            values.push_back(figure);
        } else {
            values.push_back(0.0f);
        }
        kLo = kHi;
        mLo = mHi;
        lo = hi;
    }
    return true;
}

QString Describe(const std::vector<float>& values)
{
    QStringList texts;
    for (float value : values) {
        texts << QString::number(double(value), 'g', 7);
    }
    return texts.join(QStringLiteral(", "));
}

using Signals = std::vector<std::vector<float>>;

}  // namespace

Q_DECLARE_METATYPE(Signals)

class tst_Numeric : public QObject
{
    Q_OBJECT

private slots:
    void spectrumShowsTrueAmplitudes_data();
    void spectrumShowsTrueAmplitudes();
    void spectrumShape();
    void resultsDoNotDependOnEarlierCalls();
    void peaksOfKnownTones_data();
    void peaksOfKnownTones();
    void peakRules();
    void singleFiguresOfKnownSignals_data();
    void singleFiguresOfKnownSignals();
    void standardDeviationOfASmallVariationOnALargeField();
    void figuresPerBandOfKnownTones_data();
    void figuresPerBandOfKnownTones();
    void bandsAreCutAtHalfTheSampleRate();
    void fastFiguresPerBandMatchTheStraightforwardOnes_data();
    void fastFiguresPerBandMatchTheStraightforwardOnes();
    void figuresOfSeveralSignalsMatchThoseOfEachAlone_data();
    void figuresOfSeveralSignalsMatchThoseOfEachAlone();
    void badInputFails_data();
    void badInputFails();
    void peakToPeakOfAnOverflowingSpectrumFails_data();
    void peakToPeakOfAnOverflowingSpectrumFails();
    void failureTextsOnStandardError();
    void rotationMatrix_data();
    void rotationMatrix();
    void rotateVector();
    void toleranceTests();
};

void tst_Numeric::spectrumShowsTrueAmplitudes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("frequency");
    // On a bin, with a mixed-radix length, a prime length and an odd composite with a large prime.
    QTest::newRow("1000 samples") << 1000 << 1000.0 << 50.0;
    QTest::newRow("997 samples") << 997 << 997.0 << 120.0;
    QTest::newRow("65535 samples") << 65535 << 65535.0 << 5000.0;
}

void tst_Numeric::spectrumShowsTrueAmplitudes()
{
    QFETCH(int, length);
    QFETCH(double, rate);
    QFETCH(double, frequency);

    std::vector<float> spectrum;
    QVERIFY(Numeric::ComputeSpectrum(Tones(length, rate, 1.5, {{frequency, 2.0}}), spectrum));
    QCOMPARE(int(spectrum.size()), length / 2 + 1);
    const int bin = int(std::lround(frequency * length / rate));
    // The window leaks a little into the neighbours; the bin of the tone holds its amplitude.
    QVERIFY2(std::abs(spectrum[bin] - 2.0f) < 2e-3f, qPrintable(QString::number(double(spectrum[bin]))));
    QVERIFY2(std::abs(spectrum[0] - 1.5f) < 2e-3f, qPrintable(QString::number(double(spectrum[0]))));
    QVERIFY(spectrum[bin + 3] < 1e-3f);
}

void tst_Numeric::spectrumShape()
{
    // A constant shows its value in bin 0; the window spreads it into bin 1 too, which, doubled
    // like every bin between DC and Nyquist, shows about the same value.
    std::vector<float> spectrum;
    QVERIFY(Numeric::ComputeSpectrum(std::vector<float>(8, 3.0f), spectrum));
    QCOMPARE(spectrum.size(), std::size_t(5));
    QVERIFY(std::abs(spectrum[0] - 3.0f) < 1e-5f);
    QVERIFY(spectrum[2] < 0.5f);

    // Even length: the Nyquist bin is not doubled, so an alternating signal shows its amplitude.
    std::vector<float> alternating(64);
    for (int j = 0; j < 64; ++j) {
        alternating[j] = (j % 2) ? -0.5f : 0.5f;
    }
    QVERIFY(Numeric::ComputeSpectrum(alternating, spectrum));
    QVERIFY2(std::abs(spectrum.back() - 0.5f) < 1e-5f, qPrintable(QString::number(double(spectrum.back()))));

    // Two samples: the window keeps (almost) only the second one.
    QVERIFY(Numeric::ComputeSpectrum({1.0f, 2.0f}, spectrum));
    QCOMPARE(spectrum.size(), std::size_t(2));
    QVERIFY(std::isfinite(spectrum[0]) && std::isfinite(spectrum[1]));
}

void tst_Numeric::resultsDoNotDependOnEarlierCalls()
{
    // More block sizes than the per-thread cache of transform tables holds, visited in turns.
    const int lengths[] = {257, 1000, 1018, 997, 64};
    std::vector<std::vector<float>> first;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            std::vector<float> spectrum;
            QVERIFY(Numeric::ComputeSpectrum(Noise(lengths[i], unsigned(i), 1.0f), spectrum));
            std::vector<float> values;
            QVERIFY(Numeric::ComputeACFigureOfMeritPerBand(Noise(lengths[i], unsigned(i), 1.0f), {100.0f, 200.0f},
                                                           Numeric::kFigurePeakToPeak, values, 1000.0f));
            spectrum.insert(spectrum.end(), values.begin(), values.end());
            if (round == 0) {
                first.push_back(spectrum);
            } else {
                QCOMPARE(spectrum, first[i]);
            }
        }
    }
}

void tst_Numeric::peaksOfKnownTones_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("frequency");
    QTest::newRow("on a bin") << 1000 << 250.0;
    QTest::newRow("between two bins") << 1000 << 250.5;
    QTest::newRow("off a bin, odd length") << 999 << 250.3;
    QTest::newRow("off a bin, prime length") << 65521 << 5000.3;
}

void tst_Numeric::peaksOfKnownTones()
{
    QFETCH(int, length);
    QFETCH(double, frequency);
    const double rate = double(length);  // 1 Hz bins

    // A steady field, a tone and a little noise, which sets the median level.
    std::vector<float> signal = Tones(length, rate, 0.75, {{frequency, 2.0}});
    const std::vector<float> noise = Noise(length, 5u, 0.0f);
    for (int j = 0; j < length; ++j) {
        signal[j] += 0.01f * noise[j];
    }
    std::vector<float> spectrum;
    QVERIFY(Numeric::ComputeSpectrum(signal, spectrum));
    std::vector<float> frequencies;
    std::vector<float> amplitudes;
    QVERIFY(Numeric::ComputeSpectralPeaks(spectrum, frequencies, amplitudes, float(rate / length), 20.0f));
    QCOMPARE(frequencies.size(), amplitudes.size());
    QVERIFY(frequencies.size() >= 2);

    // DC first, at 0 Hz with its value; the tone at its frequency and amplitude within what the
    // parabolic refinement leaves of the window's scalloping (under 0.1 bin and 7 % half-way between
    // two bins), and never below what the spectrum shows at its bin. Whatever else
    // crosses the level is the noise at the edges of the two leakage regions.
    QCOMPARE(frequencies[0], 0.0f);
    QVERIFY2(std::abs(amplitudes[0] - 0.75f) < 2e-3f, qPrintable(Describe(amplitudes)));
    const std::size_t tone = std::max_element(amplitudes.begin(), amplitudes.end()) - amplitudes.begin();
    QVERIFY2(std::abs(frequencies[tone] - frequency) < 0.1, qPrintable(Describe(frequencies)));
    QVERIFY2(std::abs(amplitudes[tone] - 2.0f) < 0.15f, qPrintable(Describe(amplitudes)));
    const float shown = *std::max_element(spectrum.begin() + 2, spectrum.end());
    QVERIFY(amplitudes[tone] >= shown && amplitudes[tone] < shown * 1.2f);
    for (std::size_t p = 1; p < amplitudes.size(); ++p) {
        QVERIFY2(p == tone || amplitudes[p] < 0.02f, qPrintable(Describe(amplitudes)));
    }
}

void tst_Numeric::peakRules()
{
    std::vector<float> frequencies{1.0f};
    std::vector<float> amplitudes{1.0f};

    // Two bins can hold no peak.
    QVERIFY(Numeric::ComputeSpectralPeaks({5.0f, 1.0f}, frequencies, amplitudes, 1.0f, 0.0f));
    QVERIFY(frequencies.empty() && amplitudes.empty());

    // Threshold 0 dB: the level is the median (1.5 here); a run ending at the last bin takes the
    // maximum there without interpolation; a peak at bin 0 keeps its amplitude.
    QVERIFY(Numeric::ComputeSpectralPeaks({4.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.5f, 3.0f}, frequencies, amplitudes,
                                          0.5f, 0.0f));
    QCOMPARE(frequencies, (std::vector<float>{0.0f, 3.5f}));
    QCOMPARE(amplitudes, (std::vector<float>{4.0f, 3.0f}));

    // The last two bins cannot start a run. Bin 0 is weighed double against the level (0.5 here).
    QVERIFY(Numeric::ComputeSpectralPeaks({0.25f, 1.0f, 1.0f, 1.0f, 1.0f, 5.0f, 1.0f}, frequencies, amplitudes, 1.0f,
                                          0.0f));
    QVERIFY(frequencies.empty());

    // Median of an even count: mean of the two middle values (2 and 3); one run 4, 9, 5 with a
    // parabolic peak between bins 3 and 4; the 3 in the last bin cannot start a run.
    QVERIFY(Numeric::ComputeSpectralPeaks({1.0f, 2.0f, 4.0f, 9.0f, 5.0f, 2.0f, 1.0f, 3.0f}, frequencies, amplitudes,
                                          2.0f, 0.0f));
    const double delta = 0.5 * (4.0 - 5.0) / (4.0 - 18.0 + 5.0);
    QCOMPARE(frequencies.size(), std::size_t(1));
    QCOMPARE(frequencies[0], float(3.0 + delta) * 2.0f);
    QCOMPARE(amplitudes[0], float(9.0 - 0.25 * (4.0 - 5.0) * delta));

    // Raising the threshold by 20 dB multiplies the level by 10 (25): only the 90 stays above.
    QVERIFY(Numeric::ComputeSpectralPeaks({1.0f, 2.0f, 4.0f, 90.0f, 5.0f, 2.0f, 1.0f, 3.0f}, frequencies, amplitudes,
                                          1.0f, 20.0f));
    QCOMPARE(frequencies, (std::vector<float>{3.0f}));
}

void tst_Numeric::singleFiguresOfKnownSignals_data()
{
    QTest::addColumn<std::vector<float>>("signal");
    QTest::addColumn<float>("rms");
    QTest::addColumn<float>("p2p");
    QTest::addColumn<float>("stddev");

    // 50 whole periods of 20 samples, which include the crests.
    const double n = 1000.0;
    QTest::newRow("sine") << Tones(1000, 1000.0, 0.0, {{50.0, 3.0}}) << float(3.0 / std::sqrt(2.0)) << 6.0f
                          << float(3.0 / std::sqrt(2.0) * std::sqrt(n / (n - 1.0)));
    QTest::newRow("constant") << std::vector<float>(100, -2.5f) << 2.5f << 0.0f << 0.0f;
    QTest::newRow("two samples") << std::vector<float>{1.0f, 3.0f} << float(std::sqrt(5.0)) << 2.0f
                                 << float(std::sqrt(2.0));
}

void tst_Numeric::singleFiguresOfKnownSignals()
{
    QFETCH(std::vector<float>, signal);
    QFETCH(float, rms);
    QFETCH(float, p2p);
    QFETCH(float, stddev);

    float value = -1.0f;
    QVERIFY(Numeric::ComputeRMSValue(signal, value));
    QVERIFY2(std::abs(value - rms) < 1e-5f, qPrintable(QString::number(double(value))));
    QVERIFY(Numeric::ComputeP2PValue(signal, value));
    QVERIFY2(std::abs(value - p2p) < 1e-5f, qPrintable(QString::number(double(value))));
    QVERIFY(Numeric::ComputeStdDevValue(signal, value));
    QVERIFY2(std::abs(value - stddev) < 1e-5f, qPrintable(QString::number(double(value))));
}

void tst_Numeric::standardDeviationOfASmallVariationOnALargeField()
{
    // 1000 mT steady with a 1 uT variation: single-precision sums lose it entirely.
    const std::vector<float> signal = Tones(65536, 65536.0, 1000.0, {{64.0, 1e-3}});
    float value = 0.0f;
    QVERIFY(Numeric::ComputeStdDevValue(signal, value));
    QVERIFY2(std::abs(value - 7.071e-4f) < 0.3e-4f, qPrintable(QString::number(double(value))));
}

void tst_Numeric::figuresPerBandOfKnownTones_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("type");
    QTest::addColumn<std::vector<float>>("expected");

    const float s = float(std::sqrt(1000.0 / 999.0));  // N / (N - 1) of the sample deviation
    QTest::newRow("rms") << 1000 << int(Numeric::kFigureRms) << std::vector<float>{2.0f, 0.70711f, 0.35355f};
    QTest::newRow("rms, prime length") << 997 << int(Numeric::kFigureRms)
                                       << std::vector<float>{2.0f, 0.70711f, 0.35355f};
    // 100 Hz at 1000 samples per second: the samples miss the crests by a tenth of a period.
    const float crest = float(std::sin(0.4 * kPi));
    QTest::newRow("peak to peak") << 1000 << int(Numeric::kFigurePeakToPeak) << std::vector<float>{0.0f, 2.0f, crest};
    QTest::newRow("std-dev") << 1000 << int(Numeric::kFigureStdDev)
                             << std::vector<float>{0.0f, 0.70711f * s, 0.35355f * s};
}

void tst_Numeric::figuresPerBandOfKnownTones()
{
    QFETCH(int, length);
    QFETCH(int, type);
    QFETCH(std::vector<float>, expected);

    // 2 + sin(50 Hz) + 0.5 sin(100 Hz) with 1 Hz bins, in the bands 0-50, 50-100 and 100-500 Hz.
    const double rate = double(length);
    const std::vector<float> signal = Tones(length, rate, 2.0, {{50.0, 1.0}, {100.0, 0.5}});
    std::vector<float> values{42.0f};
    QVERIFY(Numeric::ComputeACFigureOfMeritPerBand(signal, {50.0f, 100.0f, 500.0f}, type, values, float(rate)));
    QCOMPARE(values.size(), expected.size());
    for (std::size_t b = 0; b < values.size(); ++b) {
        QVERIFY2(std::abs(values[b] - expected[b]) < 2e-4f, qPrintable(Describe(values)));
    }
}

void tst_Numeric::bandsAreCutAtHalfTheSampleRate()
{
    // fs = 100 Hz, bands up to 20, 60 and 80 Hz: the second is cut at 50 Hz, the third gives 0.
    std::vector<float> signal = Tones(200, 100.0, 0.0, {{12.5, 1.0}, {40.0, 2.0}});
    for (int j = 0; j < 200; ++j) {
        signal[j] += (j % 2) ? -0.5f : 0.5f;  // a tone at exactly 50 Hz
    }
    std::vector<float> values;
    QVERIFY(Numeric::ComputeACFigureOfMeritPerBand(signal, {20.0f, 60.0f, 80.0f}, Numeric::kFigureRms, values, 100.0f));
    QCOMPARE(values.size(), std::size_t(3));
    QVERIFY2(std::abs(values[0] - float(1.0 / std::sqrt(2.0))) < 1e-4f, qPrintable(Describe(values)));
    // The last band holds the Nyquist bin: sqrt(2^2 / 2 + 0.5^2).
    QVERIFY2(std::abs(values[1] - float(std::sqrt(2.25))) < 1e-4f, qPrintable(Describe(values)));
    QCOMPARE(values[2], 0.0f);

    QVERIFY(Numeric::ComputeACFigureOfMeritPerBand(signal, {20.0f, 60.0f, 80.0f}, Numeric::kFigurePeakToPeak, values,
                                                   100.0f));
    QVERIFY2(std::abs(values[0] - 2.0f) < 1e-3f, qPrintable(Describe(values)));
    QCOMPARE(values[2], 0.0f);
}

void tst_Numeric::fastFiguresPerBandMatchTheStraightforwardOnes_data()
{
    QTest::addColumn<std::vector<float>>("signal");
    QTest::addColumn<std::vector<float>>("bands");
    QTest::addColumn<float>("rate");

    const std::vector<float> bandSets[] = {{1000.0f},
                                           {10.0f, 20.0f, 30.0f},
                                           {5.5f, 100.0f, 250.0f, 499.9f, 600.0f},
                                           {0.1f, 0.2f, 500.0f},
                                           {250.0f, 251.0f}};
    struct Signal
    {
        const char* name;
        std::vector<float> samples;
    };
    const Signal samples[] = {
        {"noise 1000", Noise(1000, 1u, 0.0f)},
        {"noise with offset 257", Noise(257, 2u, 3.0f)},
        {"noise 1018", Noise(1018, 3u, -1.0f)},
        {"tones 1023", Tones(1023, 1000.0, 1.0, {{12.3, 1.0}, {250.0, 0.4}, {499.0, 0.2}})},
        {"tones 64", Tones(64, 1000.0, 0.5, {{100.0, 1.0}})},
        {"short 5", {1.0f, -2.0f, 0.5f, 4.0f, 0.0f}},
    };
    for (const Signal& signal : samples) {
        int set = 0;
        for (const std::vector<float>& bands : bandSets) {
            QTest::addRow("%s, bands %d", signal.name, set++) << signal.samples << bands << 1000.0f;
        }
    }

    // Long blocks cut into many bands, each band a small part of a long spectrum.
    std::vector<float> thirtyBands;
    for (int b = 1; b <= 30; ++b) {
        thirtyBands.push_back(10000.0f / 30.0f * float(b));
    }
    QTest::addRow("noise 20000, 30 bands") << Noise(20000, 4u, 0.5f) << thirtyBands << 20000.0f;
    QTest::addRow("tones 19683, 30 bands")
        << Tones(19683, 20000.0, -2.0, {{50.0, 1.0}, {1234.5, 0.3}, {6000.0, 0.1}}) << thirtyBands << 20000.0f;
}

void tst_Numeric::fastFiguresPerBandMatchTheStraightforwardOnes()
{
    QFETCH(std::vector<float>, signal);
    QFETCH(std::vector<float>, bands);
    QFETCH(float, rate);

    for (int type : {Numeric::kFigureRms, Numeric::kFigurePeakToPeak, Numeric::kFigureStdDev}) {
        std::vector<float> fast;
        std::vector<float> straightforward;
        QVERIFY(Numeric::ComputeACFigureOfMeritPerBand(signal, bands, type, fast, rate));
        QVERIFY(StraightforwardFiguresPerBand(signal, bands, type, straightforward, rate));
        QCOMPARE(fast.size(), straightforward.size());
        const float scale = *std::max_element(straightforward.begin(), straightforward.end());
        for (std::size_t b = 0; b < fast.size(); ++b) {
            QVERIFY2(std::abs(fast[b] - straightforward[b]) <= 1e-5f * std::max(scale, 1.0f),
                     qPrintable(QStringLiteral("type %1: %2 instead of %3")
                                    .arg(type)
                                    .arg(Describe(fast), Describe(straightforward))));
        }
    }
}

void tst_Numeric::figuresOfSeveralSignalsMatchThoseOfEachAlone_data()
{
    QTest::addColumn<Signals>("inputs");
    QTest::addColumn<std::vector<float>>("bands");
    QTest::addColumn<float>("rate");

    std::vector<float> thirtyBands;
    for (int b = 1; b <= 30; ++b) {
        thirtyBands.push_back(20.0f * float(b));
    }
    const std::vector<Tone> mains{{50.0, 1.0}, {150.0, 0.2}};
    // The five components of a field as a page gets them: a large steady |B| and smaller axes.
    Signals field;
    for (double offset : {450.0, 450.0, 200.0, -100.0, 400.0}) {
        field.push_back(Tones(19683, 20000.0, offset, mains));
    }
    QTest::addRow("five components, 30 bands") << field << thirtyBands << 20000.0f;
    // Long blocks whose bands need only their lowest bins: those bins alone are computed. At
    // 65535 = 255 * 257 samples from 255-sample parts; at 17527 = 17 * 1031 from 17-sample parts,
    // fewer than the bins wanted, so a part's bins wrap round and come back mirrored.
    Signals longField;
    for (double offset : {0.45, 0.45, 0.2, -0.1, 0.4}) {
        longField.push_back(Tones(65535, 655350.0, offset, {{50.0, 0.05}, {150.0, 0.01}, {590.0, 0.001}}));
    }
    QTest::addRow("long block, low bands") << longField << thirtyBands << 655350.0f;
    QTest::addRow("wrapping parts, low bands")
        << Signals{Noise(17527, 16u, 2.0f), Tones(17527, 17527.0, 1.0, {{3.0, 1.0}, {9.0, 0.5}, {17.0, 0.25}})}
        << std::vector<float>{5.0f, 12.0f, 20.0f} << 17527.0f;
    // A prime length has no parts to split into: its few low bins are summed straight.
    QTest::addRow("prime length, one low band")
        << Signals{Noise(65521, 17u, 1.0f), Tones(65521, 655210.0, 0.5, {{10.0, 1.0}, {500.0, 0.5}})}
        << std::vector<float>{20.0f} << 655210.0f;
    // A partner a million times larger must not drown the small signal's bands in its rounding.
    std::vector<float> tiny = Noise(19999, 5u, 0.0f);
    for (float& sample : tiny) {
        sample *= 1e-6f;
    }
    QTest::addRow("tiny beside large") << Signals{tiny, Tones(19999, 20000.0, 1e3, mains)} << thirtyBands << 20000.0f;
    QTest::addRow("large beside tiny") << Signals{Tones(19999, 20000.0, 1e3, mains), tiny} << thirtyBands << 20000.0f;
    // The lowest bins of two long signals come from one complex transform of both.
    std::vector<float> tinyLong = Noise(65535, 18u, 0.0f);
    for (float& sample : tinyLong) {
        sample *= 1e-6f;
    }
    const std::vector<float> largeLong = Tones(65535, 655350.0, 1e3, {{50.0, 1.0}, {330.0, 0.2}});
    QTest::addRow("long block, tiny beside large") << Signals{tinyLong, largeLong} << thirtyBands << 655350.0f;
    QTest::addRow("long block, large beside tiny") << Signals{largeLong, tinyLong} << thirtyBands << 655350.0f;
    // Only signals of one length share a transform; an odd one out is computed alone. Odd
    // lengths and lengths with a large prime factor share, others go through real transforms.
    QTest::addRow("mixed lengths") << Signals{Noise(1001, 6u, 1.0f), Noise(257, 7u, 0.0f), Noise(1001, 8u, -2.0f),
                                              Noise(1018, 9u, 0.5f), Noise(1018, 15u, 0.0f)}
                                   << std::vector<float>{10.0f, 100.0f, 499.0f} << 1000.0f;
    QTest::addRow("even length with a large prime factor and a Nyquist bin")
        << Signals{Noise(1042, 10u, 0.0f), Tones(1042, 1000.0, 0.5, {{500.0, 1.0}, {100.0, 0.5}})}
        << std::vector<float>{100.0f, 500.0f} << 1000.0f;
    // A signal that fails leaves the others as they are alone, and takes no partner with it.
    std::vector<float> withNaN = Noise(1001, 11u, 0.0f);
    withNaN[500] = kNaN;
    QTest::addRow("one not finite") << Signals{withNaN, Noise(1001, 12u, 0.0f), Noise(1001, 13u, 3.0f)}
                                    << std::vector<float>{10.0f, 500.0f} << 1000.0f;
    QTest::addRow("one too short") << Signals{{1.0f}, Noise(1001, 14u, 0.0f)} << std::vector<float>{10.0f, 500.0f}
                                   << 1000.0f;
}

void tst_Numeric::figuresOfSeveralSignalsMatchThoseOfEachAlone()
{
    QFETCH(Signals, inputs);
    QFETCH(std::vector<float>, bands);
    QFETCH(float, rate);

    std::vector<const std::vector<float>*> pointers;
    for (const std::vector<float>& input : inputs) {
        pointers.push_back(&input);
    }
    CaptureStdErr capture;
    for (int type : {Numeric::kFigureRms, Numeric::kFigurePeakToPeak, Numeric::kFigureStdDev}) {
        Signals together{{1.0f}};
        const bool ok = Numeric::ComputeACFiguresOfMeritPerBand(pointers, bands, type, together, rate);
        QCOMPARE(together.size(), inputs.size());
        bool allAlone = true;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            std::vector<float> alone;
            allAlone = Numeric::ComputeACFigureOfMeritPerBand(inputs[i], bands, type, alone, rate) && allAlone;
            QCOMPARE(together[i].size(), alone.size());
            // Within 1e-5 of the largest band, or a few times the samples' own resolution (a float
            // holds a value to about its epsilon): a band whose content lies below that shows
            // rounding, whichever transform computed it.
            float rms = 0.0f;
            Numeric::ComputeRMSValue(inputs[i], rms);
            const float largest = alone.empty() ? 0.0f : *std::max_element(alone.begin(), alone.end());
            const float tolerance = 1e-5f * largest + 4.0f * std::numeric_limits<float>::epsilon() * rms;
            for (std::size_t b = 0; b < alone.size(); ++b) {
                QVERIFY2(std::abs(together[i][b] - alone[b]) <= tolerance,
                         qPrintable(QStringLiteral("type %1, signal %2: %3 instead of %4")
                                        .arg(type)
                                        .arg(i)
                                        .arg(Describe(together[i]), Describe(alone))));
            }
        }
        QCOMPARE(ok, allAlone);
    }
}

void tst_Numeric::badInputFails_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<std::vector<float>>("input");
    QTest::addColumn<float>("rate");

    const std::vector<float> withNaN{1.0f, kNaN, 2.0f, 3.0f};
    const std::vector<float> withInfinity{1.0f, 2.0f, std::numeric_limits<float>::infinity(), 3.0f};
    for (const char* routine : {"spectrum", "peaks", "p2p", "rms", "stddev", "bands"}) {
        QTest::addRow("%s of NaN", routine) << routine << withNaN << 100.0f;
        QTest::addRow("%s of infinity", routine) << routine << withInfinity << 100.0f;
    }
    QTest::newRow("spectrum of 1 sample") << "spectrum" << std::vector<float>{1.0f} << 100.0f;
    QTest::newRow("peaks of 1 bin") << "peaks" << std::vector<float>{1.0f} << 100.0f;
    QTest::newRow("p2p of nothing") << "p2p" << std::vector<float>{} << 100.0f;
    QTest::newRow("rms of nothing") << "rms" << std::vector<float>{} << 100.0f;
    QTest::newRow("stddev of 1 sample") << "stddev" << std::vector<float>{1.0f} << 100.0f;
    QTest::newRow("bands of 1 sample") << "bands" << std::vector<float>{1.0f} << 100.0f;
    QTest::newRow("bands at NaN rate") << "bands" << std::vector<float>{1.0f, 2.0f} << kNaN;
    QTest::newRow("bands at rate 0") << "bands" << std::vector<float>{1.0f, 2.0f} << 0.0f;
    QTest::newRow("bands at negative rate") << "bands" << std::vector<float>{1.0f, 2.0f} << -10.0f;
}

void tst_Numeric::badInputFails()
{
    QFETCH(QString, routine);
    QFETCH(std::vector<float>, input);
    QFETCH(float, rate);

    CaptureStdErr capture;
    std::vector<float> out{1.0f};
    std::vector<float> out2{1.0f};
    float value = 5.0f;
    bool ok = true;
    if (routine == QLatin1String("spectrum")) {
        ok = Numeric::ComputeSpectrum(input, out);
    } else if (routine == QLatin1String("peaks")) {
        ok = Numeric::ComputeSpectralPeaks(input, out, out2, 1.0f, 3.0f);
    } else if (routine == QLatin1String("p2p")) {
        ok = Numeric::ComputeP2PValue(input, value);
    } else if (routine == QLatin1String("rms")) {
        ok = Numeric::ComputeRMSValue(input, value);
    } else if (routine == QLatin1String("stddev")) {
        ok = Numeric::ComputeStdDevValue(input, value);
    } else {
        ok = Numeric::ComputeACFigureOfMeritPerBand(input, {10.0f, 20.0f}, Numeric::kFigureRms, out, rate);
    }
    QVERIFY(!ok);
    QVERIFY(out.empty() || out == std::vector<float>{1.0f});
    QVERIFY(routine == QLatin1String("peaks") ? out2.empty() : true);
    QVERIFY(value == 5.0f || value == 0.0f);
    if (routine == QLatin1String("spectrum") || routine == QLatin1String("bands")) {
        QVERIFY(out.empty());
    }
    if (routine == QLatin1String("p2p") || routine == QLatin1String("rms") || routine == QLatin1String("stddev")) {
        QCOMPARE(value, 0.0f);
    }
    QVERIFY(!capture.Text().empty());
}

void tst_Numeric::peakToPeakOfAnOverflowingSpectrumFails_data()
{
    QTest::addColumn<std::vector<float>>("signal");

    // Finite samples whose sum is not: DC (first band of a pair) or Nyquist (second band).
    const float huge = 3e38f;
    std::vector<float> steady(64, huge);
    std::vector<float> alternating(64, huge);
    for (std::size_t j = 1; j < alternating.size(); j += 2) {
        alternating[j] = -huge;
    }
    QTest::newRow("at DC") << steady;
    QTest::newRow("at Nyquist") << alternating;
}

void tst_Numeric::peakToPeakOfAnOverflowingSpectrumFails()
{
    QFETCH(std::vector<float>, signal);

    CaptureStdErr capture;
    std::vector<float> values{1.0f};
    QVERIFY(
        !Numeric::ComputeACFigureOfMeritPerBand(signal, {10.0f, 50.0f}, Numeric::kFigurePeakToPeak, values, 100.0f));
    QVERIFY(values.empty());
    QCOMPARE(QString::fromStdString(capture.Text()),
             QStringLiteral("ComputeP2PValue : Signal holds a value that is not a finite number\n"
                            "ComputeACFigureOfMeritPerBand : Could not compute figure of merit\n"));
}

void tst_Numeric::failureTextsOnStandardError()
{
    CaptureStdErr capture;
    float value = 1.0f;
    QVERIFY(!Numeric::ComputeP2PValue({}, value));
    QVERIFY(!Numeric::ComputeStdDevValue({2.0f}, value));
    QCOMPARE(value, 0.0f);
    std::vector<float> values{1.0f};
    QVERIFY(!Numeric::ComputeACFigureOfMeritPerBand({1.0f, 2.0f, 3.0f}, {10.0f, 5.0f}, 0, values, 100.0f));
    QVERIFY(values.empty());
    QVERIFY(!Numeric::ComputeACFigureOfMeritPerBand({1.0f, 2.0f, 3.0f}, {}, 0, values, 100.0f));
    QVERIFY(!Numeric::ComputeACFigureOfMeritPerBand({1.0f, 2.0f, 3.0f}, {10.0f}, 3, values, 100.0f));
    std::vector<float> spectrum{1.0f};
    QVERIFY(!Numeric::ComputeSpectrum({1.0f}, spectrum));
    QVERIFY(spectrum.empty());
    QVERIFY(!Numeric::ComputeSpectralPeaks({1.0f}, values, spectrum, 1.0f, 0.0f));

    QCOMPARE(QString::fromStdString(capture.Text()),
             QStringLiteral("ComputeP2PValue : No signal\n"
                            "ComputeStdDevValue : Need a signal with at least 2 samples\n"
                            "ComputeACFigureOfMeritPerBand : Frequencies ust be in ascending order\n"
                            "ComputeACFigureOfMeritPerBand : Need at least one frequency range\n"
                            "ComputeACFigureOfMeritPerBand : Unknown figure of merit\n"
                            "ComputeSpectrum : Need signal with at least 2 samples\n"
                            "ComputeSpectralPeaks : Need spectrum with at least 2 bins\n"));

    const Numeric::CNumericException failure("No signal", "ComputeRMSValue");
    QCOMPARE(QString::fromLatin1(failure.what()), QStringLiteral("ComputeRMSValue : No signal\n"));
}

void tst_Numeric::rotationMatrix_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::newRow("zero") << 0.0f << 0.0f << 0.0f;
    QTest::newRow("a only") << 30.0f << 0.0f << 0.0f;
    QTest::newRow("b only") << 0.0f << -45.0f << 0.0f;
    QTest::newRow("c only") << 0.0f << 0.0f << 120.0f;
    QTest::newRow("all three") << 30.0f << 45.0f << 60.0f;
    QTest::newRow("all three, large") << -170.0f << 80.0f << 350.0f;
}

void tst_Numeric::rotationMatrix()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);

    using Matrix = std::array<std::array<double, 3>, 3>;
    const auto multiply = [](const Matrix& l, const Matrix& r) {
        Matrix product{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) {
                    product[i][j] += l[i][k] * r[k][j];
                }
            }
        }
        return product;
    };
    const double ra = a * kPi / 180.0;
    const double rb = b * kPi / 180.0;
    const double rc = c * kPi / 180.0;
    const Matrix rz{{{std::cos(ra), -std::sin(ra), 0}, {std::sin(ra), std::cos(ra), 0}, {0, 0, 1}}};
    const Matrix rx{{{1, 0, 0}, {0, std::cos(rb), -std::sin(rb)}, {0, std::sin(rb), std::cos(rb)}}};
    const Matrix ry{{{std::cos(rc), 0, std::sin(rc)}, {0, 1, 0}, {-std::sin(rc), 0, std::cos(rc)}}};
    const Matrix expected = multiply(multiply(rz, rx), ry);

    std::array<float, 9> m{};
    QVERIFY(Numeric::RotationMatrixFromAngles(m, a, b, c));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            QVERIFY2(std::abs(m[3 * column + row] - expected[row][column]) < 1e-6,
                     qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(column)));
        }
    }
}

void tst_Numeric::rotateVector()
{
    std::array<float, 3> out{};
    QVERIFY(Numeric::RotateVector({1.5f, -2.0f, 3.0f}, out, 0.0f, 0.0f, 0.0f));
    QCOMPARE(out, (std::array<float, 3>{1.5f, -2.0f, 3.0f}));

    QVERIFY(Numeric::RotateVector({1.0f, 0.0f, 0.0f}, out, 90.0f, 0.0f, 0.0f));
    QVERIFY(std::abs(out[0]) < 1e-6f && std::abs(out[1] - 1.0f) < 1e-6f && std::abs(out[2]) < 1e-6f);

    // Order Rz * Rx * Ry: y is first turned about x onto z, which a turn about z leaves alone.
    QVERIFY(Numeric::RotateVector({0.0f, 1.0f, 0.0f}, out, 90.0f, 90.0f, 0.0f));
    QVERIFY(std::abs(out[0]) < 1e-6f && std::abs(out[1]) < 1e-6f && std::abs(out[2] - 1.0f) < 1e-6f);

    std::array<float, 3> inPlace{0.0f, 0.0f, 2.0f};
    QVERIFY(Numeric::RotateVector(inPlace, inPlace, 0.0f, 0.0f, 90.0f));
    QVERIFY(std::abs(inPlace[0] - 2.0f) < 1e-6f && std::abs(inPlace[2]) < 1e-6f);
}

void tst_Numeric::toleranceTests()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(Numeric::IsAlmostEqual(1.0, 1.5, 0.5));
    QVERIFY(Numeric::IsAlmostEqual(1.5, 1.0, 0.5));
    QVERIFY(!Numeric::IsAlmostEqual(1.0, 1.75, 0.5));
    QVERIFY(!Numeric::IsAlmostEqual(nan, 1.0, 0.5));
    QVERIFY(!Numeric::IsAlmostEqual(1.0, 1.0, nan));

    QVERIFY(Numeric::IsWithinMargin(-2.0, 3.0, 1.0));
    QVERIFY(Numeric::IsWithinMargin(2.0, -3.0, -1.0));
    QVERIFY(!Numeric::IsWithinMargin(2.5, 3.0, 1.0));
    QVERIFY(!Numeric::IsWithinMargin(nan, 3.0, 1.0));
    QVERIFY(!Numeric::IsWithinMargin(1.0, nan, 0.0));
}

QTEST_APPLESS_MAIN(tst_Numeric)
#include "tst_Numeric.moc"
