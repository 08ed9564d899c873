// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CUnixSignalWatcher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

#ifdef Q_OS_UNIX
namespace {

// Carries a quit signal from the handler to the Qt event loop through a socket pair. The handler
// writes to end 0, the notifier watches end 1, and OnSignal takes the byte, records the request
// and quits. The pair is global because a signal handler is given no object, so only one watcher
// may exist at a time.
int g_signalSockets[2] = {-1, -1};

extern "C" void QuitSignalHandler(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe just means a quit is already pending.
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, sizeof(byte));
}

}  // namespace
#endif

CUnixSignalWatcher::CUnixSignalWatcher(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSockets) != 0) {
        qWarning() << "Cannot watch quit signals: no socket pair";
        return;
    }
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CUnixSignalWatcher::OnSignal);

    // Handlers go in last, so none can run before the sockets and the notifier exist.
    struct sigaction action = {};
    action.sa_handler = QuitSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#endif
}

CUnixSignalWatcher::~CUnixSignalWatcher()
{
#ifdef Q_OS_UNIX
    // Still -1 when the socket pair could not be made, and then no handler was installed either.
    if (g_signalSockets[0] >= 0) {
        // Default actions return before the sockets close, so no later signal writes to a closed
        // descriptor.
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        delete m_notifier;
        m_notifier = nullptr;
        ::close(g_signalSockets[0]);
        ::close(g_signalSockets[1]);
        g_signalSockets[0] = g_signalSockets[1] = -1;
    }
#endif
}

void CUnixSignalWatcher::OnSignal()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    // Left unread, the byte would make the notifier fire again and again.
    [[maybe_unused]] const ssize_t read = ::read(g_signalSockets[1], &byte, sizeof(byte));
#endif
    qInfo() << "Quit signal received";
    m_quitRequested = true;
    QCoreApplication::quit();
}
