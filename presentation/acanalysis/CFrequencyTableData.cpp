// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/acanalysis/CFrequencyTableData.h"

#include <QDebug>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "app/shell/seams/CNotifier.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"
#include "engine/data/CBackgroundRelease.h"
#include "engine/numeric/Numeric.h"
#include "presentation/charts/CBlockFieldColumns.h"
#include "presentation/operations/BlockSampleRate.h"
#include "presentation/operations/CExposureLimits.h"
#include "presentation/operations/MeasurePageRules.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {
// Works out one figure of merit per frequency band for five field components of the block on
// display, and serves the results as a table model beside each band's exposure limit. Update does
// the work: it picks the block, derives the bands, computes the values, formats them, and then
// either resets the model or lets AnnounceChanges report just what differs. The m_Texts,
// m_AnnouncedBands and m_AnnouncedLimits members hold what the views were last told and are the
// basis of that comparison. Last, the component watched by the alarm, if there is one, goes to
// CheckExposureLimits.
QString General(double value) { return QString::number(value, 'g', 6); }

// A value as the table shows it: what JavaScript's Number.toPrecision(4) gives (the QML engine
// writes it through a C locale with these options), and nothing for a value that is not a number.
QString FourDigits(float value)
{
    const double number = value;
    if (std::isnan(number)) {
        return QString();
    }
    // QLocale would write "inf" here, unlike JavaScript.
    if (std::isinf(number)) {
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Built on the first call and reused, since this runs for every cell. Trailing zeroes are
    // kept: 12.5 becomes "12.50".
    static const QLocale locale = [] {
        QLocale c(QLocale::C);
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::OmitLeadingZeroInExponent |
                           QLocale::IncludeTrailingZeroesAfterDot);
        return c;
    }();
    return locale.toString(number, 'g', 4);
}

// Two announced cells hold the same when their values are of one type and equal.
bool Same(const QVariant& a, const QVariant& b) { return a.userType() == b.userType() && a == b; }
}  // namespace

CFrequencyTableData::CFrequencyTableData(COperationMeasure* operation, QObject* parent)
    : QAbstractTableModel(parent), m_Operation(operation)
{
    // Fills the table at once if a block is already on display; otherwise it stays empty.
    Update(0);
}

CFrequencyTableData::~CFrequencyTableData() = default;

void CFrequencyTableData::setFlagNotification(bool value)
{
    AssignAndEmit(this, m_FlagNotification, value, &CFrequencyTableData::FlagNotificationChanged);
}

// A flat table: a valid parent is a cell, and cells have no children.
int CFrequencyTableData::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_RowCount; }

// Column 0 is the band, 1 to 5 are the components and 6 is the limit.
int CFrequencyTableData::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 7; }

// Each band starts where the one before ends: upper frequencies 8 and 25 give "0-8" and "8-25".
// Without limits there is one band up to half the sample rate, so 200 gives "0-100".
QString CFrequencyTableData::BandText(int row) const
{
    const CExposureLimits limits(m_Operation ? m_Operation->GetLimitsFile() : nullptr, m_DisplayUnits);
    if (limits.Count() == 0) {
        double rate = 0.0;
        if (m_Operation) {
            const CMeasurementParameters* parameters =
                m_Operation->GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
            // The rate of the block on display comes first; before any block the acquisition rate
            // of the dataset's parameters stands in, and without parameters it is 0.
            rate = m_Block ? BlockSampleRate::Of(*m_Block, parameters)
                           : (parameters ? parameters->GetAcquisitionRate() : 0.0);
        }
        return QStringLiteral("0-") + General(rate * 0.5);
    }
    if (row == 0) {
        return QStringLiteral("0-") + General(limits.UpperFrequency(0));
    }
    return General(limits.UpperFrequency(row - 1)) + QStringLiteral("-") + General(limits.UpperFrequency(row));
}

