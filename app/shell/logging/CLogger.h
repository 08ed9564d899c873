// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextStream>
#include <functional>

#include "app/shell/logging/CLogMessage.h"

class CLogFilterProxyModel;
class CLogMessageList;

/// The log file "Quvexal.log" and the routing of every Qt message to it and to the log list.
///
/// The application's message handler calls HandleMessage() from whatever thread logged. The
/// file line is written on that thread under the mutex; the list entry and the last-messages
/// line are changed on the logger's own (GUI) thread only: from another thread they travel
/// through the event queue.
class CLogger : public QObject
{
    Q_OBJECT

public:
    /// Receives the newest line at or above the filter's level; the owner's setter compares
    /// and signals only on a change.
    using LastMessageSink = std::function<void(const QString& line)>;

    static constexpr const char* kLogFileName = "Quvexal.log";

    /// Starts a fresh log file in `folder`, creating the folder when it is missing.
    explicit CLogger(const QString& folder, QObject* parent = nullptr);
    ~CLogger() override;

    /// Where list entries and the last-messages line go. Not owned; any of them may be null.
    /// Call on the logger's thread.
    void Attach(CLogMessageList* list, const CLogFilterProxyModel* filter, LastMessageSink lastMessages);

    /// The whole routing of one message: known harmless warnings are dropped, the rest is
    /// written to the file and listed. Safe from any thread.
    void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

    /// Appends one line to the log file and flushes it. Safe from any thread.
    void Write(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QString FilePath() const { return m_file.fileName(); }
    bool IsFileOpen() const { return m_file.isOpen(); }

    /// Warnings that are noise for the user ("Ignored NaN" ...); other types always pass.
    static bool IsDropped(QtMsgType type, const QString& message);
    /// The list level of a message: QML engine warnings are listed as debug entries.
    static CLogMessage::eLevel ListLevel(QtMsgType type, const QString& message);
    /// "DEBUG", "INFO", "WARN", "CRIT", "FATAL"; empty for an unknown type.
    static QString FileLevelWord(QtMsgType type);
    static QString LevelWord(CLogMessage::eLevel level);
    /// ISO 8601 local time with milliseconds, as in the file and the list.
    static QString TimestampText(const QDateTime& time);
    /// "[WORD] time - message (file:line, function)\n"; the message is taken literally.
    static QString FileLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                            const QDateTime& time);
    /// "[WORD] time - message\n", the last-messages line.
    static QString LastMessageLine(CLogMessage::eLevel level, const QDateTime& time, const QString& message);

private:
    void Deliver(CLogMessage::eLevel level, const QDateTime& time, const QString& message);

    QMutex m_mutex;  ///< Protects m_file and m_stream.
    QFile m_file;
    QTextStream m_stream;

    // GUI-thread side; only touched in Deliver() and Attach().
    QPointer<CLogMessageList> m_list;
    QPointer<const CLogFilterProxyModel> m_filter;
    LastMessageSink m_lastMessages;
};
