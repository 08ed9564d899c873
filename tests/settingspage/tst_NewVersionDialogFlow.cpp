// SPDX-License-Identifier: GPL-3.0-or-later
// The new-version dialog as the application object opens it: a skipped version is never
// offered again, "Skip this version" stores the version in the settings file, "Ignore" only
// closes.

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/CApplication.h"

class tst_NewVersionDialogFlow : public QObject
{
    Q_OBJECT

private:
    // Stands in as the program's directory and is deleted with the test object.
    QTemporaryDir m_programDir;
    CApplication* m_application = nullptr;

    QList<QObject*> Roots() const { return m_application->GetEngine()->rootObjects(); }

    // What the version checker does when it finds a newer version.
    void Announce(const QString& version)
    {
        // Called by name through the meta-object system; the result is false if no such slot or
        // invokable method exists.
        QVERIFY(QMetaObject::invokeMethod(m_application, "OnNewVersionAvailable", Q_ARG(QString, version)));
        QCoreApplication::processEvents();
    }

    QQuickWindow* NewestDialog() const
    {
        // The engine appends new roots, so the last one is the latest window. The title tells the
        // dialog from the main window.
        auto* window = qobject_cast<QQuickWindow*>(Roots().last());
        return window && window->title() == QLatin1String("Software update available") ? window : nullptr;
    }

    static void Click(QQuickWindow* window, const char* name)
    {
        auto* button = window->findChild<QQuickItem*>(QString::fromLatin1(name));
        QVERIFY(button);
        // Mouse events take window coordinates, so the centre is mapped out of the button: for 80
        // by 30 that is the point (40, 15) of the button.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
    }

    static QString StoredIgnoredVersion(const QString& programDir)
    {
        // A fresh object reads the file, so the answer does not come from the application's own
        // settings.
        CSettings fromFile(programDir);
        return fromFile.IgnoreSpecificVersion();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programDir.isValid());
        // Set before Instance(), so that the application starts with this directory.
        CApplication::ApplicationDirPath = m_programDir.path();
        // No version check at start-up: the test announces the versions itself.
        CSettings settings(m_programDir.path());
        settings.setCheckForNewVersion(false);
        QVERIFY(settings.WriteSettingsFile());

        m_application = CApplication::Instance();
        QVERIFY(m_application);
        m_application->Initialize();
        QVERIFY(!Roots().isEmpty());
    }

    void skippedVersionIsNotOffered()
    {
        // Set in memory only; no file is written for this.
        m_application->GetSettings().setIgnoreSpecificVersion(QStringLiteral("1.3.0"));
        const int roots = Roots().size();
        Announce(QStringLiteral("1.3.0"));
        QCOMPARE(Roots().size(), roots);
        // Holds only while no dialog has been opened, so this test must run before those that
        // announce 1.4.0 and 1.5.0.
        QVERIFY(!m_application->GetEngine()->rootContext()->contextProperty("NewVersion").isValid());
    }

    void skipThisVersionStoresIt()
    {
        const int roots = Roots().size();
        Announce(QStringLiteral("1.4.0"));
        QCOMPARE(Roots().size(), roots + 1);
        // Becomes null if the dialog is deleted on closing, which the wait below accepts as
        // closed.
        QPointer<QQuickWindow> dialog(NewestDialog());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_application->GetEngine()->rootContext()->contextProperty("NewVersion").toString(),
                 QStringLiteral("1.4.0"));
        QCOMPARE(dialog->findChild<QQuickItem*>(QStringLiteral("versionText"))->property("text").toString(),
                 QStringLiteral("The new version 1.4.0 of this software is available."));

        Click(dialog.data(), "skipVersionButton");

        QCOMPARE(m_application->GetSettings().IgnoreSpecificVersion(), QStringLiteral("1.4.0"));
        QCOMPARE(StoredIgnoredVersion(m_programDir.path()), QStringLiteral("1.4.0"));
        QTRY_VERIFY(!dialog || !dialog->isVisible());

        // Offered again later (the next start): no dialog.
        const int after = Roots().size();
        // Compared with a fresh count, because the closed dialog may or may not still be among the
        // roots.
        Announce(QStringLiteral("1.4.0"));
        QCOMPARE(Roots().size(), after);
    }

    void ignoreOnlyCloses()
    {
        Announce(QStringLiteral("1.5.0"));
        QPointer<QQuickWindow> dialog(NewestDialog());
        QVERIFY(dialog);
        QCOMPARE(m_application->GetEngine()->rootContext()->contextProperty("NewVersion").toString(),
                 QStringLiteral("1.5.0"));
        Click(dialog.data(), "ignoreVersionButton");
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // Still the version skipped in the previous test; 1.5.0 must not replace it.
        QCOMPARE(m_application->GetSettings().IgnoreSpecificVersion(), QStringLiteral("1.4.0"));
        QCOMPARE(StoredIgnoredVersion(m_programDir.path()), QStringLiteral("1.4.0"));
    }

    // Skipping the version already stored still writes the file.
    void skippingTheStoredVersionRewritesTheFile()
    {
        QObject* mainViewModel =
            m_application->GetEngine()->rootContext()->contextProperty("MainViewModel").value<QObject*>();
        QVERIFY(mainViewModel);
        // With the file gone, its return can only come from the call below, even though the
        // version is the same as before.
        QVERIFY(QFile::remove(CSettings::SettingsFilePath()));
        QVERIFY(QMetaObject::invokeMethod(mainViewModel, "ignoreSoftwareUpdate", Q_ARG(QString, "1.4.0")));
        QVERIFY(QFile::exists(CSettings::SettingsFilePath()));
        QCOMPARE(StoredIgnoredVersion(m_programDir.path()), QStringLiteral("1.4.0"));
    }

    void cleanupTestCase()
    {
        if (m_application) {
            m_application->onAboutToQuit();
            // Objects released by deleteLater() wait for an event loop, and none runs any more, so
            // their deletion is forced here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_MAIN(tst_NewVersionDialogFlow)
#include "tst_NewVersionDialogFlow.moc"
