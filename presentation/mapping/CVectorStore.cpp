// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CVectorStore.h"

#include <cstddef>

void CVectorStore::Append(const CVector3DRecord& record, int capacity)
{
    m_Records.push_back(record);
    const std::size_t limit = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
    while (m_Records.size() > limit) {
        m_Records.pop_front();
    }
}

void CVectorStore::Clear()
{
    // A deque keeps its blocks after clear(); swapping with an empty one releases them.
    std::deque<CVector3DRecord>().swap(m_Records);
}

const CVector3DRecord* CVectorStore::At(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Records.size()) {
        return nullptr;
    }
    return &m_Records[static_cast<std::size_t>(index)];
}
