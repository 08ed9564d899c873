// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "presentation/main/CPageViewModel.h"

class CInstrumentSupervisor;
class CInstrumentsList;

/// The view model of the instrument-selection page: the instruments the plug-ins report, the
/// connection and disconnection of one of them, the identity of the active instrument, and
/// the default instrument and serial-port settings that the page saves.
///
/// It works only through the instrument supervisor. Connecting and disconnecting take effect at
/// once; the three choices (default instrument, serial port, baud rate) are edits that count as
/// unsaved until `apply`. GUI thread only.
class CConnectionPageViewModel : public CPageViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CInstrumentSupervisor* InstrumentSupervisor        READ InstrumentSupervisor        CONSTANT)
    Q_PROPERTY(CInstrumentsList*      ConnectedInstruments        READ ConnectedInstruments        WRITE setConnectedInstruments        NOTIFY ConnectedInstrumentsChanged)
    Q_PROPERTY(QStringList            SerialPortNames             READ SerialPortNames             WRITE setSerialPortNames             NOTIFY SerialPortNamesChanged)
    Q_PROPERTY(QStringList            BaudrateNames               READ BaudrateNames               WRITE setBaudrateNames               NOTIFY BaudrateNamesChanged)
    Q_PROPERTY(QStringList            InstrumentNames             READ InstrumentNames             WRITE setInstrumentNames             NOTIFY InstrumentNamesChanged)
    Q_PROPERTY(QString                SelectedSerialPortName      READ SelectedSerialPortName      WRITE setSelectedSerialPortName      NOTIFY SelectedSerialPortNameChanged)
    Q_PROPERTY(QString                SelectedBaudrateName        READ SelectedBaudrateName        WRITE setSelectedBaudrateName        NOTIFY SelectedBaudrateNameChanged)
    Q_PROPERTY(int                    SelectedBaudrateIndex       READ SelectedBaudrateIndex       WRITE setSelectedBaudrateIndex       NOTIFY SelectedBaudrateIndexChanged)
    Q_PROPERTY(int                    SelectedSerialPortNameIndex READ SelectedSerialPortNameIndex WRITE setSelectedSerialPortNameIndex NOTIFY SelectedSerialPortNameIndexChanged)
    Q_PROPERTY(int                    SelectedDefaultInstrumentIndex READ SelectedDefaultInstrumentIndex WRITE setSelectedDefaultInstrumentIndex NOTIFY SelectedDefaultInstrumentIndexChanged)
    Q_PROPERTY(int                    ActiveInstrumentIndex       READ ActiveInstrumentIndex       WRITE setActiveInstrumentIndex       NOTIFY ActiveInstrumentIndexChanged)
    Q_PROPERTY(QString                SerialNumber                READ SerialNumber                WRITE setSerialNumber                NOTIFY SerialNumberChanged)
    Q_PROPERTY(QString                CalibrationDate             READ CalibrationDate             WRITE setCalibrationDate             NOTIFY CalibrationDateChanged)
    Q_PROPERTY(QString                ManufacturingDate           READ ManufacturingDate           WRITE setManufacturingDate           NOTIFY ManufacturingDateChanged)
    Q_PROPERTY(QString                Manufacturer                READ Manufacturer                WRITE setManufacturer                NOTIFY ManufacturerChanged)
    Q_PROPERTY(QString                Model                       READ Model                       WRITE setModel                       NOTIFY ModelChanged)
    Q_PROPERTY(QString                ElectronicsVersion          READ ElectronicsVersion          WRITE setElectronicsVersion          NOTIFY ElectronicsVersionChanged)
    Q_PROPERTY(QString                ProbeVersion                READ ProbeVersion                WRITE setProbeVersion                NOTIFY ProbeVersionChanged)
    Q_PROPERTY(QString                FirmwareVersion             READ FirmwareVersion             WRITE setFirmwareVersion             NOTIFY FirmwareVersionChanged)
    Q_PROPERTY(bool                   CalibrationOutOfDate        READ CalibrationOutOfDate        WRITE setCalibrationOutOfDate        NOTIFY CalibrationOutOfDateChanged)
    // clang-format on

