// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Each probe hands one input to one of the program's file readers, exactly as the program
// reads such a file, and tells what came of it. The fuzz targets and the corpus replay test
// share them, so both exercise the same calls.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ReaderProbes {

/// The result of one reading of an input.
struct Outcome
{
    QString reading;  ///< which reading of the input ("measurement", "mapping", ...)
    bool ok = false;
    /// What was read (or, after a failure, what is left), e.g. "blocks=2 samples=3". Only
    /// filled when the probe is asked to describe.
    QString summary;
    /// The reader's message on failure: its error text, the message box, or the logged line.
    QString error;
    /// Broken promises of the reader, whatever the outcome: a failure that leaves data behind
    /// or says nothing, a good read that does not survive a write and a second read, ...
    QStringList faults;
};

using Probe = QList<Outcome> (*)(const QByteArray& bytes, bool describe);

struct Reader
{
    const char* name;  ///< the corpus folder and the fuzz target's suffix
    Probe probe;
};

QList<Outcome> ReadRecordFile(const QByteArray& bytes, bool describe);
QList<Outcome> ReadLimitsFile(const QByteArray& bytes, bool describe);
QList<Outcome> ReadMappingFile(const QByteArray& bytes, bool describe);
QList<Outcome> ReadApplicationSettings(const QByteArray& bytes, bool describe);
QList<Outcome> ReadConnectionSettings(const QByteArray& bytes, bool describe);
QList<Outcome> ReadOperationParameters(const QByteArray& bytes, bool describe);
QList<Outcome> ReadVersionsFile(const QByteArray& bytes, bool describe);

/// Every reader, in a fixed order.
const QList<Reader>& Readers();
/// The reader of that name, or null.
const Reader* FindReader(const QString& name);

}  // namespace ReaderProbes
