// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QtTest>

#include "app/CApplication.h"
#include "app/shell/utils/ApplicationConstants.h"

// A damaged application settings file at start-up: the program starts with the defaults, the
// log file and the status bar say so, and the damaged file is kept aside for the user.
class tst_DamagedSettings : public QObject
{
    Q_OBJECT
private slots:
    // Order matters here: the damaged file and ApplicationDirPath have to be in place before
    // CApplication::Instance(), since the settings checks follow that call with nothing in
    // between.
    void startsWithDefaultsAndSaysSo()
    {
        QTemporaryDir programDir;  // no plug-ins
        QVERIFY(programDir.isValid());
        const QString folder = ApplicationConstants::AppDataFolder;
        // Removes what an earlier run left, so that the log and the ".damaged" file found below
        // can only come from this start.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/QuvexalApplicationSettings.xml");
        // Read up to the fault, these would change three settings.
        const QByteArray damaged =
            "<?xml version=\"1.0\"?>\n<SETTINGS><LogMaxHistoryCount>7</LogMaxHistoryCount>"
            "<SaveRecordingsAsCsv>1</SaveRecordingsAsCsv><CheckForNewVersion>0</CheckForNewVersion><Enable";
        {
            // The inner scope closes the file, which flushes the bytes to disk before the
            // application reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        CApplication::ApplicationDirPath = programDir.path();

        CApplication* application = CApplication::Instance();
        QVERIFY(application);
        const CSettings& settings = application->GetSettings();
        // Each default differs from the value in the file (200 against 7, false against 1, true
        // against 0), so settings taken over from the readable part would fail here.
        QCOMPARE(settings.LogMaxHistoryCount(), 200u);
        QCOMPARE(settings.SaveRecordingsAsCsv(), false);
        QCOMPARE(settings.CheckForNewVersion(), true);
        QVERIFY(!QFile::exists(path));
        QFile aside(path + QStringLiteral(".damaged"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);

        // Has to come before Initialize, which starts the check when the setting is on.
        application->GetSettings().setCheckForNewVersion(false);  // no network in a test
        application->Initialize();
        const QString said = QStringLiteral("The settings file is damaged, the default settings are in force");
        QObject* mainViewModel =
            application->GetEngine()->rootContext()->contextProperty("MainViewModel").value<QObject*>();
        QVERIFY(mainViewModel);
        // Read by property name, so the test needs no view-model header.
        const QString statusBar = mainViewModel->property("LastLogMessages").toString();
        QVERIFY2(statusBar.contains(said) && statusBar.contains(aside.fileName()), qPrintable(statusBar));
        QFile log(folder + QStringLiteral("/Quvexal.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logText = QString::fromUtf8(log.readAll());
        QVERIFY2(logText.contains(QStringLiteral("[WARN] ")) && logText.contains(said), qPrintable(logText));

        // Called by hand because no event loop ends here; the next line then carries out pending
        // deleteLater calls, which would otherwise wait for a loop.
        application->onAboutToQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(tst_DamagedSettings)
#include "tst_DamagedSettings.moc"
