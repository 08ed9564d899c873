// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CBlockFieldColumns.h"

#include "presentation/charts/SamplePrefetch.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"

// Packs the field values of one block's samples into parallel float columns in a single pass, so
// later computations walk plain arrays. Read sizes the columns for all samples, writes the
// non-null ones densely and trims the rest. The block and last-sample pointers it stores are
// borrowed; Forget clears them and leaves the values in place.
CBlockFieldColumns::CBlockFieldColumns(const CMeasureBlock& block) { Read(block); }

void CBlockFieldColumns::Forget()
{
    m_Block = nullptr;
    m_Last = nullptr;
}

void CBlockFieldColumns::Read(const CMeasureBlock& block)
{
    m_Block = &block;
    m_Last = nullptr;
    const CMeasureBlock::Results& results = block.GetResults();
    const int count = results.size();
    const QSharedPointer<CFieldIntensityResult>* samples = results.constData();
    // Columns of the size they had hold no zeros to write first.
    for (std::vector<float>& column : m_Columns) {
        column.resize(static_cast<std::size_t>(count));
    }
    std::array<float*, kColumnCount> out{};
    for (int c = 0; c < kColumnCount; ++c) {
        out[static_cast<std::size_t>(c)] = m_Columns[static_cast<std::size_t>(c)].data();
    }
    std::size_t kept = 0;
    for (int i = 0; i < count; ++i) {
        if (i + SamplePrefetch::kAhead < count) {
            SamplePrefetch::Ahead(samples[i + SamplePrefetch::kAhead].data());
        }
        const CFieldIntensityResult* sample = samples[i].data();
        if (!sample) {
            continue;
        }
        out[B][kept] = sample->GetB();
        out[BBprime][kept] = sample->GetBBprime();
        out[Bx][kept] = sample->GetBx();
        out[By][kept] = sample->GetBy();
        out[Bz][kept] = sample->GetBz();
        out[dB][kept] = sample->GetdB();
        m_Last = sample;
        ++kept;
    }
    // Trim to what was written: with 5 samples of which 2 are null, kept is 3 and every column
    // ends at length 3, still aligned index by index.
    for (std::vector<float>& column : m_Columns) {
        column.resize(kept);
    }
}
