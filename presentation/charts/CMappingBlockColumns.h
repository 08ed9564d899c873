// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <memory>
#include <vector>

class CMeasureBlockMapping;

/// One mapping block as the mapping chart plots it: the seven series (B, B·B', Bx, By, Bz,
/// B - dB, B + dB) of each of its samples after the block's own filter, the time of each sample
/// (s since the epoch) and the key under which the chart orders it.
///
/// A record keeps little beside the block it was made from. The times: when every sample of the
/// block is plotted and they all fall within one whole second (most blocks), a sample's time is
/// that second plus the sample's own nanoseconds, read from the sample; otherwise the record
/// keeps them as offsets from the first sample's time (single precision: a block spans seconds
/// at most, so the offsets keep well below a microsecond). The values are kept only when they
/// differ from the samples' own, that is when a filter is on or the block has null samples;
/// otherwise they are read from the block's samples, which the dataset holds anyway.
class CMappingBlockColumns
{
public:
    static constexpr int kColumnCount = 7;

    /// `times` holds one time per sample plotted; `values` the kColumnCount columns one after
    /// the other, or nothing when the block's samples (all of them, none null) are plotted as
    /// they are. `wholeSeconds`, when finite, is the whole second (s since the epoch) that,
    /// plus each sample's nanoseconds, gives exactly `times` (all samples plotted, none null):
    /// the times are then read from the samples.
    CMappingBlockColumns(QSharedPointer<CMeasureBlockMapping> block, double key, const std::vector<double>& times,
                         const std::vector<float>& values, double wholeSeconds);

    const QSharedPointer<CMeasureBlockMapping>& GetBlock() const { return m_Block; }
    double GetKey() const { return m_Key; }
    int SampleCount() const { return m_SampleCount; }
    float Value(int column, int sample) const;
    double Time(int sample) const;
    /// Samples whose time is at or below `time` (times never decrease within a block).
    int CountAtOrBelow(double time) const;
    /// Samples whose time is below `time`.
    int CountBelow(double time) const;

private:
    /// Samples before the first whose time fails `below` (a leading run passes it).
    template <typename Pred>
    int CountWhile(Pred below) const;

    QSharedPointer<CMeasureBlockMapping> m_Block;
    double m_Key = 0.0;
    /// The whole second of the samples' times when they are read from the samples, else the
    /// first sample's time.
    double m_FirstTime = 0.0;
    /// The time offsets (SampleCount()) unless the times are read from the samples, then the
    /// columns one after the other when kept; null when neither is kept.
    std::unique_ptr<float[]> m_Numbers;
    int m_SampleCount = 0;
    bool m_TimesFromSamples = false;
    bool m_HasValues = false;
};
