// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Alarm notices: the tray balloon and the system beep.
///
/// The desktop build installs a notifier that shows balloons on the tray icon (warning icon,
/// 5000 ms) and beeps; tests install a recording one. Without a tray (a headless machine or a
/// desktop without a system tray) the default notifier writes the notice to the log instead.
/// GUI thread only.
class CNotifier
{
public:
    virtual ~CNotifier();

    virtual void ShowBalloon(const QString& title, const QString& message, int durationMs = 5000) = 0;
    virtual void Beep() = 0;

    /// The notifier in force; never null.
    static CNotifier& Instance();
    /// Installs `notifier` (not owned) and returns the previous one; null restores the default.
    static CNotifier* SetInstance(CNotifier* notifier);
};
