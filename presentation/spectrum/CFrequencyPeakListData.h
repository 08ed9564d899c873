// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

#include "engine/limits/LimitsXmlFile.h"
#include "types/core/CUnits.h"

/// The peak table of the Spectrum page: the spectral peaks of the spectrum on display, above the
/// minimum frequency, with the exposure limit of the band each lies in (in the page's unit).
/// GUI thread only.
class CFrequencyPeakListData : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles
    {
        PeakRole = Qt::UserRole + 1,  // 257
        AmplitudeRole,
        FrequencyRole,
        ExposureLimitRole
    };

    /// `limitsFile` (not owned) may be null: every limit then reads 0.
    explicit CFrequencyPeakListData(LimitsXmlFile* limitsFile, QObject* parent = nullptr);
    ~CFrequencyPeakListData() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The peaks of `spectrum` (one amplitude per bin of `binWidth` Hz) at least `thresholdDb`
    /// above the noise, without those below `minimumFrequency`.
    void Update(const std::vector<float>& spectrum, double binWidth, double thresholdDb, double minimumFrequency);
    void Clear();
    /// The unit the limits are shown in; the limit column is re-read when it changes.
    void SetDisplayUnits(CUnits::UnitType unit);
    /// Tells the views that the limit column changed (limits loaded, cleared or converted).
    void RefreshLimits();

    const std::vector<float>& Frequencies() const { return m_Frequencies; }
    const std::vector<float>& Amplitudes() const { return m_Amplitudes; }

private:
    std::vector<float> m_Frequencies;  ///< Hz, ascending
    std::vector<float> m_Amplitudes;   ///< display unit
    QPointer<LimitsXmlFile> m_LimitsFile;
    CUnits::UnitType m_DisplayUnits = CUnits::UNKNOWN;
};
