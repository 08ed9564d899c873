// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/CChart2DSmoothedFieldsData.h"

#include "app/shell/settings/CSettings.h"
#include "types/parameters/CMeasurementParameters.h"

// Keeps the smoothing mode and length in step between the view, the derived chart's filter and the
// application settings. A setter stores a changed value and, for the mode and length, calls
// AveragingChanged() before emitting; the connections made here then run the filter again and copy
// the choice to the settings. An index is turned into a mode by its own slot. Setters return on an
// equal value, which ends the loop when a slot calls a setter again.
CChart2DSmoothedFieldsData::CChart2DSmoothedFieldsData(COperationParameters* parameters, QObject* parent)
    : CChart2DFieldsData(parameters, parent), m_AveragingModeNames({tr("Off"), tr("Exponential"), tr("Moving")})
{
    connect(this, &CChart2DSmoothedFieldsData::AveragingModeChanged, this,
            &CChart2DSmoothedFieldsData::RecomputeFullFilter);
    connect(this, &CChart2DSmoothedFieldsData::AveragingModeIndexChanged, this,
            &CChart2DSmoothedFieldsData::onAveragingModeIndexChange);
    connect(this, &CChart2DSmoothedFieldsData::AveragingCountChanged, this,
            &CChart2DSmoothedFieldsData::RecomputeFullFilter);
    connect(this, &CChart2DSmoothedFieldsData::AveragingCountChanged, this,
            &CChart2DSmoothedFieldsData::onAveragingCountIndexChange);
}

CChart2DSmoothedFieldsData::~CChart2DSmoothedFieldsData() = default;

void CChart2DSmoothedFieldsData::ReadAveragingSettings()
{
    if (CSettings* settings = Settings()) {
        SetAveragingCount(settings->AveragingCount());
        // Goes through the index, whose slot sets the mode, so an unknown stored value ends as
        // Off.
        SetAveragingModeIndex(settings->AveragingMode());
    }
}

void CChart2DSmoothedFieldsData::FollowAcquisitionRate(const CMeasurementParameters& parameters)
{
    const double rate = parameters.GetAcquisitionRate();
    if (rate > 0.0) {
        // A rate of 200 samples per second gives a smallest span of 0.005.
        SetMinDeltaAxisX(1.0 / rate);
    }
}

void CChart2DSmoothedFieldsData::SetAveragingCount(uint value)
{
    if (value == m_AveragingCount) {
        return;
    }
    m_AveragingCount = value;
    // The filter must be set up before the signal, since RecomputeFullFilter runs on it.
    AveragingChanged();
    emit AveragingCountChanged(m_AveragingCount);
}

void CChart2DSmoothedFieldsData::SetAveragingMode(AveragingModes value)
{
    if (value == m_AveragingMode) {
        return;
    }
    m_AveragingMode = value;
    AveragingChanged();
    emit AveragingModeChanged(m_AveragingMode);
}

void CChart2DSmoothedFieldsData::SetAveragingModeIndex(int value)
{
    if (value == m_AveragingModeIndex) {
        return;
    }
    m_AveragingModeIndex = value;
    emit AveragingModeIndexChanged(m_AveragingModeIndex);
}

void CChart2DSmoothedFieldsData::SetAveragingModeNames(const QStringList& value)
{
    if (value == m_AveragingModeNames) {
        return;
    }
    m_AveragingModeNames = value;
    emit AveragingModeNamesChanged(m_AveragingModeNames);
}

void CChart2DSmoothedFieldsData::onAveragingModeIndexChange()
{
    switch (m_AveragingModeIndex) {
        case Exponential:
            SetAveragingMode(Exponential);
            break;
        case Moving:
            SetAveragingMode(Moving);
            break;
        // Takes index 0 as well as unknown ones. An index of 7 selects Off and sets the index to
        // 0, which runs this slot again; that inner run stores 0 in the settings.
        default:
            SetAveragingMode(Off);
            SetAveragingModeIndex(0);
            break;
    }
    if (CSettings* settings = Settings()) {
        // Written only on a difference, so values just read from the settings are not written
        // back.
        if (settings->AveragingMode() != m_AveragingModeIndex) {
            settings->setAveragingMode(m_AveragingModeIndex);
        }
    }
}

void CChart2DSmoothedFieldsData::onAveragingCountIndexChange()
{
    if (CSettings* settings = Settings()) {
        if (settings->AveragingCount() != m_AveragingCount) {
            settings->setAveragingCount(m_AveragingCount);
        }
    }
}

void CChart2DSmoothedFieldsData::saveAveragingParameter()
{
    if (CSettings* settings = Settings()) {
        settings->WriteSettingsFile();
    }
}
