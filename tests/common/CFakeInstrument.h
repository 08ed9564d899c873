// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "types/core/CMeasureBlock.h"
#include "types/plugins/CInstrument.h"

/// An in-process instrument for tests of every layer. Connect answers as `connectOutcome` says
/// (and runs `onConnect` first, while the caller waits), Disconnect may throw, and every call is
/// counted. The status text follows the connection ("Connected" / "Disconnected"). With
/// `blockPerStart` each StartMeasurement is answered by one block, queued as a driver thread
/// would deliver it, after which the run ends, as an instrument in IMMEDIATE mode does. When
/// `eventLog` is set, "instrument.start" and "instrument.stop" are appended to it.
class CFakeInstrument : public CInstrument
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Succeed,
        ReturnFalse,
        Throw,
        ThrowUnknown
    };

    explicit CFakeInstrument(const QString& serialNumber = QStringLiteral("FAKE-1"),
                             const QString& name = QStringLiteral("Fake teslameter"),
                             const QString& model = QStringLiteral("QVX-3A"));

    /// A block of `samples` samples, Bx counting up from `bx`, By 2, Bz 3, one second apart.
    static QSharedPointer<CMeasureBlock> MakeBlock(int samples, double bx = 1.0);

    Outcome connectOutcome = Outcome::Succeed;
    bool disconnectThrows = false;
    bool blockPerStart = false;
    std::function<void()> onConnect;
    QStringList* eventLog = nullptr;

    int connectCalls = 0;
    int disconnectCalls = 0;
    int startCalls = 0;
    int stopCalls = 0;

    bool Connect() override;
    void Disconnect() override;
    void SendTrigger() override {}
    void StartMeasurement() override;
    void StopMeasurement() override;
    void CalibrateZeroOffset(bool) override {}
    void RestoreZeroOffsetToFactory() override {}
};
