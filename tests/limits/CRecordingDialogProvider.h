// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

#include "app/shell/seams/CDialogProvider.h"

// Installed for the length of a test: records every message box instead of showing it, so a
// reader's error path runs to its end and the test can read what the user would have seen.
class CRecordingDialogProvider final : public CDialogProvider
{
public:
    struct Box
    {
        Icon icon;
        QString text;
        QString informativeText;
    };

    CRecordingDialogProvider() : m_previous(CDialogProvider::SetInstance(this)) {}
    ~CRecordingDialogProvider() override { CDialogProvider::SetInstance(m_previous); }
    CRecordingDialogProvider(const CRecordingDialogProvider&) = delete;
    CRecordingDialogProvider& operator=(const CRecordingDialogProvider&) = delete;

    bool Question(const QString&, const QString&) override { return false; }
    void Message(Icon icon, const QString& text, const QString& informativeText) override
    {
        boxes.append({icon, text, informativeText});
    }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString ExistingDirectory(const QString&, const QString&) override { return {}; }

    QVector<Box> boxes;

private:
    CDialogProvider* m_previous;
};
