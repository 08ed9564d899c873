// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <deque>

#include "engine/data/CDataset.h"

class CMeasureBlockMapping;

/// The mapping operation's window: as many blocks as MappingMaxMeasurementCount samples fill
/// at the current block size; `ResultsCount` counts blocks here.
class CDataSetMapping : public CDataset
{
    Q_OBJECT
    Q_PROPERTY(CDataSetMapping::BlockQueue* MeasureBlocks READ GetMeasureBlocksPointer CONSTANT)

public:
    using BlockQueue = std::deque<QSharedPointer<CMeasureBlockMapping>>;

    explicit CDataSetMapping(CSettings* settings, QObject* parent = nullptr);
    ~CDataSetMapping() override;

    /// Oldest block first; index 0 is the oldest.
    const BlockQueue& GetMeasureBlocks() const { return m_measureBlocks; }
    BlockQueue& GetMeasureBlocks() { return m_measureBlocks; }
    /// The queue itself, as the property hands it out.
    BlockQueue* GetMeasureBlocksPointer() { return &m_measureBlocks; }

    void AddMeasureBlock(const QSharedPointer<CMeasureBlockMapping>& block);
    int BlockCount() const override { return static_cast<int>(m_measureBlocks.size()); }
    void Clear() override;

private:
    BlockQueue m_measureBlocks;
};

Q_DECLARE_METATYPE(CDataSetMapping::BlockQueue*)
