// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/spectrum/CFrequencyPeakListData.h"

#include <QDebug>
#include <algorithm>

#include "engine/numeric/Numeric.h"
#include "presentation/operations/CExposureLimits.h"

// Serves spectral peaks to item views as a table with one row per peak and one role per value.
// Update finds the peaks of a spectrum, drops those below the minimum frequency and changes the
// number of rows only by the difference. The values lie in two parallel vectors, where the same
// index means the same peak. The exposure limit is not stored: data looks it up in the current
// display unit at each read, so a change of unit or limits needs only a dataChanged signal.
CFrequencyPeakListData::CFrequencyPeakListData(LimitsXmlFile* limitsFile, QObject* parent)
    : QAbstractTableModel(parent), m_LimitsFile(limitsFile)
{
}

CFrequencyPeakListData::~CFrequencyPeakListData() = default;

int CFrequencyPeakListData::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_Frequencies.size());
}

int CFrequencyPeakListData::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant CFrequencyPeakListData::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // Both vectors hold rowCount() entries, so past this check the at() calls below cannot throw.
    if (!index.isValid() || row < 0 || row >= rowCount() || index.column() < 0 || index.column() >= columnCount()) {
        return {};
    }
    switch (role) {
        case PeakRole:
            return row + 1;
        case AmplitudeRole:
            return m_Amplitudes.at(static_cast<std::size_t>(row));
        case FrequencyRole:
            return m_Frequencies.at(static_cast<std::size_t>(row));
        case ExposureLimitRole: {
            const CExposureLimits limits(m_LimitsFile.data(), m_DisplayUnits);
            const int band = limits.BandOf(m_Frequencies.at(static_cast<std::size_t>(row)));
            // A negative band means that no band was found for the frequency; the limit then reads
            // 0.0.
            return band >= 0 ? limits.Limit(band) : 0.0;
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> CFrequencyPeakListData::roleNames() const
{
    return {{PeakRole, "Peak"},
            {AmplitudeRole, "Amplitude"},
            {FrequencyRole, "Frequency"},
            {ExposureLimitRole, "ExposureLimit"}};
}

void CFrequencyPeakListData::Update(const std::vector<float>& spectrum, double binWidth, double thresholdDb,
                                    double minimumFrequency)
{
    std::vector<float> frequencies;
    std::vector<float> amplitudes;
    if (!Numeric::ComputeSpectralPeaks(spectrum, frequencies, amplitudes, static_cast<float>(binWidth),
                                       static_cast<float>(thresholdDb))) {
        // A failure is only logged: the steps below go on with whatever the two lists hold, and
        // empty lists empty the table.
        qWarning().noquote() << QStringLiteral("Error with ComputeSpectralPeaks return false: ");
    }
    const std::size_t count = std::min(frequencies.size(), amplitudes.size());
    std::size_t first = 0;
    // The scan stops at the first peak that reaches the minimum, so it needs ascending
    // frequencies. Peaks at 20, 45 and 60 Hz with a minimum of 50 give first = 2, and only 60
    // stays.
    while (first < count && frequencies[first] < minimumFrequency) {
        ++first;
    }
    // The tail is cut before the head, because count is an index into the uncut list and erasing
    // the head would shift it.
    frequencies.erase(frequencies.begin() + static_cast<std::ptrdiff_t>(count), frequencies.end());
    amplitudes.erase(amplitudes.begin() + static_cast<std::ptrdiff_t>(count), amplitudes.end());
    frequencies.erase(frequencies.begin(), frequencies.begin() + static_cast<std::ptrdiff_t>(first));
    amplitudes.erase(amplitudes.begin(), amplitudes.begin() + static_cast<std::ptrdiff_t>(first));

    // The rows both lists have change in place, so the table keeps their delegates; only the
    // difference is removed or inserted.
    const int before = rowCount();
    const int after = static_cast<int>(frequencies.size());
    // Going from 5 peaks to 3 removes rows 3 and 4; going from 3 to 5 inserts the same two rows
    // below.
    if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        m_Frequencies.resize(static_cast<std::size_t>(after));
        m_Amplitudes.resize(static_cast<std::size_t>(after));
        endRemoveRows();
    }
    const int kept = std::min(before, after);
    std::copy(frequencies.begin(), frequencies.begin() + static_cast<std::ptrdiff_t>(kept), m_Frequencies.begin());
    std::copy(amplitudes.begin(), amplitudes.begin() + static_cast<std::ptrdiff_t>(kept), m_Amplitudes.begin());
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        m_Frequencies.insert(m_Frequencies.end(), frequencies.begin() + static_cast<std::ptrdiff_t>(kept),
                             frequencies.end());
        m_Amplitudes.insert(m_Amplitudes.end(), amplitudes.begin() + static_cast<std::ptrdiff_t>(kept),
                            amplitudes.end());
        endInsertRows();
    }
    // With no row kept, index(kept - 1, ...) would be an invalid index.
    if (kept > 0) {
        emit dataChanged(index(0, 0), index(kept - 1, columnCount() - 1));
    }
}

void CFrequencyPeakListData::Clear()
{
    // An empty table must not announce a removal, as the range would run from 0 to -1.
    if (m_Frequencies.empty()) {
        m_Amplitudes.clear();
        return;
    }
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_Frequencies.clear();
    m_Amplitudes.clear();
    endRemoveRows();
}

void CFrequencyPeakListData::SetDisplayUnits(CUnits::UnitType unit)
{
    if (unit == m_DisplayUnits) {
        return;
    }
    m_DisplayUnits = unit;
    RefreshLimits();
}

void CFrequencyPeakListData::RefreshLimits()
{
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {ExposureLimitRole});
    }
}
