// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/data/CDataSetMapping.h"

#include <algorithm>

#include "app/shell/settings/CSettings.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CMeasurementParameters.h"

// Keeps the mapping window by appending each new block and dropping the oldest ones once the block
// count exceeds what the settings' sample limit allows at the current block size.
CDataSetMapping::CDataSetMapping(CSettings* settings, QObject* parent) : CDataset(settings, parent) {}

CDataSetMapping::~CDataSetMapping() = default;

void CDataSetMapping::AddMeasureBlock(const QSharedPointer<CMeasureBlockMapping>& block)
{
    if (!block) {
        return;
    }
    m_measureBlocks.push_back(block);

    // Without a block size the window cannot be sized in samples, so it is left to grow.
    const CMeasurementParameters* parameters = GetMeasurementParameters();
    const int blockSize = parameters ? parameters->GetBlockSize() : 0;
    if (blockSize <= 0) {
        return;
    }
    SetResultsCount(m_measureBlocks.size());
    const qulonglong maxSamples = GetSettings() ? GetSettings()->MappingMaxMeasurementCount() : 0;
    // The limit in whole blocks: 25 samples at block size 10 give 2. A limit below one block, or
    // no settings, gives 0, raised to 1 so that the newest block stays.
    const qulonglong cap = std::max<qulonglong>(1, maxSamples / static_cast<qulonglong>(blockSize));
    while (GetResultsCount() > cap) {
        m_measureBlocks.pop_front();
        SetResultsCount(m_measureBlocks.size());
    }
}

void CDataSetMapping::Clear()
{
    m_measureBlocks.clear();
    SetComment(QString());
    SetInstrumentName(QString());
    SetDate(QString());
    SetFilePath(QString());
    SetResultsCount(0);
    // Set last, after the window and its descriptive fields are empty.
    SetCleared(true);
}
