// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/CInstrument.h"

// Keeps the state an instrument driver publishes and turns writes into change signals. A setter
// stores the value first and emits afterwards, so a directly connected receiver that calls the
// getter already sees the new value. Most setters drop an equal value, which keeps repeated
// polling by a driver quiet. No setter talks to hardware, checks a range or changes another
// property; the device work belongs to the pure virtual slots that a driver implements.
CInstrument::CInstrument(QObject* parent) : QObject(parent) {}

CInstrument::~CInstrument() = default;

void CInstrument::SetName(const QString& value)
{
    if (m_Name == value) {
        return;
    }
    m_Name = value;
    emit NameChanged(m_Name);
}

void CInstrument::SetInterface(CInstrumentInterface::Interface value)
{
    if (m_Interface == value) {
        return;
    }
    m_Interface = value;
    emit InterfaceChanged(m_Interface);
}

void CInstrument::SetStatusString(const QString& value)
{
    if (m_StatusString == value) {
        return;
    }
    m_StatusString = value;
    emit StatusStringChanged(m_StatusString);
}

void CInstrument::SetMessagesHistory(const QStringList& value)
{
    // Compares the whole list, so appending a message means writing the complete extended list;
    // receivers get all of it and not just the new entry.
    if (m_MessagesHistory == value) {
        return;
    }
    m_MessagesHistory = value;
    emit MessagesHistoryChanged(m_MessagesHistory);
}

void CInstrument::SetLastMessage(const QString& value)
{
    if (m_LastMessage == value) {
        return;
    }
    m_LastMessage = value;
    emit LastMessageChanged(m_LastMessage);
}

// Error codes are events as much as states: the same code twice is reported twice.
void CInstrument::SetErrorCode(int value)
{
    m_ErrorCode = value;
    emit ErrorCodeChanged(m_ErrorCode);
}

void CInstrument::SetRessourceName(const QString& value)
{
    if (m_RessourceName == value) {
        return;
    }
    m_RessourceName = value;
    emit RessourceNameChanged(m_RessourceName);
}

void CInstrument::SetSerialNumber(const QString& value)
{
    if (m_SerialNumber == value) {
        return;
    }
    m_SerialNumber = value;
    emit SerialNumberChanged(m_SerialNumber);
}

void CInstrument::SetCalibrationDate(const QDateTime& value)
{
    // QDateTime compares points in time, so the same instant expressed in another time zone counts
    // as unchanged and the stored form stays.
    if (m_CalibrationDate == value) {
        return;
    }
    m_CalibrationDate = value;
    emit CalibrationDateChanged(m_CalibrationDate);
}

void CInstrument::SetManufacturingDate(const QDateTime& value)
{
    if (m_ManufacturingDate == value) {
        return;
    }
    m_ManufacturingDate = value;
    emit ManufacturingDateChanged(m_ManufacturingDate);
}

void CInstrument::SetManufacturer(const QString& value)
{
    if (m_Manufacturer == value) {
        return;
    }
    m_Manufacturer = value;
    emit ManufacturerChanged(m_Manufacturer);
}

void CInstrument::SetModel(const QString& value)
{
    if (m_Model == value) {
        return;
    }
    m_Model = value;
    emit ModelChanged(m_Model);
}

void CInstrument::SetElectronicsVersion(const QString& value)
{
    if (m_ElectronicsVersion == value) {
        return;
    }
    m_ElectronicsVersion = value;
    emit ElectronicsVersionChanged(m_ElectronicsVersion);
}

void CInstrument::SetProbeVersion(const QString& value)
{
    if (m_ProbeVersion == value) {
        return;
    }
    m_ProbeVersion = value;
    emit ProbeVersionChanged(m_ProbeVersion);
}

void CInstrument::SetFirmwareVersion(const QString& value)
{
    if (m_FirmwareVersion == value) {
        return;
    }
    m_FirmwareVersion = value;
    emit FirmwareVersionChanged(m_FirmwareVersion);
}

void CInstrument::SetRangeList(const QList<tFlux>& value)
{
    // Order and duplicates count in this comparison: the same ranges in another order are a change
    // and are announced.
    if (m_RangeList == value) {
        return;
    }
    m_RangeList = value;
    emit RangeListChanged(m_RangeList);
}

void CInstrument::SetUnitList(const QList<CUnits::UnitType>& value)
{
    if (m_UnitList == value) {
        return;
    }
    m_UnitList = value;
    emit UnitListChanged(m_UnitList);
}

void CInstrument::SetDivisorList(const QStringList& value)
{
    if (m_DivisorList == value) {
        return;
    }
    m_DivisorList = value;
    emit DivisorListChanged(m_DivisorList);
}

void CInstrument::SetTriggerList(const QList<CTrigger::TriggerMode>& value)
{
    if (m_TriggerList == value) {
        return;
    }
    m_TriggerList = value;
    emit TriggerListChanged(m_TriggerList);
}

void CInstrument::SetIsRunning(bool value)
{
    // Only a real transition is signalled, so receivers can treat each signal as a start or a
    // stop.
    if (m_IsRunning == value) {
        return;
    }
    m_IsRunning = value;
    emit IsRunningChanged(m_IsRunning);
}

void CInstrument::SetIsConnected(bool value)
{
    if (m_IsConnected == value) {
        return;
    }
    m_IsConnected = value;
    emit IsConnectedChanged(m_IsConnected);
}

// Every write is announced, even of the same object: the instrument re-reads the whole set.
void CInstrument::SetMeasurementParameters(CMeasurementParameters* value)
{
    // Null is accepted and announced too, so receivers have to handle an instrument without
    // parameters. The previous object is neither deleted nor disconnected here.
    m_MeasurementParameters = value;
    emit MeasurementParametersChanged(value);
}
