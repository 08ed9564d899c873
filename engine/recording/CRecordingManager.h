// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <cstddef>

#include "engine/files/CCSVResultsSerializer.h"
#include "engine/files/CXMLResultsSerializer.h"
#include "engine/recording/CSampleTime.h"

class CDataset;
class CFieldIntensityResult;
class CMeasureBlock;
class CSettings;
class QIODevice;

/// The state machine behind the record, hold, resume, play, pause, step, save and load
/// controls of an operation page. It owns the operation's dataset (in the subclasses), lets
/// every live block into it, and replays it block by block with the recorded spacing scaled by
/// `TimeWarp`, waiting while the page still draws the block sent last (`IsProcessingBlock`).
///
/// The replay keeps a schedule: each block is due at the time the pass (or its last restart)
/// began plus its recorded distance from that pass's first block, scaled. A block's time is that
/// of its first sample, to the nanosecond (the whole seconds of its date-time plus its fraction).
/// A step that comes late (a timer's latency, a page that needed longer) shortens the next
/// delay, so the pace never drifts below the chosen speed; a replay more than `kMaxLagMs` behind
/// starts its schedule afresh from the block it plays, and a pause moves the schedule by its
/// length. Every block already due is played in the same timeout, one after the other, as long
/// as the page takes each at once (for at most `kMaxBatchMs`): a fast replay thus costs one
/// pass of the event loop per timeout, not per block, as live blocks arriving together do.
/// During a paced replay `ReplayIndexChanged` is told at most once per `kIndexIntervalMs`, as a
/// frame shows it: the views of the block number need not follow 2000 blocks a second; the index
/// itself (GetReplayIndex) is always that of the block sent last, and a pause, a stop or the
/// next timeout tells the last one.
///
/// Indexes are 0-based positions in the dataset's queue. GUI thread only.
class CRecordingManager : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CXMLResultsSerializer* XMLResultsSerializer        READ GetXMLResultsSerializer CONSTANT)
    Q_PROPERTY(CCSVResultsSerializer* CSVResultsSerializer        READ GetCSVResultsSerializer CONSTANT)
    Q_PROPERTY(int     ReplayIndex                 READ GetReplayIndex                 WRITE SetReplayIndex                 NOTIFY ReplayIndexChanged)
    Q_PROPERTY(int     NextReplayIndex             READ GetNextReplayIndex             WRITE SetNextReplayIndex             NOTIFY NextReplayIndexChanged)
    Q_PROPERTY(int     StartReplayIndex            READ GetStartReplayIndex            WRITE SetStartReplayIndex            NOTIFY StartReplayIndexChanged)
    Q_PROPERTY(int     EndReplayIndex              READ GetEndReplayIndex              WRITE SetEndReplayIndex              NOTIFY EndReplayIndexChanged)
    Q_PROPERTY(int     NumBlocks                   READ GetNumBlocks                   WRITE SetNumBlocks                   NOTIFY NumBlocksChanged)
    Q_PROPERTY(double  TimeWarp                    READ GetTimeWarp                    WRITE SetTimeWarp                    NOTIFY TimeWarpChanged)
    Q_PROPERTY(int     ReplayBlockDelayMillisecond READ GetReplayBlockDelayMillisecond WRITE SetReplayBlockDelayMillisecond NOTIFY ReplayBlockDelayMillisecondChanged)
    Q_PROPERTY(bool    ReplayStepByStep            READ GetReplayStepByStep            WRITE SetReplayStepByStep            NOTIFY ReplayStepByStepChanged)
    Q_PROPERTY(bool    IsHolding                   READ GetIsHolding                   WRITE SetIsHolding                   NOTIFY IsHoldingChanged)
    Q_PROPERTY(bool    HasUnsavedData              READ GetHasUnsavedData              WRITE SetHasUnsavedData              NOTIFY HasUnsavedDataChanged)
    Q_PROPERTY(bool    IsPlayingBack               READ GetIsPlayingBack               WRITE SetIsPlayingBack               NOTIFY IsPlayingBackChanged)
    Q_PROPERTY(bool    IsDataLoaded                READ GetIsDataLoaded                WRITE SetIsDataLoaded                NOTIFY IsDataLoadedChanged)
    Q_PROPERTY(bool    IsRecording                 READ GetIsRecording                 WRITE SetIsRecording                 NOTIFY IsRecordingChanged)
    Q_PROPERTY(bool    IsIdle                      READ GetIsIdle                      WRITE SetIsIdle                      NOTIFY IsIdleChanged)
    Q_PROPERTY(bool    IsIdleWithData              READ GetIsIdleWithData              WRITE SetIsIdleWithData              NOTIFY IsIdleWithDataChanged)
    Q_PROPERTY(bool    IsDataSetEmpty              READ GetIsDataSetEmpty              WRITE SetIsDataSetEmpty              NOTIFY IsDataSetEmptyChanged)
    Q_PROPERTY(bool    IsOperationMeasure          READ GetIsOperationMeasure          WRITE SetIsOperationMeasure          NOTIFY IsOperationMeasureChanged)
    Q_PROPERTY(bool    IsProcessingBlock           READ GetIsProcessingBlock           WRITE SetIsProcessingBlock           NOTIFY IsProcessingBlockChanged)
    Q_PROPERTY(QString MeasComment                 READ GetMeasComment                 WRITE SetMeasComment                 NOTIFY MeasCommentChanged)
    Q_PROPERTY(QString BodyComment                 READ GetBodyComment                 WRITE SetBodyComment                 NOTIFY BodyCommentChanged)
    Q_PROPERTY(bool    IsDroppingOldest            READ GetIsDroppingOldest                                                 NOTIFY IsDroppingOldestChanged)
    Q_PROPERTY(QString KeptSpan                    READ GetKeptSpan                                                         NOTIFY KeptSpanChanged)
    // clang-format on

