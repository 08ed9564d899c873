// SPDX-License-Identifier: GPL-3.0-or-later
#include "CFakeInstrument.h"

#include <QDateTime>
#include <QTimer>
#include <stdexcept>

// Each call is counted and then moves the connected and running flags and the status text through
// the inherited setters. Connect and Disconnect can fail after counting, and then leave flags and
// text untouched. A block answering StartMeasurement comes through the event loop, so the thread
// has to process events before it arrives.
CFakeInstrument::CFakeInstrument(const QString& serialNumber, const QString& name, const QString& model)
{
    SetSerialNumber(serialNumber);
    SetName(name);
    SetModel(model);
    SetStatusString(QStringLiteral("Disconnected"));
}

QSharedPointer<CMeasureBlock> CFakeInstrument::MakeBlock(int samples, double bx)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    block->SetComment(QStringLiteral("fake"));
    for (int i = 0; i < samples; ++i) {
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetBx(static_cast<float>(bx + i));
        sample->SetBy(2.0f);
        sample->SetBz(3.0f);
        sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(1766000000 + i, Qt::UTC));
        block->AppendResult(sample);
    }
    block->GetBprime().SetX(0.5);
    return block;
}

bool CFakeInstrument::Connect()
{
    ++connectCalls;
    if (onConnect) {
        onConnect();
    }
    switch (connectOutcome) {
        case Outcome::Throw:
            throw std::runtime_error("no answer");
        case Outcome::ThrowUnknown:
            // An int is no std::exception, so only a catch-all handler or one for int stops it.
            throw 42;
        case Outcome::ReturnFalse:
            return false;
        case Outcome::Succeed:
            break;
    }
    SetIsConnected(true);
    SetStatusString(QStringLiteral("Connected"));
    return true;
}

void CFakeInstrument::Disconnect()
{
    ++disconnectCalls;
    if (disconnectThrows) {
        throw std::runtime_error("cable pulled");
    }
    SetIsConnected(false);
    SetStatusString(QStringLiteral("Disconnected"));
}

void CFakeInstrument::StartMeasurement()
{
    ++startCalls;
    if (eventLog) {
        eventLog->append(QStringLiteral("instrument.start"));
    }
    SetIsRunning(true);
    if (blockPerStart) {
        // The timer fires after StartMeasurement has returned, and not at all once this object is
        // gone. `startCalls` is read on firing: two starts before that give two blocks, both with
        // Bx from 2.
        QTimer::singleShot(0, this, [this] {
            // The run ends before the signal, so a receiver may start the next one.
            SetIsRunning(false);
            emit OnNewMeasureBlock(MakeBlock(3, startCalls));
        });
    }
}

void CFakeInstrument::StopMeasurement()
{
    ++stopCalls;
    if (eventLog) {
        eventLog->append(QStringLiteral("instrument.stop"));
    }
    SetIsRunning(false);
}
