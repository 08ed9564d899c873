// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>
#include <deque>

#include "engine/recording/CSampleTime.h"
#include "presentation/meter/CMeterOperationDatasetViewModel.h"
#include "presentation/operations/CAlarmRearm.h"
#include "presentation/operations/CMeasurementOperationViewModel.h"
#include "presentation/parameters/CAlarmParametersMeterViewModel.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"
#include "types/core/CAlarm.h"
#include "types/core/CAxis.h"

class CFieldIntensityResult;
class CMeasureBlock;

/// The view model of the Meter page ("MeterOperation"). For every block of the measure operation
/// it shows the last sample's values with their signed maxima, feeds the table and the chart,
/// draws the one-axis compass and the 3-D field arrow, optionally tells the sense of a rotating
/// field, and checks the Meter alarm (flag, tray balloon, beep).
///
/// Live blocks are presented at most once per frame (`kPresentIntervalMs`): the newest one is
/// shown, and the chart on show draws its curve at that moment too (one frame for both), while
/// the maxima, the alarm and the chart see every block; `BlocksWaiting` and
/// `SkippedBlocks` tell how far the page is behind the stream. During a paced replay each block
/// is cut into sub-blocks shown at the pace of the replay speed; the recording manager's
/// `IsProcessingBlock` is cleared once the last of them is drawn (at once in step mode). A
/// replayed block too short to be cut is taken like a live one and frees the replay at once.
/// GUI thread only.
class CMeterOperationViewModel : public CMeasurementOperationViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMeasurementParametersViewModel* MeasurementParametersViewModel READ MeasurementParametersViewModel CONSTANT)
    Q_PROPERTY(CAlarmParametersMeterViewModel*  AlarmParametersViewModel       READ AlarmParametersViewModel       CONSTANT)
    Q_PROPERTY(CMeterOperationDatasetViewModel* MeterOperationDatasetViewModel READ MeterOperationDatasetViewModel CONSTANT)
    Q_PROPERTY(double             BLastBlock             READ BLastBlock             WRITE setBLastBlock             NOTIFY BLastBlockChanged)
    Q_PROPERTY(double             dBLastBlock            READ dBLastBlock            WRITE setdBLastBlock            NOTIFY dBLastBlockChanged)
    Q_PROPERTY(double             BPrimeLastBlock        READ BPrimeLastBlock        WRITE setBPrimeLastBlock        NOTIFY BPrimeLastBlockChanged)
    Q_PROPERTY(double             BxLastBlock            READ BxLastBlock            WRITE setBxLastBlock            NOTIFY BxLastBlockChanged)
    Q_PROPERTY(double             ByLastBlock            READ ByLastBlock            WRITE setByLastBlock            NOTIFY ByLastBlockChanged)
    Q_PROPERTY(double             BzLastBlock            READ BzLastBlock            WRITE setBzLastBlock            NOTIFY BzLastBlockChanged)
    Q_PROPERTY(double             BMax                   READ BMax                   WRITE setBMax                   NOTIFY BMaxChanged)
    Q_PROPERTY(double             BPrimeMax              READ BPrimeMax              WRITE setBPrimeMax              NOTIFY BPrimeMaxChanged)
    Q_PROPERTY(double             BxMax                  READ BxMax                  WRITE setBxMax                  NOTIFY BxMaxChanged)
    Q_PROPERTY(double             ByMax                  READ ByMax                  WRITE setByMax                  NOTIFY ByMaxChanged)
    Q_PROPERTY(double             BzMax                  READ BzMax                  WRITE setBzMax                  NOTIFY BzMaxChanged)
    Q_PROPERTY(QStringList        ProbeAxisNames         READ ProbeAxisNames         WRITE setProbeAxisNames         NOTIFY ProbeAxisNamesChanged)
    Q_PROPERTY(int                SelectedProbeAxisIndex READ SelectedProbeAxisIndex WRITE setSelectedProbeAxisIndex NOTIFY SelectedProbeAxisIndexChanged)
    Q_PROPERTY(QStringList        ModeNames              READ ModeNames              WRITE setModeNames              NOTIFY ModeNamesChanged)
    Q_PROPERTY(int                SelectedModeIndex      READ SelectedModeIndex      WRITE setSelectedModeIndex      NOTIFY SelectedModeIndexChanged)
    Q_PROPERTY(bool               UpdateLeftCompas       READ UpdateLeftCompas       WRITE setUpdateLeftCompas       NOTIFY UpdateLeftCompasChanged)
    Q_PROPERTY(bool               UpdateRightCompas      READ UpdateRightCompas      WRITE setUpdateRightCompas      NOTIFY UpdateRightCompasChanged)
    Q_PROPERTY(bool               ClearCompas            READ ClearCompas            WRITE setClearCompas            NOTIFY ClearCompasChanged)
    Q_PROPERTY(double             CompasHeight           READ CompasHeight           WRITE setCompasHeight           NOTIFY CompasHeightChanged)
    Q_PROPERTY(double             CompasWidth            READ CompasWidth            WRITE setCompasWidth            NOTIFY CompasWidthChanged)
    Q_PROPERTY(CAlarm::AlarmState LastAlarmState         READ LastAlarmState         WRITE setLastAlarmState         NOTIFY LastAlarmStateChanged)
    Q_PROPERTY(CAxis::AxisType    LastAlarmAxis          READ LastAlarmAxis          WRITE setLastAlarmAxis          NOTIFY LastAlarmAxisChanged)
    Q_PROPERTY(QString            CommentBlock           READ CommentBlock           WRITE setCommentBlock           NOTIFY CommentBlockChanged)
    Q_PROPERTY(bool               NewMeasureReady        READ NewMeasureReady        WRITE setNewMeasureReady        NOTIFY NewMeasureReadyChanged)
    Q_PROPERTY(double             QuatX                  READ QuatX                  WRITE setQuatX                  NOTIFY QuatXChanged)
    Q_PROPERTY(double             QuatY                  READ QuatY                  WRITE setQuatY                  NOTIFY QuatYChanged)
    Q_PROPERTY(double             QuatZ                  READ QuatZ                  WRITE setQuatZ                  NOTIFY QuatZChanged)
    Q_PROPERTY(double             QuatScalar             READ QuatScalar             WRITE setQuatScalar             NOTIFY QuatScalarChanged)
    Q_PROPERTY(bool               RotEnable              READ RotEnable              WRITE setRotEnable              NOTIFY RotEnableChanged)
    Q_PROPERTY(bool               RotVisible             READ RotVisible             WRITE setRotVisible             NOTIFY RotVisibleChanged)
    Q_PROPERTY(double             RotQuatX               READ RotQuatX               WRITE setRotQuatX               NOTIFY RotQuatXChanged)
    Q_PROPERTY(double             RotQuatY               READ RotQuatY               WRITE setRotQuatY               NOTIFY RotQuatYChanged)
    Q_PROPERTY(double             RotQuatZ               READ RotQuatZ               WRITE setRotQuatZ               NOTIFY RotQuatZChanged)
    Q_PROPERTY(double             RotQuatScalar          READ RotQuatScalar          WRITE setRotQuatScalar          NOTIFY RotQuatScalarChanged)
    Q_PROPERTY(int                BlocksWaiting          READ BlocksWaiting          WRITE setBlocksWaiting          NOTIFY BlocksWaitingChanged)
    Q_PROPERTY(qulonglong         SkippedBlocks          READ SkippedBlocks          WRITE setSkippedBlocks          NOTIFY SkippedBlocksChanged)
    // clang-format on

