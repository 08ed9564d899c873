// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/utils/CUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <QTextStream>
#include <QTouchDevice>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "app/shell/seams/CDialogProvider.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"

namespace {

// Gathers helpers for the user interface: numbers turned into fixed-layout text, enum values
// mapped to and from file texts, text files saved and loaded, and message boxes. The number
// formatters first turn tiny negatives into zero, then choose the decimals from the count of
// integer digits. The enum conversions all search two constant tables through one lookup template.
// Dialogs go through CDialogProvider, and saving runs through a flush, commit and discard sequence
// that replaces the target only once everything is written.
QString FixedText(double value, int decimals)
{
    // QString::number treats a negative precision as "default" (six decimals): never pass one.
    return QString::number(value, 'f', std::max(decimals, 0));
}

// A reading a hair below zero, shown with fewer decimals than it needs, is zero to the user: a
// minus sign in front of nothing but zeros reads as a real negative field.
double ZeroWhenShownAsZero(double value, int decimals)
{
    // Written as a negation so that NaN, for which every comparison is false, is returned
    // unchanged along with the positive values.
    if (!(value <= 0.0)) {
        return value;
    }
    // The decision is made on the rounded text: with two decimals -0.004 gives "-0.00" and becomes
    // 0.0, while -0.006 gives "-0.01" and is kept.
    const QString text = FixedText(value, decimals);
    for (const QChar c : text) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            return value;
        }
    }
    return 0.0;
}

// The alarm and axis texts of the operation-parameter files, and the axis names shown in alarm
// titles and messages. Texts are compared exactly.
struct AlarmText
{
    CAlarm::AlarmState state;
    const char* fileText;
};
// Serves both directions, state to text and text to state, so each state and each text should
// appear once; the first match wins.
constexpr AlarmText kAlarmTexts[] = {
    {CAlarm::Off, "Off"},
    {CAlarm::Notification, "Notification"},
    {CAlarm::Audio, "Audio"},
    {CAlarm::FlagNotification, "Flag Notification"},
};

struct AxisText
{
    CAxis::AxisType axis;
    // Decoded and compared as Latin-1, so it must stay within that set; displayText is decoded as
    // UTF-8, which the dot and the epsilon need.
    const char* fileText;
    const char* displayText;  // UTF-8
};
// clang-format off
constexpr AxisText kAxisTexts[] = {
    {CAxis::B,       "B",    "B"},
    {CAxis::BBprime, "B.B'", u8"B\u00B7B'"},
    {CAxis::Bx,      "Bx",   "Bx"},
    {CAxis::By,      "By",   "By"},
    {CAxis::Bz,      "Bz",   "Bz"},
    {CAxis::dB,      "dB",   u8"\u03B5(B)"},
};
// clang-format on

template <typename Entry, std::size_t N, typename Match>
const Entry* FindEntry(const Entry (&table)[N], Match match)
{
    // The result points into the table itself, and null means no entry matched.
    const Entry* entry = std::find_if(std::begin(table), std::end(table), match);
    return entry != std::end(table) ? entry : nullptr;
}

}  // namespace

CUtils::CUtils(QObject* parent) : QObject(parent) {}

CUtils::~CUtils() = default;

// The int is cast without a range check, so callers must pass a CUnits::UnitType value.
QString CUtils::getUnitText(int unit) const { return CUnits::GetUnitText(static_cast<CUnits::UnitType>(unit)); }

QString CUtils::getTriggerText(int trigger) const
{
    return CTrigger::GetTriggerText(static_cast<CTrigger::TriggerMode>(trigger));
}

