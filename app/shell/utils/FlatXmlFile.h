// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

class QSaveFile;
class QXmlStreamReader;

/// The small settings files of the program: one root element holding one text element per
/// value.
namespace FlatXmlFile {

/// Reads the document on `reader`'s device: when its root is `root`, hands each element below
/// it to `element`, which reads or skips it; another root raises "Incorrect file". Stops at
/// the first XML error, which `reader` then holds.
void ReadElements(QXmlStreamReader& reader, const QString& root, const std::function<void(QXmlStreamReader&)>& element);

/// Writes `elements` (name, text), in their order, below the root `root` into `file`, opened
/// for writing, and commits it (CUtils::CommitSaveFile); false when it could not be written, the
/// file named by `file` is then left as it was.
bool WriteElements(QSaveFile& file, const QString& root, const QVector<QPair<QString, QString>>& elements);

}  // namespace FlatXmlFile
