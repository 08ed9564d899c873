// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace Numeric {

/// The sum of term(sample) over the `n` samples of `signal` in double precision, as four partial
/// sums that need not wait for one another (one running sum waits for each addition before the
/// next: a block of 65535 samples took four times as long).
template <typename Term>
double PartialSums(const float* signal, std::size_t n, Term term)
{
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            sums[k] += term(signal[j + k]);
        }
    }
    for (; j < n; ++j) {
        sums[0] += term(signal[j]);
    }
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace Numeric
