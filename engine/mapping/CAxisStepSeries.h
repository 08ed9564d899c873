// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/// One axis of a Cartesian mapping grid: the points run from `Start` to `Stop` in steps of
/// `StepSize`, in the mapper's length unit. Every write of any of the three values, even an
/// unchanged one, emits its change signal and then `Updated`, so the grid that listens to
/// `Updated` is always rebuilt from what the user last typed.
class CAxisStepSeries : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double Start    READ GetStart    WRITE SetStart    NOTIFY StartChanged)
    Q_PROPERTY(double Stop     READ GetStop     WRITE SetStop     NOTIFY StopChanged)
    Q_PROPERTY(double StepSize READ GetStepSize WRITE SetStepSize NOTIFY StepSizeChanged)
    // clang-format on

public:
    explicit CAxisStepSeries(QObject* parent = nullptr);
    ~CAxisStepSeries() override;

    double GetStart() const { return m_Start; }
    double GetStop() const { return m_Stop; }
    double GetStepSize() const { return m_StepSize; }

    void SetStart(double value);
    void SetStop(double value);
    void SetStepSize(double value);

signals:
    void StartChanged(double value);
    void StopChanged(double value);
    void StepSizeChanged(double value);
    void Updated();

public slots:
    void OnUpdated();

private:
    double m_Start = 0.0;
    double m_Stop = 1.0;
    double m_StepSize = 1.0;
};
