// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with the simulated plug-ins in its folders: the instrument named in the
// saved connection settings is connected at start-up, and the first page follows from it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/common/ProgramUnderTest.h"

namespace {

const char kConnectedLine[] = "Instrument connected: QMT-3A Simulated - QS24-01187";

QByteArray ConnectionFile(const QString& serialNumber)
{
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SETTINGS>\n"
               "    <Name>QMT-3A Simulated</Name>\n    <SerialNumber>") +
           serialNumber.toUtf8() +
           QByteArray(
               "</SerialNumber>\n    <SerialPort>/dev/ttyS0</SerialPort>\n"
               "    <BaudRate>9600</BaudRate>\n</SETTINGS>\n");
}

}  // namespace

class tst_StartupConnection : public QObject
{
    Q_OBJECT
private slots:
    void connectsTheSavedInstrument_data()
    {
        QTest::addColumn<QString>("savedSerial");  // empty: no connection settings file
        QTest::addColumn<QString>("connectMode");  // QUVEXAL_SIMULATED_CONNECT
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("warning");
        QTest::newRow("saved instrument: connected, Meter page") << "QS24-01187"
                                                                 << "" << true << "";
        QTest::newRow("no file: instrument-selection page") << ""
                                                            << "" << false << "";
        QTest::newRow("saved instrument not listed") << "QX99-00000"
                                                     << "" << false << "";
        QTest::newRow("saved instrument refuses the connection")
            << "QS24-01187"
            << "fail" << false << "Could not connect the instrument QMT-3A Simulated - QS24-01187";
        QTest::newRow("saved instrument throws on connect")
            << "QS24-01187"
            << "throw" << false << "Error occured when connecting the instrument.";
    }

    void connectsTheSavedInstrument()
    {
        QFETCH(QString, savedSerial);
        QFETCH(QString, connectMode);
        QFETCH(bool, connected);
        QFETCH(QString, warning);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString appData = ProgramUnderTest::AppDataFolder(home.path());
        QVERIFY(QDir().mkpath(appData));
        if (!savedSerial.isEmpty()) {
            QFile file(appData + QStringLiteral("/QuvexalConnectionSettings.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ConnectionFile(savedSerial));
        }
        // No version check: the start-up must not wait on a network that is not there.
        {
            QFile file(appData + QStringLiteral("/QuvexalApplicationSettings.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?xml version=\"1.0\"?>\n<SETTINGS><CheckForNewVersion>0</CheckForNewVersion></SETTINGS>\n");
        }

        QProcessEnvironment env = ProgramUnderTest::FreshAccount(home.path());
        env.remove(QStringLiteral("QUVEXAL_SIMULATED_CONNECT"));
        if (!connectMode.isEmpty()) {
            env.insert(QStringLiteral("QUVEXAL_SIMULATED_CONNECT"), connectMode);
        }

        QProcess program;
        QVERIFY2(ProgramUnderTest::Start(program, env), qPrintable(program.errorString()));
        QByteArray output;
        QVERIFY2(ProgramUnderTest::ReadErrorUntil(program, output, "Main window loaded"), output.constData());
        QVERIFY(ProgramUnderTest::Terminate(program, output));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, output.constData());

        // The instruments were listed before the default one was looked for.
        QVERIFY2(output.contains("Simulated instrument driver started"), output.constData());
        QCOMPARE(output.contains(kConnectedLine), connected);
        if (!warning.isEmpty()) {
            QVERIFY2(output.contains(warning.toUtf8()), output.constData());
        }
        // A listed instrument that did not connect is named in the log (and the status bar).
        const bool failed = !connectMode.isEmpty();
        QCOMPARE(output.contains("Could not connect the instrument QMT-3A Simulated - QS24-01187"), failed);
        QFile log(appData + QStringLiteral("/Quvexal.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().contains(kConnectedLine), connected);

        // The Meter page makes the measure operation active, which saves its parameter file
        // when the program quits; the instrument-selection page has no operation.
        QCOMPARE(QFile::exists(appData + QStringLiteral("/QuvexalMeasureSettings.xml")), connected);
    }
};

QTEST_GUILESS_MAIN(tst_StartupConnection)
#include "tst_StartupConnection.moc"
