// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Instruments, a list provider and a dialog provider for the view-model tests: the instruments
// connect as the test says, the provider hands out the list the test sets and notes re-entrant
// reads, and the dialog provider answers questions from a script and records every box.

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QStringList>
#include <functional>

#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"

class CTestInstrument : public CInstrument
{
    Q_OBJECT
public:
    CTestInstrument(const QString& name, const QString& serialNumber, const QString& model = QStringLiteral("QVX-3A"))
    {
        SetName(name);
        SetSerialNumber(serialNumber);
        SetModel(model);
        SetStatusString(QStringLiteral("Disconnected"));
    }

    bool connectSucceeds = true;
    int connectCalls = 0;
    int disconnectCalls = 0;
    std::function<void()> onConnect;  ///< runs inside Connect, while the caller is blocked

    bool Connect() override
    {
        ++connectCalls;
        if (onConnect) {
            onConnect();
        }
        if (!connectSucceeds) {
            return false;
        }
        SetIsConnected(true);
        SetStatusString(QStringLiteral("Connected"));
        return true;
    }
    void Disconnect() override
    {
        ++disconnectCalls;
        SetIsConnected(false);
        SetStatusString(QStringLiteral("Disconnected"));
    }
    void SendTrigger() override {}
    void StartMeasurement() override { SetIsRunning(true); }
    void StopMeasurement() override { SetIsRunning(false); }
    void CalibrateZeroOffset(bool) override {}
    void RestoreZeroOffsetToFactory() override {}
};

class CTestProvider : public CInstrumentListProvider
{
    Q_OBJECT
public:
    QList<QSharedPointer<CInstrument>> instruments;
    QList<QPair<QString, int>> serialPortSettings;
    int reads = 0;
    int depth = 0;
    int maxDepth = 0;              ///< above 1 when a list read started while another was running
    std::function<void()> onRead;  ///< runs inside each read, to look at the world from there

    QList<QSharedPointer<CInstrument>> GetInstrumentList() override
    {
        ++reads;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (onRead) {
            onRead();
        }
        --depth;
        return instruments;
    }
    void SetSerialPortSettings(QString port, int baudRate) override { serialPortSettings.append({port, baudRate}); }
};
