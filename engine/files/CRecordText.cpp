// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/CRecordText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"

namespace {

const QString kTimestampPattern = QStringLiteral("yyyy.MM.ddTHH:mm:ss");

void AppendLatin1(QString& out, const char* begin, const char* end)
{
    const int oldSize = out.size();
    out.resize(oldSize + static_cast<int>(end - begin));
    QChar* dst = out.data() + oldSize;
    for (const char* p = begin; p != end; ++p) {
        *dst++ = QLatin1Char(*p);
    }
}

// `value` in decimal, zero-padded to `minWidth`, into `p`; returns the end.
char* FormatDigits(char* p, quint64 value, int minWidth)
{
    char buffer[24];
    char* end = buffer + sizeof(buffer);
    char* q = end;
    do {
        *--q = static_cast<char>('0' + value % 10);
        value /= 10;
        --minWidth;
    } while (value != 0 || minWidth > 0);
    std::memcpy(p, q, static_cast<std::size_t>(end - q));
    return p + (end - q);
}

void AppendDigits(QString& out, quint64 value, int minWidth)
{
    char buffer[24];
    AppendLatin1(out, buffer, FormatDigits(buffer, value, minWidth));
}

// "yyyy.MM.ddTHH:mm:ss" of a valid time stamp in the years 0..9999 into `p` (room for 19);
// returns the end, or nullptr for any other year. date() and time() read the stored
// wall-clock value; no time-zone look-up happens here.
char* FormatTimestamp(char* p, const QDateTime& timestamp)
{
    const QDate date = timestamp.date();
    const QTime time = timestamp.time();
    const int year = date.year();
    if (year < 0 || year > 9999) {
        return nullptr;
    }
    p = FormatDigits(p, static_cast<quint64>(year), 4);
    *p++ = '.';
    p = FormatDigits(p, static_cast<quint64>(date.month()), 2);
    *p++ = '.';
    p = FormatDigits(p, static_cast<quint64>(date.day()), 2);
    *p++ = 'T';
    p = FormatDigits(p, static_cast<quint64>(time.hour()), 2);
    *p++ = ':';
    p = FormatDigits(p, static_cast<quint64>(time.minute()), 2);
    *p++ = ':';
    return FormatDigits(p, static_cast<quint64>(time.second()), 2);
}

void AppendTimestamp(QString& out, const CFieldIntensityResult& sample)
{
    const QDateTime& timestamp = sample.GetTimestamp();
    if (!timestamp.isValid()) {
        // The text the file gave, or the "no date" form: never a field without its date.
        out += sample.DateTimeText();
        return;
    }
    char buffer[24];
    if (const char* end = FormatTimestamp(buffer, timestamp)) {
        AppendLatin1(out, buffer, end);
    } else {
        out += timestamp.toString(kTimestampPattern);
    }
}

// Copies a short numeric field to ASCII, without surrounding blanks and a leading '+'.
// False when it holds anything that cannot be part of a number.
bool ToAscii(QStringView text, char* buffer, std::size_t capacity, std::size_t& length)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].isSpace()) {
        ++begin;
    }
    while (end > begin && text[end - 1].isSpace()) {
        --end;
    }
    if (begin < end && text[begin] == QLatin1Char('+')) {
        ++begin;
        if (begin < end && text[begin] == QLatin1Char('-')) {
            return false;
        }
    }
    const qsizetype size = end - begin;
    if (size <= 0 || static_cast<std::size_t>(size) >= capacity) {
        return false;
    }
    for (qsizetype i = 0; i < size; ++i) {
        const ushort c = text[begin + i].unicode();
        if (c >= 0x80) {
            return false;
        }
        buffer[i] = static_cast<char>(c);
    }
    length = static_cast<std::size_t>(size);
    return true;
}

inline bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

inline int Digits(const QChar* p, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        value = value * 10 + (p[i].unicode() - '0');
    }
    return value;
}