public:
    static constexpr int kPresentIntervalMs = 20;
    /// The section (tab) of the "2D Plot" view; the chart rests while another one is shown.
    static constexpr int kPlotSection = 1;
    /// The section of the "Table" view.
    static constexpr int kTableSection = 2;

    /// `operation` is the measure operation (not owned; it outlives every page view model).
    CMeterOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CMeterOperationViewModel() override;

    CMeasurementParametersViewModel* MeasurementParametersViewModel() { return &m_MeasurementParametersViewModel; }
    CAlarmParametersMeterViewModel* AlarmParametersViewModel() { return &m_AlarmParametersViewModel; }
    CMeterOperationDatasetViewModel* MeterOperationDatasetViewModel() { return &m_DatasetViewModel; }

    double BLastBlock() const { return m_BLastBlock; }
    double dBLastBlock() const { return m_dBLastBlock; }
    double BPrimeLastBlock() const { return m_BPrimeLastBlock; }
    double BxLastBlock() const { return m_BxLastBlock; }
    double ByLastBlock() const { return m_ByLastBlock; }
    double BzLastBlock() const { return m_BzLastBlock; }
    double BMax() const { return m_BMax; }
    double BPrimeMax() const { return m_BPrimeMax; }
    double BxMax() const { return m_BxMax; }
    double ByMax() const { return m_ByMax; }
    double BzMax() const { return m_BzMax; }
    QStringList ProbeAxisNames() const { return m_ProbeAxisNames; }
    int SelectedProbeAxisIndex() const { return m_SelectedProbeAxisIndex; }
    QStringList ModeNames() const { return m_ModeNames; }
    int SelectedModeIndex() const { return m_SelectedModeIndex; }
    bool UpdateLeftCompas() const { return m_UpdateLeftCompas; }
    bool UpdateRightCompas() const { return m_UpdateRightCompas; }
    bool ClearCompas() const { return m_ClearCompas; }
    double CompasHeight() const { return m_CompasHeight; }
    double CompasWidth() const { return m_CompasWidth; }
    CAlarm::AlarmState LastAlarmState() const { return m_LastAlarmState; }
    CAxis::AxisType LastAlarmAxis() const { return m_LastAlarmAxis; }
    QString CommentBlock() const { return m_CommentBlock; }
    bool NewMeasureReady() const { return m_NewMeasureReady; }
    double QuatX() const { return m_QuatX; }
    double QuatY() const { return m_QuatY; }
    double QuatZ() const { return m_QuatZ; }
    double QuatScalar() const { return m_QuatScalar; }
    bool RotEnable() const { return m_RotEnable; }
    bool RotVisible() const { return m_RotVisible; }
    double RotQuatX() const { return m_RotQuatX; }
    double RotQuatY() const { return m_RotQuatY; }
    double RotQuatZ() const { return m_RotQuatZ; }
    double RotQuatScalar() const { return m_RotQuatScalar; }
    int BlocksWaiting() const { return m_BlocksWaiting; }
    qulonglong SkippedBlocks() const { return m_SkippedBlocks; }

    void setBLastBlock(double value);
    void setdBLastBlock(double value);
    void setBPrimeLastBlock(double value);
    void setBxLastBlock(double value);
    void setByLastBlock(double value);
    void setBzLastBlock(double value);
    void setBMax(double value);
    void setBPrimeMax(double value);
    void setBxMax(double value);
    void setByMax(double value);
    void setBzMax(double value);
    void setProbeAxisNames(const QStringList& value);  // compares first
    void setSelectedProbeAxisIndex(int value);         // compares first
    void setModeNames(const QStringList& value);       // compares first
    void setSelectedModeIndex(int value);              // compares first
    void setUpdateLeftCompas(bool value);
    void setUpdateRightCompas(bool value);
    void setClearCompas(bool value);
    void setCompasHeight(double value);
    void setCompasWidth(double value);
    void setLastAlarmState(CAlarm::AlarmState value);  // compares first
    void setLastAlarmAxis(CAxis::AxisType value);      // compares first
    void setCommentBlock(const QString& value);        // compares first
    void setNewMeasureReady(bool value);
    void setQuatX(double value);
    void setQuatY(double value);
    void setQuatZ(double value);
    void setQuatScalar(double value);
    void setRotEnable(bool value);
    void setRotVisible(bool value);
    void setRotQuatX(double value);
    void setRotQuatY(double value);
    void setRotQuatZ(double value);
    void setRotQuatScalar(double value);
    void setBlocksWaiting(int value);         // compares first
    void setSkippedBlocks(qulonglong value);  // compares first

    Q_INVOKABLE void setDefaultParameters();
    Q_INVOKABLE void resetAllMaximum();

    /// The sub-blocks of the paced replay still to show.
    int QueuedSubBlocks() const { return static_cast<int>(m_Queue.size()); }
    /// The sample count of each queued sub-block, in showing order.
    QList<int> QueuedSubBlockSizes() const
    {
        QList<int> sizes;
        for (const SubBlock& sub : m_Queue) {
            sizes << sub.block->GetResults().size();
        }
        return sizes;
    }
    const QTimer& SubBlockTimer() const { return m_SubBlockTimer; }
    const QTimer& PresentTimer() const { return m_PresentTimer; }
    CAlarmRearm* AlarmRearm() { return &m_Rearm; }

