// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "types/TypesExport.h"

class CInstrument;

/// Lists the instruments one driver can see.
///
/// Threading: the program calls the slots on the GUI thread. `InstrumentListUpdated` may be
/// emitted from any thread; the supervisor's connection is automatic, so its refresh (which
/// calls `GetInstrumentList`) always runs on the GUI thread. A provider that updates its list
/// from a thread of its own must therefore guard it.
///
/// Instruments are shared with the program through `QSharedPointer`. The program keeps the
/// active instrument only weakly: dropping an instrument from the list and releasing it makes
/// it disappear from the program at the next refresh.
class QUVEXAL_TYPES_EXPORT CInstrumentListProvider : public QObject
{
    Q_OBJECT
public:
    explicit CInstrumentListProvider(QObject* parent = nullptr);
    ~CInstrumentListProvider() override;

signals:
    void InstrumentListUpdated();

public slots:
    virtual QList<QSharedPointer<CInstrument>> GetInstrumentList() = 0;
    virtual void SetSerialPortSettings(QString port, int baudRate) = 0;
};