quint64 FractionToNanoseconds(QStringView fraction, bool& ok)
{
    // Padded on the right with "0" or cut, to exactly nine digits.
    quint64 value = 0;
    ok = true;
    for (int i = 0; i < 9; ++i) {
        if (i < fraction.size()) {
            const QChar c = fraction[i];
            if (!IsDigit(c)) {
                ok = false;
                return 0;
            }
            value = value * 10 + (c.unicode() - '0');
        } else {
            value *= 10;
        }
    }
    return value;
}

// The 'g' text of Qt with six digits for the significant `digits` (1 to 6 of them) and the
// decimal `exponent` of the first one, into `p`; returns the end.
char* WriteGeneral(char* p, bool negative, char* digits, int count, int exponent)
{
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    if (negative) {
        *p++ = '-';
    }
    if (exponent < -4 || exponent >= 6) {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            std::memcpy(p, digits + 1, static_cast<std::size_t>(count - 1));
            p += count - 1;
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) {
            *p++ = static_cast<char>('0' + magnitude / 100);
        }
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    } else if (exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > exponent; --i) {
            *p++ = '0';
        }
        std::memcpy(p, digits, static_cast<std::size_t>(count));
        p += count;
    } else {
        for (int i = 0; i <= exponent; ++i) {
            *p++ = i < count ? digits[i] : '0';
        }
        if (count > exponent + 1) {
            *p++ = '.';
            std::memcpy(p, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
            p += count - exponent - 1;
        }
    }
    return p;
}

// True when the exact value of `value` (finite, not 0) lies half-way between two numbers of six
// significant digits. `digits` then holds its first six digits and `exponent` the decimal
// exponent of the first one.
bool IsSixDigitTie(double value, char* digits, int& exponent)
{
    // Seven digits correctly rounded: a tie has exactly seven, the last one a 5.
    char shortText[32];
    const double magnitude = std::fabs(value);
    const char* shortEnd =
        std::to_chars(shortText, shortText + sizeof(shortText), magnitude, std::chars_format::scientific, 6).ptr;
    if (shortEnd - shortText < 8 || shortText[7] != '5') {
        return false;
    }
    // Only then the exact expansion (a double has at most 767 significant digits).
    char text[800];
    const auto exact = std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific, 780);
    if (exact.ec != std::errc()) {
        return false;
    }
    const char* const e = std::find(text, exact.ptr, 'e');
    if (e - text < 8 || text[7] != '5') {
        return false;
    }
    for (const char* q = text + 8; q != e; ++q) {
        if (*q != '0') {
            return false;
        }
    }
    digits[0] = text[0];
    std::memcpy(digits + 1, text + 2, 5);
    const char* q = e + 1;
    const bool negativeExponent = *q == '-';
    ++q;
    exponent = 0;
    for (; q != exact.ptr; ++q) {
        exponent = exponent * 10 + (*q - '0');
    }
    exponent = negativeExponent ? -exponent : exponent;
    return true;
}

// QString::number(value, 'g', 6) into `p` (room for 32 characters); returns the end. Like Qt,
// a value exactly half-way rounds away from zero (123456.5 gives "123457"); the standard
// conversion would round it to even.
char* FormatNumber(char* p, double value)
{
    if (std::isnan(value)) {
        std::memcpy(p, "nan", 3);  // never "-nan"
        return p + 3;
    }
    if (value == 0.0) {
        *p = '0';  // Qt writes no sign on a negative zero
        return p + 1;
    }
    char digits[8];
    int exponent = 0;
    if (std::isfinite(value) && IsSixDigitTie(value, digits, exponent)) {
        int i = 5;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        int count = 6;
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            count = 1;
            ++exponent;
        }
        return WriteGeneral(p, value < 0.0, digits, count, exponent);
    }
    return std::to_chars(p, p + 32, value, std::chars_format::general, 6).ptr;
}

