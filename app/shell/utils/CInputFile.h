// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// A file from outside (chosen by the user, or found in the application-data folder) opened
/// for reading without ever blocking: a named pipe, a device or a folder given in place of a
/// file is refused before anything reads from it, and every refusal says why.
///
/// The file is opened without waiting for a writer and checked on the open descriptor, so a
/// file swapped for a pipe between a check and the open cannot hang the program either.
class CInputFile
{
public:
    explicit CInputFile(QString path);
    CInputFile(const CInputFile&) = delete;
    CInputFile& operator=(const CInputFile&) = delete;

    /// Opens the file read-only (in text mode when `text`); false with Reason() set when it is
    /// missing, not a regular file or not readable.
    bool Open(bool text = false);
    /// Opens and reads the whole file; false with Reason() set when it cannot be opened, is
    /// larger than `maxBytes` or a read fails.
    bool ReadAll(QByteArray& content, qint64 maxBytes);

    /// The open file; valid after a successful Open().
    QFile& File() { return m_file; }
    const QString& Path() const { return m_path; }
    /// Why the last Open() or ReadAll() failed, for a message box and the log.
    const QString& Reason() const { return m_reason; }
    /// The last Open() failed because nothing exists at the path.
    bool Missing() const { return m_missing; }

private:
    QString m_path;
    QFile m_file;
    QString m_reason;
    bool m_missing = false;
};