// The role alone decides what is returned; the column only matters for the change signals.
QVariant CFrequencyTableData::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_RowCount) {
        return {};
    }
    // The text roles must stay consecutive and in the order of m_Texts, because the offset from
    // BTextRole is the array index.
    if (role >= BTextRole && role <= BzTextRole) {
        const std::vector<QString>& texts = m_Texts[role - BTextRole];
        return static_cast<std::size_t>(row) < texts.size() ? texts[static_cast<std::size_t>(row)] : QString();
    }
    // A row without a B value gives nothing for the remaining roles, its band and limit included.
    if (static_cast<std::size_t>(row) >= m_Values[0].size()) {
        return {};
    }
    const auto at = [row](const std::vector<float>& values) -> QVariant {
        return static_cast<std::size_t>(row) < values.size() ? QVariant(values[static_cast<std::size_t>(row)])
                                                             : QVariant();
    };
    switch (role) {
        case FrequencyBandRole:
            return BandText(row);
        case BRole:
        case BBprimeRole:
        case BxRole:
        case ByRole:
        case BzRole:
            // Here too the roles have to follow the order of m_Values.
            return at(m_Values[role - BRole]);
        case ExposureLimitRole:
            return LimitValue(row);
        default:
            return {};
    }
}

QVariant CFrequencyTableData::LimitValue(int row) const
{
    const CExposureLimits limits(m_Operation ? m_Operation->GetLimitsFile() : nullptr, m_DisplayUnits);
    if (limits.Count() == 0) {
        // A string, not a number: Same compares types as well, so the step from no limits to a
        // numeric limit of 0 still counts as a change.
        return QStringLiteral("0");
    }
    return limits.Limit(row);
}

QHash<int, QByteArray> CFrequencyTableData::roleNames() const
{
    return {{FrequencyBandRole, "FrequencyBand"},
            {BRole, "B"},
            {BBprimeRole, "BBprime"},
            {BxRole, "Bx"},
            {ByRole, "By"},
            {BzRole, "Bz"},
            {ExposureLimitRole, "ExposureLimit"},
            {BTextRole, "BText"},
            {BBprimeTextRole, "BBprimeText"},
            {BxTextRole, "BxText"},
            {ByTextRole, "ByText"},
            {BzTextRole, "BzText"}};
}

