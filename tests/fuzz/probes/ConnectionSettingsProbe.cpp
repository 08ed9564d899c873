// SPDX-License-Identifier: GPL-3.0-or-later
// The connection settings file, read as the instrument supervisor reads it at start-up; what
// was read must be saved and read again unchanged.
#include <QFile>

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "app/shell/connection/CConnectionPageSettings.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"

namespace ReaderProbes {

namespace {

QStringList Values(const CConnectionPageSettings& connection)
{
    return {QStringLiteral("Name=") + connection.GetName(),
            QStringLiteral("SerialNumber=") + connection.GetSerialNumber(),
            QStringLiteral("SerialPort=") + connection.GetSerialPort(),
            QStringLiteral("BaudRate=") + connection.GetBaudRate()};
}

CSettings& Settings()
{
    // A settings object of its own, pointed at the scratch folder; lives as long as the process.
    static CSettings* settings = [] {
        auto* own = new CSettings(FuzzSupport::ScratchFolder());
        own->setInstrumentParameterPath(FuzzSupport::ScratchFolder());
        return own;
    }();
    return *settings;
}

}  // namespace

QList<Outcome> ReadConnectionSettings(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    CSettings& settings = Settings();

    Outcome outcome;
    outcome.reading = QStringLiteral("connection");
    const QString path =
        settings.InstrumentParameterPath() + QLatin1Char('/') + ApplicationConstants::ConnectionSettingsFileName;
    QFile::remove(path);
    FuzzSupport::CCapturedMessages messages;
    FuzzSupport::WriteFile(path, bytes);
    CConnectionPageSettings reader(&settings);
    const QString error = messages.First(QStringLiteral("Error: "));
    outcome.ok = error.isEmpty();
    outcome.error = error;
    const QStringList read = Values(reader);
    if (describe) {
        outcome.summary = read.join(QLatin1Char(' '));
    }
    reader.Save(reader.GetSerialPort(), reader.GetBaudRate(), reader.GetName(), reader.GetSerialNumber());
    FuzzSupport::CCapturedMessages again;
    CConnectionPageSettings reread(&settings);
    if (!again.First(QStringLiteral("Error: ")).isEmpty()) {
        outcome.faults << QStringLiteral("its own file does not read: ") + again.First(QStringLiteral("Error: "));
    } else if (Values(reread) != read) {
        outcome.faults << QStringLiteral("its own file reads differently");
    }
    QFile::remove(path);
    return {outcome};
}

}  // namespace ReaderProbes
