// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <QTimer>

#include "engine/data/CDataSetMapping.h"
#include "engine/recording/CRecordingManager.h"

class CMeasureBlockMapping;

/// Recording manager of the mapping operation. Its replay ends 100 ms after the last block,
/// whatever the page is doing.
class CRecordingManagerMapping : public CRecordingManager
{
    Q_OBJECT
    Q_PROPERTY(CDataSetMapping* DataSet READ GetDataSet CONSTANT)

public:
    static constexpr int kEndOfReplayMs = 100;

    explicit CRecordingManagerMapping(CSettings* settings, QObject* parent = nullptr);
    ~CRecordingManagerMapping() override;

    CDataSetMapping* GetDataSet() { return &m_dataSet; }
    /// The single-shot that ends a replay after its last block.
    const QTimer& GetEndOfReplayTimer() const { return m_endOfReplayTimer; }

signals:
    void ReplayMeasureBlock(QSharedPointer<CMeasureBlockMapping> pMeasureBlock);

public slots:
    void StartReplay() override;
    void PlayNextStep() override;
    virtual void AddMeasureBlock(QSharedPointer<CMeasureBlockMapping> block);
    void OnDataSetCleared();
    void OnBodyCommentChanged();

public:
    CDataset* Dataset() override { return &m_dataSet; }

protected:
    void CancelEndOfReplay() override;
    const CMeasureBlock* BlockAt(int index) const override;
    void EmitReplayBlock(int index) override;
    bool WriteRecord(QIODevice* device) override;
    bool WriteCsv(QIODevice* device) override;
    bool ReadRecord(QIODevice* device) override;

private:
    CDataSetMapping m_dataSet;
    // One restartable single-shot, so that the end of an earlier replay cannot stop a new one.
    QTimer m_endOfReplayTimer;
    bool m_endPending = false;  // the end-of-replay single-shot belongs to the current replay
};
