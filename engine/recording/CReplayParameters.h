// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/// The replay choices the replay panel keeps per operation. Block numbers are 1-based.
class CReplayParameters : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(int    SelectedTimeWarpIndex READ GetSelectedTimeWarpIndex WRITE SetSelectedTimeWarpIndex NOTIFY SelectedTimeWarpIndexChanged)
    Q_PROPERTY(double TimeWarp              READ GetTimeWarp              WRITE SetTimeWarp              NOTIFY TimeWarpChanged)
    Q_PROPERTY(int    StartingBlock         READ GetStartingBlock         WRITE SetStartingBlock         NOTIFY StartingBlockChanged)
    Q_PROPERTY(int    CurrentBlock          READ GetCurrentBlock          WRITE SetCurrentBlock          NOTIFY CurrentBlockChanged)
    Q_PROPERTY(int    EndingBlock           READ GetEndingBlock           WRITE SetEndingBlock           NOTIFY EndingBlockChanged)
    Q_PROPERTY(bool   StepByStepMode        READ GetStepByStepMode        WRITE SetStepByStepMode        NOTIFY StepByStepModeChanged)
    // clang-format on

public:
    explicit CReplayParameters(QObject* parent = nullptr);
    ~CReplayParameters() override;

    int GetSelectedTimeWarpIndex() const { return m_selectedTimeWarpIndex; }
    // Accepts any index, including -1 to return to no selection. It does not touch the time warp,
    // so a caller that changes the choice has to write both.
    void SetSelectedTimeWarpIndex(int index);
    double GetTimeWarp() const { return m_timeWarp; }
    void SetTimeWarp(double timeWarp);
    int GetStartingBlock() const { return m_startingBlock; }
    // Not checked against the ending block or the number of blocks; keeping the range in order is
    // up to the caller.
    void SetStartingBlock(int block);
    int GetCurrentBlock() const { return m_currentBlock; }
    // Independent of the starting and ending blocks: moving either of them does not pull the
    // current block along.
    void SetCurrentBlock(int block);
    int GetEndingBlock() const { return m_endingBlock; }
    void SetEndingBlock(int block);
    bool GetStepByStepMode() const { return m_stepByStepMode; }
    void SetStepByStepMode(bool stepByStep);

signals:
    // Emitted only when the stored value really changes, and after it has been stored; the same
    // holds for the other signals here.
    void SelectedTimeWarpIndexChanged(int value);
    void TimeWarpChanged(double value);
    void StartingBlockChanged(int value);
    void CurrentBlockChanged(int value);
    void EndingBlockChanged(int value);
    void StepByStepModeChanged(bool value);

private:
    int m_selectedTimeWarpIndex = -1;  // nothing selected yet
    double m_timeWarp = 1.0;           // real time until the panel writes its choice
    // The three block numbers start at 1, so the initial range is the first block alone. Code that
    // indexes a list from 0 has to subtract 1.
    int m_startingBlock = 1;
    int m_currentBlock = 1;
    int m_endingBlock = 1;
    bool m_stepByStepMode = false;
};
