// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QThread>
#include <stdexcept>

#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"

/// An instrument whose Connect and Disconnect do what the test asks and count their calls.
class CFakeInstrument : public CInstrument
{
    Q_OBJECT
public:
    // What Connect does when called. The two throwing values differ in type: Throw raises a
    // std::runtime_error, ThrowUnknown an int, which a handler for std::exception does not catch.
    enum class Outcome
    {
        Succeed,
        ReturnFalse,
        Throw,
        ThrowUnknown
    };

    explicit CFakeInstrument(const QString& serialNumber, const QString& name = QStringLiteral("Fake"))
    {
        SetSerialNumber(serialNumber);
        SetName(name);
    }

    // Read at the moment of the call, so a test can connect successfully first and then arm a
    // failure for the next call.
    Outcome connectOutcome = Outcome::Succeed;
    bool disconnectThrows = false;
    int connectCalls = 0;
    int disconnectCalls = 0;

    bool Connect() override
    {
        // Counted before the outcome is chosen, so failed and throwing attempts are included.
        ++connectCalls;
        switch (connectOutcome) {
            case Outcome::Throw:
                throw std::runtime_error("no answer");
            case Outcome::ThrowUnknown:
                throw 42;
            case Outcome::ReturnFalse:
                return false;
            case Outcome::Succeed:
                break;
        }
        // Reached by Succeed alone. The other outcomes leave the connected state as it was, so a
        // state set earlier survives a failed attempt.
        SetIsConnected(true);
        return true;
    }
    void Disconnect() override
    {
        ++disconnectCalls;
        if (disconnectThrows) {
            // Thrown before the state is cleared: the instrument still reports itself as connected
            // after a failed Disconnect.
            throw std::runtime_error("cable pulled");
        }
        SetIsConnected(false);
    }
    void SendTrigger() override {}
    void StartMeasurement() override { SetIsRunning(true); }
    void StopMeasurement() override { SetIsRunning(false); }
    void CalibrateZeroOffset(bool) override {}
    void RestoreZeroOffsetToFactory() override {}
};

/// A provider whose list the test sets; it records the threads its list is read on.
class CFakeProvider : public CInstrumentListProvider
{
    Q_OBJECT
public:
    QList<QSharedPointer<CInstrument>> instruments;
    // One entry per call of GetInstrumentList, in call order, so its size is also the number of
    // reads.
    QList<QThread*> listReadOn;
    QList<QPair<QString, int>> serialPortSettings;

    QList<QSharedPointer<CInstrument>> GetInstrumentList() override
    {
        listReadOn.append(QThread::currentThread());
        return instruments;
    }
    void SetSerialPortSettings(QString port, int baudRate) override { serialPortSettings.append({port, baudRate}); }
};
