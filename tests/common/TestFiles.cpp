// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/TestFiles.h"

#include <QFile>
#include <QMetaProperty>
#include <QObject>

#include "app/shell/settings/CSettings.h"

namespace TestFiles {

// Reads files and object properties back as plain values that a test can compare; a file that
// cannot be opened looks the same as an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ReadSettingsFile() { return ReadAll(CSettings::SettingsFilePath()); }

QVariantMap Snapshot(const QObject& object)
{
    QVariantMap values;
    const QMetaObject* meta = object.metaObject();
    // Starting at the offset skips inherited properties such as objectName: with offset 1 and
    // count 4, indexes 1 to 3 are read.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        values.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(&object));
    }
    return values;
}

}  // namespace TestFiles
