// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <limits>

/// What every 2-D chart model of the operation pages shares: the visible X and Y ranges, the
/// widest Y extent seen since the last clear, the visibility and auto-scaling switches, and the
/// running-extreme helpers of the row rebuilds.
///
/// Every property write assigns and emits its change signal with the new value.
class CChart2D : public QAbstractTableModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double Xmax           READ GetXmax           WRITE SetXmax           NOTIFY XmaxChanged)
    Q_PROPERTY(double Xmin           READ GetXmin           WRITE SetXmin           NOTIFY XminChanged)
    Q_PROPERTY(bool   Visible        READ GetVisible        WRITE SetVisible        NOTIFY VisibleChanged)
    Q_PROPERTY(bool   AutoScaling    READ GetAutoScaling    WRITE SetAutoScaling    NOTIFY AutoScalingChanged)
    Q_PROPERTY(double Ymax           READ GetYmax           WRITE SetYmax           NOTIFY YmaxChanged)
    Q_PROPERTY(double Ymin           READ GetYmin           WRITE SetYmin           NOTIFY YminChanged)
    Q_PROPERTY(double YmaxAllSignal  READ GetYmaxAllSignal  WRITE SetYmaxAllSignal  NOTIFY YmaxAllSignalChanged)
    Q_PROPERTY(double YminAllSignal  READ GetYminAllSignal  WRITE SetYminAllSignal  NOTIFY YminAllSignalChanged)
    Q_PROPERTY(bool   FirstDataInit  READ GetFirstDataInit  WRITE SetFirstDataInit  NOTIFY FirstDataInitChanged)
    Q_PROPERTY(bool   YminMaxReseted READ GetYminMaxReseted WRITE SetYminMaxReseted NOTIFY YminMaxResetedChanged)
    // clang-format on

public:
    /// Markers of an all-signal extreme that has not been seen yet.
    static constexpr double kYmaxUnset = std::numeric_limits<double>::max();
    static constexpr double kYminUnset = std::numeric_limits<double>::min();
    static constexpr double kStartYmin = 0.001;
    static constexpr double kStartYmax = 10.0;

    explicit CChart2D(QObject* parent = nullptr);
    ~CChart2D() override;

    double GetXmax() const { return m_Xmax; }
    double GetXmin() const { return m_Xmin; }
    bool GetVisible() const { return m_Visible; }
    bool GetAutoScaling() const { return m_AutoScaling; }
    double GetYmax() const { return m_Ymax; }
    double GetYmin() const { return m_Ymin; }
    double GetYmaxAllSignal() const { return m_YmaxAllSignal; }
    double GetYminAllSignal() const { return m_YminAllSignal; }
    bool GetFirstDataInit() const { return m_FirstDataInit; }
    bool GetYminMaxReseted() const { return m_YminMaxReseted; }

    void SetXmax(double value);
    void SetXmin(double value);
    void SetVisible(bool value);
    void SetAutoScaling(bool value);
    void SetYmax(double value);
    void SetYmin(double value);
    void SetYmaxAllSignal(double value);
    void SetYminAllSignal(double value);
    void SetFirstDataInit(bool value);
    void SetYminMaxReseted(bool value);

    bool IsYmaxAllSignalUnset() const { return m_YmaxAllSignal == kYmaxUnset; }
    bool IsYminAllSignalUnset() const { return m_YminAllSignal == kYminUnset; }

    /// Raises `runningMax` to `value` and widens the all-signal maximum. Values that are not
    /// finite are ignored.
    void UpdateRunningMax(float& runningMax, float value);
    /// Mirror image of UpdateRunningMax.
    void UpdateRunningMin(float& runningMin, float value);

signals:
    void XmaxChanged(double Xmax);
    void XminChanged(double Xmin);
    void VisibleChanged(bool Visible);
    void AutoScalingChanged(bool AutoScaling);
    void YmaxChanged(double Ymax);
    void YminChanged(double Ymin);
    void YmaxAllSignalChanged(double YmaxAllSignal);
    void YminAllSignalChanged(double YminAllSignal);
    void FirstDataInitChanged(bool FirstDataInit);
    void YminMaxResetedChanged(bool YminMaxReseted);
    /// The view re-reads the X range into its slider.
    void refreshLimitSliderX();
    /// The view re-reads the Y range into its slider.
    void refreshLimitSliderY();

private:
    double m_Xmax = 0.0;
    double m_Xmin = 0.0;
    bool m_Visible = true;
    bool m_AutoScaling = true;
    double m_Ymax = kStartYmax;
    double m_Ymin = kStartYmin;
    double m_YmaxAllSignal = kYmaxUnset;
    double m_YminAllSignal = kYminUnset;
    bool m_FirstDataInit = false;
    bool m_YminMaxReseted = true;
};
