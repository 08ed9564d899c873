// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program the way a user does: a fresh account, the window opens, the session
// asks it to quit (SIGTERM), it shuts down in order and exits with 0.
class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void startsAndQuitsCleanly_data()
    {
        QTest::addColumn<QString>("quitAfter");  // the line on stderr after which SIGTERM is sent
        QTest::newRow("window open") << "Main window loaded";
        QTest::newRow("during the start-up wait") << "Loading Instrument plugin in";
    }

    void startsAndQuitsCleanly()
    {
        QFETCH(QString, quitAfter);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString dataHome = home.filePath(QStringLiteral(".local/share"));
        const QString appData = dataHome + QStringLiteral("/Quvexal");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        QDir().mkpath(home.filePath(QStringLiteral(".runtime")));
        QFile::setPermissions(home.filePath(QStringLiteral(".runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral(".runtime")));
        if (env.contains(QStringLiteral("DISPLAY")) && env.value(QStringLiteral("QT_QPA_PLATFORM")) != "offscreen") {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        } else {
            // No X server: the software scene graph draws without OpenGL.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        }

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QStringLiteral(QUVEXAL_BIN_DIR "/Quvexal"), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

        QByteArray stderrText;
        QElapsedTimer clock;
        clock.start();
        while (!stderrText.contains(quitAfter.toUtf8()) && clock.elapsed() < 20000 &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            stderrText += program.readAllStandardError();
        }
        QVERIFY2(stderrText.contains(quitAfter.toUtf8()), stderrText.constData());

        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        stderrText += program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, stderrText.constData());

        // The orderly path ran to its end: operation stopped, plug-ins unloaded, object gone.
        QVERIFY2(stderrText.contains("CApplication terminate"), stderrText.constData());
        QVERIFY2(stderrText.contains("CApplication destructor"), stderrText.constData());
        QVERIFY2(!stderrText.contains("QObject::~QObject: Timers cannot be stopped"), stderrText.constData());

        // A fresh account got its application-data folder (no organisation folder) and a log
        // that holds the start and the beginning of the shutdown, not what follows it.
        QFile log(appData + QStringLiteral("/Quvexal.log"));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QByteArray logText = log.readAll();
        QVERIFY(logText.contains("Loading Instrument plugin in"));
        QVERIFY(logText.contains("CApplication terminate"));
        QVERIFY(!logText.contains("CApplication terminated"));
        QVERIFY(!QDir(dataHome + QStringLiteral("/Quorvane")).exists());
        // Quitting writes no settings file; only the settings page does.
        QVERIFY(!QFile::exists(appData + QStringLiteral("/QuvexalApplicationSettings.xml")));

        if (quitAfter == QLatin1String("Main window loaded")) {
            // The window and the pages it shows at start-up load without QML warnings.
            QStringList qmlWarnings;
            for (const QByteArray& line : stderrText.split('\n')) {
                if (line.contains("qrc:/")) {
                    qmlWarnings << QString::fromUtf8(line);
                }
            }
            QVERIFY2(qmlWarnings.isEmpty(), qPrintable(qmlWarnings.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_Startup.moc"
