// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QSystemTrayIcon>

#include "app/shell/seams/CNotifier.h"

/// Alarm notices on the desktop: a balloon with the warning icon on the tray icon and the
/// system beep. When the tray icon is gone or not shown (no system tray), the balloon is
/// written to the log instead, so no notice is lost.
class CTrayNotifier final : public CNotifier
{
public:
    explicit CTrayNotifier(QSystemTrayIcon* trayIcon);

    void ShowBalloon(const QString& title, const QString& message, int durationMs = 5000) override;
    void Beep() override;

private:
    QPointer<QSystemTrayIcon> m_trayIcon;
};
