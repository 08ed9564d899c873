// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CFittedMessageBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int kLargestTextWidth = 640;

/// The width of the widest line of `label`'s text drawn in its font, rich text read as such.
int OneLineWidth(const QLabel& label)
{
    QString text = label.text();
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    const QFontMetrics metrics(label.font());
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    // Room for the rounding of the layout and the label's own margin.
    return width + 2 * label.margin() + 4;
}

}  // namespace

CFittedMessageBox::CFittedMessageBox(Icon icon, const QString& text, const QString& informativeText)
{
    setIcon(icon);
    setText(text);
    setInformativeText(informativeText);
    setMinimumSize(kMinimumSide, kMinimumSide);
}

int CFittedMessageBox::TextWidthLimit(int availableWidth)
{
    // Leave room for the icon and the margins on a small screen.
    return std::max(kMinimumSide, std::min(kLargestTextWidth, availableWidth / 2));
}

void CFittedMessageBox::FitLabelsToText()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int limit = TextWidthLimit(screen ? screen->availableGeometry().width() : 1024);
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = findChild<QLabel*>(QLatin1String(name))) {
            label->setMinimumWidth(std::min(OneLineWidth(*label), limit));
        }
    }
}

int CFittedMessageBox::exec()
{
    // Without a window manager nobody gives the main window the keyboard back.
    const QPointer<QWindow> previous = QGuiApplication::focusWindow();
    const int result = QMessageBox::exec();
    if (previous) {
        previous->requestActivate();
    }
    return result;
}

void CFittedMessageBox::KeepMinimumSize()
{
    if (width() < kMinimumSide || height() < kMinimumSide) {
        setFixedSize(std::max(width(), kMinimumSide), std::max(height(), kMinimumSide));
    }
}

void CFittedMessageBox::showEvent(QShowEvent* event)
{
    // The labels exist once the texts are set; the base class fixes the size when shown.
    FitLabelsToText();
    QMessageBox::showEvent(event);
    KeepMinimumSize();
    // The box takes the keyboard, so Enter or Escape answers it also where no window manager
    // hands the focus to a new window.
    activateWindow();
}

bool CFittedMessageBox::event(QEvent* event)
{
    const bool handled = QMessageBox::event(event);
    // The base class fixes its size to its layout again after it is shown.
    if (event->type() == QEvent::LayoutRequest) {
        KeepMinimumSize();
    }
    return handled;
}
