// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/utils/ApplicationConstants.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

// Builds the program-wide texts as static objects, initialised one after another in the order they
// are defined here, so a constant may use only those above it. Names, addresses and file names
// come from literals, the shared host string and the build's version macro, while the data folder
// is asked from Qt at that moment. Dialog texts pass through a small helper that looks them up in
// one fixed translation context. Nothing is recomputed later, so names or translators set in main
// leave these values as they are.
QString Translated(const char* text) { return QCoreApplication::translate("ApplicationConstants", text); }

// Runs before main, while no organisation or application name is set, so Qt reports the bare
// per-user root (on Windows the roaming AppData folder itself) without sub-folders.
QString ComputeAppDataFolder()
{
    // The folder is only named here, not created; Qt may report a location that does not exist
    // yet. A root of "/home/u/.local/share" gives "/home/u/.local/share/Quvexal".
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QStringLiteral("Quvexal");
}

// The maker's addresses are built-in values of the program, not user settings. The domain is
// a reserved name until the production host is known, so a build never reaches a stranger's
// server.
const QString kMakerHost = QStringLiteral("www.quorvane.example");

}  // namespace

const QString ApplicationConstants::AppName = QStringLiteral("Quvexal");
// QUVEXAL_VERSION must expand to a quoted string literal: FullAppName relies on the compiler
// joining it to the literal in front of it.
const QString ApplicationConstants::Version = QStringLiteral(QUVEXAL_VERSION);
const QString ApplicationConstants::FullAppName = QStringLiteral("Quvexal v" QUVEXAL_VERSION);
const QString ApplicationConstants::OrganizationName = QStringLiteral("Quorvane");
const QString ApplicationConstants::OrganizationDomain = QStringLiteral("quorvane.example");
// Reads kMakerHost during static initialisation, which works because that string is defined higher
// up in this same file.
const QString ApplicationConstants::OrganizationWebsite = QStringLiteral("https://") + kMakerHost + QLatin1Char('/');
const QString ApplicationConstants::OrganizationEmail = QStringLiteral("support@quorvane.example");
const QString ApplicationConstants::OrganizationLogo = QStringLiteral("qrc:///Resources/Images/Quorvane.svg");
const QString ApplicationConstants::SoftwareUpdateWebsite =
    QStringLiteral("https://") + kMakerHost + QStringLiteral("/resources/downloads/");
// Written out in full because its host differs from kMakerHost; a change to that string does not
// reach this address.
const QString ApplicationConstants::VersionsFileUrl =
    QStringLiteral("https://updates.quorvane.example/versions/Versions.xml");

// Moving this call to a point after the organisation and application names are set would yield
// another folder, and files stored earlier would no longer be found.
const QString ApplicationConstants::AppDataFolder = ComputeAppDataFolder();

const QString ApplicationConstants::TrayIconFile = QStringLiteral(":/Resources/Icons/Quvexal.ico");
const QString ApplicationConstants::ApplicationSettingsFileName = QStringLiteral("QuvexalApplicationSettings.xml");
const QString ApplicationConstants::ConnectionSettingsFileName = QStringLiteral("QuvexalConnectionSettings.xml");
const QString ApplicationConstants::MeasureSettingsFileName = QStringLiteral("QuvexalMeasureSettings.xml");
const QString ApplicationConstants::MappingSettingsFileName = QStringLiteral("QuvexalMappingSettings.xml");

// QT_TRANSLATE_NOOP leaves the literal unchanged and marks it for the translation tools, which
// cannot see through the variable inside Translated. Its context must equal the one used there, or
// a lookup would miss.
const QString ApplicationConstants::QuitOperationQuestion =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Are you sure you want to quit the current operation?"));
const QString ApplicationConstants::QuitOperationInformative =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "All the measured data will be lost"));
const QString ApplicationConstants::ChangeUnitsQuestion =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Are you sure you want to change units?"));
// Same source text and context as QuitOperationInformative, so both would share a single
// translation entry.
const QString ApplicationConstants::ChangeUnitsInformative =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "All the measured data will be lost"));
const QString ApplicationConstants::CouldNotLoadFile =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Could not load file"));
const QString ApplicationConstants::CannotReadFile =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Cannot read the file"));
const QString ApplicationConstants::InvalidMeasurementFile =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "The file is not a valid Quorvane XML measurement file"));
const QString ApplicationConstants::InvalidMappingFile =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "The file is not a valid Quorvane XML mapping file"));
const QString ApplicationConstants::InvalidLimitsFile =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "The file is not a valid Quorvane XML limits file"));
const QString ApplicationConstants::RestartApplication =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Restart application"));
const QString ApplicationConstants::RestartApplicationInformative =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Please restart the application to apply the new settings"));

const QString ApplicationConstants::TriggerContinuous =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Continuous"));
const QString ApplicationConstants::TriggerImmediate =
    Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Immediate"));
const QString ApplicationConstants::TriggerTimer = Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "Timer"));
const QString ApplicationConstants::TriggerExternal = Translated(QT_TRANSLATE_NOOP("ApplicationConstants", "External"));
