// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

#include "app/shell/seams/CDialogProvider.h"

/// The real modal boxes and file dialogs of the desktop program (QMessageBox, QFileDialog).
/// Installed by the application object; tests keep their own provider instead.
class CDesktopDialogProvider final : public CDialogProvider
{
    Q_DECLARE_TR_FUNCTIONS(CDesktopDialogProvider)
public:
    bool Question(const QString& text, const QString& informativeText) override;
    void Message(Icon icon, const QString& text, const QString& informativeText) override;
    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString SaveFileName(const QString& caption, const QString& proposedPath, const QString& filter) override;
    QString ExistingDirectory(const QString& caption, const QString& folder) override;
};
