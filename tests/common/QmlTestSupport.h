// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

class QQmlContext;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

/// What the tests that load the QML of the resource bundle share.
namespace QmlTestSupport {

/// From now on keeps every message above debug and info level (the QML warnings among them)
/// until it is taken; each still reaches the handler that was installed before. Call once.
void CollectWarnings();
/// The messages kept since the last call.
QStringList TakeWarnings();
/// Adds the program's fonts from the resource bundle, as it does at start-up; false when one
/// cannot be added.
bool LoadApplicationFonts();
/// What the program does before it shows its first page, for the tests that show pages:
/// CollectWarnings, LoadApplicationFonts and the registration of the Unit type ("Quvexal.CUnit");
/// false when a font cannot be added. Call once.
bool PrepareForPages();
/// Saves `image` as `name` in the folder "screenshots" of the working folder; false when it
/// cannot.
bool SaveScreenshot(const QImage& image, const QString& name);
/// Clicks the centre of `item` in its window and lets the click be handled; fails the running
/// test when there is no item.
void ClickCentre(QQuickItem* item);

}  // namespace QmlTestSupport

/// A page of the resource bundle in a window of its own, made the way the main window shows a
/// page: the engine first, whose root context the test fills, then the page. Destroys the page,
/// the window and the engine in that order, before the test lets go of what the page shows.
class CQmlPageHost
{
public:
    CQmlPageHost();
    ~CQmlPageHost();
    CQmlPageHost(const CQmlPageHost&) = delete;
    CQmlPageHost& operator=(const CQmlPageHost&) = delete;

    QQmlContext* Context() const;
    /// Creates the page of `url`, filling a window of `size`, shows it and waits until the
    /// window is active; fails the running test when it cannot.
    void Show(const QUrl& url, const QSize& size);

    QQuickItem* Page() const { return m_page; }
    QQuickWindow* Window() const { return m_window.get(); }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_page = nullptr;
};
