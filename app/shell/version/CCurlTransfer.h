// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

/// One download with libcurl's multi interface, driven by the event loop of the thread that
/// owns the object: a socket notifier per socket libcurl watches and one timer for libcurl's
/// time-outs. Start() returns at once and nothing ever waits on the network, so the user
/// interface stays live whatever the server does; no thread is created for it.
class CCurlTransfer : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString url;
        /// A CA bundle to trust instead of the system's; empty for the system's.
        QString caFile;
        long connectTimeoutMs = 0;
        long totalTimeoutMs = 0;
        /// Larger answers end the transfer with a write error.
        qint64 maxBytes = 0;
    };

    explicit CCurlTransfer(QObject* parent = nullptr);
    ~CCurlTransfer() override;
    CCurlTransfer(const CCurlTransfer&) = delete;
    CCurlTransfer& operator=(const CCurlTransfer&) = delete;

    /// Begins the download; false when libcurl could not be set up (nothing is running then).
    /// A transfer still running is abandoned first.
    bool Start(const Options& options);
    bool IsRunning() const { return m_easy != nullptr; }

    /// The outcome once Finished() was emitted: libcurl's result code (0 for success), the
    /// answer received and whether it was cut because it exceeded the size limit.
    int Result() const { return m_result; }
    QByteArray TakeBody() { return std::move(m_body); }
    bool TooLarge() const { return m_tooLarge; }

signals:
    /// Once per started transfer, from the event loop, never from inside Start().
    void Finished();

private:
    static int OnSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int OnTimer(void* multi, long timeoutMs, void* self);
    static size_t OnData(char* data, size_t size, size_t count, void* self);

    void WatchSocket(int socket, int what);
    void Drive(int socket, int events);
    void CollectDone();
    void Abandon();

    void* m_multi = nullptr;  ///< CURLM
    void* m_easy = nullptr;   ///< CURL, while a transfer runs
    QTimer m_timer;
    /// Per socket libcurl watches: the notifiers for reading and for writing.
    QHash<int, QPair<QSocketNotifier*, QSocketNotifier*>> m_notifiers;
    QByteArray m_url;
    QByteArray m_caFile;
    QByteArray m_body;
    qint64 m_maxBytes = 0;
    bool m_tooLarge = false;
    int m_result = 0;
};
