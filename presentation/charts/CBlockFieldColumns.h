// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

class CFieldIntensityResult;
class CMeasureBlock;

/// The field values of one block's samples column by column (B, B·B′, Bx, By, Bz, dB), read from
/// the samples once for everything a page computes of the block: each sample is an object of its
/// own, so reading it costs far more than using its values. Null samples are skipped. The
/// columns refer to the block for as long as it lives: keep them only while handling it. Read
/// again, they keep their storage (a page reads every live block into the same columns).
class CBlockFieldColumns
{
public:
    enum Column
    {
        B,
        BBprime,
        Bx,
        By,
        Bz,
        dB,
        kColumnCount
    };

    CBlockFieldColumns() = default;
    explicit CBlockFieldColumns(const CMeasureBlock& block);

    /// The columns of `block` in place of those read before.
    void Read(const CMeasureBlock& block);
    /// No block any more: Block() and Last() null (the values stay until the next Read, which
    /// then writes no zeros first).
    void Forget();

    /// The block the columns were read from, to tell whether they are those of another block.
    const CMeasureBlock* Block() const { return m_Block; }
    int SampleCount() const { return static_cast<int>(m_Columns[B].size()); }
    const std::vector<float>& Values(Column column) const { return m_Columns[column]; }
    /// The newest sample the block holds (its time stamps the block), or null when it holds none.
    const CFieldIntensityResult* Last() const { return m_Last; }

private:
    const CMeasureBlock* m_Block = nullptr;
    const CFieldIntensityResult* m_Last = nullptr;
    std::array<std::vector<float>, kColumnCount> m_Columns;
};