signals:
    void BLastBlockChanged(double value);
    void dBLastBlockChanged(double value);
    void BPrimeLastBlockChanged(double value);
    void BxLastBlockChanged(double value);
    void ByLastBlockChanged(double value);
    void BzLastBlockChanged(double value);
    void BMaxChanged(double value);
    void BPrimeMaxChanged(double value);
    void BxMaxChanged(double value);
    void ByMaxChanged(double value);
    void BzMaxChanged(double value);
    void ProbeAxisNamesChanged(QStringList value);
    void SelectedProbeAxisIndexChanged(int value);
    void ModeNamesChanged(QStringList value);
    void SelectedModeIndexChanged(int value);
    void UpdateLeftCompasChanged(bool value);
    void UpdateRightCompasChanged(bool value);
    void ClearCompasChanged(bool value);
    void CompasHeightChanged(double value);
    void CompasWidthChanged(double value);
    void LastAlarmStateChanged(CAlarm::AlarmState value);
    void LastAlarmAxisChanged(CAxis::AxisType value);
    void CommentBlockChanged(QString value);
    void NewMeasureReadyChanged(bool value);
    void QuatXChanged(double value);
    void QuatYChanged(double value);
    void QuatZChanged(double value);
    void QuatScalarChanged(double value);
    void RotEnableChanged(bool value);
    void RotVisibleChanged(bool value);
    void RotQuatXChanged(double value);
    void RotQuatYChanged(double value);
    void RotQuatZChanged(double value);
    void RotQuatScalarChanged(double value);
    void BlocksWaitingChanged(int value);
    void SkippedBlocksChanged(qulonglong value);

