// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include "types/TypesExport.h"
#include "types/core/CInstrumentInterface.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"
#include "types/parameters/CBoundedParm.h"
#include "types/parameters/CMeasurementParameters.h"

/// One instrument as a driver plug-in presents it.
///
/// Threading: the program reads the properties and calls the slots on the GUI thread only.
/// A driver may acquire on a thread of its own and emit `OnNewMeasureBlock` from there: the
/// operations connect it automatically (and uniquely), so the block reaches the GUI thread
/// through the event queue. Every other signal should be emitted on the object's own thread.
///
/// Setters: most compare first and emit only on a change; `ErrorCode` and
/// `MeasurementParameters` assign and emit on every write. `MeasurementParameters` is not
/// owned; it is held through a guarded pointer, so an instrument that outlives the operation
/// whose parameters it was given reads null instead of a freed object.
///
/// `Connect` and `Disconnect` may throw; the supervisor catches what they throw.
class QUVEXAL_TYPES_EXPORT CInstrument : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString                          Name               READ GetName               WRITE SetName               NOTIFY NameChanged)
    Q_PROPERTY(CInstrumentInterface::Interface  Interface          READ GetInterface          WRITE SetInterface          NOTIFY InterfaceChanged)
    Q_PROPERTY(QString                          StatusString       READ GetStatusString       WRITE SetStatusString       NOTIFY StatusStringChanged)
    Q_PROPERTY(QStringList                      MessagesHistory    READ GetMessagesHistory    WRITE SetMessagesHistory    NOTIFY MessagesHistoryChanged)
    Q_PROPERTY(QString                          LastMessage        READ GetLastMessage        WRITE SetLastMessage        NOTIFY LastMessageChanged)
    Q_PROPERTY(int                              ErrorCode          READ GetErrorCode          WRITE SetErrorCode          NOTIFY ErrorCodeChanged)
    Q_PROPERTY(QString                          RessourceName      READ GetRessourceName      WRITE SetRessourceName      NOTIFY RessourceNameChanged)
    Q_PROPERTY(QString                          SerialNumber       READ GetSerialNumber       WRITE SetSerialNumber       NOTIFY SerialNumberChanged)
    Q_PROPERTY(QDateTime                        CalibrationDate    READ GetCalibrationDate    WRITE SetCalibrationDate    NOTIFY CalibrationDateChanged)
    Q_PROPERTY(QDateTime                        ManufacturingDate  READ GetManufacturingDate  WRITE SetManufacturingDate  NOTIFY ManufacturingDateChanged)
    Q_PROPERTY(QString                          Manufacturer       READ GetManufacturer       WRITE SetManufacturer       NOTIFY ManufacturerChanged)
    Q_PROPERTY(QString                          Model              READ GetModel              WRITE SetModel              NOTIFY ModelChanged)
    Q_PROPERTY(QString                          ElectronicsVersion READ GetElectronicsVersion WRITE SetElectronicsVersion NOTIFY ElectronicsVersionChanged)
    Q_PROPERTY(QString                          ProbeVersion       READ GetProbeVersion       WRITE SetProbeVersion       NOTIFY ProbeVersionChanged)
    Q_PROPERTY(QString                          FirmwareVersion    READ GetFirmwareVersion    WRITE SetFirmwareVersion    NOTIFY FirmwareVersionChanged)
    Q_PROPERTY(QList<float>                     RangeList          READ GetRangeList          WRITE SetRangeList          NOTIFY RangeListChanged)
    Q_PROPERTY(QList<CUnits::UnitType>          UnitList           READ GetUnitList           WRITE SetUnitList           NOTIFY UnitListChanged)
    Q_PROPERTY(QStringList                      DivisorList        READ GetDivisorList        WRITE SetDivisorList        NOTIFY DivisorListChanged)
    Q_PROPERTY(QList<CTrigger::TriggerMode>     TriggerList        READ GetTriggerList        WRITE SetTriggerList        NOTIFY TriggerListChanged)
    Q_PROPERTY(bool                             IsRunning          READ GetIsRunning          WRITE SetIsRunning          NOTIFY IsRunningChanged)
    Q_PROPERTY(bool                             IsConnected        READ GetIsConnected        WRITE SetIsConnected        NOTIFY IsConnectedChanged)
    Q_PROPERTY(CBoundedParm*                    AveragingBound              READ GetAveragingBound              CONSTANT)
    Q_PROPERTY(CBoundedParm*                    DisplayRateBound            READ GetDisplayRateBound            CONSTANT)
    Q_PROPERTY(CBoundedParm*                    BlockSizeBound              READ GetBlockSizeBound              CONSTANT)
    Q_PROPERTY(CBoundedParm*                    AcquisitionRateBound        READ GetAcquisitionRateBound        CONSTANT)
    Q_PROPERTY(CBoundedParm*                    QuvexalAcquisitionRateBound READ GetQuvexalAcquisitionRateBound CONSTANT)
    Q_PROPERTY(CBoundedParm*                    QuvexalDisplayRateBound     READ GetQuvexalDisplayRateBound     CONSTANT)
    Q_PROPERTY(CBoundedParm*                    FrequencyMinBound           READ GetFrequencyMinBound           CONSTANT)
    Q_PROPERTY(CBoundedParm*                    FrequencyMaxBound           READ GetFrequencyMaxBound           CONSTANT)
    Q_PROPERTY(CMeasurementParameters*          MeasurementParameters READ GetMeasurementParameters WRITE SetMeasurementParameters NOTIFY MeasurementParametersChanged)
    // clang-format on

