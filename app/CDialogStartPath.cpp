// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CDialogStartPath.h"

#include <QDir>
#include <QFileInfo>

// Climbs from a wanted folder to the nearest one that exists, for folder dialogs directly and for
// save dialogs through the folder part of the proposed path.
QString CDialogStartPath::Folder(const QString& folder)
{
    if (folder.isEmpty()) {
        return QDir::homePath();
    }
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        // A root is its own parent, so the climb ends here when even that is missing.
        if (parent == path) {
            return QDir::homePath();
        }
        path = parent;
    }
    return path;
}

QString CDialogStartPath::ProposedFile(const QString& proposedPath)
{
    if (proposedPath.isEmpty()) {
        return proposedPath;
    }
    const QFileInfo proposed(proposedPath);
    const QString folder = proposed.absolutePath();
    if (QFileInfo(folder).isDir()) {
        return proposedPath;
    }
    // With only /data present, /data/gone/a.csv becomes /data/a.csv.
    return QDir(Folder(folder)).filePath(proposed.fileName());
}
