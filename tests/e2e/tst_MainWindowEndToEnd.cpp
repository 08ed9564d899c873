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
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

#include "tests/common/CProbedProgram.h"
#include "tests/common/ProgramUnderTest.h"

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
    CProbedProgram m_program{kStepTimeoutMs};

    QString State(const char* key) const { return m_program.Text(key); }

    /// Presses Tab until the probe reports the keyboard focus on `name`; false after `limit`.
    bool TabTo(const QString& name, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (State("focus") == name) {
                return true;
            }
            const QString before = State("focus");
            m_program.Key(QStringLiteral("Tab"));
            if (QTest::currentTestFailed()) {
                return false;
            }
            m_program.WaitFor([&] { return State("focus") != before; }, 2000);
        }
        return State("focus") == name;
    }

private slots:
    void initTestCase()
    {
        const QString missing = CProbedProgram::MissingPrerequisite();
        if (!missing.isEmpty()) {
            QSKIP(qPrintable(missing));
        }
        QVERIFY(m_home.isValid());
    }

    void startsOnTheInstrumentSelectionPage()
    {
        QElapsedTimer sinceStart;
        sinceStart.start();
        QVERIFY2(m_program.Start(m_home.path()), qPrintable(m_program.Process().errorString()));
        QVERIFY2(m_program.WaitFor([&] { return m_program.FirstFrameDrawn(); }, kStartTimeoutMs),
                 qPrintable(m_program.Output().join('\n')));
        const qint64 firstFrameMs = sinceStart.elapsed();
        qInfo("Process start to first frame of the main window: %lld ms", firstFrameMs);

        QVERIFY(m_program.WaitFor([&] { return m_program.HasItem("connectButton1"); }));
        QCOMPARE(State("page"), QStringLiteral("Connection"));
        QCOMPARE(State("loaderSource"), QStringLiteral("Pages/InstrumentSelectionPage.qml"));
        QCOMPARE(State("model"), QStringLiteral("--"));
        QVERIFY(m_program.HasItem("connectButton0"));
        m_program.Screenshot(QStringLiteral("e2e-1-start.png"));

        QTest::qWait(1500);
        qInfo("Resident memory at idle, no instrument connected: %lld KiB",
              ResidentKiB(m_program.Process().processId()));
    }

    void connectsAnInstrumentByClicking()
    {
        m_program.Click("connectButton0");
        QVERIFY2(m_program.WaitFor(
                     [&] { return m_program.HasItem("disconnectButton0") && State("model") != QLatin1String("--"); }),
                 qPrintable(m_program.Output().join('\n')));
        QVERIFY(!m_program.HasItem("connectButton0"));
        QVERIFY(m_program.HasItem("connectButton1"));
        QVERIFY(!State("serialNumber").isEmpty());
        QVERIFY(State("serialNumber") != QLatin1String("--"));
        QCOMPARE(State("status"), QStringLiteral("Connected"));
        m_program.Screenshot(QStringLiteral("e2e-2-connected.png"));

        QTest::qWait(1500);
        qInfo("Resident memory at idle, instrument connected: %lld KiB", ResidentKiB(m_program.Process().processId()));
    }

    void logDialogOpensAndCloses()
    {
        m_program.Click("openLogButton");
        QVERIFY(m_program.WaitFor([&] { return m_program.State().value(QStringLiteral("logDialogOpen")).toBool(); }));
        m_program.Screenshot(QStringLiteral("e2e-3-log-dialog.png"));
        m_program.Click("logCloseButton");
        QVERIFY(m_program.WaitFor([&] { return !m_program.State().value(QStringLiteral("logDialogOpen")).toBool(); }));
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

        m_program.Click(qPrintable(button));
        QVERIFY2(m_program.WaitFor([&] { return State("page") == page; }), qPrintable(m_program.Output().join('\n')));
        QCOMPARE(State("loaderSource"), file);
        // The instrument stays connected whatever page is shown.
        QCOMPARE(State("status"), QStringLiteral("Connected"));
        m_program.Screenshot(QStringLiteral("e2e-4-%1.png").arg(page));
        if (page == QLatin1String("Connection")) {
            // The page built anew still shows which instrument is connected.
            QVERIFY(m_program.WaitFor([&] { return m_program.HasItem("disconnectButton0"); }));
        }
    }

    // A resized window draws its page where it lays it out, also with a 3-D view on the page
    // (the Meter page's "Component" tab): the status bar's log button looks the same at its new
    // place as before, not shifted by the height change.
    void resizedWindowIsDrawnInPlace()
    {
        m_program.Click("meterMenuButton");
        QVERIFY(m_program.WaitFor([&] { return State("page") == QLatin1String("MeterOperation"); }));
        QProcess search;
        search.start(m_program.XdotoolPath(),
                     {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Quvexal v")});
        QVERIFY(search.waitForFinished(5000));
        const QString window = QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
        QVERIFY2(!window.isEmpty(), "the window was not found");
        const auto logButton = [&]() -> QRect {
            const QJsonArray centre = m_program.Item("openLogButton");
            return QRect(centre.at(0).toInt() - 12, centre.at(1).toInt() - 12, 24, 24);
        };
        const auto grab = [&](const QRect& area) {
            QTest::qWait(500);  // the frames after the last change
            return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
        };
        QVERIFY(
            m_program.WaitFor([&] { return m_program.HasItem("openLogButton") && m_program.SinceItemsMoved() > 500; }));
        const QRect before = logButton();
        const QImage shown = grab(before);
        // The window's size in screen pixels, as the X server takes it.
        QProcess geometry;
        geometry.start(m_program.XdotoolPath(), {QStringLiteral("getwindowgeometry"), window});
        QVERIFY(geometry.waitForFinished(5000));
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)"))
                                                 .match(QString::fromLatin1(geometry.readAllStandardOutput()));
        QVERIFY(size.hasMatch());
        const int width = size.captured(1).toInt();
        const int height = size.captured(2).toInt();
        for (const int newHeight : {height - 120, height}) {
            QCOMPARE(QProcess::execute(m_program.XdotoolPath(), {QStringLiteral("windowsize"), window,
                                                                 QString::number(width), QString::number(newHeight)}),
                     0);
            // Back at the first height, the button is back at its first place.
            QVERIFY2(m_program.WaitFor([&] { return (logButton().y() == before.y()) == (newHeight == height); }),
                     qPrintable(QStringLiteral("no new layout: %1 then %2").arg(before.y()).arg(logButton().y())));
            QVERIFY(m_program.WaitFor([&] { return m_program.SinceItemsMoved() > 500; }));
            const QImage now = grab(logButton());
            m_program.Screenshot(QStringLiteral("e2e-resized-%1.png").arg(newHeight));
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
        m_program.Click("instrumentSelectionButton");
        QVERIFY(m_program.WaitFor([&] { return State("page") == QLatin1String("Connection"); }));
    }

    // From the instrument-selection page, Tab alone reaches the settings button of the settings
    // bar and Space opens the settings page.
    void settingsPageOpensByKeyboard()
    {
        QVERIFY2(TabTo(QStringLiteral("settingsButton"), 80), qPrintable(State("focus")));
        m_program.Key(QStringLiteral("space"));
        QVERIFY2(m_program.WaitFor([&] { return State("page") == QLatin1String("Settings"); }),
                 qPrintable(State("page")));
        QCOMPARE(State("loaderSource"), QStringLiteral("Pages/SettingsPage.qml"));
    }

    // Tab walks the whole option list, each control in view when it has the focus; Space ticks a
    // box, digits and Enter set a count, and Space on "Save" saves, whose box Enter closes.
    void settingsPageWalkedByKeyboardAlone()
    {
        const QString settingsFile =
            ProgramUnderTest::AppDataFolder(m_home.path()) + QStringLiteral("/QuvexalApplicationSettings.xml");
        // The page just shown has the focus on its first control.
        QVERIFY2(
            m_program.WaitFor(
                [&] { return !State("focus").isEmpty() && State("focus") != QLatin1String("settingsButton"); }, 3000),
            qPrintable(State("focus")));
        QStringList visited{State("focus")};
        bool ticked = false;
        bool typed = false;
        for (int i = 0; i < 60 && State("focus") != QLatin1String("saveButton"); ++i) {
            const QString before = State("focus");
            m_program.Key(QStringLiteral("Tab"));
            QVERIFY2(m_program.WaitFor([&] { return State("focus") != before; }, 3000), qPrintable(before));
            const QString focus = State("focus");
            if (!visited.isEmpty() && visited.last() == focus) {
                continue;
            }
            visited << focus;
            if (focus.isEmpty() ||
                !m_program.State().value(QStringLiteral("loaderSource")).toString().contains("Settings")) {
                continue;
            }
            // The list follows the focus; give it the frame to scroll in.
            QVERIFY2(m_program.WaitFor([&] { return m_program.State().value(QStringLiteral("focusInView")).toBool(); },
                                       2000),
                     qPrintable(focus + QStringLiteral(" out of sight")));
            if (focus == QLatin1String("saveRecordingsAsCsvCheckBox") && !ticked) {
                m_program.Key(QStringLiteral("space"));
                ticked = true;
                m_program.Screenshot(QStringLiteral("e2e-5-settings-csv-ticked.png"));
            } else if (focus == QLatin1String("logMaxHistoryCountRow") && !typed) {
                // The field selects its text when it takes the focus: the digits replace it.
                m_program.Xdotool({QStringLiteral("type"), QStringLiteral("350")});
                m_program.Key(QStringLiteral("Return"));
                typed = true;
            } else if (focus == QLatin1String("mapping3DOrthoProjectionCheckBox")) {
                m_program.Screenshot(QStringLiteral("e2e-6-settings-bottom.png"));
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
        m_program.Key(QStringLiteral("space"));
        QVERIFY2(m_program.WaitFor([&] { return !m_program.State().value(QStringLiteral("active")).toBool(); }),
                 "the restart box did not open");
        m_program.Screenshot(QStringLiteral("e2e-7-settings-saved.png"));
        m_program.Key(QStringLiteral("Return"));
        m_program.Screenshot(QStringLiteral("e2e-8-settings-box-closed.png"));
        QVERIFY2(m_program.WaitFor([&] { return m_program.State().value(QStringLiteral("active")).toBool(); }),
                 "the restart box did not close");

        QFile file(settingsFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(settingsFile));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("<LogMaxHistoryCount>350</LogMaxHistoryCount>"), saved.constData());
        QVERIFY2(saved.contains("<SaveRecordingsAsCsv>1</SaveRecordingsAsCsv>"), saved.constData());
    }

    void quitsCleanlyWithoutQmlWarnings() { m_program.QuitCleanly(kStepTimeoutMs); }
};

QTEST_MAIN(tst_MainWindowEndToEnd)
#include "tst_MainWindowEndToEnd.moc"