public:
    // The class has pure virtual slots, so only a driver's subclass can be created. Until that
    // subclass fills them, all bounds read 0.0 for minimum, maximum and default.
    explicit CInstrument(QObject* parent = nullptr);
    // The bounds are destroyed together with the instrument, so a pointer obtained from one of the
    // bound getters must not be used after this.
    ~CInstrument() override;

    // Strings, lists and dates are returned by value. Qt shares their data until one side changes,
    // so the copy is cheap, and a caller's copy is not affected by later writes.
    QString GetName() const { return m_Name; }
    CInstrumentInterface::Interface GetInterface() const { return m_Interface; }
    QString GetStatusString() const { return m_StatusString; }
    QStringList GetMessagesHistory() const { return m_MessagesHistory; }
    QString GetLastMessage() const { return m_LastMessage; }
    int GetErrorCode() const { return m_ErrorCode; }
    QString GetRessourceName() const { return m_RessourceName; }
    QString GetSerialNumber() const { return m_SerialNumber; }
    QDateTime GetCalibrationDate() const { return m_CalibrationDate; }
    QDateTime GetManufacturingDate() const { return m_ManufacturingDate; }
    QString GetManufacturer() const { return m_Manufacturer; }
    QString GetModel() const { return m_Model; }
    QString GetElectronicsVersion() const { return m_ElectronicsVersion; }
    QString GetProbeVersion() const { return m_ProbeVersion; }
    QString GetFirmwareVersion() const { return m_FirmwareVersion; }
    // The property and the change signal spell this type QList<float>; tFlux and those two places
    // have to stay the same type.
    QList<tFlux> GetRangeList() const { return m_RangeList; }
    QList<CUnits::UnitType> GetUnitList() const { return m_UnitList; }
    QStringList GetDivisorList() const { return m_DivisorList; }
    QList<CTrigger::TriggerMode> GetTriggerList() const { return m_TriggerList; }
    // Reports what was last written through SetIsRunning; it does not query the device.
    bool GetIsRunning() const { return m_IsRunning; }
    bool GetIsConnected() const { return m_IsConnected; }
    // Not const because the caller receives a writable object. The pointer is never null and still
    // belongs to the instrument, so it must not be deleted. The property is CONSTANT because the
    // address never changes; the numbers inside can, and CBoundedParm signals those changes
    // itself.
    CBoundedParm* GetAveragingBound() { return &m_AveragingBound; }
    CBoundedParm* GetDisplayRateBound() { return &m_DisplayRateBound; }
    CBoundedParm* GetBlockSizeBound() { return &m_BlockSizeBound; }
    CBoundedParm* GetAcquisitionRateBound() { return &m_AcquisitionRateBound; }
    CBoundedParm* GetQuvexalAcquisitionRateBound() { return &m_QuvexalAcquisitionRateBound; }
    CBoundedParm* GetQuvexalDisplayRateBound() { return &m_QuvexalDisplayRateBound; }
    CBoundedParm* GetFrequencyMinBound() { return &m_FrequencyMinBound; }
    CBoundedParm* GetFrequencyMaxBound() { return &m_FrequencyMaxBound; }
    /// Null when none was given or when the object it pointed at has been destroyed.
    CMeasurementParameters* GetMeasurementParameters() const { return m_MeasurementParameters.data(); }

    // The setters are public because the properties name them as WRITE functions, which also lets
    // QML or any other holder of the object change what the instrument reports.
    void SetName(const QString& value);
    void SetInterface(CInstrumentInterface::Interface value);
    void SetStatusString(const QString& value);
    void SetMessagesHistory(const QStringList& value);
    void SetLastMessage(const QString& value);
    // Writing 0 is announced like any other code, so receivers must look at the value and not take
    // the signal alone as an error.
    void SetErrorCode(int value);
    void SetRessourceName(const QString& value);
    void SetSerialNumber(const QString& value);
    void SetCalibrationDate(const QDateTime& value);
    void SetManufacturingDate(const QDateTime& value);
    void SetManufacturer(const QString& value);
    void SetModel(const QString& value);
    void SetElectronicsVersion(const QString& value);
    void SetProbeVersion(const QString& value);
    void SetFirmwareVersion(const QString& value);
    // Replaces the whole list and emits RangeListChanged; OnRangeListUpdated is a separate signal
    // that this setter does not send.
    void SetRangeList(const QList<tFlux>& value);
    void SetUnitList(const QList<CUnits::UnitType>& value);
    void SetDivisorList(const QStringList& value);
    void SetTriggerList(const QList<CTrigger::TriggerMode>& value);
    // Records the state only. It does not start or stop anything; that is done by StartMeasurement
    // and StopMeasurement.
    void SetIsRunning(bool value);
    // Records the state only. Connect and Disconnect are pure virtual, so the driver has to write
    // this flag itself when the connection changes.
    void SetIsConnected(bool value);
    // The caller keeps ownership. Passing null detaches the instrument from its current set.
    void SetMeasurementParameters(CMeasurementParameters* value);

