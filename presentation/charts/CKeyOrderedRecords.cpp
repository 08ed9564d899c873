// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CKeyOrderedRecords.h"

#include <iterator>

// Files records in ascending key order as a list of non-empty chunks, with m_Starts running
// parallel to it and holding the index of each chunk's first record. Insert and Remove pick a
// chunk by its last key, search inside it by binary search, and finish with UpdateStartsFrom,
// which brings the start indexes and m_Size back in line. At depends on those indexes, so a change
// to the chunks has to be followed by that call before records are read again.
void CKeyOrderedRecords::Clear()
{
    m_Chunks.clear();
    m_Starts.clear();
    m_Size = 0;
}

const CKeyOrderedRecords::RecordPointer& CKeyOrderedRecords::At(int index) const
{
    // The first start above the index belongs to the chunk after the wanted one: with starts 0,
    // 512, 700, index 600 stops at 700, so chunk 1 is read at position 88. The index is not
    // checked.
    const auto after = std::upper_bound(m_Starts.begin(), m_Starts.end(), index);
    const auto chunk = static_cast<std::size_t>(std::distance(m_Starts.begin(), after) - 1);
    return m_Chunks[chunk][static_cast<std::size_t>(index - m_Starts[chunk])];
}

std::size_t CKeyOrderedRecords::ChunkFor(double key) const
{
    // Looking at the last key alone is enough because chunks are ordered and none is empty. The
    // result equals m_Chunks.size() when every key is below the one sought.
    const auto chunk = std::partition_point(m_Chunks.begin(), m_Chunks.end(),
                                            [key](const Chunk& c) { return c.back()->GetKey() < key; });
    return static_cast<std::size_t>(chunk - m_Chunks.begin());
}

void CKeyOrderedRecords::UpdateStartsFrom(std::size_t chunk)
{
    m_Starts.resize(m_Chunks.size());
    // Starts before the given chunk must already be right. The chunk may equal m_Chunks.size(), as
    // after the last one was erased: the loop then does nothing and m_Size still comes out as the
    // end of the remaining chunks.
    int start = chunk == 0 ? 0 : m_Starts[chunk - 1] + static_cast<int>(m_Chunks[chunk - 1].size());
    for (std::size_t c = chunk; c < m_Chunks.size(); ++c) {
        m_Starts[c] = start;
        start += static_cast<int>(m_Chunks[c].size());
    }
    m_Size = start;
}

void CKeyOrderedRecords::Insert(const RecordPointer& record)
{
    if (record.isNull()) {
        return;
    }
    const double key = record->GetKey();
    if (m_Chunks.empty()) {
        m_Chunks.emplace_back(1, record);
        UpdateStartsFrom(0);
        return;
    }
    std::size_t c = ChunkFor(key);
    if (c == m_Chunks.size()) {
        c = m_Chunks.size() - 1;  // above every key: at the very end
    }
    Chunk& chunk = m_Chunks[c];
    const auto at =
        std::partition_point(chunk.begin(), chunk.end(), [key](const RecordPointer& r) { return r->GetKey() < key; });
    chunk.insert(at, record);
    // The 1025th record splits the chunk into 512 and 513.
    if (chunk.size() > 2 * kChunkSize) {
        Chunk upper(std::make_move_iterator(chunk.begin() + static_cast<std::ptrdiff_t>(kChunkSize)),
                    std::make_move_iterator(chunk.end()));
        chunk.resize(kChunkSize);
        // This may reallocate m_Chunks, so the reference `chunk` must not be used after it.
        m_Chunks.insert(m_Chunks.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(upper));
    }
    UpdateStartsFrom(c);
}

bool CKeyOrderedRecords::Remove(const RecordPointer& record)
{
    if (record.isNull() || m_Chunks.empty()) {
        return false;
    }
    const double key = record->GetKey();
    // The records of one key may run over several chunks.
    for (std::size_t c = ChunkFor(key); c < m_Chunks.size(); ++c) {
        Chunk& chunk = m_Chunks[c];
        auto it = std::partition_point(chunk.begin(), chunk.end(),
                                       [key](const RecordPointer& r) { return r->GetKey() < key; });
        for (; it != chunk.end() && (*it)->GetKey() == key; ++it) {
            // Compares pointers, not contents, since several records may share a key.
            if (*it == record) {
                chunk.erase(it);
                if (chunk.empty()) {
                    // An empty chunk has to go because the searches call back() on each chunk they
                    // probe.
                    m_Chunks.erase(m_Chunks.begin() + static_cast<std::ptrdiff_t>(c));
                }
                UpdateStartsFrom(c);
                return true;
            }
        }
        if (it != chunk.end()) {
            return false;  // past the key
        }
    }
    return false;
}

void CKeyOrderedRecords::Assign(std::vector<RecordPointer> records)
{
    Clear();
    // Nulls go before the cutting, so 1300 remaining records give chunks of 512, 512 and 276.
    records.erase(std::remove_if(records.begin(), records.end(), [](const RecordPointer& r) { return r.isNull(); }),
                  records.end());
    for (std::size_t first = 0; first < records.size(); first += kChunkSize) {
        const std::size_t last = std::min(records.size(), first + kChunkSize);
        m_Chunks.emplace_back(std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(first)),
                              std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(last)));
    }
    UpdateStartsFrom(0);
}
