// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <vector>

class CMeasureBlockMapping;

/// One mapping block as the mapping chart plots it: the seven series (B, B·B', Bx, By, Bz,
/// B - dB, B + dB) of each of its samples after the block's own filter, the time of each sample
/// (s since the epoch) and the key under which the chart orders it.
class CMappingBlockColumns
{
public:
    static constexpr int kColumnCount = 7;

    CMappingBlockColumns(QSharedPointer<CMeasureBlockMapping> block, double key, std::vector<float> values,
                         std::vector<double> times);

    const QSharedPointer<CMeasureBlockMapping>& GetBlock() const { return m_Block; }
    double GetKey() const { return m_Key; }
    int SampleCount() const { return static_cast<int>(m_Times.size()); }
    float Value(int column, int sample) const
    {
        return m_Values[static_cast<std::size_t>(column) * m_Times.size() + static_cast<std::size_t>(sample)];
    }
    /// Column `column`, SampleCount() values.
    float* Column(int column) { return m_Values.data() + static_cast<std::size_t>(column) * m_Times.size(); }
    double Time(int sample) const { return m_Times[static_cast<std::size_t>(sample)]; }
    const std::vector<double>& Times() const { return m_Times; }

private:
    QSharedPointer<CMeasureBlockMapping> m_Block;
    double m_Key = 0.0;
    std::vector<float> m_Values;  ///< column after column
    std::vector<double> m_Times;
};
