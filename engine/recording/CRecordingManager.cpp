// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/CRecordingManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/shell/seams/CClock.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/CUtils.h"
#include "engine/data/CDataset.h"
#include "engine/recording/KeptSpan.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"

namespace {
template <typename T, typename Signal>
void Assign(CRecordingManager* self, T& member, const T& value, Signal signal)
{
    if (member == value) {
        return;
    }
    member = value;
    emit(self->*signal)(member);
}

QString FileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }
}  // namespace

CRecordingManager::CRecordingManager(CSettings* settings, QObject* parent) : QObject(parent), m_settings(settings)
{
    m_replayTimer.setObjectName(QStringLiteral("replayTimer"));
    connect(&m_replayTimer, &QTimer::timeout, this, &CRecordingManager::OnReplayTimerTimeout);
    m_indexTimer.setObjectName(QStringLiteral("replayIndexTimer"));
    m_indexTimer.setSingleShot(true);
    m_indexTimer.setInterval(kIndexIntervalMs);
    connect(&m_indexTimer, &QTimer::timeout, this, [this] {
        if (m_indexPending) {
            m_indexPending = false;
            emit ReplayIndexChanged(m_replayIndex);
            m_indexTimer.start();
        }
    });
    connect(this, &CRecordingManager::ReplayBlockDelayMillisecondChanged, this,
            [this](int value) { m_replayTimer.setInterval(value); });
    connect(this, &CRecordingManager::IsProcessingBlockChanged, this, &CRecordingManager::OnBlockProcessed);
}

CRecordingManager::~CRecordingManager() = default;

// ---- Properties ------------------------------------------------------------------------------

void CRecordingManager::SetReplayIndex(int value)
{
    Assign(this, m_replayIndex, value, &CRecordingManager::ReplayIndexChanged);
}
void CRecordingManager::SetNextReplayIndex(int value)
{
    Assign(this, m_nextReplayIndex, value, &CRecordingManager::NextReplayIndexChanged);
}
void CRecordingManager::SetStartReplayIndex(int value)
{
    Assign(this, m_startReplayIndex, value, &CRecordingManager::StartReplayIndexChanged);
}
void CRecordingManager::SetEndReplayIndex(int value)
{
    Assign(this, m_endReplayIndex, value, &CRecordingManager::EndReplayIndexChanged);
}
void CRecordingManager::SetNumBlocks(int value)
{
    Assign(this, m_numBlocks, value, &CRecordingManager::NumBlocksChanged);
}
void CRecordingManager::SetTimeWarp(double value)
{
    // A factor that is not a positive finite number would start a replay that neither plays
    // nor ends; the value comes from QML, so it is refused here.
    if (!(value > 0.0) || !std::isfinite(value)) {
        qWarning().noquote() << QStringLiteral("Replay speed factor %1 refused, keeping %2").arg(value).arg(m_timeWarp);
        return;
    }
    Assign(this, m_timeWarp, value, &CRecordingManager::TimeWarpChanged);
}
void CRecordingManager::SetReplayBlockDelayMillisecond(int value)
{
    Assign(this, m_replayBlockDelayMillisecond, value, &CRecordingManager::ReplayBlockDelayMillisecondChanged);
}
void CRecordingManager::SetReplayStepByStep(bool value)
{
    Assign(this, m_replayStepByStep, value, &CRecordingManager::ReplayStepByStepChanged);
}
void CRecordingManager::SetIsHolding(bool value)
{
    Assign(this, m_isHolding, value, &CRecordingManager::IsHoldingChanged);
}
void CRecordingManager::SetHasUnsavedData(bool value)
{
    Assign(this, m_hasUnsavedData, value, &CRecordingManager::HasUnsavedDataChanged);
}
void CRecordingManager::SetIsPlayingBack(bool value)
{
    Assign(this, m_isPlayingBack, value, &CRecordingManager::IsPlayingBackChanged);
}
void CRecordingManager::SetIsDataLoaded(bool value)
{
    Assign(this, m_isDataLoaded, value, &CRecordingManager::IsDataLoadedChanged);
}
void CRecordingManager::SetIsRecording(bool value)
{
    m_isRecording = value;
    emit IsRecordingChanged(m_isRecording);
}
void CRecordingManager::SetIsIdle(bool value) { Assign(this, m_isIdle, value, &CRecordingManager::IsIdleChanged); }
void CRecordingManager::SetIsIdleWithData(bool value)
{
    Assign(this, m_isIdleWithData, value, &CRecordingManager::IsIdleWithDataChanged);
}
void CRecordingManager::SetIsDataSetEmpty(bool value)
{
    Assign(this, m_isDataSetEmpty, value, &CRecordingManager::IsDataSetEmptyChanged);
}
void CRecordingManager::SetIsOperationMeasure(bool value)
{
    Assign(this, m_isOperationMeasure, value, &CRecordingManager::IsOperationMeasureChanged);
}
void CRecordingManager::SetIsProcessingBlock(bool value)
{
    Assign(this, m_isProcessingBlock, value, &CRecordingManager::IsProcessingBlockChanged);
}
void CRecordingManager::SetMeasComment(const QString& value)
{
    Assign(this, m_measComment, value, &CRecordingManager::MeasCommentChanged);
}
void CRecordingManager::SetBodyComment(const QString& value)
{
    Assign(this, m_bodyComment, value, &CRecordingManager::BodyCommentChanged);
}

