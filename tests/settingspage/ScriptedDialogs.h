// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "app/shell/seams/CDialogProvider.h"

// Answers every question with `answer` at once and records each box as "text | informative",
// so a test sees what the user would have been shown. Installed for its lifetime.
class CScriptedDialogs final : public CDialogProvider
{
public:
    CScriptedDialogs() : m_previous(CDialogProvider::SetInstance(this)) {}
    ~CScriptedDialogs() override { CDialogProvider::SetInstance(m_previous); }

    bool Question(const QString& text, const QString& informativeText) override
    {
        questions << text + QStringLiteral(" | ") + informativeText;
        return answer;
    }
    void Message(Icon icon, const QString& text, const QString& informativeText) override
    {
        messages << text + QStringLiteral(" | ") + informativeText;
        icons << static_cast<int>(icon);
    }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(const QString&, const QString&) override { return {}; }

    bool answer = false;
    QStringList questions;
    QStringList messages;
    QList<int> icons;

private:
    CDialogProvider* m_previous = nullptr;
};
