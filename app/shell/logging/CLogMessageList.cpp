// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/logging/CLogMessageList.h"

#include <utility>

#include "app/shell/logging/CLogger.h"

// Holds shared log entries in a deque and serves their fields to views by role. AddMessage asks
// the provider for the limit, drops at most the oldest row, then appends, announcing each step
// separately so that views and proxies stay in step with the deque.
CLogMessageList::CLogMessageList(MaxCountProvider maxCount) : m_maxCount(std::move(maxCount)) {}

CLogMessageList::~CLogMessageList() = default;

int CLogMessageList::rowCount(const QModelIndex& parent) const
{
    // The list is flat: an entry has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(m_messages.size());
}

QVariant CLogMessageList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const CLogMessage& message = *m_messages[static_cast<size_t>(index.row())];
    switch (role) {
        case TimestampRole:
            return CLogger::TimestampText(message.Timestamp());
        case LevelRole:
            // A plain int, which the filter proxy reads back with toInt() to compare with its
            // minimum.
            return static_cast<int>(message.Level());
        case MessageRole:
            return message.Message();
        default:
            return {};
    }
}

QHash<int, QByteArray> CLogMessageList::roleNames() const
{
    return {{TimestampRole, "timestamp"}, {LevelRole, "level"}, {MessageRole, "message"}};
}

void CLogMessageList::AddMessage(QSharedPointer<CLogMessage> message)
{
    if (!message) {
        return;
    }
    const qint64 maxCount = m_maxCount ? m_maxCount() : 0;
    // The emptiness check matters for a maximum of 0: the list then keeps the newest entry
    // instead of removing from an empty list.
    if (!m_messages.empty() && static_cast<qint64>(m_messages.size()) >= maxCount) {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_messages.pop_front();
        endRemoveRows();
    }
    // Counted after the removal: with a maximum of 3 and 3 entries held, the front leaves, 2
    // remain and the new entry becomes row 2.
    const int row = static_cast<int>(m_messages.size());
    beginInsertRows(QModelIndex(), row, row);
    m_messages.push_back(std::move(message));
    endInsertRows();
}

QSharedPointer<CLogMessage> CLogMessageList::At(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    return m_messages[static_cast<size_t>(row)];
}