QString CUtils::doubleToString(double value, int significantNb, bool leftSpacePadding) const
{
    // Any negative count selects five digits.
    const int significant = significantNb >= 0 ? significantNb : 5;
    value = ZeroWhenShownAsZero(value, significant - 1);
    const bool negative = value < 0;  // false for NaN
    const double floored = std::floor(value);
    const QString intText = FixedText(floored, 0);

    QString result;
    if (floored == 0 || (value > -1 && value < 0)) {
        result = FixedText(value, significant - 1);
    } else {
        // The minus sign is not a digit and is left out of the count. NaN also comes this way and
        // ends up as "nan".
        const int intDigits = intText.length() - (negative ? 1 : 0);
        // Four integer digits or more stand alone, rounded down, so a reading near 1000 does
        // not flicker between "999.99" and "1000".
        result = intDigits >= 4 ? intText : FixedText(value, significant - intDigits);
    }

    // A minus sign takes the place of one space: with five digits, 12.345 gets two spaces and
    // -12.345 gets one, so both texts are eight characters long.
    const int width = significant + (negative ? 1 : 0);
    if (leftSpacePadding && width < 7) {
        result.prepend(QString(7 - width, QLatin1Char(' ')));
    }
    return result;
}

// Places the decimal point after seven characters and fills up to twelve: 12.34 becomes five
// spaces, "12.34" and two more spaces.
QString CUtils::doubleToStringPointAlignment(double value) const
{
    constexpr int kPointColumn = 7;
    constexpr int kWidth = 12;
    value = ZeroWhenShownAsZero(value, 4);
    const bool negative = value < 0;
    const double floored = std::floor(value);
    const QString intText = FixedText(floored, 0);
    const int length = intText.length();
    int intDigits = length - (negative ? 1 : 0);
    if (floored == 0 || (value > -1 && value < 0)) {
        // Magnitudes below one count as having no integer digits, which gives them four decimals:
        // 0.5 becomes "0.5000" after six spaces.
        intDigits = 0;
    }

    // length includes the minus sign, so -0.5, whose floor is "-1", gets five spaces and its point
    // still lines up. The lower bound of zero covers integer texts longer than seven characters.
    QString result(std::max(kPointColumn - length, 0), QLatin1Char(' '));
    result += intDigits >= 4 ? intText : FixedText(value, 4 - intDigits);
    if (result.length() < kWidth) {
        result += QString(kWidth - result.length(), QLatin1Char(' '));
    }
    return result;
}

// Six significant digits at most, with an exponent beyond that: 123456 stays "123456", 1500000
// becomes "1.5e+06".
QString CUtils::intToString(double value) const { return QString::number(value, 'g', 6); }

// Works on the text alone, so the file need not exist; a path ending in a slash gives an empty
// name.
QString CUtils::fileNameFromPath(const QString& path) const { return QFileInfo(path).fileName(); }

bool CUtils::isTouchDevice() const { return !QTouchDevice::devices().isEmpty(); }

bool CUtils::isUnix() const
{
    const QString kernel = QSysInfo::kernelType();
    return kernel == QLatin1String("darwin") || kernel == QLatin1String("linux");
}

bool CUtils::isLinux() const { return QSysInfo::kernelType() == QLatin1String("linux"); }

// QSaveFile writes to a temporary file, so the old content stays in place until the commit.
void CUtils::saveFile(const QString& path, const QString& text) const
{
    QSaveFile file(path);
    bool written = false;
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << text;
        // The stream has its own buffer, which must reach the file before the commit closes it.
        stream.flush();
        written = stream.status() == QTextStream::Ok && CommitSaveFile(file);
    }
    if (!written) {
        ShowErrorBox(tr("Could not save file"), tr("Could not open file %1").arg(path));
    }
}

// Shows an error box and returns an empty string when the file cannot be opened; an empty file
// returns an empty string as well, without the box.
QString CUtils::loadFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorBox(tr("Could not load file"), tr("Could not open file %1").arg(path));
        return QString();
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    return text;
}

QString CUtils::selectFolder(const QString& title, const QString& folder) const
{
    // A folder that is gone would open the dialog in the working folder; its nearest parent
    // that still exists is closer to what the user had chosen.
    QString start = folder;
    // Climbs one level per pass: for "/data/runs/may" with only "/data" left, it stops at "/data".
    // A root is its own parent, so that case ends the loop with an empty start.
    while (!start.isEmpty() && !QFileInfo(start).isDir()) {
        const QString parent = QFileInfo(start).path();
        start = parent == start ? QString() : parent;
    }
    return CDialogProvider::Instance().ExistingDirectory(title, start);
}

