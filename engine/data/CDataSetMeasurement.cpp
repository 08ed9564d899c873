// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/data/CDataSetMeasurement.h"

#include <iterator>
#include <vector>

#include "app/shell/settings/CSettings.h"
#include "engine/data/CBackgroundRelease.h"
#include "types/core/CMeasureBlock.h"

CDataSetMeasurement::CDataSetMeasurement(CSettings* settings, QObject* parent) : CDataset(settings, parent) {}

CDataSetMeasurement::~CDataSetMeasurement() = default;

void CDataSetMeasurement::AddMeasureBlock(const QSharedPointer<CMeasureBlock>& block)
{
    if (!block) {
        return;
    }
    SetResultsCount(GetResultsCount() + static_cast<qulonglong>(block->GetResults().size()));
    m_measureBlocks.push_back(block);

    // Whole blocks only, and the newest always stays even when it alone exceeds the cap.
    const qulonglong cap = GetSettings() ? GetSettings()->MeasurementMaxMeasurementCount() : 0;
    std::vector<QSharedPointer<CMeasureBlock>> dropped;
    while (GetResultsCount() > cap && m_measureBlocks.size() >= 2) {
        QSharedPointer<CMeasureBlock> oldest = std::move(m_measureBlocks.front());
        m_measureBlocks.pop_front();
        SetResultsCount(GetResultsCount() - static_cast<qulonglong>(oldest->GetResults().size()));
        dropped.push_back(std::move(oldest));
    }
    // A big block's samples are deleted later, not inside the handling of the next block.
    CBackgroundRelease::Release(std::move(dropped));
}

void CDataSetMeasurement::Clear()
{
    CBackgroundRelease::Release(std::vector<QSharedPointer<CMeasureBlock>>(
        std::make_move_iterator(m_measureBlocks.begin()), std::make_move_iterator(m_measureBlocks.end())));
    m_measureBlocks.clear();
    SetComment(QString());
    SetFilePath(QString());
    SetInstrumentName(QString());
    SetDate(QString());
    SetResultsCount(0);
    SetCleared(true);
}
