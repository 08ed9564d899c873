// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/// Starting the built program the way a user does, for the tests that run the real executable.
namespace ProgramUnderTest {

/// The system environment for a fresh account in the folder `home`: HOME and the XDG folders
/// below it (the runtime folder created, private), and the platform: xcb with software OpenGL
/// when there is an X server, else offscreen with the software scene graph.
QProcessEnvironment FreshAccount(const QString& home);
/// `environment` with the window probe switched on (QUVEXAL_UI_PROBE=1, see Widgets/UiProbe.qml):
/// the window then logs "ui-probe ..." lines for the end-to-end tests. FreshAccount leaves it off.
QProcessEnvironment WithUiProbe(QProcessEnvironment environment);
/// The XDG data folder of that account.
QString DataHome(const QString& home);
/// The program's application-data folder in that account.
QString AppDataFolder(const QString& home);

/// Starts the built executable with `environment` and the command-line `arguments`; true once
/// it runs (else see errorString).
bool Start(QProcess& program, const QProcessEnvironment& environment, const QStringList& arguments = {});
/// Likewise for the executable at `executable` (an installed copy, say).
bool StartExecutable(QProcess& program, const QString& executable, const QProcessEnvironment& environment,
                     const QStringList& arguments = {});
/// Appends the program's standard error to `text` until it holds `line`, the program ends or
/// `timeoutMs` pass; true when the line came.
bool ReadErrorUntil(QProcess& program, QByteArray& text, const QByteArray& line, int timeoutMs = 20000);
/// Asks the program to quit (SIGTERM), waits up to `timeoutMs` for it to exit and appends the
/// rest of its standard error to `text`; true when it exited in time.
bool Terminate(QProcess& program, QByteArray& text, int timeoutMs = 15000);

}  // namespace ProgramUnderTest
