// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CBlockFieldColumns.h"

#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"

namespace {

// How many samples ahead the next objects are asked for: far enough for memory to answer in time.
constexpr int kPrefetchAhead = 16;

inline void Prefetch(const CFieldIntensityResult* sample)
{
#if defined(__GNUC__) || defined(__clang__)
    if (sample) {
        // The values sit past the object's header; two lines cover them wherever the object starts.
        const char* start = reinterpret_cast<const char*>(sample);
        __builtin_prefetch(start);
        __builtin_prefetch(start + sizeof(CFieldIntensityResult) - 1);
    }
#else
    (void)sample;
#endif
}

}  // namespace

CBlockFieldColumns::CBlockFieldColumns(const CMeasureBlock& block) : m_Block(&block)
{
    const CMeasureBlock::Results& results = block.GetResults();
    const int count = results.size();
    const QSharedPointer<CFieldIntensityResult>* samples = results.constData();
    for (std::vector<float>& column : m_Columns) {
        column.resize(static_cast<std::size_t>(count));
    }
    std::array<float*, kColumnCount> out{};
    for (int c = 0; c < kColumnCount; ++c) {
        out[static_cast<std::size_t>(c)] = m_Columns[static_cast<std::size_t>(c)].data();
    }
    std::size_t kept = 0;
    for (int i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            Prefetch(samples[i + kPrefetchAhead].data());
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
    for (std::vector<float>& column : m_Columns) {
        column.resize(kept);
    }
}
