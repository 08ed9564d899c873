// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/limits/LimitsXmlFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <QXmlStreamReader>
#include <QtNumeric>
#include <algorithm>
#include <cmath>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/CUtils.h"
#include "engine/files/XmlTags.h"
#include "engine/limits/CLimitsFileOwner.h"
#include "engine/numeric/UnitConversion.h"
#include "types/parameters/CLimitsParameters.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Reads an exposure-limits XML file into frequency bands and expresses their limits in the owner's
// display unit. LoadFile calls ReadFile, which stores bands only after the whole file has passed,
// and then ConvertLimits, which starts from each band's file value. A change of display unit
// arrives in OnOperationParameterUnitChanged and reads a loaded file again before converting.
// Bands, bounds, converted flag and applied unit belong together, so LoadFile saves and restores
// them as one set when a file is refused.
const QString kFileVersion = QStringLiteral("1.0");

struct BandValues
{
    double upperFrequency = 0.0;
    CUnits::UnitType frequencyUnit = CUnits::UNKNOWN;
    double limit = 0.0;
    CUnits::UnitType limitUnit = CUnits::UNKNOWN;
};

// Reads one "freqRange" element; on a fault the reader is left in its error state with a text
// that says what is wrong (it goes to the log, the user sees the shared message).
BandValues ReadBand(QXmlStreamReader& reader, int bandNumber, double previousUpperFrequency)
{
    BandValues band;
    // A limit of 0 is allowed, so the value alone cannot tell a missing element from a given zero.
    bool hasFrequency = false;
    bool hasFrequencyUnit = false;
    bool hasLimit = false;
    bool hasLimitUnit = false;
    auto fail = [&reader, bandNumber](const QString& what) {
        reader.raiseError(LimitsXmlFile::tr("Incorrect file: band %1: %2").arg(bandNumber).arg(what));
    };
    auto readNumber = [&reader, &fail](double& value) {
        bool ok = false;
        value = reader.readElementText().toDouble(&ok);
        // An XML fault, such as a child element inside the number, keeps its own text instead of
        // "is not a number".
        if (reader.hasError()) {
            return false;
        }
        if (!ok || !std::isfinite(value)) {
            fail(reader.name().toString() + QStringLiteral(" is not a number"));
            return false;
        }
        return true;
    };

    while (reader.readNextStartElement()) {
        // This refers to the reader's own storage and holds only until the next read, so it is
        // compared before any text is read.
        const QStringRef name = reader.name();
        if (name == XmlTags::kUpperFreqLimit) {
            if (!readNumber(band.upperFrequency)) {
                return band;
            }
            hasFrequency = true;
        } else if (name == XmlTags::kFreqUnits) {
            band.frequencyUnit = CUnits::GetUnitFromText(reader.readElementText());
            hasFrequencyUnit = true;
        } else if (name == XmlTags::kExposureLimitValue) {
            if (!readNumber(band.limit)) {
                return band;
            }
            hasLimit = true;
        } else if (name == XmlTags::kValueUnits) {
            band.limitUnit = CUnits::GetUnitFromText(reader.readElementText());
            hasLimitUnit = true;
        } else {
            // An unknown element inside a band is passed over with its children and does not
            // refuse the file.
            reader.skipCurrentElement();
        }
        // Catches faults from the unit texts and the skipped elements, which their branches do not
        // check.
        if (reader.hasError()) {
            return band;
        }
    }
    if (reader.hasError()) {
        return band;
    }
    if (!hasFrequency || !hasFrequencyUnit || !hasLimit || !hasLimitUnit) {
        fail(QStringLiteral("upperFreqLimit, freqUnits, exposureLimitValue and valueUnits are all needed"));
    } else if (band.frequencyUnit != CUnits::HZ) {
        // Frequencies are never converted, so any other unit would put the band elsewhere.
        fail(QStringLiteral("freqUnits must be Hz"));
    } else if (!CUnits::IsPhysicalFieldUnit(band.limitUnit)) {
        // An unknown unit would otherwise be taken as tesla and shift the limit by decades.
        fail(QStringLiteral("valueUnits is not a field unit"));
    } else if (band.upperFrequency <= previousUpperFrequency) {
        // The first band is compared with 0, so 0 Hz is refused. After a band at 50 another 50 is
        // refused too, as its range would be empty.
        fail(QStringLiteral("upper frequencies must be positive and ascending"));
    } else if (band.limit < 0.0) {
        fail(QStringLiteral("the exposure limit is negative"));
    }
    return band;
}

}  // namespace