// ---- Recording -------------------------------------------------------------------------------

void CRecordingManager::AfterBlockAdded()
{
    const int before = m_numBlocks;
    const int blocks = Dataset()->BlockCount();
    SetNumBlocks(blocks);
    SetReplayIndex(blocks > 0 ? blocks - 1 : 0);
    // No more blocks than before the new one: the window let its oldest go.
    if (m_isRecording && (m_isDroppingOldest || (before > 0 && blocks <= before))) {
        UpdateKeptSpan();
    }
}

void CRecordingManager::UpdateKeptSpan()
{
    const int blocks = Dataset()->BlockCount();
    const QString kept = KeptSpan::Text(KeptSpan::SpanMs(BlockAt(0), BlockAt(blocks - 1)), blocks);
    if (!m_isDroppingOldest) {
        m_isDroppingOldest = true;
        qWarning().noquote() << QStringLiteral(
                                    "Recording reached its memory budget: only the latest %1 are kept, older blocks "
                                    "are dropped")
                                    .arg(kept);
        emit IsDroppingOldestChanged(true);
    }
    Assign(this, m_keptSpan, kept, &CRecordingManager::KeptSpanChanged);
}

void CRecordingManager::ResetRecord()
{
    CancelEndOfReplay();
    SetIsDataLoaded(false);
    SetHasUnsavedData(false);
    SetIsPlayingBack(false);
    SetIsRecording(true);
    // The comment is set after the clear, which would otherwise empty it again.
    Dataset()->Clear();
    Dataset()->SetComment(m_bodyComment);
}

void CRecordingManager::StopRecord()
{
    SetIsRecording(false);
    SetIsIdleWithData(!m_isDataSetEmpty);
    SetNextReplayIndex(0);
}

void CRecordingManager::ResetReplayState()
{
    m_indexTimer.stop();
    m_indexPending = false;
    SetNextReplayIndex(0);
    SetReplayIndex(0);
    SetStartReplayIndex(0);
    SetEndReplayIndex(0);
    m_retryCounter = 0;
    m_isProcessingBlock = false;
    m_scheduleIndex = -1;
    m_pausedAtMs = -1;
    if (m_isDroppingOldest) {
        m_isDroppingOldest = false;
        emit IsDroppingOldestChanged(false);
    }
    Assign(this, m_keptSpan, QString(), &CRecordingManager::KeptSpanChanged);
    // A reset session must not resume an old pause's remaining time in the next replay.
    m_savedRemainingTime = 0;
    CancelEndOfReplay();
}

// ---- Replay ----------------------------------------------------------------------------------

bool CRecordingManager::BlockTimeNs(const CMeasureBlock* block, qint64& ns) const
{
    return block && !block->GetResults().isEmpty() && m_sampleTime.Ns(block->GetResults().first().data(), ns);
}

qint64 CRecordingManager::BlockSpan(const CMeasureBlock* block) const
{
    qint64 first = 0;
    qint64 last = 0;
    if (!BlockTimeNs(block, first) || !m_sampleTime.Ns(block->GetResults().last().data(), last) || last <= first) {
        return 0;
    }
    return (last - first + 500000) / 1000000;
}

