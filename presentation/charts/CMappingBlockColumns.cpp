// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CMappingBlockColumns.h"

#include <algorithm>
#include <utility>

#include "types/core/CMeasureBlockMapping.h"

CMappingBlockColumns::CMappingBlockColumns(QSharedPointer<CMeasureBlockMapping> block, double key,
                                           const std::vector<double>& times, const std::vector<float>& values)
    : m_Block(std::move(block)),
      m_Key(key),
      m_FirstTime(times.empty() ? 0.0 : times.front()),
      m_SampleCount(static_cast<int>(times.size())),
      m_HasValues(!values.empty())
{
    const std::size_t n = times.size();
    const std::size_t size = m_HasValues ? n * (1 + kColumnCount) : n;
    m_Numbers = std::make_unique<float[]>(size);
    for (std::size_t k = 0; k < n; ++k) {
        m_Numbers[k] = static_cast<float>(times[k] - m_FirstTime);
    }
    if (m_HasValues) {
        std::copy_n(values.begin(), std::min(values.size(), n * kColumnCount), m_Numbers.get() + n);
    }
}

float CMappingBlockColumns::Value(int column, int sample) const
{
    const std::size_t n = static_cast<std::size_t>(m_SampleCount);
    if (m_HasValues) {
        return m_Numbers[n + static_cast<std::size_t>(column) * n + static_cast<std::size_t>(sample)];
    }
    const CFieldIntensityResult& result = *m_Block->GetResults()[sample];
    switch (column) {
        case 0:
            return result.GetB();
        case 1:
            return result.GetBBprime();
        case 2:
            return result.GetBx();
        case 3:
            return result.GetBy();
        case 4:
            return result.GetBz();
        case 5:
            return result.GetB() - result.GetdB();
        default:
            return result.GetB() + result.GetdB();
    }
}

int CMappingBlockColumns::CountAtOrBelow(double time) const
{
    const float* offsets = m_Numbers.get();
    return static_cast<int>(std::partition_point(offsets, offsets + m_SampleCount,
                                                 [this, time](float offset) {
                                                     return !(time < m_FirstTime + static_cast<double>(offset));
                                                 }) -
                            offsets);
}

int CMappingBlockColumns::CountBelow(double time) const
{
    const float* offsets = m_Numbers.get();
    return static_cast<int>(
        std::partition_point(offsets, offsets + m_SampleCount,
                             [this, time](float offset) { return m_FirstTime + static_cast<double>(offset) < time; }) -
        offsets);
}
