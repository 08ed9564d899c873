// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <vector>

/// The smoothing filters of the time-series charts: none, exponential or moving average over N
/// samples. The streaming form (Next) carries its state from block to block, so the result does
/// not depend on how the samples were split into blocks; the block form (FilterColumn) smooths
/// one column on its own.
class CSampleFilter
{
public:
    /// Same values as the charts' AveragingModes.
    enum Mode
    {
        kOff = 0,
        kExponential = 1,
        kMoving = 2
    };
    static constexpr std::size_t kValueCount = 6;
    using Values = std::array<float, kValueCount>;

    void Configure(int mode, unsigned count);
    /// True when the filter leaves samples as they are (Off, an unknown mode, or N = 0).
    bool IsPassThrough() const;
    void Reset();

    /// The filtered values of sample `index` (its position among the kept samples) with
    /// values `input`. `previousOutput` is the filtered value of sample index - 1 (exponential)
    /// and `leaving` the raw values of sample index - N (moving, once the window is full).
    Values Next(std::size_t index, const Values& input, const Values* previousOutput, const Values* leaving);

    /// Smooths one column in place with the given mode and length (the mapping chart's
    /// per-block filter; the moving window is padded on the left with the first value).
    static void FilterColumn(int mode, unsigned count, float* column, std::size_t size, std::vector<float>& scratch);

private:
    int m_Mode = kOff;
    unsigned m_Count = 1;
    int m_MovingCount = 0;
    std::array<double, kValueCount> m_Sums{};
};
