// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include "app/shell/connection/CConnectionPageSettings.h"

class CInstrument;
class CInstrumentListProvider;
class CSettings;

/// Knows which instruments exist and which one is in use.
///
/// The instrument plug-ins each hand over one list provider. Whenever a provider reports a
/// change the supervisor rebuilds `AvailableInstruments` from all providers, in registration
/// order. The active instrument is held only weakly: instruments belong to their plug-ins,
/// so every user takes a strong reference from `GetInstrument()` for one call and treats null
/// as "no instrument". Providers are held through guarded pointers and are never owned.
///
/// After each operation `HasActiveInstrument` is true exactly when `Instrument` refers to a
/// live instrument. Exceptions thrown by a driver's `Connect` or `Disconnect` are caught and
/// logged here; they never reach the caller. GUI thread only; a provider may signal from its
/// own thread, the refresh then runs queued on the GUI thread.
class CInstrumentSupervisor : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QList<QSharedPointer<CInstrument>> AvailableInstruments   READ GetAvailableInstruments   CONSTANT)
    Q_PROPERTY(bool                               HasActiveInstrument    READ GetHasActiveInstrument    WRITE SetHasActiveInstrument NOTIFY HasActiveInstrumentChanged)
    Q_PROPERTY(QWeakPointer<CInstrument>          Instrument             READ GetInstrument             CONSTANT)
    Q_PROPERTY(CConnectionPageSettings*           ConnectionPageSettings READ GetConnectionPageSettings CONSTANT)
    // clang-format on

public:
    /// `settings` is not owned and must outlive the supervisor. Reads the connection settings.
    explicit CInstrumentSupervisor(CSettings* settings, QObject* parent = nullptr);
    ~CInstrumentSupervisor() override;

    QList<QSharedPointer<CInstrument>> GetAvailableInstruments() const { return m_AvailableInstruments; }
    bool GetHasActiveInstrument() const { return m_HasActiveInstrument; }
    void SetHasActiveInstrument(bool value);
    QWeakPointer<CInstrument> GetInstrument() const { return m_Instrument; }
    CConnectionPageSettings* GetConnectionPageSettings() { return &m_ConnectionPageSettings; }

    /// Registers a provider (not owned) and connects its `InstrumentListUpdated` to
    /// `RefreshAvailableInstruments`. Does not refresh by itself.
    void AddInstrumentListProvider(CInstrumentListProvider* provider);

    /// The first available instrument whose serial number equals the saved one, or null.
    QSharedPointer<CInstrument> GetDefaultInstrument() const;

    /// Disconnects the previous instrument when it is another one, then connects `instrument`
    /// (which may be null: then none is active). A failed or throwing `Connect` leaves no
    /// active instrument and writes `IsConnected` false on it.
    void SetActiveInstrument(QSharedPointer<CInstrument> instrument);
    /// Disconnects and forgets the active instrument.
    void ClearActiveInstrument();

    void SaveConnectionSettings(const QString& port, const QString& baudRate, const QString& name,
                                const QString& serialNumber);
    /// Passes the serial-port settings to every provider, in registration order.
    void SetSerialPortSettings(const QString& port, int baudRate);

signals:
    void HasActiveInstrumentChanged(bool value);
    /// Emitted at the end of every refresh, whatever changed.
    void AvailableInstrumentUpdated();

public slots:
    void RefreshAvailableInstruments();

private:
    void DisconnectQuietly(CInstrument& instrument);

    QList<QSharedPointer<CInstrument>> m_AvailableInstruments;
    bool m_HasActiveInstrument = false;
    QWeakPointer<CInstrument> m_Instrument;
    CConnectionPageSettings m_ConnectionPageSettings;
    QList<QPointer<CInstrumentListProvider>> m_Providers;
};
