// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2D.h"

#include <cmath>

// Holds the axis ranges, switches and all-signal extremes that the chart models share. The setters
// store and emit without comparing, so writing an equal value still notifies listeners. The two
// running helpers feed both a caller-owned float and the lasting all-signal extreme, the latter
// through its setter so that its signal goes out.
CChart2D::CChart2D(QObject* parent) : QAbstractTableModel(parent) {}

CChart2D::~CChart2D() = default;

void CChart2D::SetXmax(double value)
{
    m_Xmax = value;
    emit XmaxChanged(m_Xmax);
}

void CChart2D::SetXmin(double value)
{
    m_Xmin = value;
    emit XminChanged(m_Xmin);
}

void CChart2D::SetVisible(bool value)
{
    m_Visible = value;
    emit VisibleChanged(m_Visible);
}

void CChart2D::SetAutoScaling(bool value)
{
    m_AutoScaling = value;
    emit AutoScalingChanged(m_AutoScaling);
}

void CChart2D::SetYmax(double value)
{
    m_Ymax = value;
    emit YmaxChanged(m_Ymax);
}

void CChart2D::SetYmin(double value)
{
    m_Ymin = value;
    emit YminChanged(m_Ymin);
}

void CChart2D::SetYmaxAllSignal(double value)
{
    m_YmaxAllSignal = value;
    emit YmaxAllSignalChanged(m_YmaxAllSignal);
}

void CChart2D::SetYminAllSignal(double value)
{
    m_YminAllSignal = value;
    emit YminAllSignalChanged(m_YminAllSignal);
}

void CChart2D::SetFirstDataInit(bool value)
{
    m_FirstDataInit = value;
    emit FirstDataInitChanged(m_FirstDataInit);
}

void CChart2D::SetYminMaxReseted(bool value)
{
    m_YminMaxReseted = value;
    emit YminMaxResetedChanged(m_YminMaxReseted);
}

void CChart2D::UpdateRunningMax(float& runningMax, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    if (value > runningMax) {
        runningMax = value;
    }
    // The unset marker is the largest double, which no finite float exceeds, so the first value
    // gets in only through the unset test.
    if (static_cast<double>(value) > m_YmaxAllSignal || IsYmaxAllSignalUnset()) {
        SetYmaxAllSignal(static_cast<double>(value));
    }
}

void CChart2D::UpdateRunningMin(float& runningMin, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    if (value < runningMin) {
        runningMin = value;
    }
    // A first value of 0.5 is not below the unset marker, a tiny positive double, and needs the
    // unset test too.
    if (static_cast<double>(value) < m_YminAllSignal || IsYminAllSignalUnset()) {
        SetYminAllSignal(static_cast<double>(value));
    }
}