CRecordingManager::StepResult CRecordingManager::PlayStep()
{
    StepResult result;
    const int k = m_nextReplayIndex;
    const int e = m_endReplayIndex;
    const int n = m_numBlocks;
    const bool warpOk = m_timeWarp > 0.0 && std::isfinite(m_timeWarp);
    if (k <= e && k < n && m_replayIndex >= 0 && k >= 0 && warpOk && BlockAt(k)) {
        result.played = true;
        m_replayIndex = k;
        m_nextReplayIndex = k + 1;
        // The next step is armed only when there is a next block to time it by.
        if (k < e && k + 1 < n && !m_replayStepByStep && m_isPlayingBack) {
            m_isProcessingBlock = true;
            StartReplayTimer(DelayToNextBlock(k));
        }
    }
    const int next = m_nextReplayIndex;
    result.ended = next > e || next >= n || next < 0;
    return result;
}

double CRecordingManager::ScheduledOffset(int index) const
{
    qint64 ns = 0;
    if (!BlockTimeNs(BlockAt(index), ns)) {
        return 0.0;
    }
    const double offset = static_cast<double>(ns - m_scheduleBlockNs) / 1.0e6 / m_timeWarp;
    return offset > 0.0 ? offset : 0.0;
}

int CRecordingManager::DelayToNextBlock(int index)
{
    const qint64 now = CClock::CurrentMSecsSinceEpoch();
    double due = 0.0;
    bool scheduled = m_scheduleIndex >= 0 && m_scheduleIndex <= index;
    if (scheduled) {
        due = static_cast<double>(m_scheduleStartMs) + ScheduledOffset(index);
        scheduled = static_cast<double>(now) - due <= static_cast<double>(kMaxLagMs);
    }
    if (!scheduled) {
        // The pass's first step, a jump in the range, or too far behind to catch up: the
        // schedule starts again here, or with the next block when this one has no time.
        qint64 ns = 0;
        if (!BlockTimeNs(BlockAt(index), ns)) {
            m_scheduleIndex = -1;
            return 0;
        }
        m_scheduleIndex = index;
        m_scheduleStartMs = now;
        m_scheduleBlockNs = ns;
        due = static_cast<double>(now);
    }
    // The step counts as played when it was due, or now when it came later: a late step leaves
    // less time to the next block.
    const double played = std::max(static_cast<double>(now), due);
    const double delay = std::ceil(static_cast<double>(m_scheduleStartMs) + ScheduledOffset(index + 1) - played - 1e-6);
    if (!(delay > 0.0)) {
        return 0;
    }
    return delay >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(delay);
}

void CRecordingManager::FinishStep(const StepResult& result)
{
    if (result.played) {
        NotifyReplayIndex();
        EmitReplayBlock(m_replayIndex);
    }
}

void CRecordingManager::NotifyReplayIndex()
{
    if (!m_isPlayingBack || m_replayStepByStep) {
        m_indexTimer.stop();
        m_indexPending = false;
        emit ReplayIndexChanged(m_replayIndex);
        return;
    }
    if (m_indexTimer.isActive()) {
        m_indexPending = true;
        return;
    }
    emit ReplayIndexChanged(m_replayIndex);
    m_indexTimer.start();
}

void CRecordingManager::FlushReplayIndex()
{
    m_indexTimer.stop();
    if (m_indexPending) {
        m_indexPending = false;
        emit ReplayIndexChanged(m_replayIndex);
    }
}

void CRecordingManager::StartReplay()
{
    if (m_replayStepByStep && m_replayBlockDelayMillisecond != 1) {
        SetReplayBlockDelayMillisecond(1);
    }
    if (!m_isPlayingBack) {
        SetReplayIndex(m_startReplayIndex);
        SetNextReplayIndex(m_startReplayIndex);
        m_replayTimer.stop();
        m_retryCounter = 0;
        m_isProcessingBlock = false;
        m_scheduleIndex = -1;
    } else if (m_pausedAtMs >= 0 && m_scheduleIndex >= 0) {
        // The schedule waits as long as the pause lasted.
        m_scheduleStartMs += qMax<qint64>(0, CClock::CurrentMSecsSinceEpoch() - m_pausedAtMs);
    }
    m_pausedAtMs = -1;
    SetIsPlayingBack(true);
    const qint64 saved = m_savedRemainingTime;
    m_savedRemainingTime = 0;
    StartReplayTimer(saved >= 1 ? static_cast<int>(saved) : 1);
    SetIsHolding(false);
    SetIsIdleWithData(false);
}

