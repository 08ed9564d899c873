// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "app/shell/seams/CDialogProvider.h"

/// Installed for its lifetime in place of the real boxes: answers every question at once, keeps
/// every box the user would have been shown, and answers file dialogs from `fileAnswers` (else
/// cancels them), so a test never blocks and can read what was said.
class CScriptedDialogs final : public CDialogProvider
{
public:
    struct Box
    {
        Icon icon = Icon::Information;  ///< a question has none; left Information
        QString text;
        QString informativeText;

        /// "text | informative text"
        QString Line() const;
    };

    CScriptedDialogs();
    ~CScriptedDialogs() override;
    CScriptedDialogs(const CScriptedDialogs&) = delete;
    CScriptedDialogs& operator=(const CScriptedDialogs&) = delete;

    /// The answers to the next questions, in order; once used up, every question gets `answer`.
    QList<bool> answers;
    bool answer = false;
    /// Runs while a question is "open", after it has been recorded.
    std::function<void()> onQuestion;

    QVector<Box> questions;
    QVector<Box> messages;

    /// One file or folder dialog as it was opened.
    struct FileDialog
    {
        QString kind;  ///< "open", "save" or "folder"
        QString caption;
        QString path;  ///< start folder or proposed path
        QString filter;
    };
    /// The answers to the next file and folder dialogs, in order; once used up, every dialog is
    /// cancelled (an empty path).
    QStringList fileAnswers;
    QVector<FileDialog> fileDialogs;

    /// The texts of the questions, in order.
    QStringList QuestionTexts() const;
    /// The questions and the message boxes as their lines, in order.
    QStringList QuestionLines() const;
    QStringList MessageLines() const;

    bool Question(const QString& text, const QString& informativeText) override;
    void Message(Icon icon, const QString& text, const QString& informativeText) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& proposedPath, const QString& filter) override;
    QString ExistingDirectory(const QString& caption, const QString& folder) override;

private:
    CDialogProvider* m_previous = nullptr;
};