signals:
    // The arguments are passed by value, so a receiver reached through the event queue works on
    // its own copy, which may be older than what the getter returns by then.
    void NameChanged(QString value);
    void InterfaceChanged(CInstrumentInterface::Interface value);
    void StatusStringChanged(QString value);
    void MessagesHistoryChanged(QStringList value);
    void LastMessageChanged(QString value);
    // Can arrive several times in a row with the same code, so a receiver that counts or logs
    // errors sees each report.
    void ErrorCodeChanged(int value);
    void RessourceNameChanged(QString value);
    void SerialNumberChanged(QString value);
    void CalibrationDateChanged(QDateTime value);
    void ManufacturingDateChanged(QDateTime value);
    void ManufacturerChanged(QString value);
    void ModelChanged(QString value);
    void ElectronicsVersionChanged(QString value);
    void ProbeVersionChanged(QString value);
    void FirmwareVersionChanged(QString value);
    void RangeListChanged(QList<float> value);
    void UnitListChanged(QList<CUnits::UnitType> value);
    void DivisorListChanged(QStringList value);
    void TriggerListChanged(QList<CTrigger::TriggerMode> value);
    void IsRunningChanged(bool value);
    void IsConnectedChanged(bool value);
    // Carries a plain pointer that may be null. A receiver that keeps it beyond the call needs its
    // own guarded pointer, as the one held here protects only this class.
    void MeasurementParametersChanged(CMeasurementParameters* value);

    /// One complete block; the driver does not touch it after emitting. May be emitted from
    /// the driver's own acquisition thread.
    void OnNewMeasureBlock(QSharedPointer<CMeasureBlock> measureBlock);
    // These four signals carry no data, and no setter of this class emits them. A driver that
    // wants receivers to look at its capabilities again has to emit them itself.
    void OnUnitListUpdated();
    // This class has no property that goes with this signal; the nearest setting, EnableAdcUnit,
    // is part of CMeasurementParameters.
    void OnHasAdcUpdated();
    void OnRangeListUpdated();
    void OnTriggerListUpdated();

