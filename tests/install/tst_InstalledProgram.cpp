// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/common/ProgramUnderTest.h"

// The installed tree the way a packager and a user get it: `cmake --install` into a scratch
// prefix, then the program started from there, and the Debian package made from the same tree. It must find its
// libraries through its relative RPATH (never the build tree's), its plug-ins, help pages, examples and licences beside
// its real path, and come up with its main window.
class tst_InstalledProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_prefix;
    QString m_programFolder;

    /// The program's environment: a fresh account in `home`, always offscreen with the
    /// software scene graph, as CI starts it.
    static QProcessEnvironment Account(const QString& home)
    {
        QProcessEnvironment env = ProgramUnderTest::FreshAccount(home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        return env;
    }

    /// Runs `program` with `arguments` to its end; its exit code, or -1 when it did not finish.
    static int Run(const QString& program, const QStringList& arguments, QByteArray& output)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool finished = process.waitForFinished(90000);
        output = process.readAll();
        return finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    /// The files of the program's shared libraries that process `pid` has mapped.
    static QStringList MappedQuvexalLibraries(qint64 pid)
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList files;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const int slash = line.indexOf('/');
            if (slash < 0) {
                continue;
            }
            const QString file = QString::fromLocal8Bit(line.mid(slash));
            if (QFileInfo(file).fileName().startsWith(QLatin1String("libquvexal")) && !files.contains(file)) {
                files << file;
            }
        }
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QByteArray output;
        QVERIFY2(Run(QStringLiteral(QUVEXAL_CMAKE_COMMAND),
                     {QStringLiteral("--install"), QStringLiteral(QUVEXAL_BUILD_DIR), QStringLiteral("--prefix"),
                      m_prefix.path()},
                     output) == 0,
                 output.constData());
        m_programFolder = m_prefix.filePath(QStringLiteral("lib/quvexal"));
    }

    // Everything the build places beside bin/Quvexal for the program to find is installed
    // beside the installed executable, file for file.
    void installsWhatTheProgramLooksFor_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plug-ins") << "quvexal";
        QTest::newRow("help pages") << "help";
        QTest::newRow("examples") << "examples";
        QTest::newRow("licences") << "licenses";
    }

    void installsWhatTheProgramLooksFor()
    {
        QFETCH(QString, folder);
        const QDir built(QStringLiteral(QUVEXAL_BIN_DIR "/") + folder);
        QVERIFY(built.exists());
        int files = 0;
        QDirIterator it(built.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = built.relativeFilePath(it.next());
            const QString installed = m_programFolder + QLatin1Char('/') + folder + QLatin1Char('/') + relative;
            QVERIFY2(QFileInfo::exists(installed), qPrintable(installed));
            ++files;
        }
        QVERIFY(files > 0);
        // The plug-in folders exist even for a kind without plug-ins.
        if (folder == QLatin1String("quvexal")) {
            for (const char* kind : {"instrument", "mapper", "trigger"}) {
                QVERIFY(QFileInfo(m_programFolder + QStringLiteral("/quvexal/") + QLatin1String(kind)).isDir());
            }
        }
    }

    void installsTheLauncherAndTheMenuEntry()
    {
        const QFileInfo launcher(m_prefix.filePath(QStringLiteral("bin/Quvexal")));
        QVERIFY(launcher.isSymLink());
        QCOMPARE(launcher.symLinkTarget(), m_programFolder + QStringLiteral("/Quvexal"));
        QVERIFY(launcher.isExecutable());

        QFile entry(m_prefix.filePath(QStringLiteral("share/applications/quvexal.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=Quvexal\n"));
        QVERIFY(text.contains("\nIcon=quvexal\n"));
        QVERIFY(QFileInfo::exists(m_prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/quvexal.svg"))));
        QVERIFY(QFileInfo::exists(m_prefix.filePath(QStringLiteral("share/icons/hicolor/256x256/apps/quvexal.png"))));
    }

    void startsFromTheInstalledTree()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess program;
        program.setWorkingDirectory(home.path());
        QVERIFY2(ProgramUnderTest::StartExecutable(program, m_prefix.filePath(QStringLiteral("bin/Quvexal")),
                                                   ProgramUnderTest::WithUiProbe(Account(home.path()))),
                 qPrintable(program.errorString()));

        // The window has drawn, and lists both simulated instruments: the plug-ins came from
        // the installed folder.
        QByteArray text;
        QVERIFY2(ProgramUnderTest::ReadErrorUntil(program, text, "ui-probe first-frame"), text.constData());
        QVERIFY2(ProgramUnderTest::ReadErrorUntil(program, text, "\"connectButton1\""), text.constData());
        QVERIFY2(text.contains("Loading Instrument plugin in " + m_programFolder.toUtf8() + "/quvexal/instrument"),
                 text.constData());
        QVERIFY2(!text.contains("Cannot load library"), text.constData());

        const QStringList libraries = MappedQuvexalLibraries(program.processId());
        QVERIFY(libraries.size() >= 3);  // types, the simulated bench, the plug-ins
        for (const QString& library : libraries) {
            QVERIFY2(library.startsWith(m_programFolder + QLatin1Char('/')), qPrintable(library));
        }

        QVERIFY(ProgramUnderTest::Terminate(program, text));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, text.constData());
        QVERIFY2(text.contains("CApplication destructor"), text.constData());
    }

    // The package installs the same tree under /usr and names what the program needs at run
    // time: the libraries it links (worked out by dpkg-shlibdeps) and the QML modules it imports.
    void makesTheDebianPackage()
    {
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QByteArray output;
        QVERIFY2(Run(QStringLiteral(QUVEXAL_CPACK_COMMAND),
                     {QStringLiteral("--config"), QStringLiteral(QUVEXAL_BUILD_DIR "/CPackConfig.cmake"),
                      QStringLiteral("-B"), out.path()},
                     output) == 0,
                 output.constData());
        const QStringList packages = QDir(out.path()).entryList({QStringLiteral("quvexal_*.deb")}, QDir::Files);
        QCOMPARE(packages.size(), 1);
        QVERIFY(Run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, output) == 0);
        QCOMPARE(packages[0],
                 QStringLiteral("quvexal_" QUVEXAL_VERSION "_%1.deb").arg(QString::fromLatin1(output.trimmed())));
        const QString package = out.filePath(packages[0]);

        QVERIFY(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Depends")}, output) ==
                0);
        for (const char* needed :
             {"libqt5gui5", "libqt5qml5", "libqt5datavisualization5", "libfftw3-single3", "libcurl4",
              "qml-module-qtquick2", "qml-module-qtquick-controls", "qml-module-qtquick-controls2",
              "qml-module-qtquick-layouts", "qml-module-qtquick-shapes", "qml-module-qtgraphicaleffects",
              "qml-module-qt-labs-platform", "qml-module-qtcharts", "qml-module-qtdatavisualization", "libqt5svg5"}) {
            QVERIFY2(output.contains(needed), qPrintable(QString::fromLatin1(needed) + QLatin1String(" in ") + output));
        }
        QVERIFY(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, QStringLiteral("Recommends")},
                    output) == 0);
        QVERIFY2(output.contains("xdg-utils"), output.constData());

        QVERIFY(Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package}, output) == 0);
        for (const char* file :
             {"./usr/bin/Quvexal -> ../lib/quvexal/Quvexal", "./usr/lib/quvexal/Quvexal",
              "./usr/lib/quvexal/libquvexaltypes.so.1",
              "./usr/lib/quvexal/quvexal/instrument/libquvexal_simulated_instrument.so",
              "./usr/lib/quvexal/help/meter_plot.html", "./usr/lib/quvexal/licenses/LICENSE",
              "./usr/lib/quvexal/examples/mapping/grid-3x3x2.xml", "./usr/share/applications/quvexal.desktop",
              "./usr/share/icons/hicolor/256x256/apps/quvexal.png"}) {
            QVERIFY2(output.contains(file), file);
        }
    }

    // The program takes no command-line options: the old probe switch does nothing.
    void probeSwitchOnTheCommandLineIsInert()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess program;
        program.setWorkingDirectory(home.path());
        QVERIFY2(ProgramUnderTest::StartExecutable(program, m_prefix.filePath(QStringLiteral("bin/Quvexal")),
                                                   Account(home.path()), {QStringLiteral("--ui-probe")}),
                 qPrintable(program.errorString()));
        QByteArray text;
        QVERIFY2(ProgramUnderTest::ReadErrorUntil(program, text, "Main window loaded"), text.constData());
        // With the probe on, its first report comes within a frame or two of the window.
        QVERIFY2(!ProgramUnderTest::ReadErrorUntil(program, text, "ui-probe", 2000), text.constData());
        QVERIFY(ProgramUnderTest::Terminate(program, text));
        QVERIFY2(!text.contains("ui-probe"), text.constData());
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_InstalledProgram)
#include "tst_InstalledProgram.moc"
