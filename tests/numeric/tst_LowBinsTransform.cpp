// SPDX-License-Identifier: GPL-3.0-or-later
// The lowest bins of long signals and the transforms of interleaved parts they are built from,
// against the DFT by its definition in double precision: every radix step, the turning between
// steps, parts fewer than the bins (bins wrap round), a lone signal and a pair.
#include <QtTest>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "engine/numeric/CInterleavedPartsTransform.h"
#include "engine/numeric/CLowBinsTransform.h"

using Numeric::CInterleavedPartsTransform;
using Numeric::CLowBinsTransform;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> Noise(int n, unsigned seed, float offset)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> noise(offset, 1.0f);
    std::vector<float> signal(static_cast<std::size_t>(n));
    for (float& sample : signal) {
        sample = noise(generator);
    }
    return signal;
}

// Bins 0 .. bins - 1 of the DFT of `signal` (real and imaginary parts) by its definition.
std::vector<std::complex<double>> Definition(const std::vector<float>& re, const std::vector<float>& im, int bins)
{
    const int n = int(re.size());
    std::vector<std::complex<double>> out(static_cast<std::size_t>(bins));
    for (int k = 0; k < bins; ++k) {
        std::complex<double> sum = 0.0;
        for (int j = 0; j < n; ++j) {
            const long long turns = (static_cast<long long>(j) * k) % n;
            sum += std::complex<double>(re[std::size_t(j)], im[std::size_t(j)]) *
                   std::polar(1.0, -2.0 * kPi * double(turns) / double(n));
        }
        out[std::size_t(k)] = sum;
    }
    return out;
}

// The largest deviation from the reference, relative to the largest reference value.
template <typename Value>
double RelativeError(const std::vector<Value>& values, const std::vector<std::complex<double>>& reference)
{
    double largest = 0.0;
    double error = 0.0;
    for (std::size_t k = 0; k < reference.size(); ++k) {
        largest = std::max(largest, std::abs(reference[k]));
        error = std::max(error, std::abs(std::complex<double>(values[k]) - reference[k]));
    }
    return largest > 0.0 ? error / largest : error;
}

}  // namespace

class tst_LowBinsTransform : public QObject
{
    Q_OBJECT

private slots:
    void partsMatchTheDefinition_data();
    void partsMatchTheDefinition();
    void lowBinsMatchTheDefinition_data();
    void lowBinsMatchTheDefinition();
};

void tst_LowBinsTransform::partsMatchTheDefinition_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("parts");
    // Each radix alone, radices in a row (the turning between steps), a radix twice, and lane
    // counts below, at and past a lane group.
    for (int length : {1, 2, 3, 5, 7, 11, 13, 17, 4, 8, 9, 15, 85, 255, 289, 1001, 2 * 3 * 5 * 7 * 11}) {
        for (int parts : {1, 8, 13}) {
            QTest::addRow("%d samples, %d parts", length, parts) << length << parts;
        }
    }
}

