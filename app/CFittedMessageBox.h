// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

/// A modal message box that is at least 200 x 200 and wide enough for its texts.
///
/// QMessageBox sizes itself to its first line: a short title above a longer informative text
/// gives a narrow box in which the informative text wraps over several lines, and a long
/// address wraps anywhere. This box keeps each line of both texts on one line up to a width
/// that still fits the screen comfortably, and wraps only beyond it.
class CFittedMessageBox final : public QMessageBox
{
    Q_OBJECT
public:
    static constexpr int kMinimumSide = 200;

    CFittedMessageBox(Icon icon, const QString& text, const QString& informativeText);

    /// The widest a line of text may be before it wraps, for a screen of `availableWidth`.
    static int TextWidthLimit(int availableWidth);

    /// Shows the box modally; afterwards the window that had the keyboard has it again.
    int exec() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FitLabelsToText();
    void KeepMinimumSize();
};