QString CUtils::AlarmStateToString(CAlarm::AlarmState state)
{
    const AlarmText* entry = FindEntry(kAlarmTexts, [state](const AlarmText& e) { return e.state == state; });
    return entry != nullptr ? QString::fromLatin1(entry->fileText) : QString();
}

// Unknown text falls back to Off, and since case counts, "audio" does too.
CAlarm::AlarmState CUtils::AlarmStateFromString(const QString& text)
{
    const AlarmText* entry =
        FindEntry(kAlarmTexts, [&text](const AlarmText& e) { return text == QLatin1String(e.fileText); });
    return entry != nullptr ? entry->state : CAlarm::Off;
}

QString CUtils::AxisTypeToString(CAxis::AxisType axis)
{
    const AxisText* entry = FindEntry(kAxisTexts, [axis](const AxisText& e) { return e.axis == axis; });
    return entry != nullptr ? QString::fromLatin1(entry->fileText) : QString();
}

// Unknown text falls back to dB, so a caller cannot tell it from a real "dB" entry.
CAxis::AxisType CUtils::AxisTypeFromString(const QString& text)
{
    const AxisText* entry =
        FindEntry(kAxisTexts, [&text](const AxisText& e) { return text == QLatin1String(e.fileText); });
    return entry != nullptr ? entry->axis : CAxis::dB;
}

QString CUtils::AxisTypeToDisplayString(CAxis::AxisType axis)
{
    const AxisText* entry = FindEntry(kAxisTexts, [axis](const AxisText& e) { return e.axis == axis; });
    return entry != nullptr ? QString::fromUtf8(entry->displayText) : QString();
}

bool CUtils::ShowQuestionBox(const QString& text, const QString& informativeText)
{
    return CDialogProvider::Instance().Question(text, informativeText);
}

bool CUtils::ConfirmQuitPage()
{
    return ShowQuestionBox(tr("Are you sure you want to quit the current page ?"),
                           tr("All unsaved settings will be lost"));
}

void CUtils::ShowErrorBox(const QString& text, const QString& informativeText)
{
    CDialogProvider::Instance().Message(CDialogProvider::Icon::Critical, text, informativeText);
}

void CUtils::ShowInformationBox(const QString& text, const QString& informativeText)
{
    CDialogProvider::Instance().Message(CDialogProvider::Icon::Information, text, informativeText);
}

bool CUtils::isDarwin() { return QSysInfo::kernelType() == QLatin1String("darwin"); }

// Pushes buffered data out so that write errors show before the commit. On failure the save is
// abandoned and the target keeps its old content; reason may be null.
bool CUtils::FlushSaveFile(QSaveFile& file, QString* reason)
{
    if (!file.isOpen()) {
        if (reason) {
            *reason = file.errorString();
        }
        return false;
    }
    // error() is checked too, because an earlier write may have failed even if this flush
    // succeeds. The text is copied before the discard, which sets an error of its own.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (reason) {
            *reason = file.errorString();
        }
        DiscardSaveFile(file);
        return false;
    }
    return true;
}

// On success the target has been replaced and the file is closed, so nothing more can be written
// through it.
bool CUtils::CommitSaveFile(QSaveFile& file, QString* reason)
{
    if (!FlushSaveFile(file, reason)) {
        return false;
    }
    if (!file.commit()) {
        if (reason) {
            *reason = file.errorString();
        }
        return false;
    }
    return true;
}

void CUtils::DiscardSaveFile(QSaveFile& file)
{
    // Makes a repeated call, or one after a commit, do nothing; commit() on a closed file would
    // log a warning.
    if (!file.isOpen()) {
        return;
    }
    // cancelWriting only marks the save as cancelled; the commit after it then drops the data
    // instead of replacing the target.
    file.cancelWriting();
    file.commit();  // closes and removes the temporary file; returns false
}
