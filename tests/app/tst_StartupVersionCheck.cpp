// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QFile>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "app/CApplication.h"
#include "app/shell/version/CVersionChecker.h"

// The start-up version check against a local server that takes its time: the application
// object starts, its window comes up and the event loop runs while the server is still silent;
// the answer, when it comes, still opens the new-version dialog.
class tst_StartupVersionCheck : public QObject
{
    Q_OBJECT
private slots:
    void windowComesUpWhileTheServerIsSilent()
    {
        QTemporaryDir programDir;  // no plug-ins
        QVERIFY(programDir.isValid());
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> clients;
        connect(&server, &QTcpServer::newConnection, this, [&]() { clients << server.nextPendingConnection(); });
        CApplication::ApplicationDirPath = programDir.path();
        CApplication::VersionsFileUrlOverride =
            QStringLiteral("http://127.0.0.1:%1/versions/Versions.xml").arg(server.serverPort());

        CApplication* application = CApplication::Instance();
        QVERIFY(application);
        QVERIFY(application->GetSettings().CheckForNewVersion());
        application->Initialize();
        QElapsedTimer sinceStart;
        sinceStart.start();

        // Initialize has not waited for the server: the check is still under way.
        CVersionChecker* checker = application->GetVersionChecker();
        QVERIFY(checker);
        QVERIFY(checker->IsRunning());
        QSignalSpy finished(checker, &CVersionChecker::Finished);
        const QList<QObject*> roots = application->GetEngine()->rootObjects();
        QCOMPARE(roots.size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(roots.first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, 1000));
        qInfo("window exposed %lld ms after the start-up steps, the server silent", sinceStart.elapsed());
        QTRY_COMPARE_WITH_TIMEOUT(clients.size(), 1, 3000);
        QVERIFY(checker->IsRunning());
        QVERIFY(finished.isEmpty());

        // The server answers late, and the news still reaches the user.
        QFile versions(QStringLiteral(QUVEXAL_TEST_DATA_DIR "/version/newer.xml"));
        QVERIFY(versions.open(QIODevice::ReadOnly));
        const QByteArray body = versions.readAll();
        clients.first()->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                               "\r\nConnection: close\r\n\r\n" + body);
        QVERIFY(finished.wait(5000));
        QTRY_COMPARE(application->GetEngine()->rootObjects().size(), 2);
        QCOMPARE(application->GetEngine()->rootContext()->contextProperty("NewVersion").toString(),
                 QStringLiteral("1.3.0"));

        application->onAboutToQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CApplication::VersionsFileUrlOverride.clear();
    }
};

QTEST_MAIN(tst_StartupVersionCheck)
#include "tst_StartupVersionCheck.moc"
