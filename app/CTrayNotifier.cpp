// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CTrayNotifier.h"

#include <QApplication>
#include <QDebug>

// Routes each alarm notice to the tray icon or the log, deciding anew on every call because the
// icon may be hidden or deleted in between.
CTrayNotifier::CTrayNotifier(QSystemTrayIcon* trayIcon) : m_trayIcon(trayIcon) {}

void CTrayNotifier::ShowBalloon(const QString& title, const QString& message, int durationMs)
{
    if (m_trayIcon && m_trayIcon->isVisible() && QSystemTrayIcon::supportsMessages()) {
        m_trayIcon->showMessage(title, message, QSystemTrayIcon::Warning, durationMs);
        return;
    }
    qWarning().noquote() << "Alarm:" << title << "-" << message;
}

void CTrayNotifier::Beep() { QApplication::beep(); }
