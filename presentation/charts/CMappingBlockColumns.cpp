// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CMappingBlockColumns.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/recording/CSampleTime.h"
#include "types/core/CMeasureBlockMapping.h"

// Gives the times and series values of a block's samples by index, storing just what cannot be
// read back from the samples. The constructor fixes two flags that decide the layout of m_Numbers:
// time offsets first, if kept, then the columns. Time and Value follow the same flags, so a change
// of layout must be made in all three places. The two counting methods search by binary search
// over Time.
CMappingBlockColumns::CMappingBlockColumns(QSharedPointer<CMeasureBlockMapping> block, double key,
                                           const std::vector<double>& times, const std::vector<float>& values,
                                           double wholeSeconds)
    : m_Block(std::move(block)),
      m_Key(key),
      m_SampleCount(static_cast<int>(times.size())),
      m_TimesFromSamples(std::isfinite(wholeSeconds)),
      m_HasValues(!values.empty())
{
    const std::size_t n = times.size();
    const std::size_t offsets = m_TimesFromSamples ? 0 : n;
    // With 100 samples and both parts kept, this is 100 + 700 floats, and sample 5 of column 2
    // sits at 100 + 200 + 5 = 305.
    const std::size_t size = offsets + (m_HasValues ? n * kColumnCount : 0);
    m_FirstTime = m_TimesFromSamples ? wholeSeconds : (times.empty() ? 0.0 : times.front());
    if (size == 0) {
        return;
    }
    m_Numbers = std::make_unique<float[]>(size);
    for (std::size_t k = 0; k < offsets; ++k) {
        // The subtraction is done in double before narrowing, as a float near present epoch
        // seconds has steps of 128 s.
        m_Numbers[k] = static_cast<float>(times[k] - m_FirstTime);
    }
    if (m_HasValues) {
        std::copy_n(values.begin(), std::min(values.size(), n * kColumnCount), m_Numbers.get() + offsets);
    }
}

double CMappingBlockColumns::Time(int sample) const
{
    if (m_TimesFromSamples) {
        // The plotted index serves as the index in the block, which holds because no sample was
        // left out in this mode.
        return CSampleTime::Seconds(m_FirstTime, m_Block->GetResults()[sample]->GetNanoseconds());
    }
    return m_FirstTime + static_cast<double>(m_Numbers[static_cast<std::size_t>(sample)]);
}

float CMappingBlockColumns::Value(int column, int sample) const
{
    const std::size_t n = static_cast<std::size_t>(m_SampleCount);
    if (m_HasValues) {
        const std::size_t offsets = m_TimesFromSamples ? 0 : n;
        return m_Numbers[offsets + static_cast<std::size_t>(column) * n + static_cast<std::size_t>(sample)];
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

template <typename Pred>
int CMappingBlockColumns::CountWhile(Pred below) const
{
    int first = 0;
    int count = m_SampleCount;
    // Samples before `first` pass and those from first + count on fail. For times 0 to 4 and
    // "below 3", `first` goes 0, 3 and stays there.
    while (count > 0) {
        const int half = count / 2;
        if (below(Time(first + half))) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

int CMappingBlockColumns::CountAtOrBelow(double time) const
{
    // Together with CountBelow this gives the samples in a closed range: CountAtOrBelow(end) -
    // CountBelow(start).
    return CountWhile([time](double t) { return !(time < t); });
}

int CMappingBlockColumns::CountBelow(double time) const
{
    return CountWhile([time](double t) { return t < time; });
}
