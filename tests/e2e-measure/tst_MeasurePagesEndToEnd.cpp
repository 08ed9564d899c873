// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement pages of the real program with the simulated instrument, driven with real X
// input (xdotool) on the virtual display. The program runs with its window probe on
// (QUVEXAL_UI_PROBE=1), whose window logs
// where its buttons are, what the page view model shows and the recording manager's state.
//
// Meter: live values and the 3-D arrow after the first block, a unit change, record, stop, save through the
// file dialog, end (answering the question), load, replay at 10x. Spectrum: the simulated 50 Hz
// line and its odd harmonics with the ICNIRP limits staircase. AC analysis: the bands of the
// limits file. Screenshots of each step are saved beside the test.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "tests/common/ProgramUnderTest.h"
#include "tests/common/QmlTestSupport.h"

namespace {
constexpr int kStartTimeoutMs = 20000;
constexpr int kStepTimeoutMs = 15000;
}  // namespace

class tst_MeasurePagesEndToEnd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QProcess m_program;
    QByteArray m_pending;
    QStringList m_output;
    QJsonObject m_state;
    bool m_firstFrame = false;
    QElapsedTimer m_sinceStateChange;  ///< since the reported items last moved
    QJsonObject m_items;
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
                // The values change with every block; the layout has settled once the items stay.
                const QJsonObject items = m_state.value(QStringLiteral("items")).toObject();
                if (items != m_items || !m_sinceStateChange.isValid()) {
                    m_items = items;
                    m_sinceStateChange.start();
                }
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
    QJsonValue Value(const char* key) const
    {
        return m_state.value(QStringLiteral("values")).toObject().value(QLatin1String(key));
    }
    QJsonValue Recording(const char* key) const
    {
        return m_state.value(QStringLiteral("recording")).toObject().value(QLatin1String(key));
    }
    bool HasItem(const char* name) const
    {
        return m_state.value(QStringLiteral("items")).toObject().contains(QLatin1String(name));
    }
    QJsonArray Item(const char* name) const
    {
        return m_state.value(QStringLiteral("items")).toObject().value(QLatin1String(name)).toArray();
    }
    QString Summary() const
    {
        QJsonObject summary = m_state;
        summary.remove(QStringLiteral("items"));
        return QString::fromUtf8(QJsonDocument(summary).toJson(QJsonDocument::Compact));
    }
    QString Log() const { return m_output.mid(std::max(0, m_output.size() - 40)).join('\n'); }

    void Xdotool(const QStringList& arguments) { QCOMPARE(QProcess::execute(m_xdotool, arguments), 0); }

    void ClickAt(int x, int y)
    {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("1")});
    }

    /// A real click at the centre the probe reported, once the layout has settled.
    void Click(const char* name)
    {
        QVERIFY2(WaitFor([&] { return HasItem(name) && m_sinceStateChange.elapsed() > 300; }),
                 qPrintable(QString::fromLatin1(name) + '\n' + Log()));
        const QJsonArray item = Item(name);
        ClickAt(item.at(0).toInt(), item.at(1).toInt());
    }

    /// Whether a window titled `title` is mapped (xdotool's search, bounded in time).
    bool WindowShown(const QString& title) const
    {
        QProcess search;
        search.start(m_xdotool,
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
        if (!search.waitForFinished(3000)) {
            search.kill();
            search.waitForFinished(1000);
            return false;
        }
        return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
    }

    /// Opens the file dialog titled `title` with the click `open`, clicked once more should no
    /// dialog appear (a click that came while the window was still busy), then types the path
    /// (the dialog has the keyboard once shown) and confirms: the path replaces whatever name the
    /// dialog proposes. A dialog that cannot be found by its title is still answered, since it
    /// may hold the keyboard all the same; the caller checks the outcome.
    void AnswerFileDialog(const QString& title, const QString& path, const std::function<void()>& open)
    {
        bool shown = false;
        for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
            open();
            shown = WaitFor([&] { return WindowShown(title); }, 8000);
        }
        if (shown) {
            // Without a window manager the dialog may refuse the focus while it is being mapped;
            // it takes the keyboard by itself then, so a failed attempt is no fault.
            QProcess::execute(m_xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), title, QStringLiteral("windowfocus")});
        } else {
            QProcess names;
            names.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("for w in $(xdotool search --name .); do xdotool getwindowname $w; done")});
            names.waitForFinished(5000);
            qWarning() << "No window titled" << title << "; windows:" << names.readAllStandardOutput();
        }
        QTest::qWait(500);
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path});
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    /// Answers the data-loss question with OK (Cancel is its default button).
    void AnswerQuestionOk()
    {
        // The modal box has the keyboard; Tab moves from Cancel to OK.
        QTest::qWait(500);
        Xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space")});
    }

    void Screenshot(const QString& name)
    {
        QTest::qWait(400);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        QVERIFY(QmlTestSupport::SaveScreenshot(screen.toImage(), name));
    }

    QStringList QmlProblems() const
    {
        static const QRegularExpression problem(
            QStringLiteral("qrc:/|ReferenceError|TypeError|Binding loop|Unable to handle unregistered datatype"));
        return m_output.filter(problem);
    }

    QString RecordPath() const { return m_home.filePath(QStringLiteral("meter_record.qrd.xml")); }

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
        m_program.setWorkingDirectory(m_home.path());
        QVERIFY2(ProgramUnderTest::Start(m_program,
                                         ProgramUnderTest::WithUiProbe(ProgramUnderTest::FreshAccount(m_home.path()))),
                 qPrintable(m_program.errorString()));
        QVERIFY2(WaitFor([&] { return m_firstFrame; }, kStartTimeoutMs), qPrintable(Log()));
        Click("connectButton0");
        QVERIFY2(WaitFor([&] { return State("status") == QLatin1String("Connected"); }), qPrintable(Log()));
    }

    void cleanupTestCase()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    void meterShowsLiveValuesAndTheArrow()
    {
        Click("meterMenuButton");
        QVERIFY2(WaitFor([&] { return State("page") == QLatin1String("MeterOperation"); }), qPrintable(Log()));
        // Nothing measured yet: the arrow waits for the first block.
        QVERIFY(!Value("NewMeasureReady").toBool());
        Click("resumeButton");
        QVERIFY2(WaitFor([&] { return Value("NewMeasureReady").toBool() && Value("BLastBlock").toDouble() != 0.0; }),
                 qPrintable(Log()));
        const double norm = std::hypot(std::hypot(Value("QuatX").toDouble(), Value("QuatY").toDouble()),
                                       std::hypot(Value("QuatZ").toDouble(), Value("QuatScalar").toDouble()));
        QVERIFY(std::fabs(norm - 1.0) < 1e-3);
        QVERIFY(HasItem("holdButton"));
        QVERIFY(HasItem("recordButton"));
        QVERIFY(!HasItem("resumeButton"));
        QVERIFY(!HasItem("loadButton"));
        QVERIFY(!HasItem("saveButton"));
        Screenshot(QStringLiteral("measure-1-meter-live.png"));
        Click("meterPlotTab");
        QTest::qWait(1000);
        Screenshot(QStringLiteral("measure-2-meter-plot.png"));
        Click("meterComponentTab");
    }

    // mT -> T while measuring: blocks still in flight in mT are neither shown nor counted, so
    // the maximum is that of the tesla blocks, not a thousand times it; then back to mT.
    void meterUnitChangeCountsOnlyBlocksOfTheNewUnit()
    {
        const auto pickUnit = [&](const char* key) {
            QVERIFY(WaitFor([&] { return HasItem("unitsCombo"); }));
            const QJsonArray combo = Item("unitsCombo");
            // The box sits at the right end of the row, its label at the left.
            ClickAt(combo.at(0).toInt() + combo.at(2).toInt() / 2 - 30, combo.at(1).toInt());
            QTest::qWait(400);
            Xdotool({QStringLiteral("key"), QLatin1String(key), QStringLiteral("Return")});
            AnswerQuestionOk();
        };
        const double milliTesla = Value("BLastBlock").toDouble();
        QVERIFY(milliTesla > 0.001);
        pickUnit("Down");  // mT -> T
        QVERIFY2(WaitFor([&] {
                     const double b = Value("BLastBlock").toDouble();
                     return b != 0.0 && std::fabs(b) < milliTesla / 100.0;
                 }),
                 qPrintable(Summary()));
        QTest::qWait(1500);
        ReadOutput();
        const double tesla = Value("BLastBlock").toDouble();
        const double maximum = Value("BMax").toDouble();
        QVERIFY2(std::fabs(maximum) >= std::fabs(tesla) && std::fabs(maximum) < std::fabs(tesla) * 1.5,
                 qPrintable(Summary()));
        Screenshot(QStringLiteral("measure-1b-meter-in-tesla.png"));
        pickUnit("Up");  // back to mT
        QVERIFY2(WaitFor([&] { return std::fabs(Value("BLastBlock").toDouble()) > milliTesla / 2.0; }),
                 qPrintable(Summary()));
        QVERIFY2(WaitFor([&] { return Value("NewMeasureReady").toBool() && HasItem("recordButton"); }),
                 qPrintable(Summary()));
    }

    void meterRecordsStopsAndSaves()
    {
        Click("recordButton");
        QVERIFY2(WaitFor([&] { return Recording("IsRecording").toBool(); }), qPrintable(Log()));
        QVERIFY(WaitFor([&] { return Recording("NumBlocks").toInt() >= 15; }));
        Click("stopButton");
        QVERIFY2(WaitFor([&] { return !Recording("IsRecording").toBool() && Recording("IsIdleWithData").toBool(); }),
                 qPrintable(Log()));
        QVERIFY(WaitFor([&] { return HasItem("playbackButton") && HasItem("saveButton") && HasItem("endButton"); }));
        QVERIFY(!HasItem("recordButton"));
        QVERIFY(!HasItem("zeroOffsetButton"));
        Screenshot(QStringLiteral("measure-3-meter-recorded.png"));

        AnswerFileDialog(QStringLiteral("Save File"), RecordPath(), [&] { Click("saveButton"); });
        QVERIFY2(WaitFor([&] { return QFile::exists(RecordPath()); }), qPrintable(Log()));
    }

    void meterEndsLoadsAndReplaysAtTenTimes()
    {
        const int recorded = Recording("NumBlocks").toInt();
        Click("endButton");
        AnswerQuestionOk();
        QVERIFY2(WaitFor([&] { return !Recording("IsIdleWithData").toBool() && HasItem("loadButton"); }),
                 qPrintable(Log()));

        AnswerFileDialog(QStringLiteral("Open File"), RecordPath(), [&] { Click("loadButton"); });
        QVERIFY2(
            WaitFor([&] { return Recording("IsDataLoaded").toBool() && Recording("NumBlocks").toInt() == recorded; }),
            qPrintable(Log()));
        QVERIFY(WaitFor([&] { return HasItem("playbackButton") && HasItem("endButton"); }));
        QCOMPARE(Recording("ReplayIndex").toInt(), recorded - 1);
        Screenshot(QStringLiteral("measure-4-meter-loaded.png"));

        // "10x" is the last entry of the time-warp list.
        Click("timeWarpCombo");
        QTest::qWait(300);
        Xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("Return")});
        QTest::qWait(300);
        QElapsedTimer replay;
        replay.start();
        Click("playbackButton");
        QVERIFY2(WaitFor([&] { return Recording("IsPlayingBack").toBool(); }), qPrintable(Log()));
        Screenshot(QStringLiteral("measure-5-meter-replay.png"));
        QVERIFY2(WaitFor([&] { return !Recording("IsPlayingBack").toBool(); }, 30000), qPrintable(Log()));
        qInfo("Replay of %d blocks (recorded at 10 blocks/s) at 10x took %lld ms", recorded, replay.elapsed());
        // At 10x the blocks of about 1.5 s come in well under their recorded time; the page ends
        // each block's handshake itself, with no waits of 100 ms at the end.
        QVERIFY2(replay.elapsed() < recorded * 100, qPrintable(QString::number(replay.elapsed())));
        QCOMPARE(Recording("ReplayIndex").toInt(), recorded - 1);
        QVERIFY(!Recording("IsProcessingBlock").toBool());
    }

    void spectrumShowsTheMainsLineWithTheLimits()
    {
        Click("endButton");
        AnswerQuestionOk();
        QVERIFY2(WaitFor([&] { return !Recording("IsDataLoaded").toBool() && HasItem("resumeButton"); }),
                 qPrintable(Log()));
        Click("spectrumMenuButton");
        QVERIFY2(WaitFor([&] { return State("page") == QLatin1String("SpectrumOperation"); }), qPrintable(Log()));

        // The limits file through the limits box's folder button, at the right end of its field.
        QVERIFY(WaitFor([&] { return HasItem("limitsFileSelector"); }));
        const QJsonArray selector = Item("limitsFileSelector");
        AnswerFileDialog(
            QStringLiteral("Select a limits file"),
            QStringLiteral(QUVEXAL_EXAMPLES_DIR "/limits/ICNIRP-2010-general-public.xml"),
            [&] { ClickAt(selector.at(0).toInt() + selector.at(2).toInt() / 2 - 12, selector.at(1).toInt() + 8); });
        QVERIFY2(WaitFor([&] { return m_state.value(QStringLiteral("limitsCount")).toInt() > 10; }), qPrintable(Log()));

        // The Spectrum page's own acquisition settings (0 to 1000 Hz), then measure.
        // Resume only once the page's settings are in force. The window may still be giving the
        // focus back from the file dialog when the first click arrives, so the click (which sets
        // the same values each time) is repeated until the settings show.
        const auto defaultsInForce = [&] {
            return m_state.value(QStringLiteral("acquisition"))
                       .toObject()
                       .value(QStringLiteral("FrequencyMax"))
                       .toDouble() == 1000.0;
        };
        for (int attempt = 0; attempt < 4 && !defaultsInForce(); ++attempt) {
            Click("defaultParametersButton");
            WaitFor(defaultsInForce, 4000);
        }
        QVERIFY2(defaultsInForce(), qPrintable(Summary()));
        QVERIFY(WaitFor([&] { return HasItem("resumeButton"); }));
        Click("resumeButton");
        if (!WaitFor([&] { return HasItem("holdButton"); }, 5000) && HasItem("resumeButton")) {
            Click("resumeButton");
        }
        QVERIFY2(WaitFor([&] { return HasItem("holdButton"); }), qPrintable(Summary()));
        const auto peaksNear = [&](double f) {
            for (const QJsonValue peak : m_state.value(QStringLiteral("peaks")).toArray()) {
                if (std::fabs(peak.toDouble() - f) < 3.0) {
                    return true;
                }
            }
            return false;
        };
        Click("spectrumTableTab");
        QVERIFY2(WaitFor([&] { return peaksNear(50.0) && peaksNear(150.0) && peaksNear(250.0); }, 20000),
                 qPrintable(Summary()));
        Screenshot(QStringLiteral("measure-6-spectrum-peaks.png"));
        Click("spectrumPlotTab");
        QVERIFY(WaitFor([&] { return m_state.value(QStringLiteral("spectrumRows")).toInt() > 10; }));
        QTest::qWait(1500);
        Screenshot(QStringLiteral("measure-7-spectrum-plot.png"));
    }

    // The largest block the Measurement box offers at the lowest display rate: 0.5 Hz and
    // 25000 samples take the USB probe's 12500 Hz. A larger block is refused and changes
    // nothing; the mains line and its harmonics stay at their frequencies.
    void spectrumWithTheLargestBlockSizeOffered()
    {
        const auto acquisition = [&](const char* key) {
            return m_state.value(QStringLiteral("acquisition")).toObject().value(QLatin1String(key)).toDouble();
        };
        const auto typeInto = [&](const char* field, const QString& text) {
            Click(field);
            QTest::qWait(200);
            Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
            Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        };
        typeInto("displayRateField", QStringLiteral("0.5"));
        QVERIFY2(WaitFor([&] { return acquisition("DisplayRate") == 0.5; }), qPrintable(Summary()));
        const double blockBefore = acquisition("BlockSize");
        typeInto("blockSizeField", QStringLiteral("65535"));
        QTest::qWait(1000);
        ReadOutput();
        QCOMPARE(acquisition("BlockSize"), blockBefore);
        Screenshot(QStringLiteral("measure-7b-spectrum-block-refused.png"));
        typeInto("blockSizeField", QStringLiteral("25000"));
        QVERIFY2(WaitFor([&] { return acquisition("BlockSize") == 25000.0; }), qPrintable(Summary()));
        QCOMPARE(acquisition("AcquisitionRate"), 12500.0);
        QCOMPARE(acquisition("FrequencyMax"), 6250.0);
        const auto peaksNear = [&](double f) {
            for (const QJsonValue peak : m_state.value(QStringLiteral("peaks")).toArray()) {
                if (std::fabs(peak.toDouble() - f) < 1.0) {
                    return true;
                }
            }
            return false;
        };
        Click("spectrumTableTab");
        // Blocks of 2 s: the first of the new size comes within two of them. Computed from the
        // rate asked for instead of the rate applied, the 50 Hz line would sit at 131 Hz.
        QVERIFY2(WaitFor([&] { return peaksNear(50.0) && peaksNear(150.0) && peaksNear(250.0); }, 20000),
                 qPrintable(Summary()));
        QVERIFY2(!peaksNear(131.0), qPrintable(Summary()));
        Screenshot(QStringLiteral("measure-7c-spectrum-largest-block-peaks.png"));
        Click("spectrumPlotTab");
        QTest::qWait(2500);
        Screenshot(QStringLiteral("measure-7d-spectrum-largest-block-plot.png"));
    }

    void acAnalysisListsTheBands()
    {
        Click("acAnalysisMenuButton");
        QVERIFY2(WaitFor([&] { return State("page") == QLatin1String("AcAnalysisOperation"); }), qPrintable(Log()));
        Click("acTableTab");
        QVERIFY2(WaitFor([&] { return m_state.value(QStringLiteral("bands")).toArray().size() > 10; }, 20000),
                 qPrintable(Summary()));
        QCOMPARE(m_state.value(QStringLiteral("bands")).toArray().at(0).toString(), QStringLiteral("0-1"));
        Screenshot(QStringLiteral("measure-8-ac-table.png"));
        Click("acPlotTab");
        QTest::qWait(1500);
        Screenshot(QStringLiteral("measure-9-ac-plot.png"));
        Click("holdButton");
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

QTEST_MAIN(tst_MeasurePagesEndToEnd)
#include "tst_MeasurePagesEndToEnd.moc"
