// SPDX-License-Identifier: GPL-3.0-or-later
// The real program with the simulated plug-ins on the virtual display, driven with real X
// input events (xdotool): it starts on the instrument-selection page listing both simulated
// instruments, a click connects one and the status bar shows it, the log dialog opens and
// closes, and the menu pages can be reached and left. The program runs with its window probe on
// (QUVEXAL_UI_PROBE=1), which makes the window log where its buttons are and what it shows (see
// Widgets/UiProbe.qml).
// Screenshots of the whole screen are saved beside the test; start-up time and resident memory
// are printed.

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "tests/common/ProgramUnderTest.h"
#include "tests/common/QmlTestSupport.h"

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kStepTimeoutMs = 10000;

/// Resident memory of a process in KiB, or -1.
qint64 ResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QRegularExpression line(QStringLiteral("^VmRSS:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

}  // namespace

class tst_MainWindowEndToEnd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QProcess m_program;
    QByteArray m_pending;
    QStringList m_output;
    QJsonObject m_state;
    bool m_firstFrame = false;
    QElapsedTimer m_sinceStateChange;
    QString m_xdotool;

    void ReadOutput()
    {
        m_pending += m_program.readAllStandardError();
        m_pending += m_program.readAllStandardOutput();
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            m_output << line;
            const int probe = line.indexOf(QLatin1String("ui-probe "));
            if (probe < 0) {
                continue;
            }
            const QString payload = line.mid(probe + 9);
            if (payload == QLatin1String("first-frame")) {
                m_firstFrame = true;
            } else {
                m_state = QJsonDocument::fromJson(payload.toUtf8()).object();
                m_sinceStateChange.start();
            }
        }
    }

    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kStepTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs || m_program.state() != QProcess::Running) {
                return false;
            }
            m_program.waitForReadyRead(50);
            ReadOutput();
        }
        return true;
    }

    QString State(const char* key) const { return m_state.value(QLatin1String(key)).toString(); }
    bool HasItem(const char* name) const
    {
        return m_state.value(QStringLiteral("items")).toObject().contains(QLatin1String(name));
    }

    /// A real click of the X server at the centre the probe reported.
    void Click(const char* name)
    {
        // The window reports every 100 ms; a quiet spell means the layout has settled.
        QVERIFY2(WaitFor([&] { return HasItem(name) && m_sinceStateChange.elapsed() > 300; }), name);
        const QJsonArray centre =
            m_state.value(QStringLiteral("items")).toObject().value(QLatin1String(name)).toArray();
        const QStringList arguments = {
            QStringLiteral("mousemove"),           QStringLiteral("--sync"), QString::number(centre.at(0).toInt()),
            QString::number(centre.at(1).toInt()), QStringLiteral("click"),  QStringLiteral("1")};
        QCOMPARE(QProcess::execute(m_xdotool, arguments), 0);
    }

    /// Real key presses of the X server (xdotool key names, such as "Tab", "shift+Tab", "space").
    void Key(const QString& keys)
    {
        QCOMPARE(QProcess::execute(m_xdotool,
                                   {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"), keys}),
                 0);
    }

    /// Presses Tab until the probe reports the keyboard focus on `name`; false after `limit`.
    bool TabTo(const QString& name, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (State("focus") == name) {
                return true;
            }
            const QString before = State("focus");
            Key(QStringLiteral("Tab"));
            if (QTest::currentTestFailed()) {
                return false;
            }
            WaitFor([&] { return State("focus") != before; }, 2000);
        }
        return State("focus") == name;
    }

    void Screenshot(const QString& name)
    {
        QTest::qWait(300);  // the frame after the last change
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(QmlTestSupport::SaveScreenshot(screen.toImage(), name));
    }

    QStringList QmlProblems() const
    {
        static const QRegularExpression problem(
            QStringLiteral("qrc:/|ReferenceError|TypeError|Binding loop|Unable to handle unregistered datatype"));
        return m_output.filter(problem);
    }

private slots:
    void initTestCase()
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xdotool.isEmpty()) {
            QSKIP("xdotool is not installed (scripts/deps.sh installs it)");
        }
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X display");
        }
        QVERIFY(m_home.isValid());
    }

    void cleanupTestCase()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    void startsOnTheInstrumentSelectionPage()
    {
        const QString home = m_home.path();
        m_program.setWorkingDirectory(home);

        QElapsedTimer sinceStart;
        sinceStart.start();
        QVERIFY2(
            ProgramUnderTest::Start(m_program, ProgramUnderTest::WithUiProbe(ProgramUnderTest::FreshAccount(home))),
            qPrintable(m_program.errorString()));
        QVERIFY2(WaitFor([&] { return m_firstFrame; }, kStartTimeoutMs), qPrintable(m_output.join('\n')));
        const qint64 firstFrameMs = sinceStart.elapsed();
        qInfo("Process start to first frame of the main window: %lld ms", firstFrameMs);

        QVERIFY(WaitFor([&] { return HasItem("connectButton1"); }));
        QCOMPARE(State("page"), QStringLiteral("Connection"));
        QCOMPARE(State("loaderSource"), QStringLiteral("Pages/InstrumentSelectionPage.qml"));
        QCOMPARE(State("model"), QStringLiteral("--"));
        QVERIFY(HasItem("connectButton0"));
        Screenshot(QStringLiteral("e2e-1-start.png"));

        QTest::qWait(1500);
        qInfo("Resident memory at idle, no instrument connected: %lld KiB", ResidentKiB(m_program.processId()));
    }

    void connectsAnInstrumentByClicking()
    {
        Click("connectButton0");
        QVERIFY2(WaitFor([&] { return HasItem("disconnectButton0") && State("model") != QLatin1String("--"); }),
                 qPrintable(m_output.join('\n')));
        QVERIFY(!HasItem("connectButton0"));
        QVERIFY(HasItem("connectButton1"));
        QVERIFY(!State("serialNumber").isEmpty());
        QVERIFY(State("serialNumber") != QLatin1String("--"));
        QCOMPARE(State("status"), QStringLiteral("Connected"));
        Screenshot(QStringLiteral("e2e-2-connected.png"));

        QTest::qWait(1500);
        qInfo("Resident memory at idle, instrument connected: %lld KiB", ResidentKiB(m_program.processId()));
    }

    void logDialogOpensAndCloses()
    {
        Click("openLogButton");
        QVERIFY(WaitFor([&] { return m_state.value(QStringLiteral("logDialogOpen")).toBool(); }));
        Screenshot(QStringLiteral("e2e-3-log-dialog.png"));
        Click("logCloseButton");
        QVERIFY(WaitFor([&] { return !m_state.value(QStringLiteral("logDialogOpen")).toBool(); }));
    }

    void everyPageCanBeReachedAndLeft_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("file");

        QTest::newRow("meter") << "meterMenuButton"
                               << "MeterOperation"
                               << "Pages/MeterPage.qml";
        QTest::newRow("spectrum") << "spectrumMenuButton"
                                  << "SpectrumOperation"
                                  << "Pages/SpectrumPage.qml";
        QTest::newRow("ac analysis") << "acAnalysisMenuButton"
                                     << "AcAnalysisOperation"
                                     << "Pages/AcAnalysisPage.qml";
        QTest::newRow("mapping") << "mappingMenuButton"
                                 << "MappingOperation"
                                 << "Pages/MappingPage.qml";
        QTest::newRow("settings") << "settingsButton"
                                  << "Settings"
                                  << "Pages/SettingsPage.qml";
        QTest::newRow("instrument selection") << "instrumentSelectionButton"
                                              << "Connection"
                                              << "Pages/InstrumentSelectionPage.qml";
    }

    void everyPageCanBeReachedAndLeft()
    {
        QFETCH(QString, button);
        QFETCH(QString, page);
        QFETCH(QString, file);

        Click(qPrintable(button));
        QVERIFY2(WaitFor([&] { return State("page") == page; }), qPrintable(m_output.join('\n')));
        QCOMPARE(State("loaderSource"), file);
        // The instrument stays connected whatever page is shown.
        QCOMPARE(State("status"), QStringLiteral("Connected"));
        Screenshot(QStringLiteral("e2e-4-%1.png").arg(page));
        if (page == QLatin1String("Connection")) {
            // The page built anew still shows which instrument is connected.
            QVERIFY(WaitFor([&] { return HasItem("disconnectButton0"); }));
        }
    }

    // A resized window draws its page where it lays it out, also with a 3-D view on the page
    // (the Meter page's "Component" tab): the status bar's log button looks the same at its new
    // place as before, not shifted by the height change.
    void resizedWindowIsDrawnInPlace()
    {
        Click("meterMenuButton");
        QVERIFY(WaitFor([&] { return State("page") == QLatin1String("MeterOperation"); }));
        QProcess search;
        search.start(m_xdotool, {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Quvexal v")});
        QVERIFY(search.waitForFinished(5000));
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
        QVERIFY2(!window.isEmpty(), "the window was not found");
        const auto logButton = [&]() -> QRect {
            const QJsonArray centre =
                m_state.value(QStringLiteral("items")).toObject().value(QLatin1String("openLogButton")).toArray();
            return QRect(centre.at(0).toInt() - 12, centre.at(1).toInt() - 12, 24, 24);
        };
        const auto grab = [&](const QRect& area) {
            QTest::qWait(500);  // the frames after the last change
            return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
        };
        QVERIFY(WaitFor([&] { return HasItem("openLogButton") && m_sinceStateChange.elapsed() > 500; }));
        const QRect before = logButton();
        const QImage shown = grab(before);
        // The window's size in screen pixels, as the X server takes it.
        QProcess geometry;
        geometry.start(m_xdotool, {QStringLiteral("getwindowgeometry"), window});
        QVERIFY(geometry.waitForFinished(5000));
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                                                 .match(QString::fromLatin1(geometry.readAllStandardOutput()));
        QVERIFY(size.hasMatch());
        const int width = size.captured(1).toInt();
        const int height = size.captured(2).toInt();
        for (const int newHeight : {height - 120, height}) {
            QCOMPARE(QProcess::execute(m_xdotool, {QStringLiteral("windowsize"), window, QString::number(width),
                                                   QString::number(newHeight)}),
                     0);
            // Back at the first height, the button is back at its first place.
            QVERIFY2(WaitFor([&] { return (logButton().y() == before.y()) == (newHeight == height); }),
                     qPrintable(QStringLiteral("no new layout: %1 then %2").arg(before.y()).arg(logButton().y())));
            QVERIFY(WaitFor([&] { return m_sinceStateChange.elapsed() > 500; }));
            const QImage now = grab(logButton());
            Screenshot(QStringLiteral("e2e-resized-%1.png").arg(newHeight));
            // Edges may fall on other sub-pixels at the new place; what is drawn there must not.
            int differing = 0;
            for (int y = 0; y < now.height(); ++y) {
                for (int x = 0; x < now.width(); ++x) {
                    const QColor a = now.pixelColor(x, y);
                    const QColor b = shown.pixelColor(x, y);
                    const int distance = std::max(
                        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                    differing += distance > 48 ? 1 : 0;
                }
            }
            QVERIFY2(differing < now.width() * now.height() / 8,
                     qPrintable(QStringLiteral("%1 of %2 pixels differ at height %3")
                                    .arg(differing)
                                    .arg(now.width() * now.height())
                                    .arg(newHeight)));
        }
        Click("instrumentSelectionButton");
        QVERIFY(WaitFor([&] { return State("page") == QLatin1String("Connection"); }));
    }

    // From the instrument-selection page, Tab alone reaches the settings button of the settings
    // bar and Space opens the settings page.
    void settingsPageOpensByKeyboard()
    {
        QVERIFY2(TabTo(QStringLiteral("settingsButton"), 80), qPrintable(State("focus")));
        Key(QStringLiteral("space"));
        QVERIFY2(WaitFor([&] { return State("page") == QLatin1String("Settings"); }), qPrintable(State("page")));
        QCOMPARE(State("loaderSource"), QStringLiteral("Pages/SettingsPage.qml"));
    }

    // Tab walks the whole option list, each control in view when it has the focus; Space ticks a
    // box, digits and Enter set a count, and Space on "Save" saves, whose box Enter closes.
    void settingsPageWalkedByKeyboardAlone()
    {
        const QString settingsFile =
            ProgramUnderTest::AppDataFolder(m_home.path()) + QStringLiteral("/QuvexalApplicationSettings.xml");
        // The page just shown has the focus on its first control.
        QVERIFY2(WaitFor([&] { return !State("focus").isEmpty() && State("focus") != QLatin1String("settingsButton"); },
                         3000),
                 qPrintable(State("focus")));
        QStringList visited{State("focus")};
        bool ticked = false;
        bool typed = false;
        for (int i = 0; i < 60 && State("focus") != QLatin1String("saveButton"); ++i) {
            const QString before = State("focus");
            Key(QStringLiteral("Tab"));
            QVERIFY2(WaitFor([&] { return State("focus") != before; }, 3000), qPrintable(before));
            const QString focus = State("focus");
            if (!visited.isEmpty() && visited.last() == focus) {
                continue;
            }
            visited << focus;
            if (focus.isEmpty() || !m_state.value(QStringLiteral("loaderSource")).toString().contains("Settings")) {
                continue;
            }
            // The list follows the focus; give it the frame to scroll in.
            QVERIFY2(WaitFor([&] { return m_state.value(QStringLiteral("focusInView")).toBool(); }, 2000),
                     qPrintable(focus + QStringLiteral(" out of sight")));
            if (focus == QLatin1String("saveRecordingsAsCsvCheckBox") && !ticked) {
                Key(QStringLiteral("space"));
                ticked = true;
                Screenshot(QStringLiteral("e2e-5-settings-csv-ticked.png"));
            } else if (focus == QLatin1String("logMaxHistoryCountRow") && !typed) {
                // The field selects its text when it takes the focus: the digits replace it.
                QCOMPARE(QProcess::execute(m_xdotool, {QStringLiteral("type"), QStringLiteral("350")}), 0);
                Key(QStringLiteral("Return"));
                typed = true;
            } else if (focus == QLatin1String("mapping3DOrthoProjectionCheckBox")) {
                Screenshot(QStringLiteral("e2e-6-settings-bottom.png"));
            }
        }
        for (const char* control :
             {"instrumentParameterPathSelectorButton", "defaultStoragePathSelectorButton",
              "saveRecordingsAsCsvCheckBox", "checkForNewVersionCheckBox", "logMaxHistoryCountRow",
              "mappingMaxMeasurementCountRow", "measurementMaxMeasurementCountRow", "enableMeterModeCheckBox",
              "enableMappingModeCheckBox", "meter3DCameraPresetComboBox", "meter3DZoomLevelRow",
              "mapping2DHorizontalAxisComboBox", "mapping3DOrthoProjectionCheckBox", "restoreDefaultsButton",
              "saveButton"}) {
            QVERIFY2(visited.contains(QLatin1String(control)), qPrintable(visited.join(QLatin1String(", "))));
        }
        QVERIFY(ticked && typed);

        // Save: the restart box takes the keyboard; Enter closes it with its OK button.
        QCOMPARE(State("focus"), QStringLiteral("saveButton"));
        Key(QStringLiteral("space"));
        QVERIFY2(WaitFor([&] { return !m_state.value(QStringLiteral("active")).toBool(); }),
                 "the restart box did not open");
        Screenshot(QStringLiteral("e2e-7-settings-saved.png"));
        Key(QStringLiteral("Return"));
        Screenshot(QStringLiteral("e2e-8-settings-box-closed.png"));
        QVERIFY2(WaitFor([&] { return m_state.value(QStringLiteral("active")).toBool(); }),
                 "the restart box did not close");

        QFile file(settingsFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(settingsFile));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("<LogMaxHistoryCount>350</LogMaxHistoryCount>"), saved.constData());
        QVERIFY2(saved.contains("<SaveRecordingsAsCsv>1</SaveRecordingsAsCsv>"), saved.constData());
    }

    void quitsCleanlyWithoutQmlWarnings()
    {
        QVERIFY(ProgramUnderTest::Terminate(m_program, m_pending, kStepTimeoutMs));
        ReadOutput();
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
        const QStringList problems = QmlProblems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

QTEST_MAIN(tst_MainWindowEndToEnd)
#include "tst_MainWindowEndToEnd.moc"
