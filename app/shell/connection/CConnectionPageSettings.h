// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class CSettings;

/// What the user saved on the instrument-selection page: the default instrument (name and
/// serial number) and the serial port and baud rate for the instrument-list providers.
///
/// Kept in memory and in "QuvexalConnectionSettings.xml" inside the folder named by
/// `CSettings::InstrumentParameterPath`, read at the moment of each load and save. The file is
/// read once by the constructor and written by every `Save`. GUI thread only.
class CConnectionPageSettings : public QObject
{
    Q_OBJECT
public:
    /// `settings` is not owned and must outlive this object. Reads the file.
    explicit CConnectionPageSettings(CSettings* settings);
    ~CConnectionPageSettings() override;

    QString GetSerialPort() const { return m_SerialPort; }
    QString GetBaudRate() const { return m_BaudRate; }
    QString GetName() const { return m_Name; }
    QString GetSerialNumber() const { return m_SerialNumber; }

    /// Reads the file into the four values. A missing file changes nothing and logs nothing; a
    /// damaged one keeps what was read before the fault and logs one debug line.
    void Load();
    /// Stores the four values, then writes the file atomically (a failed write leaves the
    /// previous file whole and the new values in memory).
    void Save(const QString& port, const QString& baudRate, const QString& name, const QString& serialNumber);

    /// The file's full path at this moment.
    QString FilePath() const;

private:
    QString m_SerialPort;
    QString m_BaudRate;
    QString m_Name;
    QString m_SerialNumber;
    QString m_FileName;
    CSettings* m_Settings = nullptr;
};
