// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM and SIGINT (a session logging out, kill, Ctrl+C in a terminal) into an
/// orderly quit, so the active operation still saves its parameter file and the plug-ins
/// are stopped.
///
/// The signal handler only writes one byte to a socket pair; the quit itself runs on the GUI
/// thread when the event loop reads it. A signal that arrives before the main event loop
/// runs is remembered and honoured as soon as it starts. Does nothing on platforms without
/// POSIX signals.
class CUnixSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CUnixSignalWatcher(QObject* parent = nullptr);
    ~CUnixSignalWatcher() override;

    /// Whether a quit signal has arrived since start-up.
    bool QuitRequested() const { return m_quitRequested; }

private:
    void OnSignal();

    QSocketNotifier* m_notifier = nullptr;
    bool m_quitRequested = false;
};