LimitsXmlFile::LimitsXmlFile(CLimitsFileOwner* owner, QObject* parent) : XmlFile(parent), m_Owner(owner)
{
    Q_ASSERT(m_Owner != nullptr);
    connect(m_Owner->LimitsOwnerMeasurementParameters(), &CMeasurementParameters::DisplayUnitsChanged, this,
            &LimitsXmlFile::OnOperationParameterUnitChanged);
}

LimitsXmlFile::~LimitsXmlFile() = default;

void LimitsXmlFile::Clear()
{
    m_FrequencyRanges.clear();
    ResetBounds();
    // Comes after the bands are dropped, so a slot on ConvertedChanged finds the list already
    // empty.
    SetConverted(false);
}

void LimitsXmlFile::ResetBounds()
{
    m_MinFrequencyBound = m_MaxFrequencyBound = 0.0;
    m_MinLimitBound = m_MaxLimitBound = 0.0;
}

// Leaves the owner's loaded flag to the callers. A missing file also blanks the owner's path and
// name, while one that cannot be opened or parsed leaves them for the caller to settle.
void LimitsXmlFile::ReadFile(const QString& path)
{
    // Whatever happens below, the bands of an earlier file are gone: a failed read must not
    // leave limits that no longer match the file named on the page.
    Clear();
    m_LastError.clear();

    CLimitsParameters* limits = m_Owner->LimitsOwnerLimitsParameters();
    // Never waits on a named pipe or a device given in place of a file.
    CInputFile input(path);
    QFile& file = input.File();
    // Declared outside the branches because CloseAndReport takes it on every path, even when no
    // file was opened.
    QXmlStreamReader reader;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        SetFileError(true);
        qWarning().noquote() << ApplicationConstants::CannotReadFile + QStringLiteral(". Limit File doesn't exist : ") +
                                    path;
        limits->SetLimitsFilePath(QString());
        limits->SetLimitsFileName(QString());
        m_LastError = tr("%1 does not exist").arg(path);
        CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile,
                             ApplicationConstants::CannotReadFile + QLatin1Char('\n') + m_LastError);
    } else if (!input.Open(true)) {
        SetFileError(true);
        qWarning().noquote() << ApplicationConstants::CannotReadFile + QStringLiteral(". Limit file path : ") + path +
                                    QStringLiteral(" : ") + input.Reason();
        m_LastError = input.Reason();
        CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile,
                             ApplicationConstants::CannotReadFile + QLatin1Char('\n') + m_LastError);
    } else {
        reader.setDevice(&file);
        if (reader.readNextStartElement()) {
            // The version is compared as text, so a missing attribute, "1" or "1.00" is refused.
            if (reader.name() != XmlTags::kLimitsFileRoot ||
                reader.attributes().value(XmlTags::kVersion) != kFileVersion) {
                reader.raiseError(tr("Incorrect file"));
            }
        }
        // Bands are gathered here first, so a fault in a late band leaves m_FrequencyRanges empty.
        QVector<BandValues> bands;
        while (!reader.hasError() && reader.readNextStartElement()) {
            // At this level, unlike inside a band, an unknown element refuses the whole file.
            if (reader.name() != XmlTags::kFreqRange) {
                reader.raiseError(tr("Incorrect file"));
                break;
            }
            // With bands at 50, 1000 and 800, the third is compared with 1000 and refused.
            const double previous = bands.isEmpty() ? 0.0 : bands.constLast().upperFrequency;
            const BandValues band = ReadBand(reader, bands.size() + 1, previous);
            if (!reader.hasError()) {
                bands.append(band);
            }
        }
        // Runs before the error check, so an error raised in the rest of the file refuses it too.
        ReadToEnd(reader);
        if (reader.hasError()) {
            // The reader's reason tells the user what to mend in the file.
            m_LastError = reader.errorString();
            CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile,
                                 ApplicationConstants::InvalidLimitsFile + QLatin1Char('\n') + m_LastError);
        } else {
            for (const BandValues& values : qAsConst(bands)) {
                // deleteLater puts destruction off until the event loop runs, so dropping a band
                // from within one of its own signals does not destroy it in mid-emit.
                QSharedPointer<FrequencyRange> band(new FrequencyRange, &QObject::deleteLater);
                band->SetUpperFrequencyLimitValue(values.upperFrequency);
                band->SetUpperFrequencyLimitUnit(values.frequencyUnit);
                band->SetExposureLimitValue(values.limit);
                band->SetExposureLimitUnit(values.limitUnit);
                band->SetFileExposureLimitValue(values.limit);
                m_FrequencyRanges.append(band);
            }
            // Bands at 50 and 1000 give bounds of 50 and 1000; the lower one is not 0, where the
            // first band starts.
            if (!bands.isEmpty()) {
                // Bands are ascending, so the first and the last give the frequency bounds.
                m_MinFrequencyBound = bands.constFirst().upperFrequency;
                m_MaxFrequencyBound = bands.constLast().upperFrequency;
            }
        }
        SetFileError(reader.hasError());
    }

    CloseAndReport(file, reader, path);

    // Recorded after a failed read as well. A later change signal for this same unit is then
    // ignored.
    m_AppliedDisplayUnit = m_Owner->LimitsOwnerMeasurementParameters()->GetDisplayUnits();
}