public:
    /// A calibration older than this many days is shown as out of date.
    static constexpr qint64 kCalibrationValidityDays = 365;

    /// `supervisor` is not owned and must outlive the view model. Asks the supervisor for a
    /// fresh instrument list and restores the saved choices.
    explicit CConnectionPageViewModel(CInstrumentSupervisor* supervisor, QObject* parent = nullptr);
    ~CConnectionPageViewModel() override;

    CInstrumentSupervisor* InstrumentSupervisor() const { return m_InstrumentSupervisor; }
    CInstrumentsList* ConnectedInstruments() const { return m_ConnectedInstruments; }
    QStringList SerialPortNames() const { return m_SerialPortNames; }
    QStringList BaudrateNames() const { return m_BaudrateNames; }
    QStringList InstrumentNames() const { return m_InstrumentNames; }
    QString SelectedSerialPortName() const { return m_SelectedSerialPortName; }
    QString SelectedBaudrateName() const { return m_SelectedBaudrateName; }
    int SelectedBaudrateIndex() const { return m_SelectedBaudrateIndex; }
    int SelectedSerialPortNameIndex() const { return m_SelectedSerialPortNameIndex; }
    int SelectedDefaultInstrumentIndex() const { return m_SelectedDefaultInstrumentIndex; }
    int ActiveInstrumentIndex() const { return m_ActiveInstrumentIndex; }
    QString SerialNumber() const { return m_SerialNumber; }
    QString CalibrationDate() const { return m_CalibrationDate; }
    QString ManufacturingDate() const { return m_ManufacturingDate; }
    QString Manufacturer() const { return m_Manufacturer; }
    QString Model() const { return m_Model; }
    QString ElectronicsVersion() const { return m_ElectronicsVersion; }
    QString ProbeVersion() const { return m_ProbeVersion; }
    QString FirmwareVersion() const { return m_FirmwareVersion; }
    bool CalibrationOutOfDate() const { return m_CalibrationOutOfDate; }

    void setConnectedInstruments(CInstrumentsList* value);
    void setSerialPortNames(const QStringList& value);
    void setBaudrateNames(const QStringList& value);
    void setInstrumentNames(const QStringList& value);
    void setSelectedSerialPortName(const QString& value);
    void setSelectedBaudrateName(const QString& value);
    void setSelectedBaudrateIndex(int value);
    void setSelectedSerialPortNameIndex(int value);
    void setSelectedDefaultInstrumentIndex(int value);
    void setActiveInstrumentIndex(int value);
    void setSerialNumber(const QString& value);
    void setCalibrationDate(const QString& value);
    void setManufacturingDate(const QString& value);
    void setManufacturer(const QString& value);
    void setModel(const QString& value);
    void setElectronicsVersion(const QString& value);
    void setProbeVersion(const QString& value);
    void setFirmwareVersion(const QString& value);
    void setCalibrationOutOfDate(bool value);

    /// Saves the serial settings and the chosen default instrument (the page's Save button).
    Q_INVOKABLE void apply();
    /// Takes the choices back from the saved connection settings.
    Q_INVOKABLE void restore();
    /// Connects the instrument of row `index` (disconnecting another active one).
    Q_INVOKABLE void setActiveInstrument(int index);
    /// Disconnects the active instrument.
    Q_INVOKABLE void clearActiveInstrument();

signals:
    void ConnectedInstrumentsChanged(CInstrumentsList* value);
    void SerialPortNamesChanged(QStringList value);
    void BaudrateNamesChanged(QStringList value);
    void InstrumentNamesChanged(QStringList value);
    void SelectedSerialPortNameChanged(QString value);
    void SelectedBaudrateNameChanged(QString value);
    void SelectedBaudrateIndexChanged(int value);
    void SelectedSerialPortNameIndexChanged(int value);
    void SelectedDefaultInstrumentIndexChanged(int value);
    void ActiveInstrumentIndexChanged(int value);
    void SerialNumberChanged(QString value);
    void CalibrationDateChanged(QString value);
    void ManufacturingDateChanged(QString value);
    void ManufacturerChanged(QString value);
    void ModelChanged(QString value);
    void ElectronicsVersionChanged(QString value);
    void ProbeVersionChanged(QString value);
    void FirmwareVersionChanged(QString value);
    void CalibrationOutOfDateChanged(bool value);

public slots:
    QString GetHelpPageName() override;
    void OnPageActivated() override;
    void DisconnectAll() override;

    /// Rebuilds the instrument list, the default-instrument choices and both indexes.
    void OnInstrumentListUpdated();
    /// Refreshes the identity texts of the active instrument.
    void OnHasActiveInstrumentChanged();
    /// Follows a change of one of the three choice indexes.
    void OnConnectionPageParametersChanged();

private:
    /// Name and serial number of the instrument each entry of `InstrumentNames` stands for.
    using InstrumentIdentity = QPair<QString, QString>;

    void UpdateActiveInstrumentIndex();
    void UpdateSelectedDefaultInstrumentIndex();

    CInstrumentSupervisor* m_InstrumentSupervisor = nullptr;
    CInstrumentsList* m_ConnectedInstruments = nullptr;  ///< owned (child)
    QStringList m_SerialPortNames;
    QStringList m_BaudrateNames;
    QStringList m_InstrumentNames;
    QString m_SelectedSerialPortName;
    QString m_SelectedBaudrateName;
    int m_SelectedBaudrateIndex = -1;
    int m_SelectedSerialPortNameIndex = -1;
    int m_SelectedDefaultInstrumentIndex = -1;
    int m_ActiveInstrumentIndex = -1;
    QString m_SerialNumber;
    QString m_CalibrationDate;
    QString m_ManufacturingDate;
    QString m_Manufacturer;
    QString m_Model;
    QString m_ElectronicsVersion;
    QString m_ProbeVersion;
    QString m_FirmwareVersion;
    bool m_CalibrationOutOfDate = false;
    /// In step with `m_InstrumentNames`: what `apply` saves for each choice. A label alone cannot
    /// be split back safely, since a name may itself hold " - ".
    QVector<InstrumentIdentity> m_InstrumentIdentities;
    bool m_Restored = false;
    QVector<QMetaObject::Connection> m_Connections;
};
