// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/XmlFile.h"

#include <QDebug>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

// Supplies the two closing steps of an XML read: ReadToEnd() takes in the remaining tokens, then
// CloseAndReport() closes the file and logs a failure, so the reader must still exist at that
// point.
XmlFile::XmlFile(QObject* parent) : QObject(parent) {}

XmlFile::~XmlFile() = default;

void XmlFile::ReadToEnd(QXmlStreamReader& reader)
{
    // With an error already set the body never runs, which keeps that error's text for
    // CloseAndReport().
    while (!reader.hasError() && !reader.atEnd()) {
        reader.readNext();
    }
}

void XmlFile::CloseAndReport(QFile& file, const QXmlStreamReader& reader, const QString& path)
{
    file.close();
    if (reader.hasError()) {
        qDebug().noquote() << QStringLiteral("Error: Failed to parse file : ") + path + QStringLiteral(" : ") +
                                  reader.errorString();
    } else if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << QStringLiteral("Error: Cannot read file ") + path + QStringLiteral(": ") +
                                  file.errorString();
    }
}
