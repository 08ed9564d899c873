// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

class CFieldIntensityResult;
class CMeasureBlock;

/// The number and time-stamp texts of the record and CSV files, written and read fast.
///
/// A record can hold a million samples, and Qt's general-purpose date formatting and local
/// date-time construction cost microseconds per call, far more than the XML parse itself.
/// These routines give exactly the texts of CMeasureBlock::ToString and
/// QString::number(value, 'g', 6), independent of the C locale, and parse them back.
class CRecordText final
{
public:
    CRecordText() = delete;

    /// QString::number(value, 'g', 6), appended.
    static void AppendNumber(QString& out, double value);
    static void AppendNumber(QString& out, float value);
    static void AppendNumber(QByteArray& out, double value);
    static QString Number(double value);

    /// The block's rows as CMeasureBlock::ToString(separator) gives them, appended.
    static void AppendBlockRows(QString& out, const CMeasureBlock& block, QStringView separator);
    static QString BlockRows(const CMeasureBlock& block, QStringView separator);
    /// The same rows as Latin-1 bytes, appended. False, with `out` partly written, when a time
    /// stamp is not valid or lies outside the years 0..9999, or the separator is longer than 8
    /// characters: the QString form handles those.
    static bool AppendBlockRows(QByteArray& out, const CMeasureBlock& block, QLatin1String separator);

    /// A number field; what does not parse as a whole gives 0 (as QString::toDouble would).
    static double ParseDouble(QStringView text);
    /// The plain decimal number ("-0.0123", "1.5e-05"; no blanks, '+', "nan") that starts at
    /// `begin`: where it stops, or nullptr when none starts there or it needs the general path.
    /// When it stops at the end of a field, `value` is what ParseDouble gives for that field.
    static const QChar* ParseNumberPrefix(const QChar* begin, const QChar* end, double& value);
    /// A decimal unsigned 16-bit field; anything else gives 0.
    static quint16 ParseUShort(QStringView text);

    /// Removes the characters XML 1.0 cannot carry (control characters other than tab, line
    /// feed and carriage return, lone surrogates, U+FFFE/U+FFFF), so that a stray byte in a
    /// comment never makes the whole record unreadable.
    static QString XmlSafe(const QString& text);

    /// Reads the time-stamp field "yyyy.MM.ddTHH:mm:ss.fffffffff" of a sample row.
    ///
    /// Successive samples mostly share their second, so the local UTC offset is looked up
    /// once per second of text and each time stamp is then built at that fixed offset; it
    /// names the same instant and shows the same wall-clock time as a local one.
    class TimestampParser
    {
    public:
        /// Sets `timestamp` (invalid when the date or time part does not parse) and
        /// `nanoseconds` (the fraction padded or cut to nine digits; 0 when absent or bad).
        /// A local time that the clock skipped (the hour lost when daylight saving begins) is
        /// held at the offset in force before the change, so it still shows as written.
        /// `keptText`, when given, receives the date-and-time text of a stamp in the written
        /// layout that names no date or time (29 February of a common year, 24:00:00,
        /// 23:59:60), and is emptied for every other field.
        void Parse(QStringView field, QDateTime& timestamp, quint64& nanoseconds, QString* keptText = nullptr);

        /// The local date-time `date`, `time`, also inside a skipped hour (see Parse); invalid
        /// only when the date or the time is.
        static QDateTime LocalDateTime(const QDate& date, const QTime& time);

    private:
        void ParseSlow(QStringView field, QDateTime& timestamp, quint64& nanoseconds, QString* keptText);

        QChar m_cachedSecond[19] = {};
        bool m_hasCache = false;
        QDate m_cachedDate;
        int m_cachedHour = 0;
        int m_cachedMinute = 0;
        int m_cachedSecondOfMinute = 0;
        int m_cachedOffset = 0;  // seconds east of UTC of that local second
        bool m_cachedValid = false;
        int m_lastMilliseconds = -1;  // of m_lastTimestamp, within the cached second
        QDateTime m_lastTimestamp;
    };
};
