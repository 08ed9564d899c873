// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <algorithm>
#include <vector>

#include "presentation/charts/CMappingBlockColumns.h"

/// The mapping chart's records in key order, records of equal key the latest first. Held in
/// chunks of a few hundred records, so inserting or removing one record in key order moves at
/// most a chunk and the chunks' start indexes, never the whole sequence; reading record i finds
/// its chunk by binary search.
class CKeyOrderedRecords
{
public:
    using RecordPointer = QSharedPointer<CMappingBlockColumns>;

    void Clear();
    int Size() const { return m_Size; }
    bool IsEmpty() const { return m_Size == 0; }
    /// Record `index` in key order (0 <= index < Size()).
    const RecordPointer& At(int index) const;
    const RecordPointer& Front() const { return m_Chunks.front().front(); }
    const RecordPointer& Back() const { return m_Chunks.back().back(); }

    /// Places `record` before every record of the same key.
    void Insert(const RecordPointer& record);
    /// Removes `record` (found among the records of its key); false when it is not held.
    bool Remove(const RecordPointer& record);
    /// Replaces everything with `records`, which are in key order already.
    void Assign(std::vector<RecordPointer> records);

    /// Index of the first record for which `pred` is false; the records must be partitioned by
    /// it (true for a leading run only), as by "key below k".
    template <typename Pred>
    int PartitionPoint(Pred pred) const
    {
        const auto chunk =
            std::partition_point(m_Chunks.begin(), m_Chunks.end(), [&pred](const Chunk& c) { return pred(c.back()); });
        if (chunk == m_Chunks.end()) {
            return m_Size;
        }
        const auto c = static_cast<std::size_t>(chunk - m_Chunks.begin());
        const auto inside = std::partition_point(chunk->begin(), chunk->end(), pred);
        return m_Starts[c] + static_cast<int>(inside - chunk->begin());
    }
    /// Index of the first record whose key is not below `key`.
    int LowerBound(double key) const
    {
        return PartitionPoint([key](const RecordPointer& r) { return r->GetKey() < key; });
    }

private:
    using Chunk = std::vector<RecordPointer>;
    static constexpr std::size_t kChunkSize = 512;

    /// Chunk that holds (or, past the end, would hold) the first record of key >= `key`.
    std::size_t ChunkFor(double key) const;
    void UpdateStartsFrom(std::size_t chunk);

    std::vector<Chunk> m_Chunks;  ///< none empty
    std::vector<int> m_Starts;    ///< index of each chunk's first record
    int m_Size = 0;
};