public slots:
    // As a slot this can be called by name from QML or connected to a signal. It returns nothing,
    // so a driver can show the outcome only through its properties and signals.
    virtual void SendTrigger() = 0;
    /// True when the instrument is connected afterwards. May throw.
    virtual bool Connect() = 0;
    /// May throw.
    virtual void Disconnect() = 0;
    // The base class does not touch IsRunning here; an implementation has to call SetIsRunning for
    // the state to become visible.
    virtual void StartMeasurement() = 0;
    // Returning does not by itself prove that acquisition has ended: blocks emitted earlier from a
    // driver thread may still wait in the event queue, so a receiver can get some after this call.
    virtual void StopMeasurement() = 0;
    // The default argument is taken from the type the call is made through, so an override should
    // repeat false; a different default would make the same call behave differently through a base
    // pointer.
    virtual void CalibrateZeroOffset(bool forceCalibration = false) = 0;
    // Gives no result, and the base class records nothing about it.
    virtual void RestoreZeroOffsetToFactory() = 0;

protected:
    // Held by value: the constant properties hand out their addresses, which stay valid for
    // the instrument's whole life. The driver fills them.
    CBoundedParm m_AveragingBound;
    // These objects have no QObject parent. Moving the instrument to another thread with
    // moveToThread would therefore not move them along, as it does with children.
    CBoundedParm m_DisplayRateBound;
    CBoundedParm m_BlockSizeBound;
    CBoundedParm m_AcquisitionRateBound;
    // A separate pair of bounds beside AcquisitionRateBound and DisplayRateBound: filling one pair
    // does not fill the other, so a driver has to set both.
    CBoundedParm m_QuvexalAcquisitionRateBound;
    CBoundedParm m_QuvexalDisplayRateBound;
    // Being protected, the bounds can be filled directly by a driver, for example in its
    // constructor. Each write emits at once, so between SetMin and SetMax a receiver can see a new
    // minimum beside the old maximum.
    CBoundedParm m_FrequencyMinBound;
    CBoundedParm m_FrequencyMaxBound;

private:
    // Private, unlike the bounds, so that a driver must go through the setters and cannot change a
    // value without the signal being sent.
    QString m_Name;
    CInstrumentInterface::Interface m_Interface = CInstrumentInterface::Unknown;
    QString m_StatusString;
    QStringList m_MessagesHistory;
    QString m_LastMessage;
    int m_ErrorCode = 0;
    QString m_RessourceName;
    QString m_SerialNumber;
    // Both dates start as invalid QDateTime values, so a reader should test isValid before showing
    // them.
    QDateTime m_CalibrationDate;
    QDateTime m_ManufacturingDate;
    QString m_Manufacturer;
    QString m_Model;
    QString m_ElectronicsVersion;
    QString m_ProbeVersion;
    QString m_FirmwareVersion;
    // Empty until the driver reports its capabilities, so readers must cope with having no entry
    // to choose from.
    QList<tFlux> m_RangeList;
    QList<CUnits::UnitType> m_UnitList;
    QStringList m_DivisorList;
    QList<CTrigger::TriggerMode> m_TriggerList;
    bool m_IsRunning = false;
    bool m_IsConnected = false;
    // Becomes null by itself when the parameters object is destroyed, but without
    // MeasurementParametersChanged being sent. Code that depends on it has to read the getter each
    // time and test for null.
    QPointer<CMeasurementParameters> m_MeasurementParameters;
};
