// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <deque>

#include "engine/data/CDataset.h"

class CMeasureBlock;

/// The measure operation's window: whole blocks, bounded by the setting
/// MeasurementMaxMeasurementCount samples, the newest block always kept.
class CDataSetMeasurement : public CDataset
{
    Q_OBJECT
    Q_PROPERTY(CDataSetMeasurement::BlockQueue* MeasureBlocks READ GetMeasureBlocksPointer CONSTANT)

public:
    using BlockQueue = std::deque<QSharedPointer<CMeasureBlock>>;

    explicit CDataSetMeasurement(CSettings* settings, QObject* parent = nullptr);
    ~CDataSetMeasurement() override;

    /// Oldest block first; index 0 is the oldest.
    const BlockQueue& GetMeasureBlocks() const { return m_measureBlocks; }
    BlockQueue& GetMeasureBlocks() { return m_measureBlocks; }
    /// The queue itself, as the property hands it out.
    BlockQueue* GetMeasureBlocksPointer() { return &m_measureBlocks; }

    void AddMeasureBlock(const QSharedPointer<CMeasureBlock>& block);
    int BlockCount() const override { return static_cast<int>(m_measureBlocks.size()); }
    void Clear() override;

private:
    BlockQueue m_measureBlocks;
};

Q_DECLARE_METATYPE(CDataSetMeasurement::BlockQueue*)
