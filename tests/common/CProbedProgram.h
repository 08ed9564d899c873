// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

/// The real program with its window probe on, driven with real X input (xdotool) on the
/// virtual display, for the end-to-end tests: it reads the "ui-probe ..." lines the window logs
/// (what the page shows, where its named items are) and clicks and types where they are.
/// Kills the program on destruction should it still run.
class CProbedProgram
{
public:
    /// `stepTimeoutMs`: how long WaitFor waits when told no other time.
    explicit CProbedProgram(int stepTimeoutMs);
    ~CProbedProgram();
    CProbedProgram(const CProbedProgram&) = delete;
    CProbedProgram& operator=(const CProbedProgram&) = delete;

    /// Why the program cannot be driven here (no xdotool, no X display); empty when it can.
    static QString MissingPrerequisite();
    /// The xdotool executable in use.
    const QString& XdotoolPath() const { return m_xdotool; }

    /// Starts the built program in a fresh account in the folder `home`, also its working
    /// folder, with the probe on; true once it runs (else see Process().errorString()).
    bool Start(const QString& home);
    /// Asks the program to quit, reads the rest of what it wrote and fails the running test
    /// unless it exited in time, normally with code 0, and wrote no line that tells of a fault
    /// in the QML.
    void QuitCleanly(int timeoutMs);
    QProcess& Process() { return m_program; }

    /// Reads what the program wrote since the last call.
    void ReadOutput();
    /// Reads the program's output until `condition` holds; false when `timeoutMs` (the step
    /// time-out when negative) pass first or the program ends.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = -1);
    bool FirstFrameDrawn() const { return m_firstFrame; }

    /// The last state the probe reported.
    const QJsonObject& State() const { return m_state; }
    /// A text of that state ("page", "status", ...).
    QString Text(const char* key) const;
    bool HasItem(const char* name) const;
    /// The screen centre (x, y), then width and height, of the named item.
    QJsonArray Item(const char* name) const;
    /// Milliseconds since the reported items last moved: the layout has settled when they stay.
    qint64 SinceItemsMoved() const { return m_sinceItemsMoved.elapsed(); }

    /// The state without the items, for failure messages.
    QString Summary() const;
    /// Every line the program wrote.
    const QStringList& Output() const { return m_output; }
    /// Its last 40 lines, for failure messages.
    QString Log() const;
    /// The lines that tell of a fault in the QML (unknown names, type errors, binding loops).
    QStringList QmlProblems() const;

    /// Runs xdotool with `arguments`; fails the running test when it fails.
    void Xdotool(const QStringList& arguments);
    /// Real key presses of the X server, 50 ms apart (xdotool key names: "Tab", "space", ...).
    void Key(const QString& keys);
    /// A real click at the screen point (x, y).
    void ClickAt(int x, int y);
    /// A real click at the centre the probe reported for `name`, once the layout has settled;
    /// fails the running test when no such item shows.
    void Click(const char* name);
    /// Saves the whole screen as `name` in the screenshots folder, after the frames of the last
    /// change.
    void Screenshot(const QString& name);

private:
    const int m_stepTimeoutMs;
    const QString m_xdotool;
    QProcess m_program;
    QByteArray m_pending;
    QStringList m_output;
    QJsonObject m_state;
    QJsonObject m_items;
    bool m_firstFrame = false;
    QElapsedTimer m_sinceItemsMoved;
};
