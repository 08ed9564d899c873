// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>

/// One arrow of the Mapping page's 3-D view: the field magnitude, where the arrow stands and the
/// rotation that turns the arrow's own axis (0, 1, 0) onto the field.
struct CVector3DRecord
{
    double Scale = 0.0;  ///< field magnitude, display unit
    double PosX = 0.0;   ///< mapper's length unit
    double PosY = 0.0;
    double PosZ = 0.0;
    double QuatX = 0.0;
    double QuatY = 0.0;
    double QuatZ = 0.0;
    double QuatScalar = 1.0;
};

/// The field vectors of a mapping run, oldest first, bounded by a capacity that the caller
/// passes with every append (the capacity follows the block size and may change during a page's
/// life). Appending and dropping the oldest are constant time. The vectors are kept in single
/// precision, as the graph draws them: a store may hold a hundred thousand.
class CVectorStore
{
public:
    /// Appends `record`, then drops the oldest records while more than `capacity` are held; a
    /// capacity of 0 or less leaves the store empty.
    void Append(const CVector3DRecord& record, int capacity);
    /// Removes every record and gives the memory back.
    void Clear();
    int Size() const { return static_cast<int>(m_Records.size()); }
    bool IsEmpty() const { return m_Records.empty(); }
    bool Holds(int index) const { return index >= 0 && index < Size(); }
    /// Record `index`, 0 the oldest (Holds(index) must be true).
    CVector3DRecord At(int index) const;

private:
    struct Packed
    {
        float Scale;
        float PosX;
        float PosY;
        float PosZ;
        float QuatX;
        float QuatY;
        float QuatZ;
        float QuatScalar;
    };
    std::deque<Packed> m_Records;
};
