// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <vector>

#include "engine/operations/COperationMeasure.h"
#include "presentation/operations/CAlarmRearm.h"
#include "types/core/CUnits.h"

class CBlockFieldColumns;
class CMeasureBlock;

/// The band table of the AC-analysis page: for the block on display, one figure of merit (RMS,
/// peak-to-peak or standard deviation) per frequency band and field component, with the band's
/// exposure limit. The bands are those of the limits file, or one band up to half the
/// acquisition rate without one. The values of the component the AC alarm watches are compared
/// with the limits (flag, tray balloon, beep; notices re-armed like the other pages').
/// GUI thread only.
class CFrequencyTableData : public QAbstractTableModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool FlagNotification READ FlagNotification WRITE setFlagNotification NOTIFY FlagNotificationChanged)
    // clang-format on

public:
    enum Roles
    {
        FrequencyBandRole = Qt::UserRole + 1,  // 257
        BRole,
        BBprimeRole,
        BxRole,
        ByRole,
        BzRole,
        ExposureLimitRole,
        // The values of B .. Bz as the table shows them: four significant digits, as
        // JavaScript's toPrecision(4) writes them; empty without a value.
        BTextRole,
        BBprimeTextRole,
        BxTextRole,
        ByTextRole,
        BzTextRole
    };

    /// `operation` (not owned) outlives the model; null gives an empty table.
    explicit CFrequencyTableData(COperationMeasure* operation, QObject* parent = nullptr);
    ~CFrequencyTableData() override;

    bool FlagNotification() const { return m_FlagNotification; }
    void setFlagNotification(bool value);  // emits on every write

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Recomputes the table from the block on display with figure `figure` (0 RMS, 1 peak-to-
    /// peak, 2 standard deviation; anything else RMS) and checks the limits. An empty dataset
    /// keeps what the table shows. `columns`, when they are those of the block on display, spare
    /// reading its samples again.
    void Update(int figure, const CBlockFieldColumns* columns = nullptr);
    void Clear();
    /// The unit the page shows (the limits are compared and shown in it).
    void SetDisplayUnits(CUnits::UnitType unit) { m_DisplayUnits = unit; }
    /// Compares the values of one component, band by band, with the exposure limits.
    void CheckExposureLimits(const std::vector<float>& values);
    /// Whether the AC alarm compares a component of the table with the limits: then every block
    /// needs the table, shown or not.
    bool AlarmWatches() const;

    CAlarmRearm* Rearm() { return &m_Rearm; }
    const std::vector<float>& BandFrequencies() const { return m_BandFrequencies; }
    const std::vector<float>& Values(int component) const { return m_Values[static_cast<std::size_t>(component)]; }

signals:
    void FlagNotificationChanged(bool value);

private:
    static constexpr int kComponents = 5;

    QString BandText(int row) const;
    QVariant LimitValue(int row) const;
    /// The component (0 = B .. 4 = Bz) the AC alarm compares with the limits; -1 for none.
    int WatchedComponent() const;
    /// Announces the cells whose values changed, role by role: a cell whose text stays the same
    /// is left alone, so the page lays out only the texts that change.
    void AnnounceChanges(const std::vector<QString> (&texts)[kComponents], bool valuesChanged);

    bool m_FlagNotification = false;
    QPointer<COperationMeasure> m_Operation;
    QSharedPointer<CMeasureBlock> m_Block;
    int m_RowCount = 0;
    std::vector<float> m_BandFrequencies;       ///< upper frequency of each band, Hz
    std::vector<float> m_Values[kComponents];   ///< B, B·B′, Bx, By, Bz per band, display unit
    std::vector<QString> m_Texts[kComponents];  ///< the same as the table shows them
    /// The band texts and limits last announced, to tell whether a block changed them.
    std::vector<QString> m_AnnouncedBands;
    std::vector<QVariant> m_AnnouncedLimits;
    int m_Figure = 0;
    CUnits::UnitType m_DisplayUnits = CUnits::UNKNOWN;
    CAlarmRearm m_Rearm;
};
