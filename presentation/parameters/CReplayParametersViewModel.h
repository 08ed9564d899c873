// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "engine/operations/COperation.h"
#include "engine/recording/CRecordingManager.h"

class COperationMapping;
class COperationMeasure;
class CReplayParameters;

/// Behind the "Replay" box: the replay speed, the first, current and last block (1-based as
/// the user counts them; the recording manager counts from 0), the step-by-step mode and the
/// block count. It keeps its properties, the operation's recording manager and the operation's
/// replay parameters (which outlive the page) in step.
///
/// Building it writes nothing into the recording manager or the replay parameters: it reads
/// them first and connects its write-backs last. GUI thread only.
class CReplayParametersViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QStringList   TimeWarpNames         READ TimeWarpNames         WRITE setTimeWarpNames         NOTIFY TimeWarpNamesChanged)
    Q_PROPERTY(QList<double> TimeWarpValues        READ TimeWarpValues        WRITE setTimeWarpValues        NOTIFY TimeWarpValuesChanged)
    Q_PROPERTY(int           SelectedTimeWarpIndex READ SelectedTimeWarpIndex WRITE setSelectedTimeWarpIndex NOTIFY SelectedTimeWarpIndexChanged)
    Q_PROPERTY(int           StartingBlock         READ StartingBlock         WRITE setStartingBlock         NOTIFY StartingBlockChanged)
    Q_PROPERTY(int           CurrentBlock          READ CurrentBlock          WRITE setCurrentBlock          NOTIFY CurrentBlockChanged)
    Q_PROPERTY(int           EndingBlock           READ EndingBlock           WRITE setEndingBlock           NOTIFY EndingBlockChanged)
    Q_PROPERTY(int           NumBlocks             READ NumBlocks             WRITE setNumBlocks             NOTIFY NumBlocksChanged)
    Q_PROPERTY(bool          StepByStepMode        READ StepByStepMode        WRITE setStepByStepMode        NOTIFY StepByStepModeChanged)
    // clang-format on

public:
    /// The speed chosen when nothing valid is stored ("1x").
    static constexpr int kDefaultTimeWarpIndex = 4;

    /// Neither operation is owned; both outlive the view model. Null gives an inert view model.
    CReplayParametersViewModel(COperationMapping* operation, QObject* parent = nullptr);
    CReplayParametersViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CReplayParametersViewModel() override;

    QStringList TimeWarpNames() const { return m_TimeWarpNames; }
    QList<double> TimeWarpValues() const { return m_TimeWarpValues; }
    int SelectedTimeWarpIndex() const { return m_SelectedTimeWarpIndex; }
    int StartingBlock() const { return m_StartingBlock; }
    int CurrentBlock() const { return m_CurrentBlock; }
    int EndingBlock() const { return m_EndingBlock; }
    int NumBlocks() const { return m_NumBlocks; }
    bool StepByStepMode() const { return m_StepByStepMode; }

    // Every setter compares first and emits only on a change.
    void setTimeWarpNames(const QStringList& value);
    void setTimeWarpValues(const QList<double>& value);
    void setSelectedTimeWarpIndex(int value);
    void setStartingBlock(int value);
    void setCurrentBlock(int value);
    void setEndingBlock(int value);
    void setNumBlocks(int value);
    void setStepByStepMode(bool value);

    /// True when built for the measure operation.
    bool IsMeasureOperation() const { return m_IsMeasure; }

signals:
    void TimeWarpNamesChanged(QStringList value);
    void TimeWarpValuesChanged(QList<double> value);
    void SelectedTimeWarpIndexChanged(int value);
    void StartingBlockChanged(int value);
    void CurrentBlockChanged(int value);
    void EndingBlockChanged(int value);
    void NumBlocksChanged(int value);
    void StepByStepModeChanged(bool value);

public slots:
    void OnSelectedTimeWarpIndexChanged(int index);
    void OnStartingBlockIndexChanged();
    void OnEndingBlockIndexChanged();
    void OnCurrentBlockIndexChanged();
    void OnStepByStepModeChanged();
    void OnReplayIndexChanged(int index);
    void OnNumBlocksChanged();
    void OnIdleWithDataChanged();

private:
    CReplayParametersViewModel(COperation* operation, CRecordingManager* manager, bool isMeasure, QObject* parent);
    void SyncFromParameters();
    void Connect();
    CReplayParameters* Parameters() const;

    QStringList m_TimeWarpNames;
    QList<double> m_TimeWarpValues;
    int m_SelectedTimeWarpIndex = -1;
    int m_StartingBlock = 1;
    int m_CurrentBlock = 1;
    int m_EndingBlock = 1;
    int m_NumBlocks = 0;
    bool m_StepByStepMode = false;

    QPointer<COperation> m_Operation;
    QPointer<CRecordingManager> m_RecordingManager;
    bool m_IsMeasure = true;
    QList<QMetaObject::Connection> m_Connections;
};
