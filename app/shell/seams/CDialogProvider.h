// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The one place where the program opens modal boxes and file dialogs.
///
/// Code never builds a QMessageBox or QFileDialog itself: it asks the installed provider, so
/// the desktop build shows real dialogs (see app/CDesktopDialogProvider) and tests install a
/// scripted provider that answers at once. With no provider installed, every question is
/// answered with Cancel and every dialog returns an empty path, which never loses data.
/// GUI thread only.
class CDialogProvider
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Critical
    };

    virtual ~CDialogProvider();

    /// Modal OK/Cancel box, Cancel being the default; true only for OK.
    virtual bool Question(const QString& text, const QString& informativeText) = 0;
    /// Modal box with a single OK button.
    virtual void Message(Icon icon, const QString& text, const QString& informativeText) = 0;

    /// File dialogs; an empty result means the user cancelled. `filter` is a Qt name filter
    /// such as "XML files (*.xml)".
    virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& proposedPath, const QString& filter) = 0;
    virtual QString ExistingDirectory(const QString& caption, const QString& folder) = 0;

    /// The provider in force; never null.
    static CDialogProvider& Instance();
    /// Installs `provider` (not owned) and returns the previous one; null restores the default.
    static CDialogProvider* SetInstance(CDialogProvider* provider);
};
