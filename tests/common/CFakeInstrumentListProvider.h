// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QThread>
#include <functional>

#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"

/// A list provider that hands out the list the test sets. It records the thread of every read
/// and notices a read that starts while another is still running (`maxDepth` above 1); `onRead`
/// runs inside each read, to look at the world from there.
class CFakeInstrumentListProvider : public CInstrumentListProvider
{
    Q_OBJECT
public:
    QList<QSharedPointer<CInstrument>> instruments;
    QList<QPair<QString, int>> serialPortSettings;
    QList<QThread*> listReadOn;
    std::function<void()> onRead;
    int reads = 0;
    int maxDepth = 0;

    QList<QSharedPointer<CInstrument>> GetInstrumentList() override;
    void SetSerialPortSettings(QString port, int baudRate) override;

private:
    int m_depth = 0;
};
