// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/logging/CLogMessage.h"

// Setters store the new value before signalling, so a directly connected slot already reads it
// back, and an equal value signals nothing.
CLogMessage::CLogMessage(QObject* parent) : QObject(parent) {}

CLogMessage::~CLogMessage() = default;

void CLogMessage::setLevel(eLevel level)
{
    if (level == m_level) {
        return;
    }
    m_level = level;
    emit LevelChanged(m_level);
}

void CLogMessage::setTimestamp(const QDateTime& timestamp)
{
    // QDateTime compares instants, so the same moment in another time zone counts as unchanged.
    if (timestamp == m_timestamp) {
        return;
    }
    m_timestamp = timestamp;
    emit TimestampChanged(m_timestamp);
}

void CLogMessage::setMessage(const QString& message)
{
    if (message == m_message) {
        return;
    }
    m_message = message;
    emit MessageChanged(m_message);
}
