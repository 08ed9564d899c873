// SPDX-License-Identifier: GPL-3.0-or-later
// The application settings file, read as at program start (the constructor reads it); what was
// read must be written and read again unchanged.
#include <QFile>
#include <QMetaProperty>

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "app/shell/settings/CSettings.h"

namespace ReaderProbes {

namespace {

/// Every stored setting as "name=value".
QStringList Values(const CSettings& settings)
{
    QStringList values;
    const QMetaObject* meta = settings.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable()) {
            values << QString::fromLatin1(property.name()) + QLatin1Char('=') + property.read(&settings).toString();
        }
    }
    return values;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QList<Outcome> ReadApplicationSettings(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    const QString path = CSettings::SettingsFilePath();
    const QString folder = FuzzSupport::ScratchFolder();
    FuzzSupport::WriteFile(path, bytes);

    Outcome outcome;
    outcome.reading = QStringLiteral("settings");
    {
        FuzzSupport::CCapturedMessages messages;
        CSettings settings(folder);
        const QString error = messages.First(QStringLiteral("Error: "));
        outcome.ok = error.isEmpty();
        outcome.error = error;
        const QStringList read = Values(settings);
        if (describe) {
            QStringList changed;
            const QStringList defaults = Values(FuzzSupport::Settings());
            for (const QString& value : read) {
                if (!defaults.contains(value)) {
                    changed << value;
                }
            }
            outcome.summary = changed.isEmpty() ? QStringLiteral("defaults") : changed.join(QLatin1Char(' '));
        }
        // Numbers are written with six significant digits, so what was read may come back
        // rounded once; from then on the file must stay as it is.
        const QByteArray first = settings.WriteSettingsFile() ? FileBytes(path) : QByteArray();
        if (first.isEmpty()) {
            outcome.faults << QStringLiteral("cannot write what it read");
        } else {
            FuzzSupport::CCapturedMessages again;
            CSettings reread(folder);
            const QByteArray second = reread.WriteSettingsFile() ? FileBytes(path) : QByteArray();
            if (!again.First(QStringLiteral("Error: ")).isEmpty()) {
                outcome.faults << QStringLiteral("its own file does not read: ") +
                                      again.First(QStringLiteral("Error: "));
            } else if (second != first) {
                outcome.faults << QStringLiteral("its own file reads differently");
                FuzzSupport::DumpForInspection(QStringLiteral("settings-first.xml"), first);
                FuzzSupport::DumpForInspection(QStringLiteral("settings-second.xml"), second);
            }
        }
    }
    QFile::remove(path);  // the other probes start without a settings file
    return {outcome};
}

}  // namespace ReaderProbes
