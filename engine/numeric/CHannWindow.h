// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace Numeric {

/// The Hann window of N >= 2 samples, w[n] = sin^2(pi * n / (N - 1)), in single precision, and
/// the sum of its values (the window's coherent gain times N).
class CHannWindow
{
public:
    explicit CHannWindow(int length);

    int Length() const { return int(m_values.size()); }
    const float* Values() const { return m_values.data(); }
    double Sum() const { return m_sum; }

private:
    std::vector<float> m_values;
    double m_sum = 0.0;
};

}  // namespace Numeric