void CRecordingManager::PauseReplay()
{
    SetIsHolding(true);
    SetIsIdleWithData(false);
    m_savedRemainingTime = ReplayTimerRemaining();
    m_replayTimer.stop();
    FlushReplayIndex();
    if (m_pausedAtMs < 0) {
        m_pausedAtMs = CClock::CurrentMSecsSinceEpoch();
    }
}

void CRecordingManager::StopReplay()
{
    m_replayTimer.stop();
    FlushReplayIndex();
    SetIsIdleWithData(!m_isDataSetEmpty);
    SetIsPlayingBack(false);
    SetIsHolding(true);
    SetNextReplayIndex(0);
    m_savedRemainingTime = 0;
    m_scheduleIndex = -1;
    m_pausedAtMs = -1;
    const int n = m_numBlocks;
    if (m_isIdleWithData && n >= 1 && m_replayIndex != n - 1) {
        // Leave the page on the dataset's last block. Shown directly rather than as a replay
        // step: the step refuses blocks outside the replay range, and an index left beyond
        // the dataset must never reach the page.
        ShowBlock(n - 1);
    }
    m_retryCounter = 0;
    m_isProcessingBlock = false;
}

void CRecordingManager::OnReplayTimerTimeout()
{
    if (!m_isPlayingBack) {
        return;
    }
    if (!m_isProcessingBlock) {
        m_retryCounter = 0;
        PlayDueSteps();
        return;
    }
    ++m_retryCounter;
    if (m_retryCounter >= kMaxProcessingWaits) {
        m_isProcessingBlock = false;
    }
    StartReplayTimer(kProcessingWaitMs);
}

void CRecordingManager::PlayDueSteps()
{
    QElapsedTimer batch;
    batch.start();
    for (;;) {
        PlayNextStep();
        // Goes on only while the next step is armed for now and the page took this block
        // at once (it cleared IsProcessingBlock while the block was handed on).
        if (!m_isPlayingBack || m_isProcessingBlock || !m_replayTimer.isActive() || m_replayTimer.interval() != 0 ||
            batch.elapsed() >= kMaxBatchMs) {
            return;
        }
        m_replayTimer.stop();
    }
}

void CRecordingManager::StartReplayTimer(int milliseconds)
{
    // Precise: a coarse timer may come up to 5 % early or late, which the schedule would see.
    m_replayTimer.setTimerType(Qt::PreciseTimer);
    m_replayTimer.setSingleShot(true);
    m_replayTimer.start(milliseconds);
    m_replayTimerStartedMs = CClock::CurrentMSecsSinceEpoch();
}

qint64 CRecordingManager::ReplayTimerRemaining() const
{
    if (!m_replayTimer.isActive()) {
        return -1;
    }
    const qint64 interval = m_replayTimer.interval();
    const qint64 elapsed = CClock::CurrentMSecsSinceEpoch() - m_replayTimerStartedMs;
    return qBound<qint64>(0, interval - elapsed, interval);
}

void CRecordingManager::OnBlockProcessed()
{
    if (m_isPlayingBack && !m_isProcessingBlock && m_retryCounter > 0 && m_replayTimer.isActive()) {
        m_retryCounter = 0;
        if (ReplayTimerRemaining() > 10) {
            m_replayTimer.stop();
            PlayDueSteps();
        }
    }
}

void CRecordingManager::playCurrentBlock(int currentBlock)
{
    const int n = Dataset()->BlockCount();
    if (currentBlock < 1 || n < 1) {
        return;
    }
    // Shown directly: the replay range (0 after a clear or a live recording) does not limit
    // which block the user may look at.
    ShowBlock(qMin(currentBlock, n) - 1);
}

void CRecordingManager::ShowBlock(int index)
{
    if (!BlockAt(index)) {
        return;
    }
    m_replayIndex = index;
    m_nextReplayIndex = index + 1;
    emit ReplayIndexChanged(m_replayIndex);
    EmitReplayBlock(m_replayIndex);
}

// ---- Save and load ---------------------------------------------------------------------------

