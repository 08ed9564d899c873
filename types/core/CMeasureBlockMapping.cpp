// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CMeasureBlockMapping.h"

// Adds a probe pose and a rotation mark to a block; setting the mark only records and signals it,
// the samples stay untouched.
CMeasureBlockMapping::CMeasureBlockMapping(QObject* parent) : CMeasureBlock(parent) {}

CMeasureBlockMapping::~CMeasureBlockMapping() = default;

void CMeasureBlockMapping::SetRotAppliedOnMeasBlock(bool applied)
{
    if (applied == m_RotAppliedOnMeasBlock) {
        return;
    }
    m_RotAppliedOnMeasBlock = applied;
    emit RotAppliedOnMeasBlockChanged(m_RotAppliedOnMeasBlock);
}
