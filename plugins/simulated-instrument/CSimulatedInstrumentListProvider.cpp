// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/simulated-instrument/CSimulatedInstrumentListProvider.h"

#include <QDebug>
#include <QTimeZone>

#include "plugins/simulated-instrument/CSimulatedInstrument.h"

namespace {

// Publishes two fixed simulated instruments after a delay. Discover starts a single-shot timer,
// whose timeout creates the instruments and then signals InstrumentListUpdated; until then
// GetInstrumentList returns an empty list. The instruments are created once and shared with
// callers, so later discoveries signal again but hand out the same objects. StopAll cancels a
// pending discovery and ends running measurements, yet keeps the instruments in the list.
QDateTime Utc(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

/// A seed of its own per instrument, from its serial number, unless the environment fixes one.
std::uint64_t SeedFor(const QString& serialNumber)
{
    bool ok = false;
    // An unset variable or one that is not a decimal number leaves ok false. A forced seed of 0 is
    // valid.
    const qulonglong forced = qEnvironmentVariable("QUVEXAL_SIMULATED_SEED").toULongLong(&ok);
    std::uint64_t seed = ok ? forced : 0x5157'5845'4C00'0000ULL;
    for (const QChar c : serialNumber) {
        // The serial number is mixed in even when the seed is forced, so the instruments still
        // differ while each stays repeatable. Overflow wraps, as is defined for unsigned types.
        // From a seed of 0, a leading 'Q' (81) gives 81.
        seed = seed * 1099511628211ULL + c.unicode();
    }
    return seed;
}

}  // namespace

CSimulatedInstrumentListProvider::CSimulatedInstrumentListProvider(QObject* parent) : CInstrumentListProvider(parent)
{
    m_discovery.setSingleShot(true);
    connect(&m_discovery, &QTimer::timeout, this, [this] {
        CreateInstruments();
        emit InstrumentListUpdated();
    });
}

// Callers may still hold shared pointers that keep instruments alive beyond the provider, so their
// acquisitions are stopped explicitly.
CSimulatedInstrumentListProvider::~CSimulatedInstrumentListProvider() { StopAll(); }

void CSimulatedInstrumentListProvider::Discover(int delayMs) { m_discovery.start(delayMs); }

void CSimulatedInstrumentListProvider::StopAll()
{
    m_discovery.stop();
    for (const QSharedPointer<CSimulatedInstrument>& instrument : qAsConst(m_instruments)) {
        instrument->StopMeasurement();
    }
}

void CSimulatedInstrumentListProvider::CreateInstruments()
{
    // Creating them again would leave callers holding instruments that are no longer in the list.
    if (!m_instruments.isEmpty()) {
        return;
    }
    SSimulatedInstrumentInfo usb;
    usb.name = QStringLiteral("QMT-3A Simulated");
    usb.serialNumber = QStringLiteral("QS24-01187");
    usb.model = QStringLiteral("QMT-3A 2410");
    usb.interface = CInstrumentInterface::USB;
    // Vendor number 0 belongs to no company, so the simulated resource cannot pass for a real device.
    usb.ressourceName = QStringLiteral("USB0::0x0000::0x0001::QS24-01187::INSTR");
    usb.calibrationDate = Utc(2026, 3, 12, 9);
    usb.manufacturingDate = Utc(2024, 10, 2, 14);
    usb.electronicsVersion = QStringLiteral("E3.2");
    usb.probeVersion = QStringLiteral("P-3D 1.4");
    usb.firmwareVersion = QStringLiteral("4.12.0");
#ifdef QUVEXAL_SIMULATED_FAST_PROBE
    usb.maxAcquisitionRate = 1.0e6;
#else
    usb.maxAcquisitionRate = 12500.0;
#endif

    SSimulatedInstrumentInfo serial;
    serial.name = QStringLiteral("QMF-1 Simulated");
    serial.serialNumber = QStringLiteral("QF23-00452");
    serial.model = QStringLiteral("QMF-1 1120");
    serial.interface = CInstrumentInterface::Serial;
    serial.ressourceName = QStringLiteral("/dev/ttyS0");
    serial.calibrationDate = Utc(2025, 11, 20, 10);
    serial.manufacturingDate = Utc(2023, 6, 14, 11);
    serial.electronicsVersion = QStringLiteral("E2.0");
    serial.probeVersion = QStringLiteral("P-3D 1.1");
    serial.firmwareVersion = QStringLiteral("3.7.4");
    serial.maxAcquisitionRate = 2000.0;

    for (const SSimulatedInstrumentInfo& info : {usb, serial}) {
        m_instruments.append(QSharedPointer<CSimulatedInstrument>::create(info, SeedFor(info.serialNumber)));
    }
}

QList<QSharedPointer<CInstrument>> CSimulatedInstrumentListProvider::GetInstrumentList()
{
    QList<QSharedPointer<CInstrument>> list;
    list.reserve(m_instruments.size());
    for (const QSharedPointer<CSimulatedInstrument>& instrument : qAsConst(m_instruments)) {
        // The converted pointer shares ownership with m_instruments, so both refer to the same
        // instrument.
        list.append(instrument);
    }
    return list;
}

void CSimulatedInstrumentListProvider::SetSerialPortSettings(QString port, int baudRate)
{
    qDebug().noquote() << "Simulated instruments: serial port" << port << "at" << baudRate << "baud";
    for (const QSharedPointer<CSimulatedInstrument>& instrument : qAsConst(m_instruments)) {
        // An empty port name keeps the present resource name. The baud rate is logged and has no
        // other effect.
        if (instrument->GetInterface() == CInstrumentInterface::Serial && !port.isEmpty()) {
            instrument->SetRessourceName(port);
        }
    }
}