void LimitsXmlFile::LoadFile(const QString& path)
{
    if (m_RestoringFileInForce) {
        return;  // the path named again is that of the bands still held
    }
    CLimitsParameters* limits = m_Owner->LimitsOwnerLimitsParameters();
    // What is in force now, for a file that is refused.
    const bool loaded = m_Owner->LimitsOwnerFileLoaded();
    // The copied list shares ownership, so the band objects outlive the clearing below and come
    // back with their converted limits.
    const QList<QSharedPointer<FrequencyRange>> bands = m_FrequencyRanges;
    const bool converted = m_Converted;
    const CUnits::UnitType appliedUnit = m_AppliedDisplayUnit;
    const double bounds[4] = {m_MinFrequencyBound, m_MaxFrequencyBound, m_MinLimitBound, m_MaxLimitBound};

    Clear();
    // While this is false, a unit change signalled during the read does not start a reload of the
    // earlier file.
    m_Owner->SetLimitsOwnerFileLoaded(false);
    ReadFile(path);
    if (GetFileError()) {
        // A refused file is not taken, nor kept in the settings: the limits in force before
        // stay in force, under their own file's name.
        m_FrequencyRanges = bands;
        m_MinFrequencyBound = bounds[0];
        m_MaxFrequencyBound = bounds[1];
        m_MinLimitBound = bounds[2];
        m_MaxLimitBound = bounds[3];
        // ReadFile has set this to the current unit, but the restored limits are expressed in the
        // one saved before.
        m_AppliedDisplayUnit = appliedUnit;
        SetConverted(converted);
        // If naming the old path leads back into LoadFile, that call returns at once. Otherwise it
        // would clear the bands just restored and read them again.
        m_RestoringFileInForce = true;
        // m_PathInForce may still hold an older path after a failed reload, so the saved loaded
        // flag decides whether it counts.
        limits->SetLimitsFilePath(loaded ? m_PathInForce : QString());
        limits->SetLimitsFileName(loaded ? m_NameInForce : QString());
        m_RestoringFileInForce = false;
        m_Owner->SetLimitsOwnerFileLoaded(loaded);
        return;
    }
    limits->SetLimitsFileName(path);
    m_PathInForce = path;
    m_NameInForce = path;
    m_Owner->SetLimitsOwnerFileLoaded(true);
    // The bands were read just now, so no reload is needed. If the unit cannot be expressed, the
    // file stays loaded but Converted stays false.
    ConvertLimits(false);
}

