// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The program-wide constant texts: names, version, file names, the application-data folder,
/// addresses and the dialog texts that several classes share.
///
/// All are built once, before main runs. The dialog texts go through the translation call at
/// that time; the program installs no translation, so they are the English texts.
///
/// They are namespace-scope objects of one translation unit: read them from code that runs in
/// or after main, never from another file's static initialiser (their order is unspecified).
struct ApplicationConstants
{
    ApplicationConstants() = delete;

    static const QString AppName;           ///< "Quvexal"
    static const QString Version;           ///< the project version of the build, e.g. "1.2.4"
    static const QString FullAppName;       ///< "Quvexal v1.2.4"
    static const QString OrganizationName;  ///< "Quorvane"
    static const QString OrganizationDomain;
    static const QString OrganizationWebsite;
    static const QString OrganizationEmail;
    static const QString OrganizationLogo;       ///< "qrc:///Resources/Images/Quorvane.svg"
    static const QString SoftwareUpdateWebsite;  ///< the download page, path "/resources/downloads/"
    static const QString VersionsFileUrl;        ///< HTTPS, path "/versions/Versions.xml"

    /// The per-user application-data root + "/Quvexal", taken before any organisation or
    /// application name exists, so it never has an organisation sub-folder. Settings files,
    /// operation-parameter files and the log file live here.
    static const QString AppDataFolder;

    static const QString TrayIconFile;                 ///< ":/Resources/Icons/Quvexal.ico"
    static const QString ApplicationSettingsFileName;  ///< "QuvexalApplicationSettings.xml"
    static const QString ConnectionSettingsFileName;   ///< "QuvexalConnectionSettings.xml"
    static const QString MeasureSettingsFileName;      ///< "QuvexalMeasureSettings.xml"
    static const QString MappingSettingsFileName;      ///< "QuvexalMappingSettings.xml"

    // Shared dialog texts.
    static const QString QuitOperationQuestion;          ///< "Are you sure you want to quit the current operation?"
    static const QString QuitOperationInformative;       ///< "All the measured data will be lost"
    static const QString ChangeUnitsQuestion;            ///< "Are you sure you want to change units?"
    static const QString ChangeUnitsInformative;         ///< "All the measured data will be lost"
    static const QString CouldNotLoadFile;               ///< "Could not load file"
    static const QString CannotReadFile;                 ///< "Cannot read the file"
    static const QString InvalidMeasurementFile;         ///< "The file is not a valid Quorvane XML measurement file"
    static const QString InvalidMappingFile;             ///< "The file is not a valid Quorvane XML mapping file"
    static const QString InvalidLimitsFile;              ///< "The file is not a valid Quorvane XML limits file"
    static const QString RestartApplication;             ///< "Restart application"
    static const QString RestartApplicationInformative;  ///< "Please restart the application to apply the new settings"

    // Trigger-mode texts of the parameter panel, in CTrigger::TriggerMode order.
    static const QString TriggerContinuous;  ///< "Continuous"
    static const QString TriggerImmediate;   ///< "Immediate"
    static const QString TriggerTimer;       ///< "Timer"
    static const QString TriggerExternal;    ///< "External"
};
