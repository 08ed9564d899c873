// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/CProbedProgram.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>

#include "tests/common/ProgramUnderTest.h"
#include "tests/common/QmlTestSupport.h"

namespace {

// Runs the built program as a child process and steers it from outside. ReadOutput gathers both
// output streams, cuts them into lines and turns the probe's lines into the state, the items and
// the first-frame flag, from which the query methods answer. Those answers are as old as the last
// read, so WaitFor keeps reading while it checks its condition, and Click uses it to find an item
// before pressing there. Start has to come first; QuitCleanly judges all the lines gathered.
QString FindXdotool() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }

}  // namespace

CProbedProgram::CProbedProgram(int stepTimeoutMs) : m_stepTimeoutMs(stepTimeoutMs), m_xdotool(FindXdotool()) {}

CProbedProgram::~CProbedProgram()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QString CProbedProgram::MissingPrerequisite()
{
    if (FindXdotool().isEmpty()) {
        return QStringLiteral("xdotool is not installed (scripts/deps.sh installs it)");
    }
    // xcb is Qt's X11 platform, and xdotool can only reach windows of an X server.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return QStringLiteral("needs an X display");
    }
    return QString();
}

bool CProbedProgram::Start(const QString& home)
{
    m_program.setWorkingDirectory(home);
    return ProgramUnderTest::Start(m_program, ProgramUnderTest::WithUiProbe(ProgramUnderTest::FreshAccount(home)));
}

void CProbedProgram::QuitCleanly(int timeoutMs)
{
    const bool exited = ProgramUnderTest::Terminate(m_program, m_pending, timeoutMs);
    // The rest is read before the first check, because a failing QVERIFY returns at once and Log
    // would then lack the last lines.
    ReadOutput();
    QVERIFY(exited);
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
    const QStringList problems = QmlProblems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
}

void CProbedProgram::ReadOutput()
{
    m_pending += m_program.readAllStandardError();
    m_pending += m_program.readAllStandardOutput();
    int end;
    // An unfinished line stays in m_pending for the next call. Decoding whole lines also keeps a
    // UTF-8 character split between two reads intact.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end));
        m_pending.remove(0, end + 1);
        m_output << line;
        const int probe = line.indexOf(QLatin1String("ui-probe "));
        if (probe < 0) {
            continue;
        }
        // The marker may stand anywhere in the line, after a log prefix for instance; 9 is its
        // length.
        const QString payload = line.mid(probe + 9);
        if (payload == QLatin1String("first-frame")) {
            m_firstFrame = true;
        } else {
            m_state = QJsonDocument::fromJson(payload.toUtf8()).object();
            // The values change with every block; the layout has settled once the items stay.
            const QJsonObject items = m_state.value(QStringLiteral("items")).toObject();
            // The first report starts the timer even when it has no items; later ones restart it
            // only on a change.
            if (items != m_items || !m_sinceItemsMoved.isValid()) {
                m_items = items;
                m_sinceItemsMoved.start();
            }
        }
    }
}

bool CProbedProgram::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    if (timeoutMs < 0) {
        timeoutMs = m_stepTimeoutMs;
    }
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The condition is tested before this, so one that already holds succeeds even after the
        // program has ended.
        if (timer.elapsed() > timeoutMs || m_program.state() != QProcess::Running) {
            return false;
        }
        m_program.waitForReadyRead(50);
        ReadOutput();
    }
    return true;
}

QString CProbedProgram::Text(const char* key) const { return m_state.value(QLatin1String(key)).toString(); }

bool CProbedProgram::HasItem(const char* name) const { return m_items.contains(QLatin1String(name)); }

QJsonArray CProbedProgram::Item(const char* name) const { return m_items.value(QLatin1String(name)).toArray(); }

QString CProbedProgram::Summary() const
{
    QJsonObject summary = m_state;
    summary.remove(QStringLiteral("items"));
    return QString::fromUtf8(QJsonDocument(summary).toJson(QJsonDocument::Compact));
}

// With 100 lines this starts at 60; with 10 the difference is negative and becomes 0.
QString CProbedProgram::Log() const { return m_output.mid(std::max(0, m_output.size() - 40)).join('\n'); }

QStringList CProbedProgram::QmlProblems() const
{
    static const QRegularExpression problem(
        QStringLiteral("qrc:/|ReferenceError|TypeError|Binding loop|Unable to handle unregistered datatype"));
    return m_output.filter(problem);
}

// A failing QCOMPARE returns from this method only, so the caller carries on with the test marked
// as failed.
void CProbedProgram::Xdotool(const QStringList& arguments) { QCOMPARE(QProcess::execute(m_xdotool, arguments), 0); }

void CProbedProgram::Key(const QString& keys)
{
    Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), keys});
}

void CProbedProgram::ClickAt(int x, int y)
{
    // With --sync the click waits until the pointer has moved.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
}

void CProbedProgram::Click(const char* name)
{
    // The window reports whenever something changed; a quiet spell of the items means the
    // layout has settled.
    QVERIFY2(WaitFor([&] { return HasItem(name) && SinceItemsMoved() > 300; }),
             qPrintable(QString::fromLatin1(name) + '\n' + Log()));
    const QJsonArray item = Item(name);
    ClickAt(item.at(0).toInt(), item.at(1).toInt());
}

void CProbedProgram::Screenshot(const QString& name)
{
    QTest::qWait(400);
    // Window 0 means the whole screen, which takes in the other process's window.
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    QVERIFY(QmlTestSupport::SaveScreenshot(screen.toImage(), name));
}
