// SPDX-License-Identifier: GPL-3.0-or-later
#include "CFakeInstrumentListProvider.h"

#include <algorithm>

// Counts each list read and notes its thread; the depth is raised around `onRead`, so a read
// nested in that callback brings `maxDepth` to 2.
QList<QSharedPointer<CInstrument>> CFakeInstrumentListProvider::GetInstrumentList()
{
    ++reads;
    listReadOn.append(QThread::currentThread());
    ++m_depth;
    maxDepth = std::max(maxDepth, m_depth);
    if (onRead) {
        onRead();
    }
    --m_depth;
    return instruments;
}

void CFakeInstrumentListProvider::SetSerialPortSettings(QString port, int baudRate)
{
    serialPortSettings.append({port, baudRate});
}
