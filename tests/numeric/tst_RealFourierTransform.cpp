// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>
#include <cmath>
#include <complex>
#include <random>
#include <thread>
#include <vector>

#include "engine/numeric/CRealFourierTransform.h"

using Numeric::CRealFourierTransform;

namespace {

// Seeded noise and known sine waves go through the real-input transform, and the results are held
// against values worked out independently in double precision. Forward is compared with a direct
// evaluation of the DFT sum, and the inverses are compared with the signal that went in. The tests
// for single lengths take their lengths from `_data` tables. The last test runs the same checks on
// several threads, where each thread reports one worst error that is judged after all have been
// joined.
constexpr double kPi = 3.14159265358979323846;

std::vector<float> RandomSignal(int n, unsigned seed)
{
    // A fixed seed gives the same signal on every run, so a failing length can be reproduced.
    std::mt19937 generator(seed);
    // The mean of 0.3 gives the signal a constant part, so bin 0 is clearly filled: about 300 for
    // 1000 samples.
    std::normal_distribution<float> noise(0.3f, 1.0f);
    std::vector<float> signal(n);
    for (float& sample : signal) {
        sample = noise(generator);
    }
    return signal;
}

// The DFT by its definition, in double precision.
std::vector<std::complex<double>> ReferenceDft(const std::vector<float>& signal)
{
    const int n = int(signal.size());
    // The spectrum of a real signal is conjugate symmetric, so the bins up to n/2 hold all of it.
    // n = 5 gives 3 bins (0 to 2), n = 6 gives 4 (0 to 3), the last being Nyquist.
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (int k = 0; k < int(bins.size()); ++k) {
        std::complex<double> sum = 0.0;
        for (int j = 0; j < n; ++j) {
            // The angle repeats every n steps, so reducing the product first keeps it within one
            // turn, where the sine and cosine lose no digits. With n = 8, j = 7, k = 3 the product
            // 21 becomes 5. The 64-bit product cannot overflow for int indexes.
            const long long r = (static_cast<long long>(j) * k) % n;
            sum += double(signal[j]) * std::polar(1.0, -2.0 * kPi * double(r) / double(n));
        }
        bins[k] = sum;
    }
    return bins;
}

// Largest deviation from the reference relative to the largest reference bin.
double RelativeError(const std::vector<std::complex<float>>& bins, const std::vector<std::complex<double>>& reference)
{
    double largest = 0.0;
    double error = 0.0;
    // The reference sets the number of bins compared, so `bins` must be at least as long.
    for (std::size_t k = 0; k < reference.size(); ++k) {
        largest = std::max(largest, std::abs(reference[k]));
        error = std::max(error, std::abs(std::complex<double>(bins[k]) - reference[k]));
    }
    // Needs at least one nonzero reference bin, which the noise signals provide.
    return error / largest;
}

}  // namespace

class tst_RealFourierTransform : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheDefinition_data();
    void matchesTheDefinition();
    void inverseUndoesForward_data();
    void inverseUndoesForward();
    void inverseUsesOnlyTheRealPartsOfDcAndNyquist();
    void largePrimeLengthFindsKnownSines();
    void transformsOnSeveralThreadsAtOnce();
};

void tst_RealFourierTransform::matchesTheDefinition_data()
{
    QTest::addColumn<int>("length");
    // Lengths with only small factors, primes and large prime factors (real and complex plans).
    for (int length : {1, 2, 3, 4, 5, 6, 7, 8, 17, 30, 64, 100, 101, 256, 257, 1000, 1018, 1023, 1009, 2018, 3021}) {
        QTest::addRow("%d", length) << length;
    }
}

