// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CVectorStore.h"

#include <cstddef>

// Holds the vectors oldest first in a bounded queue, packed as floats on the way in and widened to
// doubles on the way out, so a stored 0.1 reads back as about 0.100000001.
void CVectorStore::Append(const CVector3DRecord& record, int capacity)
{
    m_Records.push_back({static_cast<float>(record.Scale), static_cast<float>(record.PosX),
                         static_cast<float>(record.PosY), static_cast<float>(record.PosZ),
                         static_cast<float>(record.QuatX), static_cast<float>(record.QuatY),
                         static_cast<float>(record.QuatZ), static_cast<float>(record.QuatScalar)});
    const std::size_t limit = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    // Loops because the capacity may have shrunk: 10 held and a capacity of 4 give 11, then 7 are
    // dropped. A capacity of 0 or less empties the store, new record included.
    while (m_Records.size() > limit) {
        m_Records.pop_front();
    }
}

void CVectorStore::Clear()
{
    // A deque keeps its blocks after clear(); swapping with an empty one releases them.
    std::deque<Packed>().swap(m_Records);
}

// The index is not checked: it must be from 0 to one less than the size.
CVector3DRecord CVectorStore::At(int index) const
{
    const Packed& packed = m_Records[static_cast<std::size_t>(index)];
    CVector3DRecord record;
    record.Scale = packed.Scale;
    record.PosX = packed.PosX;
    record.PosY = packed.PosY;
    record.PosZ = packed.PosZ;
    record.QuatX = packed.QuatX;
    record.QuatY = packed.QuatY;
    record.QuatZ = packed.QuatZ;
    record.QuatScalar = packed.QuatScalar;
    return record;
}
