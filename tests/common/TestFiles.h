// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QObject;

/// Reading back what the code under test stored.
namespace TestFiles {

/// The bytes of the file at `path`; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
/// The bytes of the application's settings file; empty when there is none.
QByteArray ReadSettingsFile();
/// Every property that the class of `object` declares itself (not its base classes), by name.
QVariantMap Snapshot(const QObject& object);

}  // namespace TestFiles