void tst_RealFourierTransform::matchesTheDefinition()
{
    QFETCH(int, length);

    const std::vector<float> signal = RandomSignal(length, 7u + unsigned(length));
    CRealFourierTransform transform(length);
    // Integer division makes this hold for odd lengths too: 1 gives 1 bin, 17 gives 9, 30 gives
    // 16.
    QCOMPARE(transform.BinCount(), length / 2 + 1);
    std::vector<std::complex<float>> bins(transform.BinCount());
    // Twice, so that the tables built by the first call are shown to be reused correctly.
    for (int pass = 0; pass < 2; ++pass) {
        transform.Forward(signal.data(), bins.data());
        const double error = RelativeError(bins, ReferenceDft(signal));
        // The limit is about 17 times the spacing of single-precision numbers near 1, measured
        // against the largest bin, so small bins may be relatively less exact.
        QVERIFY2(error < 2e-6, qPrintable(QString::number(error)));
    }
}

void tst_RealFourierTransform::inverseUndoesForward_data()
{
    QTest::addColumn<int>("length");
    // Length 1 has only the DC bin, length 2 only DC and Nyquist, and the odd lengths have no
    // Nyquist bin at all.
    for (int length : {1, 2, 3, 6, 17, 100, 257, 1009, 1018, 2018}) {
        QTest::addRow("%d", length) << length;
    }
}

void tst_RealFourierTransform::inverseUndoesForward()
{
    QFETCH(int, length);

    const std::vector<float> signal1 = RandomSignal(length, 1u);
    // A different seed from the first signal, so that swapped outputs of the pair would be
    // noticed.
    const std::vector<float> signal2 = RandomSignal(length, 2u);
    CRealFourierTransform transform(length);
    std::vector<std::complex<float>> bins1(transform.BinCount());
    std::vector<std::complex<float>> bins2(transform.BinCount());
    transform.Forward(signal1.data(), bins1.data());
    transform.Forward(signal2.data(), bins2.data());

    std::vector<float> back1(length);
    std::vector<float> back2(length);
    transform.InversePair(bins1.data(), bins2.data(), back1.data(), back2.data());
    std::vector<float> single(length);
    // Uses `bins2` after InversePair has read it, so this also fails if the pair call changes its
    // input.
    transform.Inverse(bins2.data(), single.data());
    for (int j = 0; j < length; ++j) {
        // The test does not divide by the length, so the inverse itself has to apply the factor
        // 1/n.
        QVERIFY2(std::abs(back1[j] - signal1[j]) < 2e-5f, qPrintable(QString::number(j)));
        QVERIFY2(std::abs(back2[j] - signal2[j]) < 2e-5f, qPrintable(QString::number(j)));
        QVERIFY2(std::abs(single[j] - signal2[j]) < 2e-5f, qPrintable(QString::number(j)));
    }
}

void tst_RealFourierTransform::inverseUsesOnlyTheRealPartsOfDcAndNyquist()
{
    for (int pass = 0; pass < 2; ++pass) {
        const int length = 10;
        CRealFourierTransform transform(length);
        std::vector<std::complex<float>> bins(transform.BinCount(), 0.0f);
        // A real signal has no imaginary part at DC or Nyquist. The 3 here and the 4 in bin 5 must
        // therefore leave no trace in the output.
        bins[0] = {10.0f, 3.0f};
        bins[5] = {-20.0f, 4.0f};
        std::vector<float> signal(length);
        std::vector<float> unused(length);
        // Both ways in: on its own, and as the first of a pair.
        if (pass == 0) {
            transform.Inverse(bins.data(), signal.data());
        } else {
            // A null second spectrum is allowed; what lands in `unused` is not checked.
            transform.InversePair(bins.data(), nullptr, signal.data(), unused.data());
        }
        for (int j = 0; j < length; ++j) {
            // Bins 0 and 5 have no mirror image, so each counts once. Even samples are (10 - 20) /
            // 10 = -1, odd ones (10 + 20) / 10 = 3.
            const float expected = (10.0f + ((j % 2) ? 20.0f : -20.0f)) / float(length);
            QVERIFY2(std::abs(signal[j] - expected) < 1e-5f, qPrintable(QString::number(j)));
        }
    }
}

