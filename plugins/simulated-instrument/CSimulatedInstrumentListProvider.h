// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QTimer>

#include "types/plugins/CInstrumentListProvider.h"

class CSimulatedInstrument;

/// Lists the two simulated instruments: a USB probe and a serial one.
///
/// The instruments "appear" a moment after `Discover`, the way a bus enumeration does, and
/// the provider then signals `InstrumentListUpdated`, so the supervisor that registers it
/// after the plug-in has started still receives the first list.
class CSimulatedInstrumentListProvider : public CInstrumentListProvider
{
    Q_OBJECT
public:
    explicit CSimulatedInstrumentListProvider(QObject* parent = nullptr);
    ~CSimulatedInstrumentListProvider() override;

    /// Starts the enumeration; the list follows after `delayMs`.
    void Discover(int delayMs);
    /// Stops every acquisition (the plug-in is being stopped).
    void StopAll();

public slots:
    QList<QSharedPointer<CInstrument>> GetInstrumentList() override;
    void SetSerialPortSettings(QString port, int baudRate) override;

private:
    void CreateInstruments();

    QList<QSharedPointer<CSimulatedInstrument>> m_instruments;
    QTimer m_discovery;
};
