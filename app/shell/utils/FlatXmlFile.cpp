// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/utils/FlatXmlFile.h"

#include <QObject>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "app/shell/utils/CUtils.h"

namespace FlatXmlFile {

void ReadElements(QXmlStreamReader& reader, const QString& root, const std::function<void(QXmlStreamReader&)>& element)
{
    if (!reader.readNextStartElement()) {
        return;
    }
    if (reader.name() != root) {
        reader.raiseError(QObject::tr("Incorrect file"));
        return;
    }
    // Each value is taken as soon as its element is read, so a fault further on keeps what
    // came before it.
    while (reader.readNextStartElement()) {
        element(reader);
    }
}

bool WriteElements(QSaveFile& file, const QString& root, const QVector<QPair<QString, QString>>& elements)
{
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(root);
    for (const auto& element : elements) {
        writer.writeTextElement(element.first, element.second);
    }
    writer.writeEndElement();
    writer.writeEndDocument();

    if (writer.hasError()) {
        file.cancelWriting();
    }
    return CUtils::CommitSaveFile(file);
}

}  // namespace FlatXmlFile
