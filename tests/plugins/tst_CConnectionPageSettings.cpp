// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/shell/connection/CConnectionPageSettings.h"
#include "app/shell/settings/CSettings.h"

namespace {

// Debug texts caught since the last init. Global because a Qt message handler is a plain function
// and cannot carry state of the test object.
QStringList g_debugLines;
QtMessageHandler g_previousHandler = nullptr;

// Keeps debug messages from the normal output and stores their text for the tests. Other message
// types go on to the handler that was installed before, so warnings and test failures are still
// reported as usual.
void CaptureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg) {
        g_debugLines.append(text);
    } else if (g_previousHandler) {
        g_previousHandler(type, context, text);
    }
}

// Looked up in the folder given to setInstrumentParameterPath. The tests use it both to plant a
// file before loading and to inspect the one that Save wrote.
const QString kFileName = QStringLiteral("QuvexalConnectionSettings.xml");

}  // namespace

// Tests how the connection settings are loaded and saved. The pattern is to point CSettings at a
// temporary folder, construct CConnectionPageSettings, which loads the file at once, and then
// compare its getters and the captured debug lines. Data rows give the values in the argument
// order of Save: port, baud rate, name, serial number.
class tst_CConnectionPageSettings : public QObject
{
    Q_OBJECT

private:
    // Shared by all test functions of the run, so a settings file left behind by one would be
    // loaded by the next.
    QTemporaryDir m_folder;

private slots:
    void init()
    {
        // QtTest calls init before each test function and each data row, so the line counts below
        // start from zero every time.
        g_debugLines.clear();
        g_previousHandler = qInstallMessageHandler(CaptureMessage);
    }
    void cleanup()
    {
        // Without this, the next init would store CaptureMessage as its own predecessor, and a
        // forwarded warning would recurse without end.
        qInstallMessageHandler(g_previousHandler);
        QFile::remove(m_folder.filePath(kFileName));
    }

