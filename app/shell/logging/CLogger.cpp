// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/logging/CLogger.h"

#include <QDir>
#include <QMutexLocker>
#include <QThread>
#include <utility>

#include "app/shell/logging/CLogFilterProxyModel.h"
#include "app/shell/logging/CLogMessageList.h"
#include "app/shell/seams/CClock.h"

namespace {

// Set while this thread is inside HandleMessage: a message raised by the routing itself (a
// model notification, a failing write) must not come back in, because the mutex is not
// recursive and the list would be re-entered. Qt's handler already guards this; the flag
// also covers callers that invoke HandleMessage directly.
thread_local bool t_handling = false;

class CHandlingGuard
{
public:
    CHandlingGuard() { t_handling = true; }
    ~CHandlingGuard() { t_handling = false; }
    CHandlingGuard(const CHandlingGuard&) = delete;
    CHandlingGuard& operator=(const CHandlingGuard&) = delete;
};

}  // namespace

CLogger::CLogger(const QString& folder, QObject* parent) : QObject(parent)
{
    // Creating the folder here keeps the log of a first run, before anything else has made
    // the application-data folder.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QString::fromLatin1(kLogFileName));
    m_file.setFileName(path);
    if (m_file.exists()) {
        m_file.remove();
    }
    // The log is appended line by line and flushed at once so that the lines before a crash
    // survive it; a save-and-commit file would lose them all.
    if (m_file.open(QIODevice::Append | QIODevice::Text)) {
        m_stream.setDevice(&m_file);
        m_stream.setCodec("UTF-8");
    }
}

CLogger::~CLogger()
{
    QMutexLocker locker(&m_mutex);
    m_stream.flush();
    m_stream.setDevice(nullptr);
    m_file.close();
}

void CLogger::Attach(CLogMessageList* list, const CLogFilterProxyModel* filter, LastMessageSink lastMessages)
{
    m_list = list;
    m_filter = filter;
    m_lastMessages = std::move(lastMessages);
}

void CLogger::HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_handling || IsDropped(type, message)) {
        return;
    }
    CHandlingGuard guard;

    const QDateTime now = CClock::CurrentDateTime();
    Write(type, context, message);

    const CLogMessage::eLevel level = ListLevel(type, message);
    if (QThread::currentThread() == thread()) {
        Deliver(level, now, message);
    } else {
        // The list and the last-messages line are bound to QML and live on the GUI thread.
        // A queued call to this object is dropped by Qt if the logger is gone by then.
        QMetaObject::invokeMethod(
            this, [this, level, now, message]() { Deliver(level, now, message); }, Qt::QueuedConnection);
    }
}

void CLogger::Write(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString line = FileLine(type, context, message, CClock::CurrentDateTime());
    QMutexLocker locker(&m_mutex);
    if (!m_file.isOpen()) {
        return;
    }
    m_stream << line;
    m_stream.flush();
}

void CLogger::Deliver(CLogMessage::eLevel level, const QDateTime& time, const QString& message)
{
    auto entry = QSharedPointer<CLogMessage>::create();
    entry->setLevel(level);
    entry->setMessage(message);
    entry->setTimestamp(time);
    if (m_list) {
        m_list->AddMessage(entry);
    }
    const int minLevel = m_filter ? m_filter->MinLevel() : CLogMessage::WARNING;
    if (m_lastMessages && static_cast<int>(entry->Level()) >= minLevel) {
        m_lastMessages(LastMessageLine(entry->Level(), entry->Timestamp(), entry->Message()));
    }
}

bool CLogger::IsDropped(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg &&
           (message.contains(QLatin1String("Ignored NaN")) || message.contains(QLatin1String("obtain clipboard")) ||
            message.contains(QLatin1String("Logarithms of zero")));
}

CLogMessage::eLevel CLogger::ListLevel(QtMsgType type, const QString& message)
{
    switch (type) {
        case QtDebugMsg:
            return CLogMessage::DEBUG;
        case QtInfoMsg:
            return CLogMessage::INFO;
        case QtWarningMsg:
            if (message.contains(QLatin1String("qrc:")) || message.contains(QLatin1String("QQuick")) ||
                message.contains(QLatin1String("qml"))) {
                return CLogMessage::DEBUG;
            }
            return CLogMessage::WARNING;
        case QtCriticalMsg:
            return CLogMessage::CRITICAL;
        case QtFatalMsg:
            return CLogMessage::FATAL;
    }
    return CLogMessage::DEBUG;
}

QString CLogger::FileLevelWord(QtMsgType type)
{
    switch (type) {
        case QtDebugMsg:
            return QStringLiteral("DEBUG");
        case QtWarningMsg:
            return QStringLiteral("WARN");
        case QtCriticalMsg:
            return QStringLiteral("CRIT");
        case QtFatalMsg:
            return QStringLiteral("FATAL");
        case QtInfoMsg:
            return QStringLiteral("INFO");
    }
    return {};
}

QString CLogger::LevelWord(CLogMessage::eLevel level)
{
    switch (level) {
        case CLogMessage::DEBUG:
            return QStringLiteral("DEBUG");
        case CLogMessage::INFO:
            return QStringLiteral("INFO");
        case CLogMessage::WARNING:
            return QStringLiteral("WARN");
        case CLogMessage::CRITICAL:
            return QStringLiteral("CRIT");
        case CLogMessage::FATAL:
            return QStringLiteral("FATAL");
    }
    return {};
}

QString CLogger::TimestampText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString CLogger::FileLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                          const QDateTime& time)
{
    // One multi-argument arg() replaces all markers in one pass, so a "%1" inside the
    // message stays as it is.
    return QStringLiteral("[%1] %2 - %3 (%4:%5, %6)\n")
        .arg(FileLevelWord(type), TimestampText(time), message, QString::fromUtf8(context.file),
             QString::number(context.line), QString::fromUtf8(context.function));
}

QString CLogger::LastMessageLine(CLogMessage::eLevel level, const QDateTime& time, const QString& message)
{
    return QStringLiteral("[%1] %2 - %3\n").arg(LevelWord(level), TimestampText(time), message);
}
