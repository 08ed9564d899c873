// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDebug>
#include <exception>

// Plug-ins are third-party code: an exception thrown by one of their operations must not
// unwind through a Qt slot (which would end the program). It is logged and the run goes on.
namespace OperationsDetail {

template <typename Call>
bool CallPlugin(const char* what, Call call)
{
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Plugin %1 failed: %2")
                                    .arg(QLatin1String(what), QString::fromLocal8Bit(error.what()).trimmed());
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Plugin %1 failed with an unknown error").arg(QLatin1String(what));
    }
    return false;
}

}  // namespace OperationsDetail
