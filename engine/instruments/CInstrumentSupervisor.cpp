// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/instruments/CInstrumentSupervisor.h"

#include <QDebug>
#include <QMetaType>
#include <exception>

#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"

namespace {

// Gathers the instruments that the providers offer and connects or disconnects the one in use. A
// provider's update signal leads to a rebuild of the list, which also drops the active instrument
// when its object is no longer listed. Calls to an instrument's Connect() and Disconnect() pass
// through CallDriver, which turns a thrown exception into a logged warning and a false result. The
// weak pointer and the active flag describe the same state, and the flag's setter signals real
// changes only.
void RegisterSupervisorMetaTypes()
{
    // Queued signals look up their argument types by name, so the strings must match the spelling
    // used in the signal signatures.
    qRegisterMetaType<QSharedPointer<CInstrument>>("QSharedPointer<CInstrument>");
    qRegisterMetaType<QList<QSharedPointer<CInstrument>>>("QList<QSharedPointer<CInstrument>>");
    qRegisterMetaType<QWeakPointer<CInstrument>>("QWeakPointer<CInstrument>");
    qRegisterMetaType<CConnectionPageSettings*>("CConnectionPageSettings*");
}

/// Runs a driver call that may throw; logs `warning` and returns false when it did.
template <typename Call>
bool CallDriver(Call&& call, const char* warning)
{
    // The result tells only whether the call threw. A Connect() that returns false without
    // throwing still gives true here, so the caller has to check the driver's own answer
    // separately.
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        qWarning().noquote() << warning;
        qDebug().noquote() << "Driver error:" << error.what();
    } catch (...) {
        qWarning().noquote() << warning;
    }
    return false;
}

const char kConnectWarning[] = "Error occured when connecting the instrument.";
const char kDisconnectWarning[] = "Error occured when disconnecting the instrument.";
const char kConnectFailedWarning[] = "Could not connect the instrument";

}  // namespace

CInstrumentSupervisor::CInstrumentSupervisor(CSettings* settings, QObject* parent)
    : QObject(parent), m_ConnectionPageSettings(settings)
{
    RegisterSupervisorMetaTypes();
}

CInstrumentSupervisor::~CInstrumentSupervisor() = default;

void CInstrumentSupervisor::SetHasActiveInstrument(bool value)
{
    // Switching from one active instrument to another that connects emits false and then true,
    // because the flag drops while the old one is released.
    if (m_HasActiveInstrument == value) {
        return;
    }
    m_HasActiveInstrument = value;
    emit HasActiveInstrumentChanged(m_HasActiveInstrument);
}

void CInstrumentSupervisor::AddInstrumentListProvider(CInstrumentListProvider* provider)
{
    if (!provider) {
        return;
    }
    // Register each provider once: a second registration would list its instruments twice and run
    // the refresh twice per signal. Entries are not removed here, so loops over this list must
    // expect null pointers.
    m_Providers.append(provider);
    connect(provider, &CInstrumentListProvider::InstrumentListUpdated, this,
            &CInstrumentSupervisor::RefreshAvailableInstruments, Qt::AutoConnection);
}

void CInstrumentSupervisor::RefreshAvailableInstruments()
{
    // This drops the list's strong references and may destroy an instrument that nobody else
    // holds. The weak pointer then yields null below, and the active state is cleared without a
    // Disconnect() call.
    m_AvailableInstruments.clear();
    for (const QPointer<CInstrumentListProvider>& provider : qAsConst(m_Providers)) {
        // A provider dies with its plug-in at shutdown; it simply has nothing more to list.
        if (provider) {
            m_AvailableInstruments.append(provider->GetInstrumentList());
        }
    }

    if (m_HasActiveInstrument) {
        const QSharedPointer<CInstrument> active = m_Instrument.toStrongRef();
        // The same object, not merely the same serial number: a new object for the same
        // instrument is a new connection the user has not asked for.
        if (!active || !m_AvailableInstruments.contains(active)) {
            ClearActiveInstrument();
        }
    }

    emit AvailableInstrumentUpdated();
}

QSharedPointer<CInstrument> CInstrumentSupervisor::GetDefaultInstrument() const
{
    const QString serialNumber = m_ConnectionPageSettings.GetSerialNumber();
    // When two instruments share the serial number, the one from the provider registered earlier
    // wins, since the list follows registration order.
    for (const QSharedPointer<CInstrument>& instrument : m_AvailableInstruments) {
        if (instrument && instrument->GetSerialNumber() == serialNumber) {
            return instrument;
        }
    }
    return {};
}

void CInstrumentSupervisor::DisconnectQuietly(CInstrument& instrument)
{
    CallDriver([&instrument] { instrument.Disconnect(); }, kDisconnectWarning);
}

void CInstrumentSupervisor::ClearActiveInstrument()
{
    // The strong reference keeps the instrument alive until Disconnect() has returned.
    if (const QSharedPointer<CInstrument> active = m_Instrument.toStrongRef()) {
        DisconnectQuietly(*active);
    }
    m_Instrument.clear();
    SetHasActiveInstrument(false);
}

void CInstrumentSupervisor::SetActiveInstrument(QSharedPointer<CInstrument> instrument)
{
    const QSharedPointer<CInstrument> current = m_Instrument.toStrongRef();
    // Choosing the current instrument again skips this release and goes straight to another
    // Connect(). Otherwise the old one is let go first, so a failed connection does not fall back
    // to it.
    if (current && current != instrument) {
        DisconnectQuietly(*current);
        m_Instrument.clear();
        SetHasActiveInstrument(false);
    }

    m_Instrument = instrument;
    if (instrument) {
        bool connected = false;
        // The by-value parameter holds a strong reference, so the object outlives this call even
        // if the list is rebuilt meanwhile. After a throw, `returned` is false; after a plain
        // refusal, `returned` is true and `connected` is false.
        const bool returned = CallDriver([&] { connected = instrument->Connect(); }, kConnectWarning);
        if (!returned || !connected) {
            SetHasActiveInstrument(false);
            instrument->SetIsConnected(false);
            m_Instrument.clear();
            // The newest warning is what the status bar shows: it must say which instrument.
            qWarning().noquote() << kConnectFailedWarning << instrument->GetName() << "-"
                                 << instrument->GetSerialNumber();
            return;
        }
        qInfo().noquote() << "Instrument connected:" << instrument->GetName() << "-" << instrument->GetSerialNumber();
    }
    // A null argument arrives here with a null weak pointer, so the flag becomes false.
    SetHasActiveInstrument(!m_Instrument.isNull());
}

void CInstrumentSupervisor::SaveConnectionSettings(const QString& port, const QString& baudRate, const QString& name,
                                                   const QString& serialNumber)
{
    m_ConnectionPageSettings.Save(port, baudRate, name, serialNumber);
}

void CInstrumentSupervisor::SetSerialPortSettings(const QString& port, int baudRate)
{
    for (const QPointer<CInstrumentListProvider>& provider : qAsConst(m_Providers)) {
        if (provider) {
            provider->SetSerialPortSettings(port, baudRate);
        }
    }
}