// Recomputes everything for the block on display. The columns passed in are only a shortcut that
// saves reading the samples a second time.
void CFrequencyTableData::Update(int figure, const CBlockFieldColumns* columns)
{
    if (!m_Operation) {
        return;
    }
    CRecordingManagerMeasure* rm = m_Operation->GetRecordingManager();
    CDataSetMeasurement* dataSet = rm->GetDataSet();
    const QSharedPointer<CMeasureBlock> block = MeasurePageRules::ShownBlock(*rm);
    // With no block to show, the table keeps its present content.
    if (!block) {
        return;
    }
    std::optional<CBlockFieldColumns> read;
    // Columns of some other block would give wrong values, so they are used only if they belong to
    // the block shown. The optional lives to the end of the method, which keeps the pointer into
    // it valid.
    if (!columns || columns->Block() != block.data()) {
        read.emplace(*block);
        columns = &*read;
    }
    const int figureShown = (figure >= 0 && figure <= 2) ? figure : 0;
    const double rate = BlockSampleRate::Of(*block, dataSet->GetMeasurementParameters());
    const CExposureLimits limits(m_Operation->GetLimitsFile(), m_DisplayUnits);
    std::vector<float> bandFrequencies;
    if (limits.Count() == 0) {
        // Half the sample rate is the highest frequency the samples can carry: a rate of 200 gives
        // one band up to 100.
        bandFrequencies.push_back(static_cast<float>(rate * 0.5));
    } else {
        for (int i = 0; i < limits.Count(); ++i) {
            bandFrequencies.push_back(static_cast<float>(limits.UpperFrequency(i)));
        }
    }
    // B, B·B′, Bx, By, Bz: the table's value columns in order.
    const std::vector<const std::vector<float>*> components{
        &columns->Values(CBlockFieldColumns::B), &columns->Values(CBlockFieldColumns::BBprime),
        &columns->Values(CBlockFieldColumns::Bx), &columns->Values(CBlockFieldColumns::By),
        &columns->Values(CBlockFieldColumns::Bz)};
    std::vector<std::vector<float>> values;
    Numeric::ComputeACFiguresOfMeritPerBand(components, bandFrequencies, figureShown, values, static_cast<float>(rate));
    const int rows = static_cast<int>(bandFrequencies.size());
    // The same rows with new values only change what the rows show: the table keeps its
    // delegates. Another number of rows resets it.
    const bool sameRows = rows == m_RowCount && rows > 0;
    // The reset has to begin before any member that the views read is changed; it ends only after
    // the texts, bands and limits are in place.
    if (!sameRows) {
        beginResetModel();
    }
    // The block shown before is often the last holder of its samples: they are deleted later.
    QSharedPointer<CMeasureBlock> previous = std::exchange(m_Block, block);
    CBackgroundRelease::Release(std::move(previous));
    m_Figure = figureShown;
    m_BandFrequencies = std::move(bandFrequencies);
    bool valuesChanged = false;
    std::vector<QString> texts[kComponents];
    for (std::size_t c = 0; c < std::size(m_Values); ++c) {
        std::vector<float> column = c < values.size() ? std::move(values[c]) : std::vector<float>();
        // Compared before the old column is overwritten. NaN never equals itself, so a column
        // holding one always counts as changed.
        valuesChanged = valuesChanged || column != m_Values[c];
        m_Values[c] = std::move(column);
        texts[c].reserve(static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            const std::size_t r = static_cast<std::size_t>(row);
            // Follows the rule in data: without a B value the row has no texts either.
            texts[c].push_back(r < m_Values[c].size() && r < m_Values[0].size() ? FourDigits(m_Values[c][r])
                                                                                : QString());
        }
    }
    // Set before the announcements, whose model indexes are checked against the row count.
    m_RowCount = rows;
    if (sameRows) {
        AnnounceChanges(texts, valuesChanged);
    } else {
        for (std::size_t c = 0; c < std::size(m_Texts); ++c) {
            m_Texts[c] = std::move(texts[c]);
        }
        // After a reset the views read everything anew, so the present bands and limits become the
        // basis for the next comparison.
        m_AnnouncedBands.clear();
        m_AnnouncedLimits.clear();
        for (int row = 0; row < rows; ++row) {
            m_AnnouncedBands.push_back(BandText(row));
            m_AnnouncedLimits.push_back(LimitValue(row));
        }
        endResetModel();
    }

    // Runs once the model is consistent again, because the check can emit a signal and show a
    // balloon.
    const int watched = WatchedComponent();
    if (watched >= 0) {
        CheckExposureLimits(m_Values[watched]);
    }
}

bool CFrequencyTableData::AlarmWatches() const { return WatchedComponent() >= 0; }

// Turns the alarm's axis into an index into m_Values, B being 0, or gives -1 if the alarm is off
// or the axis is not one of the five. This relies on CAxis listing B to Bz consecutively in the
// table's order.
int CFrequencyTableData::WatchedComponent() const
{
    if (!m_Operation) {
        return -1;
    }
    const CAlarmParametersAcAnalysis* alarm = m_Operation->GetOperationParameters()->GetAlarmParametersAcAnalysis();
    const int axis = static_cast<int>(alarm->GetAxis());
    return alarm->GetState() != CAlarm::Off && axis >= CAxis::B && axis <= CAxis::Bz ? axis - CAxis::B : -1;
}

