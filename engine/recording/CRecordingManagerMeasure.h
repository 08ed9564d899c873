// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <QTimer>

#include "engine/data/CDataSetMeasurement.h"
#include "engine/recording/CRecordingManager.h"

class CMeasureBlock;

/// Recording manager of the measure operation (Meter, Spectrum, AC analysis). Its replay ends
/// through an end-of-replay timer that also waits for the page to finish the last block.
class CRecordingManagerMeasure : public CRecordingManager
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CDataSetMeasurement* DataSet READ GetDataSet CONSTANT)
    Q_PROPERTY(int MinReplaySmallBlockDelayMillisecond READ GetMinReplaySmallBlockDelayMillisecond WRITE SetMinReplaySmallBlockDelayMillisecond NOTIFY MinReplaySmallBlockDelayMillisecondChanged)
    // clang-format on

public:
    explicit CRecordingManagerMeasure(CSettings* settings, QObject* parent = nullptr);
    ~CRecordingManagerMeasure() override;

    CDataSetMeasurement* GetDataSet() { return &m_dataSet; }
    int GetMinReplaySmallBlockDelayMillisecond() const { return m_minReplaySmallBlockDelayMillisecond; }
    void SetMinReplaySmallBlockDelayMillisecond(int value);

    const QTimer& GetStopReplayTimer() const { return m_stopReplayTimer; }

signals:
    void MinReplaySmallBlockDelayMillisecondChanged(int value);
    void ReplayMeasureBlock(QSharedPointer<CMeasureBlock> pMeasureBlock);

public slots:
    void PlayNextStep() override;
    virtual void AddMeasureBlock(QSharedPointer<CMeasureBlock> block);
    void StartReplay() override;
    void StopReplay() override;
    void OnDataSetCleared();
    void OnBodyCommentChanged();
    void OnIsHoldingChanged(bool isHolding);
    void l_OnStopReplayTimerTimeout();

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
    CDataSetMeasurement m_dataSet;
    int m_minReplaySmallBlockDelayMillisecond = 100;
    QTimer m_stopReplayTimer;
    int m_stopReplayWaitCounter = 0;
    bool m_endPending = false;  // the end-of-replay wait belongs to the current replay
};