// The same text for a float sample value, mostly without the slow fixed-precision conversion.
// The shortest text that reads back as the float lies within half a float step (< 6e-8
// relative) of its exact value, while a rounding boundary of six digits lies at least 5e-7
// relative from any six-digit number. So the shortest digits rounded to six give the correctly
// rounded six digits, except when the dropped digits are exactly "5": then the exact value
// decides and the general conversion runs. (Checked against the general conversion over a
// wide sample of all float bit patterns.)
char* FormatNumber(char* p, float value)
{
    if (!std::isnormal(value)) {  // subnormal floats have wider steps: the argument fails
        return FormatNumber(p, static_cast<double>(value));
    }
    char shortest[32];
    const char* const end =
        std::to_chars(shortest, shortest + sizeof(shortest), value, std::chars_format::scientific).ptr;
    const char* q = shortest;
    const bool negative = *q == '-';
    if (negative) {
        ++q;
    }
    char digits[16];
    int count = 0;
    for (; q != end && *q != 'e'; ++q) {
        if (*q != '.' && count < static_cast<int>(sizeof(digits))) {
            digits[count++] = *q;
        }
    }
    if (q == end || count == 0 || count > 12) {
        return FormatNumber(p, static_cast<double>(value));
    }
    int exponent = 0;
    {
        ++q;  // 'e'
        const bool negativeExponent = *q == '-';
        ++q;  // sign
        for (; q != end; ++q) {
            exponent = exponent * 10 + (*q - '0');
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (count > 6) {
        if (count == 7 && digits[6] == '5') {
            return FormatNumber(p, static_cast<double>(value));
        }
        const bool up = digits[6] >= '5';
        count = 6;
        if (up) {
            int i = 5;
            while (i >= 0 && digits[i] == '9') {
                digits[i--] = '0';
            }
            if (i >= 0) {
                ++digits[i];
            } else {
                digits[0] = '1';
                count = 1;
                ++exponent;
            }
        }
    }
    return WriteGeneral(p, negative, digits, count, exponent);
}

// One sample row as AppendBlockRows writes it, into `p` (room for kRowCapacity); the
// time stamps outside the years 0..9999 are left to the caller. Returns the end, or nullptr
// for such a time stamp.
constexpr int kRowCapacity = 32 + 8 * (32 + 8);

char* FormatRow(char* p, const CFieldIntensityResult& sample, QLatin1String separator)
{
    const QDateTime& timestamp = sample.GetTimestamp();
    if (!timestamp.isValid()) {
        return nullptr;  // the kept text or the "no date" form: the QString path writes those
    }
    p = FormatTimestamp(p, timestamp);
    if (!p) {
        return nullptr;
    }
    *p++ = '.';
    p = FormatDigits(p, sample.GetNanoseconds(), 9);
    auto field = [&p, separator](float value) {
        std::memcpy(p, separator.data(), static_cast<std::size_t>(separator.size()));
        p = FormatNumber(p + separator.size(), value);
    };
    field(sample.GetB());
    field(sample.GetBBprime());
    field(sample.GetBx());
    field(sample.GetBy());
    field(sample.GetBz());
    std::memcpy(p, separator.data(), static_cast<std::size_t>(separator.size()));
    p = FormatDigits(p + separator.size(), sample.GetTemperature(), 1);
    field(sample.GetdB());
    return p;
}

}  // namespace

void CRecordText::AppendNumber(QString& out, double value)
{
    char buffer[48];
    AppendLatin1(out, buffer, FormatNumber(buffer, value));
}

void CRecordText::AppendNumber(QString& out, float value)
{
    char buffer[48];
    AppendLatin1(out, buffer, FormatNumber(buffer, value));
}

void CRecordText::AppendNumber(QByteArray& out, double value)
{
    char buffer[48];
    out.append(buffer, static_cast<int>(FormatNumber(buffer, value) - buffer));
}

QString CRecordText::Number(double value)
{
    QString out;
    AppendNumber(out, value);
    return out;
}

bool CRecordText::AppendBlockRows(QByteArray& out, const CMeasureBlock& block, QLatin1String separator)
{
    if (separator.size() > 8) {
        return false;
    }
    char row[kRowCapacity];
    bool first = true;
    for (const auto& sample : block.GetResults()) {
        if (!first) {
            out += '\n';
        }
        first = false;
        if (!sample) {
            continue;
        }
        const char* end = FormatRow(row, *sample, separator);
        if (!end) {
            return false;
        }
        out.append(row, static_cast<int>(end - row));
    }
    return true;
}

void CRecordText::AppendBlockRows(QString& out, const CMeasureBlock& block, QStringView separator)
{
    const auto& results = block.GetResults();
    bool first = true;
    for (const auto& sample : results) {
        if (!first) {
            out += QLatin1Char('\n');
        }
        first = false;
        if (!sample) {
            continue;
        }
        AppendTimestamp(out, *sample);
        out += QLatin1Char('.');
        AppendDigits(out, sample->GetNanoseconds(), 9);
        out.append(separator);
        AppendNumber(out, sample->GetB());
        out.append(separator);
        AppendNumber(out, sample->GetBBprime());
        out.append(separator);
        AppendNumber(out, sample->GetBx());
        out.append(separator);
        AppendNumber(out, sample->GetBy());
        out.append(separator);
        AppendNumber(out, sample->GetBz());
        out.append(separator);
        AppendDigits(out, sample->GetTemperature(), 1);
        out.append(separator);
        AppendNumber(out, sample->GetdB());
    }
}

QString CRecordText::BlockRows(const CMeasureBlock& block, QStringView separator)
{
    QString out;
    out.reserve(block.GetResults().size() * 96);
    AppendBlockRows(out, block, separator);
    return out;
}

namespace {

// The numbers the writer gives ("-0.00712345", "1.5e-05", "30000") are read without copying:
// up to 19 significant digits and a power of ten within 10^±22 give the exact double with one
// correctly rounded multiplication or division, the very value std::from_chars finds. Returns
// where the number stops, or nullptr for anything else, which then takes the general path.
const QChar* ParseSimpleNumber(const QChar* p, const QChar* const end, double& value)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr quint64 kMaxExactMantissa = quint64(1) << 53;
    bool negative = false;
    if (p != end && *p == QLatin1Char('-')) {
        negative = true;
        ++p;
    }
    quint64 mantissa = 0;
    int significant = 0;
    int exponent = 0;
    bool anyDigit = false;
    for (; p != end && IsDigit(*p); ++p) {
        anyDigit = true;
        if (mantissa != 0 || *p != QLatin1Char('0')) {
            mantissa = mantissa * 10 + (p->unicode() - '0');
            ++significant;
        }
    }
    if (p != end && *p == QLatin1Char('.')) {
        ++p;
        for (; p != end && IsDigit(*p); ++p) {
            anyDigit = true;
            --exponent;
            if (mantissa != 0 || *p != QLatin1Char('0')) {
                mantissa = mantissa * 10 + (p->unicode() - '0');
                ++significant;
            }
        }
    }
    if (!anyDigit || significant > 19) {
        return nullptr;
    }
    if (p != end && (*p == QLatin1Char('e') || *p == QLatin1Char('E'))) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == QLatin1Char('-') || *p == QLatin1Char('+'))) {
            negativeExponent = *p == QLatin1Char('-');
            ++p;
        }
        if (p == end || !IsDigit(*p)) {
            return nullptr;
        }
        int written = 0;
        for (; p != end && IsDigit(*p); ++p) {
            if (written > 1000) {
                return nullptr;
            }
            written = written * 10 + (p->unicode() - '0');
        }
        exponent += negativeExponent ? -written : written;
    }
    if (mantissa > kMaxExactMantissa || exponent < -22 || exponent > 22) {
        return nullptr;
    }
    const double magnitude =
        exponent < 0 ? double(mantissa) / kPowers[-exponent] : double(mantissa) * kPowers[exponent];
    value = negative ? -magnitude : magnitude;
    return p;
}

}  // namespace

