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

    /// The date and time "yyyy.MM.ddTHH:mm:ss" that a file gave for a time stamp no QDateTime
    /// can hold (29 February of a common year, 24:00:00, a leap second 23:59:60), kept so the
    /// sample is written back as it was read; empty for every other sample. A text of any
    /// other layout is not kept.
    QString GetTimestampText() const;
    void SetTimestampText(const QString& text);
    /// The date-and-time part of the sample's text form: the Timestamp, else the kept text,
    /// else "0000.00.00T00:00:00" (no date), so that a written row is never malformed.
    QString DateTimeText() const;
    /// True for "yyyy.MM.ddTHH:mm:ss" made of digits where the pattern has letters.
    static bool HasDateTimeLayout(const QString& text);

private:
    QDateTime m_Timestamp;  // invalid until the creator stamps the sample
    quint64 m_Nanoseconds = 0;
};
