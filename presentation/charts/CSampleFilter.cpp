// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CSampleFilter.h"

#include <algorithm>

// Smooths samples by an exponential or moving average, either one sample at a time through Next or
// a whole column through FilterColumn, which uses no member state. For the moving average, Next
// keeps running sums, so Reset has to come before a new run starts at index 0; Configure does not
// clear them. The two forms differ at the start of a moving average: Next averages the samples
// seen so far, while FilterColumn pads the window.
void CSampleFilter::Configure(int mode, unsigned count)
{
    m_Mode = mode;
    m_Count = count;
}

bool CSampleFilter::IsPassThrough() const { return m_Count == 0 || (m_Mode != kExponential && m_Mode != kMoving); }

void CSampleFilter::Reset()
{
    m_MovingCount = 0;
    m_Sums.fill(0.0);
}

CSampleFilter::Values CSampleFilter::Next(std::size_t index, const Values& input, const Values* previousOutput,
                                          const Values* leaving)
{
    if (IsPassThrough()) {
        return input;
    }
    const double n = static_cast<double>(m_Count);
    Values out{};
    if (m_Mode == kExponential) {
        if (index == 0 || previousOutput == nullptr) {
            return input;
        }
        for (std::size_t k = 0; k < kValueCount; ++k) {
            // With N = 4, a previous output of 8 and an input of 12 give (8 * 3 + 12) / 4 = 9.
            out[k] = static_cast<float>((static_cast<double>((*previousOutput)[k]) * (n - 1.0) + input[k]) / n);
        }
        return out;
    }
    // Moving average: the window fills up first, then slides.
    if (index < m_Count || leaving == nullptr) {
        if (m_MovingCount < 1) {
            for (std::size_t k = 0; k < kValueCount; ++k) {
                m_Sums[k] = input[k];
            }
            m_MovingCount = 1;
            return input;
        }
        ++m_MovingCount;
        for (std::size_t k = 0; k < kValueCount; ++k) {
            m_Sums[k] += input[k];
            // Divides by the samples so far: with N = 3, inputs 3, 6, 9 give 3, 4.5, 6.
            out[k] = static_cast<float>(m_Sums[k] / m_MovingCount);
        }
        return out;
    }
    for (std::size_t k = 0; k < kValueCount; ++k) {
        // `leaving` must be the raw values added N samples ago, or the sum stays off from then on.
        m_Sums[k] += static_cast<double>(input[k]) - static_cast<double>((*leaving)[k]);
        out[k] = static_cast<float>(m_Sums[k] / n);
    }
    return out;
}

void CSampleFilter::FilterColumn(int mode, unsigned count, float* column, std::size_t size, std::vector<float>& scratch)
{
    if (count == 0 || size == 0) {
        return;
    }
    const double n = static_cast<double>(count);
    if (mode == kExponential) {
        const double weight = 1.0 / n;
        double y = column[0];
        for (std::size_t k = 0; k < size; ++k) {
            // y stays in double between samples, so rounding to float does not build up.
            y = column[k] * weight + y * (n - 1.0) * weight;
            column[k] = static_cast<float>(y);
        }
    } else if (mode == kMoving) {
        // Results go to scratch because the raw value leaving the window is still needed later.
        scratch.resize(size);
        double sum = static_cast<double>(column[0]) * n;
        for (std::size_t k = 0; k < size; ++k) {
            // Until the window is full, a padded copy of the first value leaves: with count 3,
            // inputs 3, 6, 9, 12 give 3, 4, 6, 9.
            const std::size_t leaving = k >= count ? k - count : 0;
            sum = (static_cast<double>(column[k]) - column[leaving]) + sum;
            scratch[k] = static_cast<float>(sum / n);
        }
        std::copy(scratch.begin(), scratch.begin() + static_cast<long>(size), column);
    }
}
