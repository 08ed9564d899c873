// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/CScriptedDialogs.h"

namespace {

// Keeps a record of each dialog and answers it from a queue without waiting for a user.
// Construction installs the object as the current CDialogProvider and remembers the one it
// displaced; destruction puts that one back, so nested objects have to go in the reverse order of
// their creation. Code under test then reaches the overrides here, and the test reads the recorded
// boxes afterwards.
QStringList LinesOf(const QVector<CScriptedDialogs::Box>& boxes)
{
    QStringList lines;
    for (const CScriptedDialogs::Box& box : boxes) {
        lines << box.Line();
    }
    return lines;
}

}  // namespace

QString CScriptedDialogs::Box::Line() const { return text + QStringLiteral(" | ") + informativeText; }

CScriptedDialogs::CScriptedDialogs() : m_previous(CDialogProvider::SetInstance(this)) {}

CScriptedDialogs::~CScriptedDialogs() { CDialogProvider::SetInstance(m_previous); }

QStringList CScriptedDialogs::QuestionTexts() const
{
    QStringList texts;
    for (const Box& box : questions) {
        texts << box.text;
    }
    return texts;
}

QStringList CScriptedDialogs::QuestionLines() const { return LinesOf(questions); }

QStringList CScriptedDialogs::MessageLines() const { return LinesOf(messages); }

bool CScriptedDialogs::Question(const QString& text, const QString& informativeText)
{
    questions.append({Icon::Information, text, informativeText});
    // Runs before the answer is picked, so the hook can still change `answers` or `answer` for
    // this very question.
    if (onQuestion) {
        onQuestion();
    }
    // With `answers` {true} and `answer` false, the first question gets true and the second false.
    return answers.isEmpty() ? answer : answers.takeFirst();
}

void CScriptedDialogs::Message(Icon icon, const QString& text, const QString& informativeText)
{
    messages.append({icon, text, informativeText});
}

QString CScriptedDialogs::OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    fileDialogs.append({QStringLiteral("open"), caption, folder, filter});
    // All three dialog kinds draw from this one queue, so its entries must follow the order in
    // which the dialogs open.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString CScriptedDialogs::SaveFileName(const QString& caption, const QString& proposedPath, const QString& filter)
{
    fileDialogs.append({QStringLiteral("save"), caption, proposedPath, filter});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString CScriptedDialogs::ExistingDirectory(const QString& caption, const QString& folder)
{
    fileDialogs.append({QStringLiteral("folder"), caption, folder, QString()});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}
