// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

/// A queue of values in one ring of storage: appended at the back, dropped from the front, read
/// by position (0 is the oldest). Unlike a deque it allocates only when it grows beyond the most
/// it has held, so a window that keeps a steady number of samples allocates nothing per sample.
template <typename T>
class CRingQueue
{
public:
    // Holds a position in the queue, not a storage slot, so it stays usable when push_back moves
    // the storage. After pop_front the same position names a later value. Comparisons and
    // differences look at the position alone and mean something only between iterators of one
    // queue.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const CRingQueue* queue, std::size_t index) : m_queue(queue), m_index(index) {}

        reference operator*() const { return (*m_queue)[m_index]; }
        pointer operator->() const { return &(*m_queue)[m_index]; }
        reference operator[](difference_type n) const { return (*m_queue)[Offset(n)]; }
        const_iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        const_iterator& operator--()
        {
            --m_index;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator before = *this;
            --m_index;
            return before;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_index = Offset(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_index = Offset(-n);
            return *this;
        }
        // The iterator is taken by value, so the caller's own does not move.
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            // Both positions are made signed first, so that 2 - 5 gives -3 instead of wrapping
            // around.
            return static_cast<difference_type>(a.m_index) - static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_index != b.m_index; }
        friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.m_index < b.m_index; }
        friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.m_index > b.m_index; }
        friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.m_index <= b.m_index; }
        friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.m_index >= b.m_index; }

    private:
        std::size_t Offset(difference_type n) const
        {
            // Adds in signed arithmetic so that a negative n steps back. The result is not checked
            // against the queue's bounds.
            return static_cast<std::size_t>(static_cast<difference_type>(m_index) + n);
        }

        const CRingQueue* m_queue = nullptr;
        std::size_t m_index = 0;
    };

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The index must be below size(): slots beyond it exist in the storage but hold leftover or
    // default values.
    const T& operator[](std::size_t index) const { return m_storage[Slot(index)]; }
    const T& front() const { return m_storage[m_head]; }
    // The queue must not be empty here, since m_size - 1 would wrap around.
    const T& back() const { return (*this)[m_size - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void push_back(const T& value)
    {
        // Also true for a queue that has no storage yet, so the first value goes through Grow.
        if (m_size == m_storage.size()) {
            Grow();
        }
        m_storage[Slot(m_size)] = value;
        ++m_size;
    }
    /// Drops the `count` oldest values (all of them when there are fewer).
    void pop_front(std::size_t count)
    {
        count = std::min(count, m_size);
        m_size -= count;
        // Dropped values are not destroyed; they stay in their slots until overwritten or until
        // the storage is replaced. An emptied queue starts again at slot 0.
        m_head = m_size == 0 ? 0 : Slot(count);
    }
    /// Drops every value and gives the storage back.
    void clear()
    {
        // Assigning a fresh vector releases the memory, which vector::clear() would keep as
        // capacity.
        m_storage = std::vector<T>();
        m_head = 0;
        m_size = 0;
    }

private:
    std::size_t Slot(std::size_t index) const
    {
        const std::size_t slot = m_head + index;
        // One subtraction is enough because m_head lies inside the storage and the index does not
        // exceed its size. With 64 slots and the head at 60, position 10 gives 70 and wraps to
        // slot 6.
        return slot < m_storage.size() ? slot : slot - m_storage.size();
    }

    void Grow()
    {
        std::vector<T> grown;
        // The ring starts with at least 64 slots and at least doubles each time, so the copying
        // averages out to a constant cost per append.
        grown.reserve(std::max<std::size_t>(64, 2 * m_storage.size()));
        for (std::size_t i = 0; i < m_size; ++i) {
            // Copies oldest first, which unrolls the ring so that it begins at slot 0.
            grown.push_back((*this)[i]);
        }
        // The ring's length is m_storage.size(), so the spare capacity is turned into real
        // elements; T needs a default constructor for this.
        grown.resize(grown.capacity());
        m_storage.swap(grown);
        // Must wait until the copy is done, as reading by position uses the old head.
        m_head = 0;
    }

    std::vector<T> m_storage;
    std::size_t m_head = 0;
    std::size_t m_size = 0;
};