public slots:
    QString GetHelpPageName() override;
    void DisconnectAll() override;

    void OnNewMeasure(QSharedPointer<CMeasureBlock> block);
    void OnSmallBlockTimer();
    /// Shows the newest live block now (the frame timer's timeout; tests call it).
    void PresentPendingBlock();
    void OnOperationParameterUnitChanged();
    /// Shows the newest block again in the units now in force (values, dB values, table rows).
    void RecomputeNewestBlockValues();
    void OnAlarmAxisUnitChanged();
    void OnDataSetCleared();
    void OnPlayingBackChanged(bool isPlayingBack);
    void OnCompassChoiceChanged();
    void OnDatasetLoaded();
    void OnIsHoldingChanged(bool isHolding);

private:
    struct SubBlock
    {
        QSharedPointer<CMeasureBlock> block;
        bool firstOfBlock = false;
    };

    void ResetValues();
    /// Everything the page shows of one block. `clearTable`: the table shows this block alone;
    /// `fromDataset`: the block is one of the stored dataset (the chart window moves to it).
    void ProcessBlock(const QSharedPointer<CMeasureBlock>& block, bool clearTable, bool fromDataset);
    /// The block's part that no block may miss: maxima, chart, alarm.
    void UpdateMaxima(const CMeasureBlock& block);
    void UpdateLastValues(const CMeasureBlock& block);
    void UpdateCompass(const CMeasureBlock* block);
    void UpdateOrientation(const CMeasureBlock& block);
    void CheckAlarm(const CMeasureBlock& block);
    void UpdateChart(const QSharedPointer<CMeasureBlock>& block, bool fromDataset);
    void CutIntoSubBlocks(const QSharedPointer<CMeasureBlock>& block);
    /// The full time of a sample in ns since the epoch (see CSampleTime); the fraction alone
    /// without a valid date-time.
    qint64 SampleTimeNs(const CFieldIntensityResult& sample);
    /// Maxima, chart and alarm now; the page shows the newest such block at the next frame.
    void TakeForNextFrame(const QSharedPointer<CMeasureBlock>& block);
    void ShowStoredBlock(const QSharedPointer<CMeasureBlock>& block);
    void PointDataSetAtOperationParameters();
    CRecordingManagerMeasure* Rm() const { return RecordingManager(); }

    CMeasurementParametersViewModel m_MeasurementParametersViewModel;
    CAlarmParametersMeterViewModel m_AlarmParametersViewModel;
    CMeterOperationDatasetViewModel m_DatasetViewModel;

    double m_BLastBlock = 0.0;
    double m_dBLastBlock = 0.0;
    double m_BPrimeLastBlock = 0.0;
    double m_BxLastBlock = 0.0;
    double m_ByLastBlock = 0.0;
    double m_BzLastBlock = 0.0;
    double m_BMax = 0.0;
    double m_BPrimeMax = 0.0;
    double m_BxMax = 0.0;
    double m_ByMax = 0.0;
    double m_BzMax = 0.0;
    QStringList m_ProbeAxisNames;
    int m_SelectedProbeAxisIndex = 2;
    QStringList m_ModeNames;
    int m_SelectedModeIndex = 0;
    bool m_UpdateLeftCompas = false;
    bool m_UpdateRightCompas = false;
    bool m_ClearCompas = false;
    double m_CompasHeight = 0.0;
    double m_CompasWidth = 0.0;
    CAlarm::AlarmState m_LastAlarmState = CAlarm::Off;
    CAxis::AxisType m_LastAlarmAxis = CAxis::B;
    QString m_CommentBlock;
    bool m_NewMeasureReady = false;
    double m_QuatX = 0.0;
    double m_QuatY = 0.0;
    double m_QuatZ = 0.0;
    double m_QuatScalar = 1.0;
    bool m_RotEnable = false;
    bool m_RotVisible = false;
    double m_RotQuatX = 0.0;
    double m_RotQuatY = 0.0;
    double m_RotQuatZ = 0.0;
    double m_RotQuatScalar = 0.0;
    int m_BlocksWaiting = 0;
    qulonglong m_SkippedBlocks = 0;

    std::deque<SubBlock> m_Queue;
    QTimer m_SubBlockTimer;
    double m_Speed = 1.0;
    CSampleTime m_SampleTime;
    bool m_ChartReload = false;
    CAlarmRearm m_Rearm;
    QTimer m_PresentTimer;
    QSharedPointer<CMeasureBlock> m_PendingBlock;
    QList<QMetaObject::Connection> m_Connections;
};