void LimitsXmlFile::ConvertLimits(bool reload)
{
    // Dropping the flag first makes ConvertedChanged fire again at the end, so listeners learn of
    // new limits even if the old ones were converted too.
    SetConverted(false);

    if (reload) {
        m_FrequencyRanges.clear();
        ResetBounds();
        CLimitsParameters* limits = m_Owner->LimitsOwnerLimitsParameters();
        const QString path = limits->GetLimitsFilePath();
        // A file that has gone since it was loaded is withdrawn without a message box; the
        // conversion below then finds no bands.
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            limits->SetLimitsFilePath(QString());
            limits->SetLimitsFileName(QString());
            m_Owner->SetLimitsOwnerFileLoaded(false);
        } else {
            ReadFile(path);
            if (m_FileError) {
                // The file was loaded once but is no longer valid: the page must not go on
                // naming it as the file in force.
                limits->SetLimitsFileName(QString());
                m_Owner->SetLimitsOwnerFileLoaded(false);
            }
        }
    }

    const CUnits::UnitType displayUnit = m_Owner->LimitsOwnerMeasurementParameters()->GetDisplayUnits();
    m_AppliedDisplayUnit = displayUnit;
    m_MinLimitBound = m_MaxLimitBound = 0.0;
    // The first band sets both bounds. Starting from 0, limits of 100 and 200 would keep a minimum
    // of 0.
    bool first = true;
    for (const QSharedPointer<FrequencyRange>& band : qAsConst(m_FrequencyRanges)) {
        // The conversion goes through float, so a converted limit keeps about seven significant
        // digits; the file value stays a double.
        float converted = 0.0f;
        if (!Numeric::ConvertUnitValue(band->GetExposureLimitUnit(), displayUnit, &converted,
                                       static_cast<float>(band->GetFileExposureLimitValue()))) {
            // Only raw converter counts have no relation to a field unit. A limit that cannot be
            // expressed must not pass for one: the bands stay unconverted and compare with nothing.
            qWarning().noquote() << QStringLiteral("The exposure limits cannot be shown in ") +
                                        CUnits::GetUnitText(displayUnit);
            // Covers the bands converted before the failing one too, so the list never mixes
            // converted and unconverted limits.
            for (const QSharedPointer<FrequencyRange>& unconverted : qAsConst(m_FrequencyRanges)) {
                unconverted->SetExposureLimitValue(qQNaN());
            }
            m_MinLimitBound = m_MaxLimitBound = 0.0;
            return;
        }
        const double value = converted;
        band->SetExposureLimitValue(value);
        m_MinLimitBound = first ? value : std::min(m_MinLimitBound, value);
        m_MaxLimitBound = first ? value : std::max(m_MaxLimitBound, value);
        first = false;
    }

    // With no bands there is nothing to compare against, so an empty list does not count as
    // converted.
    SetConverted(!m_FrequencyRanges.isEmpty());
}

void LimitsXmlFile::OnOperationParameterUnitChanged(CUnits::UnitType displayUnit)
{
    if (displayUnit == m_AppliedDisplayUnit) {
        return;
    }
    m_AppliedDisplayUnit = displayUnit;
    if (m_Owner->LimitsOwnerFileLoaded()) {
        // Reading again means that edits to the file since it was loaded, or its removal, take
        // effect here.
        ConvertLimits(true);
    }
}

// With three bands, indexes 0 to 2 pass; 3 or -1 is logged under the accessor's name, and the
// accessor answers 0.0.
bool LimitsXmlFile::IndexIsValid(int index, const char* accessor) const
{
    if (index >= 0 && index < m_FrequencyRanges.size()) {
        return true;
    }
    qWarning().noquote() << QStringLiteral("LimitsXmlFile::%1: band %2 asked for, the file has %3 bands")
                                .arg(QLatin1String(accessor))
                                .arg(index)
                                .arg(m_FrequencyRanges.size());
    return false;
}

double LimitsXmlFile::GetUpperFrequency(int index) const
{
    return IndexIsValid(index, "GetUpperFrequency") ? m_FrequencyRanges.at(index)->GetUpperFrequencyLimitValue() : 0.0;
}

double LimitsXmlFile::GetExposureLimit(int index) const
{
    // A band in range can also give 0.0, or NaN when its limit cannot be expressed, so 0.0 alone
    // does not prove a bad index.
    return IndexIsValid(index, "GetExposureLimit") ? m_FrequencyRanges.at(index)->GetExposureLimitValue() : 0.0;
}

void LimitsXmlFile::SetConverted(bool value)
{
    if (value == m_Converted) {
        return;
    }
    m_Converted = value;
    emit ConvertedChanged(m_Converted);
}

void LimitsXmlFile::SetFileError(bool value)
{
    if (value == m_FileError) {
        return;
    }
    m_FileError = value;
    emit FileErrorChanged(m_FileError);
}
