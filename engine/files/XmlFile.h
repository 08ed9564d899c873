// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QFile;
class QString;
class QXmlStreamReader;

// Common base of the program's small XML files (exposure limits, mapping positions). Each file
// brings its own reader; they share how a read ends.
class XmlFile : public QObject
{
public:
    explicit XmlFile(QObject* parent = nullptr);
    ~XmlFile() override;

protected:
    /// Reads what is left of the document, so that broken XML after the last element read is
    /// noticed too. Nothing once the reader has an error.
    static void ReadToEnd(QXmlStreamReader& reader);
    /// Closes `file` and logs at debug level why reading `path` failed, when it did: the
    /// reader's error first, else the file's.
    static void CloseAndReport(QFile& file, const QXmlStreamReader& reader, const QString& path);
};