const QChar* CRecordText::ParseNumberPrefix(const QChar* begin, const QChar* end, double& value)
{
    return ParseSimpleNumber(begin, end, value);
}

double CRecordText::ParseDouble(QStringView text)
{
    double simple = 0.0;
    const QChar* const end = text.data() + text.size();
    if (ParseSimpleNumber(text.data(), end, simple) == end) {
        return simple;
    }
    char buffer[64];
    std::size_t length = 0;
    if (!ToAscii(text, buffer, sizeof(buffer), length)) {
        return 0.0;
    }
    double value = 0.0;
    const auto result = std::from_chars(buffer, buffer + length, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != buffer + length) {
        return 0.0;
    }
    return value;
}

quint16 CRecordText::ParseUShort(QStringView text)
{
    if (!text.isEmpty() && text.size() <= 5) {
        unsigned value = 0;
        bool digits = true;
        for (const QChar c : text) {
            digits = digits && IsDigit(c);
            value = value * 10 + (c.unicode() - '0');
        }
        if (digits) {
            return value <= 0xFFFFu ? static_cast<quint16>(value) : 0;
        }
    }
    char buffer[32];
    std::size_t length = 0;
    if (!ToAscii(text, buffer, sizeof(buffer), length)) {
        return 0;
    }
    unsigned long long value = 0;
    const auto result = std::from_chars(buffer, buffer + length, value, 10);
    if (result.ec != std::errc() || result.ptr != buffer + length || value > 0xFFFFu) {
        return 0;
    }
    return static_cast<quint16>(value);
}