    // A first start has no settings file. That is a normal case, so it must leave no debug line,
    // unlike the damaged files further down.
    void missingFileGivesEmptyValuesQuietly()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings connection(&settings);
        QVERIFY(connection.GetName().isEmpty());
        QVERIFY(connection.GetSerialNumber().isEmpty());
        QVERIFY(connection.GetSerialPort().isEmpty());
        QVERIFY(connection.GetBaudRate().isEmpty());
        QVERIFY(g_debugLines.isEmpty());
    }

    void namedPipeInPlaceOfTheFileDoesNotStopTheStart()
    {
        const QString path = m_folder.filePath(kFileName);
        // Opening a FIFO for reading normally blocks until some process opens it for writing, and
        // nobody does so here. The loader therefore has to look at the file type before it opens
        // the path.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings connection(&settings);  // used to wait here for a writer
        QVERIFY(connection.GetSerialNumber().isEmpty());
        QCOMPARE(g_debugLines.size(), 1);
        QVERIFY2(g_debugLines.first().contains(QStringLiteral("not a regular file")), qPrintable(g_debugLines.first()));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("values");  // port, baud rate, name, serial number
        QTest::newRow("usual") << QStringList{"/dev/ttyUSB0", "9600", "QMT-3A Simulated", "QS24-01187"};
        QTest::newRow("choice None: empty name and serial number") << QStringList{"COM3", "115200", "", ""};
        // Covers characters that XML must escape, text outside ASCII, and leading and trailing
        // blanks in the serial number, which a reader that trims its text would lose.
        QTest::newRow("markup and non-ASCII text survive")
            << QStringList{"COM<1>", "9600", "Sonde \"µ\" & <Büro>", "  QS 24/01187  "};
    }
    void roundTrip()
    {
        QFETCH(QStringList, values);
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setInstrumentParameterPath(m_folder.path());
        {
            // The writing object lives in its own scope and is gone before the file is read again,
            // so the values checked below must have passed through the file.
            CConnectionPageSettings connection(&settings);
            connection.Save(values[0], values[1], values[2], values[3]);
            QCOMPARE(connection.GetSerialPort(), values[0]);
        }
        CConnectionPageSettings reread(&settings);
        QCOMPARE(reread.GetSerialPort(), values[0]);
        QCOMPARE(reread.GetBaudRate(), values[1]);
        QCOMPARE(reread.GetName(), values[2]);
        QCOMPARE(reread.GetSerialNumber(), values[3]);
        QVERIFY(g_debugLines.isEmpty());
        // Written in place, no temporary file left beside it.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), QStringList{kFileName});
    }

    // Fixes the file format itself, which a round trip cannot do: a reader and a writer that
    // changed together would still agree. The order in the file is name, serial number, port, baud
    // rate, which differs from the argument order of Save.
    void elementOrderAndLayout()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings connection(&settings);
        connection.Save(QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("S"));
        QFile file(m_folder.filePath(kFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith(QStringLiteral("<?xml version=\"1.0\"")));
        const int name = text.indexOf(QStringLiteral("<Name>N</Name>"));
        const int serial = text.indexOf(QStringLiteral("<SerialNumber>S</SerialNumber>"));
        const int port = text.indexOf(QStringLiteral("<SerialPort>P</SerialPort>"));
        const int baud = text.indexOf(QStringLiteral("<BaudRate>B</BaudRate>"));
        QVERIFY(text.indexOf(QStringLiteral("<SETTINGS>")) < name);
        // indexOf returns -1 for a missing text. With name at 0 or above and each position greater
        // than the one before, the chain also proves that all four elements are present.
        QVERIFY(name >= 0 && name < serial && serial < port && port < baud);
    }

    void readsDamagedFiles_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("expected");  // port, baud rate, name, serial number
        // Compared as a prefix, since the path of the temporary folder follows it and changes from
        // run to run.
        QTest::addColumn<QString>("logged");        // start of the one debug line, or empty
        QTest::newRow("only the serial number")
            << "connection-only-serial.xml" << QStringList{"", "", "", "QS24-01187"} << "";
        QTest::newRow("unknown element skipped with its content, last repeat wins")
            << "connection-unknown-first.xml" << QStringList{"/dev/ttyUSB0", "19200", "QMT-3A Bench", "QS24-01187"}
            << "";
        QTest::newRow("wrong root: nothing read")
            << "connection-wrong-root.xml" << QStringList{"", "", "", ""} << "Error: Failed to parse file : ";
        // Name and serial number are expected although the parse fails, while port and baud rate
        // stay empty: values are taken over as they are read, not after the whole document has
        // proved valid.
        QTest::newRow("truncated: what came before the fault stays")
            << "connection-truncated.xml" << QStringList{"", "", "QMT-3A Simulated", "QS24-01187"}
            << "Error: Failed to parse file : ";
    }
    void readsDamagedFiles()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, expected);
        QFETCH(QString, logged);
        // QFile::copy refuses to overwrite an existing file, so this relies on cleanup having
        // removed the file of the previous row.
        QVERIFY(QFile::copy(QStringLiteral(QUVEXAL_TEST_DATA_DIR "/plugins/") + fixture, m_folder.filePath(kFileName)));
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings connection(&settings);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced list at its commas into several macro arguments.
        QCOMPARE((QStringList{connection.GetSerialPort(), connection.GetBaudRate(), connection.GetName(),
                              connection.GetSerialNumber()}),
                 expected);
        if (logged.isEmpty()) {
            QVERIFY(g_debugLines.isEmpty());
        } else {
            QCOMPARE(g_debugLines.size(), 1);
            // The full line is the prefix, the file path, " : " and then the reason. The reason is
            // checked just for the wrong root, where the text is fixed.
            QVERIFY(g_debugLines.first().startsWith(logged + m_folder.filePath(kFileName) + QStringLiteral(" : ")));
            if (fixture.contains(QStringLiteral("wrong-root"))) {
                QVERIFY(g_debugLines.first().endsWith(QStringLiteral("Incorrect file")));
            }
        }
    }

    // The folder does not exist when the object is constructed, so loading finds nothing and stays
    // quiet. Save then has to create the folder before it writes.
    void saveCreatesOneMissingFolderLevel()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        const QString folder = m_folder.filePath(QStringLiteral("new-folder"));
        settings.setInstrumentParameterPath(folder);
        CConnectionPageSettings connection(&settings);
        connection.Save(QStringLiteral("COM1"), QStringLiteral("9600"), QStringLiteral("N"), QStringLiteral("S"));
        QVERIFY(QFile::exists(folder + QLatin1Char('/') + kFileName));
        QVERIFY(g_debugLines.isEmpty());
    }

    void failedSaveIsLoggedAndKeepsValuesAndOldFile()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings connection(&settings);
        // Puts a good file in place first, so that the end of the test can show that the failed
        // save did not touch it.
        connection.Save(QStringLiteral("COM1"), QStringLiteral("9600"), QStringLiteral("Old"), QStringLiteral("OLD-1"));

        // Two missing levels: only one is created, so the file cannot be written.
        const QString unreachable = m_folder.filePath(QStringLiteral("a/b"));
        // The path is changed after the object was constructed. Save must ask the settings for the
        // folder at each call, or it would overwrite the old file here.
        settings.setInstrumentParameterPath(unreachable);
        connection.Save(QStringLiteral("COM2"), QStringLiteral("19200"), QStringLiteral("New"),
                        QStringLiteral("NEW-2"));
        // Comparing the whole list checks two things: the failure gave exactly one line, and the
        // successful save before it gave none.
        QCOMPARE(g_debugLines, QStringList{QStringLiteral("Error: Cannot create file : ") + unreachable +
                                           QLatin1Char('/') + kFileName});
        // The values in memory are the new ones even though the file could not be written, so the
        // running program goes on with what was chosen.
        QCOMPARE(connection.GetSerialNumber(), QStringLiteral("NEW-2"));

        // The saved file is still the old one.
        settings.setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings reread(&settings);
        QCOMPARE(reread.GetSerialNumber(), QStringLiteral("OLD-1"));
    }
};

// Runs under a QCoreApplication without a display. The application object must exist because the
// tests call applicationDirPath.
QTEST_GUILESS_MAIN(tst_CConnectionPageSettings)
#include "tst_CConnectionPageSettings.moc"
