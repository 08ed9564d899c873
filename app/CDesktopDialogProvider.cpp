// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CDesktopDialogProvider.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The boxes have no parent: they are raised from QML, which has no widget to hang them on.
constexpr int kMinimumBoxSize = 200;

}  // namespace

bool CDesktopDialogProvider::Question(const QString& text, const QString& informativeText)
{
    QMessageBox box;
    box.setMinimumSize(kMinimumBoxSize, kMinimumBoxSize);
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setInformativeText(informativeText);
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
    QMessageBox box;
    box.setMinimumSize(kMinimumBoxSize, kMinimumBoxSize);
    switch (icon) {
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    box.setText(text);
    box.setInformativeText(informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

QString CDesktopDialogProvider::OpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

QString CDesktopDialogProvider::SaveFileName(const QString& caption, const QString& proposedPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, proposedPath, filter);
}

QString CDesktopDialogProvider::ExistingDirectory(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, folder);
}