void tst_LowBinsTransform::partsMatchTheDefinition()
{
    QFETCH(int, length);
    QFETCH(int, parts);

    QVERIFY(CInterleavedPartsTransform::Handles(length));
    CInterleavedPartsTransform transform(length, parts);
    QCOMPARE(transform.Length(), length);
    const int stride = transform.RowStride();
    QVERIFY(stride >= parts && stride % CInterleavedPartsTransform::kLaneGroup == 0);
    const std::size_t plane = std::size_t(length) * std::size_t(stride);
    std::vector<float> inRe(plane, 0.0f);
    std::vector<float> inIm(plane, 0.0f);
    std::vector<std::vector<float>> re(static_cast<std::size_t>(parts));
    std::vector<std::vector<float>> im(static_cast<std::size_t>(parts));
    for (int q = 0; q < parts; ++q) {
        re[std::size_t(q)] = Noise(length, 10u + unsigned(q), 0.5f);
        im[std::size_t(q)] = Noise(length, 100u + unsigned(q), -0.25f);
        for (int j = 0; j < length; ++j) {
            inRe[std::size_t(j) * std::size_t(stride) + std::size_t(q)] = re[std::size_t(q)][std::size_t(j)];
            inIm[std::size_t(j) * std::size_t(stride) + std::size_t(q)] = im[std::size_t(q)][std::size_t(j)];
        }
    }
    const std::vector<float> givenRe = inRe;
    const std::vector<float> givenIm = inIm;
    std::vector<float> outRe(plane, 1.0f);
    std::vector<float> outIm(plane, 1.0f);
    transform.Forward(inRe.data(), inIm.data(), outRe.data(), outIm.data());
    QVERIFY(inRe == givenRe && inIm == givenIm);
    for (int q = 0; q < parts; ++q) {
        std::vector<std::complex<float>> bins(static_cast<std::size_t>(length));
        for (int m = 0; m < length; ++m) {
            const std::size_t at = std::size_t(m) * std::size_t(stride) + std::size_t(q);
            bins[std::size_t(m)] = {outRe[at], outIm[at]};
        }
        const double error = RelativeError(bins, Definition(re[std::size_t(q)], im[std::size_t(q)], length));
        QVERIFY2(error < 2e-6, qPrintable(QStringLiteral("part %1: relative error %2").arg(q).arg(error)));
    }
    // Lanes past the parts keep their zeros.
    for (int m = 0; m < length; ++m) {
        for (int q = parts; q < stride; ++q) {
            const std::size_t at = std::size_t(m) * std::size_t(stride) + std::size_t(q);
            QCOMPARE(outRe[at], 0.0f);
            QCOMPARE(outIm[at], 0.0f);
        }
    }
}

void tst_LowBinsTransform::lowBinsMatchTheDefinition_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("bins");
    QTest::addColumn<bool>("pair");
    // Lengths whose parts take each radix, a prime length (parts of one sample), parts fewer
    // than the bins, and the page's block of 65535 samples with its 61 bins (thirty 20 Hz bands).
    const struct
    {
        int length;
        int bins;
    } cases[] = {{65535, 61}, {65536, 61}, {8008, 40}, {17527, 25}, {4913, 30},
                 {19683, 10}, {65521, 3},  {3993, 7},  {1000, 1}};
    for (const auto& c : cases) {
        for (bool pair : {false, true}) {
            QTest::addRow("%d samples, %d bins, %s", c.length, c.bins, pair ? "pair" : "alone")
                << c.length << c.bins << pair;
        }
    }
}

void tst_LowBinsTransform::lowBinsMatchTheDefinition()
{
    QFETCH(int, length);
    QFETCH(int, bins);
    QFETCH(bool, pair);

    // A large steady part and a small one beside it, as a field's components come.
    std::vector<float> x = Noise(length, 1u, 4.0f);
    std::vector<float> y = Noise(length, 2u, 0.0f);
    for (float& sample : y) {
        sample *= 1e-3f;
    }
    CLowBinsTransform transform(length, bins);
    QCOMPARE(transform.Length(), length);
    QCOMPARE(transform.BinCount(), bins);
    std::vector<std::complex<float>> binsX(std::size_t(bins), {-1.0f, -1.0f});
    std::vector<std::complex<float>> binsY(std::size_t(bins), {-1.0f, -1.0f});
    if (pair) {
        transform.Forward({x.data(), y.data()}, {binsX.data(), binsY.data()});
    } else {
        transform.Forward({x.data()}, {binsX.data()});
    }
    const std::vector<float> zero(std::size_t(length), 0.0f);
    const double errorX = RelativeError(binsX, Definition(x, zero, bins));
    QVERIFY2(errorX < 1e-6, qPrintable(QStringLiteral("x: relative error %1").arg(errorX)));
    if (pair) {
        // Relative to its own bins: the partner thousands of times larger must not drown it.
        const double errorY = RelativeError(binsY, Definition(y, zero, bins));
        QVERIFY2(errorY < 1e-5, qPrintable(QStringLiteral("y: relative error %1").arg(errorY)));
    }
}

QTEST_APPLESS_MAIN(tst_LowBinsTransform)
#include "tst_LowBinsTransform.moc"
