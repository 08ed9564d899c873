// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/seams/CDialogProvider.h"

#include <QDebug>

namespace {

// Used until the application installs the desktop provider: answers like a user who cancels.
class CSilentDialogProvider final : public CDialogProvider
{
public:
    // False stands for Cancel, so a caller that asks before a step it cannot undo does not go
    // ahead.
    bool Question(const QString& text, const QString& informativeText) override
    {
        qDebug().noquote() << "Question answered with Cancel (no dialog provider):" << text << informativeText;
        return false;
    }
    void Message(Icon, const QString& text, const QString& informativeText) override
    {
        qDebug().noquote() << "Message not shown (no dialog provider):" << text << informativeText;
    }
    // An empty path is the cancelled result of all three file dialogs; unlike the two calls above,
    // they log nothing.
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(const QString&, const QString&) override { return {}; }
};

CSilentDialogProvider g_silentProvider;
// A plain pointer without a lock, hence the GUI-thread rule; null selects the silent provider.
CDialogProvider* g_provider = nullptr;

}  // namespace

CDialogProvider::~CDialogProvider() = default;

CDialogProvider& CDialogProvider::Instance()
{
    return g_provider ? *g_provider : g_silentProvider;
}

CDialogProvider* CDialogProvider::SetInstance(CDialogProvider* provider)
{
    // May be null; passing it back in later restores exactly the earlier state.
    CDialogProvider* previous = g_provider;
    g_provider = provider;
    return previous;
}