QString CRecordText::XmlSafe(const QString& text)
{
    auto allowed = [](const QChar* p, const QChar* end, int& width) {
        const ushort c = p->unicode();
        width = 1;
        if (c == 0x9 || c == 0xA || c == 0xD) {
            return true;
        }
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
        if (QChar::isHighSurrogate(c)) {
            if (p + 1 < end && QChar::isLowSurrogate(p[1].unicode())) {
                width = 2;
                return true;
            }
            return false;
        }
        return !QChar::isLowSurrogate(c);
    };
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    int width = 1;
    const QChar* p = begin;
    while (p < end && allowed(p, end, width)) {
        p += width;
    }
    if (p == end) {
        return text;
    }
    QString clean;
    clean.reserve(text.size());
    clean.append(begin, static_cast<int>(p - begin));
    while (p < end) {
        if (allowed(p, end, width)) {
            clean.append(p, width);
        }
        p += width;
    }
    return clean;
}

QDateTime CRecordText::TimestampParser::LocalDateTime(const QDate& date, const QTime& time)
{
    QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid()) {
        return local;
    }
    // Inside the hour a clock change skipped: the wall-clock time is kept, at the offset of
    // the day before (a day with two such changes does not occur).
    const QDateTime dayBefore(date.addDays(-1), time);
    const int offset =
        dayBefore.isValid() ? dayBefore.offsetFromUtc() : QDateTime(date, time, Qt::UTC).toLocalTime().offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