namespace {

/// Lets `write` fill the open `file` and flushes it, without replacing its target yet; on a
/// failure the file is discarded and `reason` says why.
template <typename Write>
bool FillSaveFile(QSaveFile& file, Write write, QString& reason)
{
    if (!write(&file)) {
        reason = file.error() != QFileDevice::NoError
                     ? file.errorString()
                     : QCoreApplication::translate("CRecordingManager", "There is no data to save");
        CUtils::DiscardSaveFile(file);
        return false;
    }
    return CUtils::FlushSaveFile(file, &reason);
}

}  // namespace

bool CRecordingManager::Save(QString path)
{
    m_saveFailure = SaveFailure();
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    QString csvPath;
    if (m_settings && m_settings->SaveRecordingsAsCsv()) {
        csvPath = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".csv");
        if (QFileInfo(csvPath).absoluteFilePath() == info.absoluteFilePath()) {
            // A record named "*.csv" would be replaced by its own copy.
            qWarning().noquote() << "Error: CSV copy not written, it would replace the record file " + path;
            csvPath.clear();
        }
    }

    // The record and its copy are both made complete beside their targets before either
    // replaces one, so a full disk or a killed program never leaves a new record beside the
    // copy of an earlier one: a failure keeps the earlier pair as it was.
    QSaveFile record(path);
    QSaveFile csv(csvPath);
    if (!record.open(QIODevice::WriteOnly)) {
        return FailSave(path, record.errorString());
    }
    if (!csvPath.isEmpty() && !csv.open(QIODevice::WriteOnly)) {
        const QString reason = csv.errorString();
        CUtils::DiscardSaveFile(record);
        return FailSave(csvPath, reason);
    }
    Dataset()->SetFilePath(FileNameOf(path));
    QString reason;
    if (!csvPath.isEmpty() && !FillSaveFile(
                                  csv, [this](QIODevice* device) { return WriteCsv(device); }, reason)) {
        CUtils::DiscardSaveFile(record);
        return FailSave(csvPath, reason);
    }
    if (!FillSaveFile(
            record, [this](QIODevice* device) { return WriteRecord(device); }, reason)) {
        CUtils::DiscardSaveFile(csv);
        return FailSave(path, reason);
    }
    if (!csvPath.isEmpty() && QFileInfo::exists(csvPath)) {
        // The earlier copy goes first: from here on the folder may hold a record without a
        // copy for a moment, never a record beside a copy that does not match it.
        QFile earlier(csvPath);
        if (!earlier.remove()) {
            const QString why = earlier.errorString();
            CUtils::DiscardSaveFile(csv);
            CUtils::DiscardSaveFile(record);
            return FailSave(csvPath, why);
        }
    }
    if (!record.commit()) {
        CUtils::DiscardSaveFile(csv);
        return FailSave(path, record.errorString());
    }
    qInfo().noquote() << "Data saved in file " + path;
    if (!csvPath.isEmpty()) {
        if (!csv.commit()) {
            return FailSave(csvPath, csv.errorString());
        }
        qInfo().noquote() << "Data saved in file " + csvPath;
    }
    SetHasUnsavedData(false);
    return true;
}

bool CRecordingManager::FailSave(const QString& path, const QString& reason)
{
    m_saveFailure = {path, reason};
    qWarning().noquote() << "Error while saving file " + path + " : " + reason;
    SetHasUnsavedData(true);
    return false;
}

bool CRecordingManager::Load(QString path)
{
    m_loadError.clear();
    // Never waits on a named pipe or a device given in place of a file.
    CInputFile input(path);
    if (!input.Open()) {
        m_loadError = input.Reason();
        qWarning().noquote() << "Error: Cannot open file : " + path + " : " + m_loadError;
        return false;
    }
    QFile& file = input.File();
    SetHasUnsavedData(false);
    CancelEndOfReplay();
    Dataset()->Clear();
    Dataset()->SetFilePath(FileNameOf(path));
    const bool ok = ReadRecord(&file);
    const int n = Dataset()->BlockCount();
    SetNumBlocks(n);
    SetHasUnsavedData(n != 0);
    SetIsIdleWithData(n != 0);
    SetIsDataSetEmpty(n == 0);
    SetIsDataLoaded(true);
    file.close();
    return ok;
}
