// SPDX-License-Identifier: GPL-3.0-or-later
// "Load" and "Load params." on the Meter page given what is not a readable file: the box and
// the log say why, and nothing waits (a named pipe called *.xml used to hang the load).
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "presentation/meter/CMeterOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/measurepages/MeasurePageBench.h"

namespace {

// What reaches the log, at any level.
QStringList g_logged;
void CaptureMessage(QtMsgType, const QMessageLogContext&, const QString& text) { g_logged << text; }

/// Takes the superuser's right to read everything away for its lifetime, so that missing
/// permissions stop this process as they stop a user.
class CWithoutSuperuser
{
public:
    CWithoutSuperuser() : m_dropped(::geteuid() == 0 && ::seteuid(65534) == 0) {}
    ~CWithoutSuperuser()
    {
        if (m_dropped && ::seteuid(0) != 0) {
            qFatal("could not become the superuser again");
        }
    }
    CWithoutSuperuser(const CWithoutSuperuser&) = delete;
    CWithoutSuperuser& operator=(const CWithoutSuperuser&) = delete;

private:
    bool m_dropped;
};

}  // namespace

class tst_LoadErrors : public QObject
{
    Q_OBJECT
private slots:
    void loadSaysWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        for (const char* command : {"load", "loadParameters"}) {
            QTest::addRow("%s, missing file", command) << command << "missing"
                                                       << "The file does not exist";
            QTest::addRow("%s, no read permission", command) << command << "unreadable"
                                                             << "The file cannot be read (permission denied)";
            QTest::addRow("%s, folder", command) << command << "folder"
                                                 << "This is a folder, not a file";
            QTest::addRow("%s, named pipe", command) << command << "pipe"
                                                     << "This is not a regular file (a pipe, socket or device)";
        }
    }
    void loadSaysWhy()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("record_measurement.qrd.xml"));
        if (kind == QLatin1String("unreadable")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<QuorvaneXmlRecord ver=\"1.0\"/>");
            file.close();
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }

        ViewModelBench bench;
        bench.parameters().SetAveraging(5);
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        CScriptedDialogs dialogs;
        dialogs.fileAnswers << path;
        g_logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(&CaptureMessage);
        {
            // The folder stays open to the unprivileged user, the file itself does not.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ExeGroup | QFileDevice::ExeOther);
            CWithoutSuperuser unprivileged;
            if (command == QLatin1String("load")) {
                vm.load();
            } else {
                vm.loadParameters();
            }
        }
        qInstallMessageHandler(previous);

        QCOMPARE(dialogs.MessageLines(),
                 QStringList(QStringLiteral("Could not load file | ") + path + QLatin1Char('\n') + reason));
        QVERIFY2(g_logged.filter(path + QStringLiteral(" : ") + reason).size() == 1, qPrintable(g_logged.join('\n')));
        QCOMPARE(bench.parameters().GetAveraging(), 5);
        QVERIFY(!bench.manager().GetIsDataLoaded());
    }
};

QTEST_GUILESS_MAIN(tst_LoadErrors)
#include "tst_LoadErrors.moc"
