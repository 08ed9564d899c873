// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CMappingBlockColumns.h"

#include <utility>

#include "types/core/CMeasureBlockMapping.h"

CMappingBlockColumns::CMappingBlockColumns(QSharedPointer<CMeasureBlockMapping> block, double key,
                                           std::vector<float> values, std::vector<double> times)
    : m_Block(std::move(block)), m_Key(key), m_Values(std::move(values)), m_Times(std::move(times))
{
    m_Values.resize(static_cast<std::size_t>(kColumnCount) * m_Times.size());
}
