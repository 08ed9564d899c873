// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/data/CDataset.h"

#include "types/parameters/CMeasurementParameters.h"

// Stores what accompanies the measure blocks and announces each change by signal. The comment and
// the count signal only when the value differs, while the other setters signal on every call, even
// with an equal value. The constructor connects the dataset to itself, so a signalled settings
// pointer is followed by MeasurementParametersUpdated with its units.
CDataset::CDataset(CSettings* settings, QObject* parent) : QObject(parent), m_settings(settings)
{
    connect(this, &CDataset::MeasurementParametersChanged, this, &CDataset::OnMeasurementParametersUpdated);
}

CDataset::~CDataset() = default;

void CDataset::SetComment(const QString& comment)
{
    if (comment == m_comment) {
        return;
    }
    m_comment = comment;
    emit CommentChanged(m_comment);
}

void CDataset::SetResultsCount(qulonglong count)
{
    if (count == m_resultsCount) {
        return;
    }
    m_resultsCount = count;
    emit ResultsCountChanged(m_resultsCount);
}

void CDataset::SetCleared(bool cleared)
{
    m_cleared = cleared;
    emit ClearedChanged(m_cleared);
}

void CDataset::SetMeasurementParameters(CMeasurementParameters* parameters)
{
    m_measurementParameters = parameters;
    emit MeasurementParametersChanged(m_measurementParameters);
}

void CDataset::SetInstrumentName(const QString& name)
{
    m_instrumentName = name;
    emit InstrumentNameChanged(m_instrumentName);
}

void CDataset::SetDate(const QString& date)
{
    m_date = date;
    emit DateChanged(m_date);
}

void CDataset::SetFilePath(const QString& filePath)
{
    m_filePath = filePath;
    emit FilePathChanged(m_filePath);
}

void CDataset::AdoptMeasurementParameters(CMeasurementParameters* parameters)
{
    // The new object is stored and signalled while the old one still exists, so listeners can
    // switch over before the deletion.
    CMeasurementParameters* previous = m_ownedParameters;
    m_ownedParameters = parameters;
    if (parameters) {
        parameters->setParent(this);
    }
    SetMeasurementParameters(parameters);
    // Adopting the same object again must not delete it; passing null releases the old one.
    if (previous && previous != parameters) {
        previous->deleteLater();
    }
}

void CDataset::OnMeasurementParametersUpdated()
{
    // With null settings there is no object to ask, so the units are UNKNOWN.
    emit MeasurementParametersUpdated(m_measurementParameters ? m_measurementParameters->GetUnits() : CUnits::UNKNOWN);
}
