// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/seams/CNotifier.h"

#include <QDebug>

namespace {

// Routes alarm notices to the installed notifier, or to the warning log while none is set; the
// fallback ignores the duration and does not beep.
class CLogNotifier final : public CNotifier
{
public:
    void ShowBalloon(const QString& title, const QString& message, int) override
    {
        qWarning().noquote() << "Alarm:" << title << "-" << message;
    }
    void Beep() override {}
};

CLogNotifier g_logNotifier;
CNotifier* g_notifier = nullptr;

}  // namespace

CNotifier::~CNotifier() = default;

CNotifier& CNotifier::Instance()
{
    return g_notifier ? *g_notifier : g_logNotifier;
}

CNotifier* CNotifier::SetInstance(CNotifier* notifier)
{
    // Null here means that the log notifier was in force.
    CNotifier* previous = g_notifier;
    g_notifier = notifier;
    return previous;
}