public:
    /// Waits of 100 ms for the page before a step goes ahead anyway.
    static constexpr int kMaxProcessingWaits = 10;
    static constexpr int kProcessingWaitMs = 100;
    /// How far a replay may fall behind its schedule before it gives up catching up.
    static constexpr qint64 kMaxLagMs = 500;
    /// How long one timeout may go on playing blocks that are due before the event loop gets
    /// its turn (drawing, input); the rest follow at the next pass.
    static constexpr qint64 kMaxBatchMs = 10;
    /// The shortest time between two ReplayIndexChanged of a paced replay.
    static constexpr int kIndexIntervalMs = 20;

    explicit CRecordingManager(CSettings* settings, QObject* parent = nullptr);
    ~CRecordingManager() override;

    CXMLResultsSerializer* GetXMLResultsSerializer() { return &m_xmlSerializer; }
    CCSVResultsSerializer* GetCSVResultsSerializer() { return &m_csvSerializer; }

    int GetReplayIndex() const { return m_replayIndex; }
    void SetReplayIndex(int value);
    int GetNextReplayIndex() const { return m_nextReplayIndex; }
    void SetNextReplayIndex(int value);
    int GetStartReplayIndex() const { return m_startReplayIndex; }
    void SetStartReplayIndex(int value);
    int GetEndReplayIndex() const { return m_endReplayIndex; }
    void SetEndReplayIndex(int value);
    int GetNumBlocks() const { return m_numBlocks; }
    void SetNumBlocks(int value);
    double GetTimeWarp() const { return m_timeWarp; }
    void SetTimeWarp(double value);
    int GetReplayBlockDelayMillisecond() const { return m_replayBlockDelayMillisecond; }
    void SetReplayBlockDelayMillisecond(int value);
    bool GetReplayStepByStep() const { return m_replayStepByStep; }
    void SetReplayStepByStep(bool value);
    bool GetIsHolding() const { return m_isHolding; }
    void SetIsHolding(bool value);
    bool GetHasUnsavedData() const { return m_hasUnsavedData; }
    void SetHasUnsavedData(bool value);
    bool GetIsPlayingBack() const { return m_isPlayingBack; }
    void SetIsPlayingBack(bool value);
    bool GetIsDataLoaded() const { return m_isDataLoaded; }
    void SetIsDataLoaded(bool value);
    bool GetIsRecording() const { return m_isRecording; }
    void SetIsRecording(bool value);  // always signals
    bool GetIsIdle() const { return m_isIdle; }
    void SetIsIdle(bool value);
    bool GetIsIdleWithData() const { return m_isIdleWithData; }
    void SetIsIdleWithData(bool value);
    bool GetIsDataSetEmpty() const { return m_isDataSetEmpty; }
    void SetIsDataSetEmpty(bool value);
    bool GetIsOperationMeasure() const { return m_isOperationMeasure; }
    void SetIsOperationMeasure(bool value);
    bool GetIsProcessingBlock() const { return m_isProcessingBlock; }
    void SetIsProcessingBlock(bool value);
    QString GetMeasComment() const { return m_measComment; }
    void SetMeasComment(const QString& value);
    QString GetBodyComment() const { return m_bodyComment; }
    void SetBodyComment(const QString& value);
    /// The recording has reached the dataset's budget: each new block pushes the oldest out.
    /// Set by the first block dropped while recording, cleared with the dataset.
    bool GetIsDroppingOldest() const { return m_isDroppingOldest; }
    /// While dropping: what the recording still holds ("12.0 s (1200 blocks)"); else empty.
    QString GetKeptSpan() const { return m_keptSpan; }

    /// Shows block `currentBlock` (1-based) of the dataset, whatever the replay range: a
    /// number past the last block shows the last block; below 1 or without blocks, nothing.
    Q_INVOKABLE void playCurrentBlock(int currentBlock);

    /// The remaining time a pause kept for the next step (ms; 0 when none, -1 when the timer
    /// was not running at the pause).
    qint64 GetSavedRemainingTime() const { return m_savedRemainingTime; }
    /// The replay timer, for those who must see when the next step comes.
    const QTimer& GetReplayTimer() const { return m_replayTimer; }
    /// ms until the replay timer's next timeout, measured on CClock; -1 when it is not running.
    qint64 ReplayTimerRemaining() const;