// Reports changes without a reset; the number of rows must be the same as before. Numeric values
// are announced for all rows together, texts column by column, as most small changes vanish in
// four digits.
void CFrequencyTableData::AnnounceChanges(const std::vector<QString> (&texts)[kComponents], bool valuesChanged)
{
    const int last = columnCount() - 1;
    if (valuesChanged) {
        emit dataChanged(index(0, 0), index(m_RowCount - 1, last), {BRole, BBprimeRole, BxRole, ByRole, BzRole});
    }
    // One range per column, from its first changed text to its last.
    for (int c = 0; c < kComponents; ++c) {
        std::vector<QString>& shown = m_Texts[c];
        shown.resize(static_cast<std::size_t>(m_RowCount));
        int first = -1;
        int lastChanged = -1;
        for (int row = 0; row < m_RowCount; ++row) {
            const std::size_t r = static_cast<std::size_t>(row);
            if (shown[r] != texts[c][r]) {
                shown[r] = texts[c][r];
                // Changes in rows 2 and 5 give the range 2 to 5, with the unchanged rows between
                // them included.
                first = first < 0 ? row : first;
                lastChanged = row;
            }
        }
        if (first >= 0) {
            // Component c stands in column c + 1, after the band column.
            emit dataChanged(index(first, c + 1), index(lastChanged, c + 1), {BTextRole + c});
        }
    }
    // The bands and limits change with the limits file, its unit or the block's rate, rarely.
    bool bandsChanged = false;
    bool limitsChanged = false;
    m_AnnouncedBands.resize(static_cast<std::size_t>(m_RowCount));
    m_AnnouncedLimits.resize(static_cast<std::size_t>(m_RowCount));
    for (int row = 0; row < m_RowCount; ++row) {
        const std::size_t r = static_cast<std::size_t>(row);
        // BandText and LimitValue read the limits file anew at each call, so a change there shows
        // up only by comparing with what was last announced.
        QString band = BandText(row);
        if (band != m_AnnouncedBands[r]) {
            m_AnnouncedBands[r] = std::move(band);
            bandsChanged = true;
        }
        QVariant limit = LimitValue(row);
        if (!Same(limit, m_AnnouncedLimits[r])) {
            m_AnnouncedLimits[r] = std::move(limit);
            limitsChanged = true;
        }
    }
    if (bandsChanged) {
        emit dataChanged(index(0, 0), index(m_RowCount - 1, 0), {FrequencyBandRole});
    }
    if (limitsChanged) {
        emit dataChanged(index(0, last), index(m_RowCount - 1, last), {ExposureLimitRole});
    }
}

void CFrequencyTableData::Clear()
{
    beginResetModel();
    // With no rows left, the next Update that finds a block has a different row count and so
    // resets the model.
    m_RowCount = 0;
    for (std::vector<float>& values : m_Values) {
        values.clear();
    }
    for (std::vector<QString>& texts : m_Texts) {
        texts.clear();
    }
    m_AnnouncedBands.clear();
    m_AnnouncedLimits.clear();
    endResetModel();
}

// Walks the bands in table order. The first value over its limit raises the flag and ends the
// method, so one call shows at most one balloon.
void CFrequencyTableData::CheckExposureLimits(const std::vector<float>& values)
{
    if (!m_Operation) {
        return;
    }
    const CExposureLimits limits(m_Operation->GetLimitsFile(), m_DisplayUnits);
    // Without limits the count is 0 and no band is checked.
    const std::size_t bands = std::min(values.size(), static_cast<std::size_t>(limits.Count()));
    for (std::size_t i = 0; i < bands; ++i) {
        const double limit = limits.Limit(static_cast<int>(i));
        // Written as a negation so that NaN, like a value equal to the limit, counts as within it.
        if (!(values[i] > limit)) {
            if (m_FlagNotification) {
                setFlagNotification(false);
            }
            continue;
        }
        if (!m_FlagNotification) {
            setFlagNotification(true);
        }
        const CAlarmParametersAcAnalysis* alarm = m_Operation->GetOperationParameters()->GetAlarmParametersAcAnalysis();
        const CAlarm::AlarmState state = alarm->GetState();
        // Asked before the alarm state is looked at, so m_Rearm hears of the excess even in states
        // that show no balloon.
        const bool due = m_Rearm.OutOfLimit(MeasurePageRules::MayNotify(*m_Operation->GetRecordingManager()));
        if (!due || (state != CAlarm::Notification && state != CAlarm::Audio)) {
            return;
        }
        const CUtils utils;
        const QString axisText = CUtils::AxisTypeToDisplayString(alarm->GetAxis());
        const double below = i == 0 ? 0.0 : limits.Limit(static_cast<int>(i) - 1);
        const QString title = axisText + QStringLiteral(" is out-of-limit");
        const QString message = QStringLiteral("Minimum = ") + utils.doubleToString(below, 5) + QStringLiteral("\n") +
                                axisText + QStringLiteral(" = ") + utils.doubleToString(values[i], 5) +
                                QStringLiteral("\nMaximum = ") + utils.doubleToString(limit, 5);
        CNotifier::Instance().ShowBalloon(title, message, 5000);
        // The sound comes on top of the balloon, not in its place.
        if (state == CAlarm::Audio) {
            CNotifier::Instance().Beep();
        }
        return;
    }
}
