// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/QmlTestSupport.h"

#include <QDir>
#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/quick/CLogAxisGridItem.h"
#include "types/core/CUnits.h"

namespace {

// Collects warnings through a Qt message handler, prepares fonts and QML types, and hosts a single
// page in a window. Messages can come from any thread, so the mutex guards the list that
// KeepWarning fills and TakeWarnings empties. A page test calls PrepareForPages once, then fills
// the context of a CQmlPageHost before Show, since bindings are evaluated while the page is
// created.
QMutex g_mutex;
QStringList g_warnings;
// Set by CollectWarnings. A second call would store KeepWarning here, which would then call itself
// without end.
QtMessageHandler g_previous = nullptr;

void KeepWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        // The lock ends with this block, so the previous handler runs without the mutex held.
        QMutexLocker lock(&g_mutex);
        g_warnings << message;
    }
    g_previous(type, context, message);
}

}  // namespace

namespace QmlTestSupport {

void CollectWarnings() { g_previous = qInstallMessageHandler(KeepWarning); }

QStringList TakeWarnings()
{
    QMutexLocker lock(&g_mutex);
    QStringList result;
    result.swap(g_warnings);
    return result;
}

bool LoadApplicationFonts()
{
    bool all = true;
    for (const char* font : {":/Resources/Fonts/QVN-Oxygen-Regular.ttf", ":/Resources/Fonts/QVN-Oxygen-Bold.ttf",
                             ":/Resources/Fonts/QVN-Oxygen-Light.ttf", ":/Resources/Fonts/OxygenMono-Regular.ttf"}) {
        // The font is added before `all` is looked at, so one failure does not keep the remaining
        // fonts from loading.
        all = QFontDatabase::addApplicationFont(QString::fromLatin1(font)) >= 0 && all;
    }
    return all;
}

bool PrepareForPages()
{
    CollectWarnings();
    const bool fonts = LoadApplicationFonts();
    qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
    CLogAxisGridItem::RegisterQmlType();
    return fonts;
}

bool SaveScreenshot(const QImage& image, const QString& name)
{
    const QString dir = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // The suffix of `name` decides the image format.
    return !image.isNull() && image.save(dir + QLatin1Char('/') + name);
}

void ClickCentre(QQuickItem* item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QCoreApplication::processEvents();
}

}  // namespace QmlTestSupport

CQmlPageHost::CQmlPageHost() : m_engine(std::make_unique<QQmlEngine>()) {}

CQmlPageHost::~CQmlPageHost()
{
    // The window is only the visual parent of the page and does not delete it. After a failed Show
    // the pointer may be null, which delete accepts.
    delete m_page;
    m_window.reset();
    m_engine.reset();
}

QQmlContext* CQmlPageHost::Context() const { return m_engine->rootContext(); }

void CQmlPageHost::Show(const QUrl& url, const QSize& size)
{
    QQmlComponent component(m_engine.get(), url);
    QVERIFY2(!component.isError(), qPrintable(component.errorString()));
    m_page = qobject_cast<QQuickItem*>(component.create());
    QVERIFY(m_page);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    m_page->setParentItem(m_window->contentItem());
    // The content item does not resize its children, so the page needs the size as well as the
    // window.
    m_page->setSize(size);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}