signals:
    void ReplayIndexChanged(int value);
    void NextReplayIndexChanged(int value);
    void StartReplayIndexChanged(int value);
    void EndReplayIndexChanged(int value);
    void NumBlocksChanged(int value);
    void TimeWarpChanged(double value);
    void ReplayBlockDelayMillisecondChanged(int value);
    void ReplayStepByStepChanged(bool value);
    void IsHoldingChanged(bool value);
    void HasUnsavedDataChanged(bool value);
    void IsPlayingBackChanged(bool value);
    void IsDataLoadedChanged(bool value);
    void IsRecordingChanged(bool value);
    void IsIdleChanged(bool value);
    void IsIdleWithDataChanged(bool value);
    void IsDataSetEmptyChanged(bool value);
    void IsOperationMeasureChanged(bool value);
    void IsProcessingBlockChanged(bool value);
    void MeasCommentChanged(QString value);
    void BodyCommentChanged(QString value);
    void IsDroppingOldestChanged(bool value);
    void KeptSpanChanged(QString value);

public slots:
    virtual void StartReplay();
    virtual void PauseReplay();
    virtual void StopReplay();
    virtual void PlayNextStep() = 0;
    /// Starts a new recording: the dataset emptied, the body comment kept, nothing unsaved.
    virtual void ResetRecord();
    virtual void StopRecord();
    /// Writes the record at `path` and, when the settings ask for one, its CSV copy, as one
    /// pair: both are complete before either replaces an earlier file. False when anything
    /// failed: the earlier files stay (the earlier record at least; its copy may be gone), the
    /// data stays unsaved and LastSaveFailure() names the file and the reason. An empty path
    /// writes nothing and changes nothing.
    virtual bool Save(QString path);
    /// Replaces the dataset with the record at `path`; false when it could not be read. A file
    /// that cannot be opened (missing, unreadable, not a regular file) changes nothing and
    /// leaves the reason in LastLoadError(); a reader's failure leaves its own LastError.
    virtual bool Load(QString path);
    void OnBlockProcessed();

public:
    /// The file of the last failed Save and why it failed; empty after a save that worked.
    struct SaveFailure
    {
        QString path;
        QString reason;
    };
    const SaveFailure& LastSaveFailure() const { return m_saveFailure; }
    /// Why the last Load could not open its file; empty when it could.
    const QString& LastLoadError() const { return m_loadError; }

    /// The dataset the manager owns, whichever its block type.
    virtual CDataset* Dataset() = 0;

