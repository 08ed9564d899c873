// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// Where the file dialogs start. A folder that does not exist (the documents folder of an
/// account that has none yet, a drive that is no longer there) would make the dialog fall back
/// to the program's working folder, and a recording saved there is hard to find again; the
/// nearest folder above it that exists is taken instead.
class CDialogStartPath
{
public:
    /// `folder` when it exists, else its nearest existing parent folder; the home folder when
    /// none of them exists or `folder` is empty.
    static QString Folder(const QString& folder);
    /// A proposed file path with its folder replaced as `Folder` does; the file name is kept.
    static QString ProposedFile(const QString& proposedPath);
};
