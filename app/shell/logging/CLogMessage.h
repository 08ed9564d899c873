// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

/// One entry of the in-program log list. Created on the GUI thread by the logger and shared
/// between the list and whatever QML delegate shows it.
class CLogMessage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(eLevel Level READ Level WRITE setLevel NOTIFY LevelChanged)
    Q_PROPERTY(QDateTime Timestamp READ Timestamp WRITE setTimestamp NOTIFY TimestampChanged)
    Q_PROPERTY(QString Message READ Message WRITE setMessage NOTIFY MessageChanged)

public:
    enum eLevel
    {
        DEBUG = 0,
        INFO = 1,
        WARNING = 2,
        CRITICAL = 3,
        FATAL = 4
    };
    Q_ENUM(eLevel)

    explicit CLogMessage(QObject* parent = nullptr);
    ~CLogMessage() override;

    eLevel Level() const { return m_level; }
    QDateTime Timestamp() const { return m_timestamp; }
    QString Message() const { return m_message; }

    void setLevel(eLevel level);
    void setTimestamp(const QDateTime& timestamp);
    void setMessage(const QString& message);

signals:
    void LevelChanged(CLogMessage::eLevel value);
    void TimestampChanged(QDateTime value);
    void MessageChanged(QString value);

private:
    // The logger always sets the level; DEBUG only keeps the member initialised.
    eLevel m_level = DEBUG;
    QDateTime m_timestamp;
    QString m_message;
};
