// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/ProgramUnderTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace ProgramUnderTest {

// Gives a child process its own home folder, starts it and follows its standard error. A test
// usually builds the environment with FreshAccount, adds WithUiProbe if it reads the window's log,
// then calls Start, ReadErrorUntil and Terminate. The last two append to the caller's buffer, so
// passing the same one throughout keeps the whole log.
QString DataHome(const QString& home) { return QDir(home).filePath(QStringLiteral(".local/share")); }

QString AppDataFolder(const QString& home) { return DataHome(home) + QStringLiteral("/Quvexal"); }

QProcessEnvironment FreshAccount(const QString& home)
{
    const QDir dir(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment is copied from the test run, which may itself have the probe switched on.
    env.remove(QStringLiteral("QUVEXAL_UI_PROBE"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), DataHome(home));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral(".cache")));
    const QString runtime = dir.filePath(QStringLiteral(".runtime"));
    QDir().mkpath(runtime);
    // mkpath leaves the permissions to the umask, and Qt warns about a runtime folder that others
    // can access.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // A test run that asks for offscreen itself keeps it, even where DISPLAY is set.
    if (env.contains(QStringLiteral("DISPLAY")) && env.value(QStringLiteral("QT_QPA_PLATFORM")) != "offscreen") {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    } else {
        // No X server: the software scene graph draws without OpenGL.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    }
    return env;
}

QProcessEnvironment WithUiProbe(QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("QUVEXAL_UI_PROBE"), QStringLiteral("1"));
    return environment;
}

bool Start(QProcess& program, const QProcessEnvironment& environment, const QStringList& arguments)
{
    return StartExecutable(program, QStringLiteral(QUVEXAL_BIN_DIR "/Quvexal"), environment, arguments);
}

bool StartExecutable(QProcess& program, const QString& executable, const QProcessEnvironment& environment,
                     const QStringList& arguments)
{
    program.setProcessEnvironment(environment);
    // Keeps standard output from mixing into the text that the readers below collect.
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(executable, arguments);
    return program.waitForStarted(5000);
}

bool ReadErrorUntil(QProcess& program, QByteArray& text, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The whole buffer is searched, so a line split over two reads is still found, and one that
    // was read earlier returns true without waiting.
    while (!text.contains(line) && clock.elapsed() < timeoutMs && program.state() == QProcess::Running) {
        // This waits on standard output, the default read channel; the 200 ms limit bounds how
        // late new standard error text is picked up.
        program.waitForReadyRead(200);
        text += program.readAllStandardError();
    }
    return text.contains(line);
}

bool Terminate(QProcess& program, QByteArray& text, int timeoutMs)
{
    program.terminate();
    const bool finished = program.waitForFinished(timeoutMs);
    // Read after the wait, so that messages written during shutdown are included. On a timeout the
    // program is left running.
    text += program.readAllStandardError();
    return finished;
}

}  // namespace ProgramUnderTest