void tst_RealFourierTransform::largePrimeLengthFindsKnownSines()
{
    // 65521 is the largest prime below 2^16: the worst case of the mixed-radix method.
    const int length = 65521;
    const int bin1 = 1234;
    // Close to the upper end of the spectrum, whose last bin is 32760.
    const int bin2 = 32000;
    std::vector<float> signal(length);
    for (int j = 0; j < length; ++j) {
        const double t = double(j) / double(length);
        // Both waves make a whole number of cycles in the signal, so each falls into exactly one
        // bin and nothing leaks into its neighbours.
        signal[j] = float(0.5 + 3.0 * std::sin(2.0 * kPi * bin1 * t) + 0.25 * std::cos(2.0 * kPi * bin2 * t));
    }
    CRealFourierTransform transform(length);
    std::vector<std::complex<float>> bins(transform.BinCount());
    transform.Forward(signal.data(), bins.data());

    // A wave of amplitude A gives a bin of size A * n/2: 98281.5 for the sine, on the negative
    // imaginary axis, and 8190.125 for the cosine, on the real axis.
    const double half = length / 2.0;
    const auto near = [](std::complex<float> value, std::complex<double> expected) {
        return std::abs(std::complex<double>(value) - expected) < 2e-5 * 65521.0;
    };
    QVERIFY(near(bins[0], {0.5 * length, 0.0}));
    QVERIFY(near(bins[bin1], {0.0, -3.0 * half}));
    QVERIFY(near(bins[bin2], {0.25 * half, 0.0}));
    double others = 0.0;
    for (int k = 1; k < transform.BinCount(); ++k) {
        if (k != bin1 && k != bin2) {
            others = std::max(others, double(std::abs(bins[k])));
        }
    }
    // Apart from DC and the two waves nothing may exceed about 1.31, against a largest bin near
    // 98000.
    QVERIFY2(others < 2e-5 * length, qPrintable(QString::number(others)));

    std::vector<float> back(length);
    transform.Inverse(bins.data(), back.data());
    for (int j = 0; j < length; j += 97) {
        QVERIFY2(std::abs(back[j] - signal[j]) < 1e-4f, qPrintable(QString::number(j)));
    }
}

void tst_RealFourierTransform::transformsOnSeveralThreadsAtOnce()
{
    // Each thread makes the plans of lengths no other thread has used yet, all at the same time;
    // the library's planner is not reentrant, so this fails (or crashes) unless planning is
    // serialised.
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    // Starts far above the accepted 2e-5, so a thread that never reports its result counts as a
    // failure.
    std::vector<double> errors(kThreads, 1.0);
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied because the loop goes on changing it. `errors` is shared, but each thread
        // writes only its own element and the vector is not resized meanwhile.
        threads.emplace_back([t, &errors] {
            double worst = 0.0;
            for (int round = 0; round < 8; ++round) {
                // Thread 0 covers 300 to 391 and thread 1 covers 397 to 488: the rounds span 91,
                // less than the step of 97, so no length occurs twice.
                const int length = 300 + 97 * t + 13 * round;
                const std::vector<float> signal = RandomSignal(length, unsigned(t * 100 + round));
                CRealFourierTransform transform(length);
                std::vector<std::complex<float>> bins(transform.BinCount());
                transform.Forward(signal.data(), bins.data());
                worst = std::max(worst, RelativeError(bins, ReferenceDft(signal)));
                std::vector<float> back(length);
                transform.InversePair(bins.data(), nullptr, back.data(), nullptr);
                for (int j = 0; j < length; ++j) {
                    worst = std::max(worst, double(std::abs(back[j] - signal[j])));
                }
            }
            // Judged later on the main thread, because a failing QVERIFY2 only returns from the
            // function it stands in, which here would be the lambda.
            errors[std::size_t(t)] = worst;
        });
    }
    // All threads must be joined before `errors` is read, and a std::thread destroyed while still
    // joinable would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        QVERIFY2(errors[std::size_t(t)] < 2e-5, qPrintable(QString::number(errors[std::size_t(t)])));
    }
}

QTEST_APPLESS_MAIN(tst_RealFourierTransform)
#include "tst_RealFourierTransform.moc"
