// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>

#include "engine/files/XmlFile.h"
#include "engine/limits/FrequencyRange.h"
#include "types/core/CUnits.h"

class CLimitsFileOwner;

/// An exposure-limits file: frequency bands, each with its upper frequency and the highest
/// field allowed in it, read from the file the operation's limits parameters name and
/// converted into the unit the pages show the field in. Read only; the program has no writer.
///
///     <QuorvaneExposureLimitsFile ver="1.0">
///       <freqRange>
///         <upperFreqLimit>50</upperFreqLimit><freqUnits>Hz</freqUnits>
///         <exposureLimitValue>200</exposureLimitValue><valueUnits>µT</valueUnits>
///       </freqRange>
///     </QuorvaneExposureLimitsFile>
///
/// A band must give all four values: a positive upper frequency in "Hz", above the previous
/// band's, and a limit of 0 or more in one of the field units (T, mT, µT, nT, G, kG, mG, MHzp,
/// A/m, kA/m, mA/m). A file that fails anywhere leaves no band at all: limits read up to a
/// fault would be compared with the field as if they were the whole file. The fault is
/// reported as "The file is not a valid Quorvane XML limits file"; file-system problems as
/// "Cannot read the file"; each followed by the reader's or the file system's reason.
///
/// The bounds are those of the bands now held: the frequency bounds from the upper frequencies
/// as read, the limit bounds from the converted limits (0 until the first conversion and when
/// there is no band). Each read starts them afresh.
class LimitsXmlFile : public XmlFile
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool Converted READ GetConverted WRITE SetConverted NOTIFY ConvertedChanged)
    Q_PROPERTY(bool FileError READ GetFileError WRITE SetFileError NOTIFY FileErrorChanged)
    // clang-format on

public:
    /// `owner` (not owned) must outlive this object; see CLimitsFileOwner.
    explicit LimitsXmlFile(CLimitsFileOwner* owner, QObject* parent = nullptr);
    ~LimitsXmlFile() override;

    /// Reads the file into the bands, in the file's units; `FileError` tells the outcome.
    void ReadFile(const QString& path);
    /// Loads `path` for the owner, as a new limits-file path asks: reads the file and, when it
    /// reads without error, names it in the owner's limits parameters, marks it loaded and
    /// converts the limits into the display unit. A refused file changes nothing: the bands in
    /// force before stay, and the owner's limits parameters name their file again (none when
    /// no file was in force), so a refused file is never kept in the settings.
    void LoadFile(const QString& path);
    /// Drops every band; `Converted` false.
    void Clear();
    /// Optionally reads the owner's file again, then converts every limit from the file's
    /// value into the owner's current display unit.
    void ConvertLimits(bool reload);

    bool GetConverted() const { return m_Converted; }
    bool GetFileError() const { return m_FileError; }
    void SetConverted(bool value);
    void SetFileError(bool value);

    const QList<QSharedPointer<FrequencyRange>>& GetFrequencyRanges() const { return m_FrequencyRanges; }
    int GetCount() const { return m_FrequencyRanges.size(); }
    /// Upper frequency of band `index` (Hz), or 0.0 with a warning for an index outside the bands.
    double GetUpperFrequency(int index) const;
    /// Limit of band `index` (display unit once converted), or 0.0 with a warning for an index
    /// outside the bands.
    double GetExposureLimit(int index) const;

    double GetMinFrequencyBound() const { return m_MinFrequencyBound; }
    double GetMaxFrequencyBound() const { return m_MaxFrequencyBound; }
    double GetMinLimitBound() const { return m_MinLimitBound; }
    double GetMaxLimitBound() const { return m_MaxLimitBound; }

    /// Why the last read failed, as the reader or the file system says it; empty after a
    /// read without error.
    QString GetLastError() const { return m_LastError; }

    /// The display unit the limits were last read or converted for.
    CUnits::UnitType GetAppliedDisplayUnit() const { return m_AppliedDisplayUnit; }

signals:
    void ConvertedChanged(bool value);
    void FileErrorChanged(bool value);

public slots:
    void OnOperationParameterUnitChanged(CUnits::UnitType displayUnit);

private:
    void ResetBounds();
    bool IndexIsValid(int index, const char* accessor) const;

    CLimitsFileOwner* m_Owner;
    bool m_Converted = false;
    bool m_FileError = false;
    QList<QSharedPointer<FrequencyRange>> m_FrequencyRanges;
    CUnits::UnitType m_AppliedDisplayUnit = CUnits::UNKNOWN;
    double m_MinFrequencyBound = 0.0;  ///< Hz
    double m_MaxFrequencyBound = 0.0;  ///< Hz
    double m_MinLimitBound = 0.0;      ///< display unit
    double m_MaxLimitBound = 0.0;      ///< display unit
    QString m_LastError;
    QString m_PathInForce;  ///< the file of the bands held, while the owner marks it loaded
    QString m_NameInForce;
    bool m_RestoringFileInForce = false;
};
