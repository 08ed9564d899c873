// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/common/ProgramUnderTest.h"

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
        const QString dataHome = ProgramUnderTest::DataHome(home.path());
        const QString appData = ProgramUnderTest::AppDataFolder(home.path());

        QProcess program;
        QVERIFY2(ProgramUnderTest::Start(program, ProgramUnderTest::FreshAccount(home.path())),
                 qPrintable(program.errorString()));

        QByteArray stderrText;
        QVERIFY2(ProgramUnderTest::ReadErrorUntil(program, stderrText, quitAfter.toUtf8()), stderrText.constData());

        QVERIFY(ProgramUnderTest::Terminate(program, stderrText));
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
        // A line names the place that logged it, also in an optimised build.
        QString pluginLine;
        for (const QByteArray& line : logText.split('\n')) {
            if (line.contains("Loading Instrument plugin in")) {
                pluginLine = QString::fromUtf8(line);
            }
        }
        const QRegularExpression placed(QStringLiteral(
            R"(^\[INFO\] \S+ - Loading Instrument plugin in .* \(\S*/app/shell/plugins/CPluginsManager\.cpp:[1-9][0-9]*, )"
            R"(.*CPluginsManager::LoadInstrumentPlugins\(.*\)\)$)"));
        QVERIFY2(placed.match(pluginLine).hasMatch(), qPrintable(pluginLine));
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