protected:
    /// The block at `index`, or null when there is none.
    virtual const CMeasureBlock* BlockAt(int index) const = 0;
    virtual void EmitReplayBlock(int index) = 0;
    /// Format-specific halves of Save and Load.
    virtual bool WriteRecord(QIODevice* device) = 0;
    virtual bool WriteCsv(QIODevice* device) = 0;
    virtual bool ReadRecord(QIODevice* device) = 0;

    /// Steps 1 and 3 of a replay step; `ended` says whether the range is exhausted.
    struct StepResult
    {
        bool played = false;
        bool ended = false;
    };
    StepResult PlayStep();
    void FinishStep(const StepResult& result);

    /// Common parts of OnDataSetCleared and AddMeasureBlock.
    void ResetReplayState();
    /// Lets `block` into `dataSet`: marks the data unsaved while recording, prefixes the
    /// measurement comment and moves the replay index to the new last block. Null is ignored.
    template <typename DataSet, typename Block>
    void AddBlock(DataSet& dataSet, const QSharedPointer<Block>& block)
    {
        if (!block) {
            return;
        }
        if (m_isRecording) {
            SetHasUnsavedData(true);
        }
        SetIsDataSetEmpty(false);
        if (!m_measComment.isEmpty()) {
            block->SetComment(m_measComment + block->GetComment());
        }
        dataSet.AddMeasureBlock(block);
        AfterBlockAdded();
    }
    /// The element of `blocks` at `index`, or null outside the queue.
    template <typename Blocks>
    static const typename Blocks::value_type* BlockIn(const Blocks& blocks, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= blocks.size()) {
            return nullptr;
        }
        return &blocks[static_cast<std::size_t>(index)];
    }

    /// ms from the first to the last sample of `block` (rounded; 0 without two stamped samples).
    qint64 BlockSpan(const CMeasureBlock* block) const;

    void SetIsProcessingBlockQuietly(bool value) { m_isProcessingBlock = value; }
    /// Drops an end of replay that is still waiting: a cleared dataset, a new recording or a
    /// load must never be stopped by the end of an earlier replay.
    virtual void CancelEndOfReplay() = 0;
    CSettings* Settings() const { return m_settings; }

private:
    /// Records and logs a failed save of `path`; the data stays unsaved. Returns false.
    bool FailSave(const QString& path, const QString& reason);
    void AfterBlockAdded();
    /// Notes a block dropped from the recording and tells what the recording keeps.
    void UpdateKeptSpan();
    void OnReplayTimerTimeout();
    /// Tells the index of the block just sent: at once, or during a paced replay when the
    /// index timer next fires.
    void NotifyReplayIndex();
    /// Tells an index still untold now.
    void FlushReplayIndex();
    /// Plays the next block, then every further block already due while the page takes each
    /// at once and the batch is within kMaxBatchMs.
    void PlayDueSteps();
    /// The time of the first sample of `block` in ns since the epoch; false without one.
    bool BlockTimeNs(const CMeasureBlock* block, qint64& ns) const;
    /// Starts the replay timer single-shot for `milliseconds` and notes when, for the remaining
    /// time a pause keeps.
    void StartReplayTimer(int milliseconds);
    /// The delay from the step playing block `index` to the step of block `index + 1`, on the
    /// pass's schedule (which this step may start or restart); rounded up, so that no block
    /// comes before it is due.
    int DelayToNextBlock(int index);
    /// ms from the schedule's first block to block `index`, scaled by TimeWarp; never negative
    /// (an unordered file or a clock set back plays such a block at once).
    double ScheduledOffset(int index) const;
    /// Makes `index` the block shown last and sends it to the page.
    void ShowBlock(int index);

    CXMLResultsSerializer m_xmlSerializer;
    CCSVResultsSerializer m_csvSerializer;

    int m_replayIndex = 0;
    int m_nextReplayIndex = 0;
    int m_startReplayIndex = 0;
    int m_endReplayIndex = 0;
    int m_numBlocks = 0;
    double m_timeWarp = 1.0;
    int m_replayBlockDelayMillisecond = 1000;
    bool m_replayStepByStep = false;
    bool m_isHolding = true;
    bool m_hasUnsavedData = false;
    bool m_isPlayingBack = false;
    bool m_isDataLoaded = false;
    bool m_isRecording = false;
    bool m_isIdle = true;
    bool m_isIdleWithData = false;
    bool m_isDataSetEmpty = true;
    bool m_isOperationMeasure = true;
    bool m_isProcessingBlock = false;
    QString m_measComment;
    QString m_bodyComment;
    bool m_isDroppingOldest = false;
    QString m_keptSpan;

    QTimer m_replayTimer;
    QTimer m_indexTimer;  // single shot, runs kIndexIntervalMs after an index was told
    bool m_indexPending = false;
    qint64 m_replayTimerStartedMs = 0;  // CClock ms since the epoch
    // The pass's schedule: block m_scheduleIndex, whose time is m_scheduleBlockNs, is due at
    // m_scheduleStartMs (CClock ms since the epoch); none while m_scheduleIndex < 0.
    // m_pausedAtMs: when the running pause began, -1 without one.
    qint64 m_scheduleStartMs = 0;
    qint64 m_scheduleBlockNs = 0;
    int m_scheduleIndex = -1;
    qint64 m_pausedAtMs = -1;
    mutable CSampleTime m_sampleTime;
    qint64 m_savedRemainingTime = 0;
    int m_retryCounter = 0;
    CSettings* m_settings = nullptr;
    SaveFailure m_saveFailure;
    QString m_loadError;
};
