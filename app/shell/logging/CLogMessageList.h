// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QSharedPointer>
#include <deque>
#include <functional>

#include "app/shell/logging/CLogMessage.h"

/// The bounded list of log entries shown by the log dialog, oldest first. GUI thread only:
/// the logger hands messages of other threads over through the event queue before they get
/// here.
class CLogMessageList : public QAbstractListModel
{
public:
    /// Returns the number of entries to keep; read at every append so that a changed
    /// setting applies to the next message. The owner binds it to `LogMaxHistoryCount`.
    using MaxCountProvider = std::function<qint64()>;

    enum Role
    {
        TimestampRole = 1,
        LevelRole = 2,
        MessageRole = 3
    };

    explicit CLogMessageList(MaxCountProvider maxCount);
    ~CLogMessageList() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Appends `message`; when the list already holds the maximum, the oldest entry goes
    /// first. At most one entry leaves per append, so lowering the maximum does not shrink
    /// the list at once. A maximum of 0 (or less) keeps only the newest entry.
    void AddMessage(QSharedPointer<CLogMessage> message);

    QSharedPointer<CLogMessage> At(int row) const;

private:
    MaxCountProvider m_maxCount;
    std::deque<QSharedPointer<CLogMessage>> m_messages;
};
