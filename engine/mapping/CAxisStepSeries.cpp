// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/CAxisStepSeries.h"

// Funnels every write of an axis value into one common signal. The constructor ties the three
// change signals to OnUpdated, which emits Updated, so writing start, stop and step in turn gives
// three Updated signals, not one.
CAxisStepSeries::CAxisStepSeries(QObject* parent) : QObject(parent)
{
    connect(this, &CAxisStepSeries::StartChanged, this, &CAxisStepSeries::OnUpdated);
    connect(this, &CAxisStepSeries::StopChanged, this, &CAxisStepSeries::OnUpdated);
    connect(this, &CAxisStepSeries::StepSizeChanged, this, &CAxisStepSeries::OnUpdated);
}

CAxisStepSeries::~CAxisStepSeries() = default;

void CAxisStepSeries::SetStart(double value)
{
    m_Start = value;
    emit StartChanged(m_Start);
}

void CAxisStepSeries::SetStop(double value)
{
    m_Stop = value;
    emit StopChanged(m_Stop);
}

void CAxisStepSeries::SetStepSize(double value)
{
    m_StepSize = value;
    emit StepSizeChanged(m_StepSize);
}

void CAxisStepSeries::OnUpdated() { emit Updated(); }
