// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QtTest>

#include "app/CApplication.h"

// The application object inside the test process: what it publishes to QML, and the order
// in which it lets go at quit.
class tst_CApplication : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test, so the folder is in place before anything calls
    // Instance(). A failure here skips the tests.
    void initTestCase()
    {
        // An empty program folder: no plug-ins, so start-up waits the full 2000 ms once.
        QVERIFY(m_programDir.isValid());
        CApplication::ApplicationDirPath = m_programDir.path();
    }

    // The test functions run in the order they are declared and share one application object: this
    // one initializes it, and the next one takes it down.
    void publishesTheContextPropertiesAndFonts()
    {
        CApplication* application = CApplication::Instance();
        QVERIFY(application);
        QCOMPARE(CApplication::Instance(), application);
        application->Initialize();

        QQmlContext* context = application->GetEngine()->rootContext();
        QCOMPARE(context->contextProperty("QtVerSix").toBool(), false);
        QCOMPARE(context->contextProperty("AppName").toString(), QStringLiteral("Quvexal"));
        QCOMPARE(context->contextProperty("Version").toString(), QStringLiteral(QUVEXAL_VERSION));
        QCOMPARE(context->contextProperty("OrganizationName").toString(), QStringLiteral("Quorvane"));
        QCOMPARE(context->contextProperty("OrganizationLogo").toString(),
                 QStringLiteral("qrc:///Resources/Images/Quorvane.svg"));
        QVERIFY(context->contextProperty("SoftwareUpdateWebsite").toString().endsWith("/resources/downloads/"));
        // The settings object is reachable by two routes, the context property and the
        // application's own Qt property, and both must lead to the same object.
        QCOMPARE(context->contextProperty("Settings").value<QObject*>(), application->Settings());
        QCOMPARE(application->property("Settings").value<CSettings*>(), application->Settings());
        QVERIFY(context->contextProperty("Utils").value<QObject*>());
        QVERIFY(context->contextProperty("InstrumentSupervisor").value<QObject*>());
        QVERIFY(context->contextProperty("MainViewModel").value<QObject*>());
        // An unset name would give an invalid QVariant. So "debug" must be published, and as a
        // plain value, not an object.
        const QVariant debug = context->contextProperty("debug");
        QVERIFY(debug.isValid() && !debug.value<QObject*>());

        // The letter and number families the QML asks for; ids count from 0 in a process.
        QStringList families;
        // Each id adds the families of one loaded font, so a family shared by three fonts appears
        // three times. An id that was never given out adds nothing, and the comparison then fails
        // on length.
        for (int id = 0; id < 4; ++id) {
            families << QFontDatabase::applicationFontFamilies(id);
        }
        QCOMPARE(families, QStringList({"QVN Oxygen", "QVN Oxygen", "QVN Oxygen", "Oxygen Mono"}));

        // The engine has no root objects when the main QML could not be loaded.
        QVERIFY(!application->GetEngine()->rootObjects().isEmpty());
    }

    // Works on the application left by the test above and destroys it, so it has to stay last.
    void quitReleasesQmlFirstAndNeverRebuilds()
    {
        CApplication* application = CApplication::Instance();
        QVERIFY(application);
        QQmlContext* context = application->GetEngine()->rootContext();

        // Filled by the lambdas below as the objects die. Everything to be watched is fetched and
        // connected before the quit, because the context goes with the engine.
        QStringList order;
        const QList<QObject*> roots = application->GetEngine()->rootObjects();
        QVERIFY(!roots.isEmpty());
        connect(roots.first(), &QObject::destroyed, this, [&order]() { order << QStringLiteral("window"); });
        QObject* mainViewModel = context->contextProperty("MainViewModel").value<QObject*>();
        connect(mainViewModel, &QObject::destroyed, this, [&order]() { order << QStringLiteral("view model"); });
        QObject* settings = application->Settings();
        connect(settings, &QObject::destroyed, this, [&order]() { order << QStringLiteral("settings"); });
        // A QPointer turns null when its object is destroyed, so the checks below never touch a
        // dead object.
        QPointer<QObject> guard(application);
        const QPointer<QObject> utils(context->contextProperty("Utils").value<QObject*>());
        QVERIFY(utils);

        application->onAboutToQuit();
        // From here on no second application object is ever built.
        QVERIFY(!CApplication::Instance());
        // Instance() already gives null, yet the object itself still exists: its deletion waits
        // for the deferred delete sent next.
        QVERIFY(guard);

        // Test functions run outside an exec() loop, so deferred deletions have to be delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY(!utils);  // the helper published to QML goes with the application
        // Comparing the whole list also proves that each object was destroyed, and just once.
        QCOMPARE(order, QStringList({"window", "view model", "settings"}));
        QVERIFY(!CApplication::Instance());
    }

private:
    // Removes the folder when the test object is destroyed, after the last test.
    QTemporaryDir m_programDir;
};

QTEST_MAIN(tst_CApplication)
#include "tst_CApplication.moc"
