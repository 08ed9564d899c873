// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>

#include "types/TypesExport.h"

// The time stamp of one sample: a date-time read to the whole second plus the fraction of
// that second in nanoseconds.
class QUVEXAL_TYPES_EXPORT CTimestampableResult : public QObject
{
    Q_OBJECT
public:
    explicit CTimestampableResult(QObject* parent = nullptr);
    ~CTimestampableResult() override;

    const QDateTime& GetTimestamp() const { return m_Timestamp; }
    void SetTimestamp(const QDateTime& timestamp) { m_Timestamp = timestamp; }

    quint64 GetNanoseconds() const { return m_Nanoseconds; }
    void SetNanoseconds(quint64 nanoseconds) { m_Nanoseconds = nanoseconds; }

private:
    QDateTime m_Timestamp;  // invalid until the creator stamps the sample
    quint64 m_Nanoseconds = 0;
};
