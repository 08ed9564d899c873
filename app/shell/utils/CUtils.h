// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "types/core/CAlarm.h"
#include "types/core/CAxis.h"

/// Display helpers for QML (context property "Utils") and the alarm/axis texts and standard
/// message boxes for the program's classes.
///
/// The boxes go through CDialogProvider, so tests answer them without a window. The
/// number formats keep figures of a changing value in place on screen: a fixed count of
/// significant digits, and for tables a column aligned on the decimal point. GUI thread only.
class QSaveFile;

class CUtils : public QObject
{
    Q_OBJECT
public:
    explicit CUtils(QObject* parent = nullptr);
    ~CUtils() override;

    /// Unit text of a CUnits::UnitType ("T", "mT", ..., one blank for UNKNOWN).
    Q_INVOKABLE QString getUnitText(int unit) const;
    /// "Continuous", "Immediate", "Timer", "External" for 1..4, else empty.
    Q_INVOKABLE QString getTriggerText(int trigger) const;
    /// Width 12, the decimal point on the eighth character while the integer part has fewer
    /// than four digits.
    Q_INVOKABLE QString doubleToStringPointAlignment(double value) const;
    /// `significantNb` significant digits (a negative count means the default 5); four or more
    /// integer digits are written alone, rounded down. With `leftSpacePadding` the text is
    /// prefixed by blanks that depend only on the digit count and the sign.
    Q_INVOKABLE QString doubleToString(double value, int significantNb = 5, bool leftSpacePadding = false) const;
    /// General format with six significant digits: counts from one million on switch to
    /// exponent notation.
    Q_INVOKABLE QString intToString(double value) const;
    Q_INVOKABLE QString fileNameFromPath(const QString& path) const;
    Q_INVOKABLE bool isTouchDevice() const;
    Q_INVOKABLE bool isUnix() const;
    Q_INVOKABLE bool isLinux() const;
    /// Replaces the file with `text` (UTF-8); on failure the error box, and the old file stays.
    Q_INVOKABLE void saveFile(const QString& path, const QString& text) const;
    /// The file's text decoded as UTF-8; on failure the error box and an empty text.
    Q_INVOKABLE QString loadFile(const QString& path) const;
    /// Lets the user choose a folder in the modal folder dialog titled `title`, opened in
    /// `folder` (or the nearest folder above it that exists); the chosen folder's local path,
    /// or empty when the user cancelled.
    Q_INVOKABLE QString selectFolder(const QString& title, const QString& folder) const;

    /// Texts of the operation-parameter files.
    static QString AlarmStateToString(CAlarm::AlarmState state);
    /// Exact compare; anything unknown (including "Off") gives Off.
    static CAlarm::AlarmState AlarmStateFromString(const QString& text);
    static QString AxisTypeToString(CAxis::AxisType axis);
    /// Exact compare; anything unknown gives dB.
    static CAxis::AxisType AxisTypeFromString(const QString& text);
    /// Texts of alarm titles and messages ("B·B'", "ε(B)").
    static QString AxisTypeToDisplayString(CAxis::AxisType axis);

    /// Modal OK/Cancel warning box, Cancel the default; true only for OK.
    static bool ShowQuestionBox(const QString& text, const QString& informativeText);
    /// The question asked before leaving a page with unsaved settings.
    static bool ConfirmQuitPage();
    static void ShowErrorBox(const QString& text, const QString& informativeText);
    static void ShowInformationBox(const QString& text, const QString& informativeText);
    static bool isDarwin();

    /// Finishes a QSaveFile: flushes it and renames it over the target only when every byte
    /// reached the disk; otherwise discards it, so the previous file stays whole. Use this
    /// instead of QSaveFile::commit alone: in Qt 5.15 commit() ignores a failed flush of the
    /// buffered tail (full disk, file-size limit) and installs a truncated file.
    /// `reason`, when given, receives the file's own error text of a failure (full disk,
    /// permission, rename), taken before the discard overwrites it.
    static bool CommitSaveFile(QSaveFile& file, QString* reason = nullptr);
    /// The first half of CommitSaveFile: flushes and checks the file without renaming it, so
    /// that several files can be made complete before any of them replaces its target. On a
    /// failure the file is discarded and `reason` set as above.
    static bool FlushSaveFile(QSaveFile& file, QString* reason = nullptr);
    /// Drops an open QSaveFile and its temporary file; the target stays as it was.
    static void DiscardSaveFile(QSaveFile& file);
};