void CRecordText::TimestampParser::Parse(QStringView field, QDateTime& timestamp, quint64& nanoseconds,
                                         QString* keptText)
{
    if (keptText) {
        keptText->clear();
    }
    // Fast path: exactly the written layout "yyyy.MM.ddTHH:mm:ss.f..." with digits only.
    static constexpr int kDigitPositions[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    const qsizetype size = field.size();
    bool canonical = size >= 20 && field[4] == QLatin1Char('.') && field[7] == QLatin1Char('.') &&
                     field[10] == QLatin1Char('T') && field[13] == QLatin1Char(':') && field[16] == QLatin1Char(':') &&
                     field[19] == QLatin1Char('.');
    if (canonical) {
        for (int position : kDigitPositions) {
            if (!IsDigit(field[position])) {
                canonical = false;
                break;
            }
        }
    }
    if (!canonical) {
        ParseSlow(field, timestamp, nanoseconds, keptText);
        return;
    }

    bool fractionOk = true;
    const quint64 ns = FractionToNanoseconds(field.mid(20), fractionOk);
    if (!fractionOk) {
        ParseSlow(field, timestamp, nanoseconds, keptText);
        return;
    }

    const QChar* p = field.data();
    if (!m_hasCache || std::memcmp(m_cachedSecond, p, sizeof(m_cachedSecond)) != 0) {
        std::memcpy(m_cachedSecond, p, sizeof(m_cachedSecond));
        m_hasCache = true;
        m_lastMilliseconds = -1;
        m_cachedDate = QDate(Digits(p, 4), Digits(p + 5, 2), Digits(p + 8, 2));
        m_cachedHour = Digits(p + 11, 2);
        m_cachedMinute = Digits(p + 14, 2);
        m_cachedSecondOfMinute = Digits(p + 17, 2);
        m_cachedValid = m_cachedDate.isValid() && QTime::isValid(m_cachedHour, m_cachedMinute, m_cachedSecondOfMinute);
        if (m_cachedValid) {
            const QDateTime local =
                LocalDateTime(m_cachedDate, QTime(m_cachedHour, m_cachedMinute, m_cachedSecondOfMinute));
            m_cachedValid = local.isValid();
            m_cachedOffset = local.offsetFromUtc();
        }
    }
    nanoseconds = ns;
    if (!m_cachedValid) {
        timestamp = QDateTime();
        if (keptText) {
            *keptText = field.left(19).toString();
        }
        return;
    }
    const int milliseconds = static_cast<int>(ns / 1000000u);
    // Samples of one millisecond share one date-time value (and its storage).
    if (milliseconds != m_lastMilliseconds) {
        m_lastMilliseconds = milliseconds;
        m_lastTimestamp =
            QDateTime(m_cachedDate, QTime(m_cachedHour, m_cachedMinute, m_cachedSecondOfMinute, milliseconds),
                      Qt::OffsetFromUTC, m_cachedOffset);
    }
    timestamp = m_lastTimestamp;
}

void CRecordText::TimestampParser::ParseSlow(QStringView field, QDateTime& timestamp, quint64& nanoseconds,
                                             QString* keptText)
{
    // Whatever part is missing or does not parse leaves an invalid time stamp; a fraction
    // that is missing or not a number gives 0 ns.
    timestamp = QDateTime();
    nanoseconds = 0;
    const qsizetype t = field.indexOf(QLatin1Char('T'));
    const QStringView datePart = t < 0 ? field : field.left(t);
    const QDate date = QDate::fromString(datePart.toString(), QStringLiteral("yyyy.MM.dd"));
    if (t < 0) {
        // A sample without a valid time stamp is written as its fraction alone (".500000000"):
        // read that back as it was.
        if (field.startsWith(QLatin1Char('.'))) {
            bool ok = true;
            const quint64 ns = FractionToNanoseconds(field.mid(1), ok);
            nanoseconds = ok ? ns : 0;
        }
        return;
    }
    QStringView rest = field.mid(t + 1);
    const qsizetype nextT = rest.indexOf(QLatin1Char('T'));
    if (nextT >= 0) {
        rest = rest.left(nextT);
    }
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    const QTime time = QTime::fromString((dot < 0 ? rest : rest.left(dot)).toString(), QStringLiteral("HH:mm:ss"));
    if (dot >= 0) {
        QStringView fraction = rest.mid(dot + 1);
        const qsizetype nextDot = fraction.indexOf(QLatin1Char('.'));
        if (nextDot >= 0) {
            fraction = fraction.left(nextDot);
        }
        bool ok = true;
        const quint64 ns = FractionToNanoseconds(fraction, ok);
        nanoseconds = ok ? ns : 0;
    }
    if (date.isValid() && time.isValid()) {
        timestamp = LocalDateTime(date, time).addMSecs(static_cast<qint64>(nanoseconds / 1000000u));
    } else if (keptText) {
        const QString dateTime = field.left(t + 1 + (dot < 0 ? rest.size() : dot)).toString();
        if (CTimestampableResult::HasDateTimeLayout(dateTime)) {
            *keptText = dateTime;
        }
    }
}
