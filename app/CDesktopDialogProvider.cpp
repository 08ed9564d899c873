// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CDesktopDialogProvider.h"

#include <QFileDialog>
#include <QPushButton>

#include "app/CDialogStartPath.h"
#include "app/CFittedMessageBox.h"

// The boxes have no parent: they are raised from QML, which has no widget to hang them on.

bool CDesktopDialogProvider::Question(const QString& text, const QString& informativeText)
{
    CFittedMessageBox box(QMessageBox::Warning, text, informativeText);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Ok)->setText(tr("OK"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    // Cancel is the default and the answer when the box is closed: a stray Enter or the
    // window's close button never throws data away.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void CDesktopDialogProvider::Message(Icon icon, const QString& text, const QString& informativeText)
{
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
        case Icon::Information:
            boxIcon = QMessageBox::Information;
            break;
        case Icon::Warning:
            boxIcon = QMessageBox::Warning;
            break;
        case Icon::Critical:
            boxIcon = QMessageBox::Critical;
            break;
    }
    CFittedMessageBox box(boxIcon, text, informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

QString CDesktopDialogProvider::OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, CDialogStartPath::Folder(folder), filter);
}

QString CDesktopDialogProvider::SaveFileName(const QString& caption, const QString& proposedPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, CDialogStartPath::ProposedFile(proposedPath), filter);
}

QString CDesktopDialogProvider::ExistingDirectory(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, CDialogStartPath::Folder(folder));
}
