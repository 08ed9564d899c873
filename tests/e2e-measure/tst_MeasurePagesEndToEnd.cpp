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
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "tests/common/CProbedProgram.h"

namespace {
constexpr int kStartTimeoutMs = 20000;
constexpr int kStepTimeoutMs = 15000;
}  // namespace

class tst_MeasurePagesEndToEnd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    CProbedProgram m_program{kStepTimeoutMs};

    QString State(const char* key) const { return m_program.Text(key); }
    QJsonValue Value(const char* key) const
    {
        return m_program.State().value(QStringLiteral("values")).toObject().value(QLatin1String(key));
    }
    QJsonValue Recording(const char* key) const
    {
        return m_program.State().value(QStringLiteral("recording")).toObject().value(QLatin1String(key));
    }

    /// Whether a window titled `title` is mapped (xdotool's search, bounded in time).
    bool WindowShown(const QString& title) const
    {
        QProcess search;
        search.start(m_program.XdotoolPath(),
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
            shown = m_program.WaitFor([&] { return WindowShown(title); }, 8000);
        }
        if (shown) {
            // Without a window manager the dialog may refuse the focus while it is being mapped;
            // it takes the keyboard by itself then, so a failed attempt is no fault.
            QProcess::execute(m_program.XdotoolPath(),
                              {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               title, QStringLiteral("windowfocus")});
        } else {
            QProcess names;
            names.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("for w in $(xdotool search --name .); do xdotool getwindowname $w; done")});
            names.waitForFinished(5000);
            qWarning() << "No window titled" << title << "; windows:" << names.readAllStandardOutput();
        }
        QTest::qWait(500);
        m_program.Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        m_program.Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path});
        m_program.Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    /// Answers the data-loss question with OK (Cancel is its default button).
    void AnswerQuestionOk()
    {
        // The modal box has the keyboard; Tab moves from Cancel to OK.
        QTest::qWait(500);
        m_program.Xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space")});
    }

    QString RecordPath() const { return m_home.filePath(QStringLiteral("meter_record.qrd.xml")); }

private slots:
    void initTestCase()
    {
        const QString missing = CProbedProgram::MissingPrerequisite();
        if (!missing.isEmpty()) {
            QSKIP(qPrintable(missing));
        }
        QVERIFY(m_home.isValid());
        QVERIFY2(m_program.Start(m_home.path()), qPrintable(m_program.Process().errorString()));
        QVERIFY2(m_program.WaitFor([&] { return m_program.FirstFrameDrawn(); }, kStartTimeoutMs),
                 qPrintable(m_program.Log()));
        m_program.Click("connectButton0");
        QVERIFY2(m_program.WaitFor([&] { return State("status") == QLatin1String("Connected"); }),
                 qPrintable(m_program.Log()));
    }

    void meterShowsLiveValuesAndTheArrow()
    {
        m_program.Click("meterMenuButton");
        QVERIFY2(m_program.WaitFor([&] { return State("page") == QLatin1String("MeterOperation"); }),
                 qPrintable(m_program.Log()));
        // Nothing measured yet: the arrow waits for the first block.
        QVERIFY(!Value("NewMeasureReady").toBool());
        m_program.Click("resumeButton");
        QVERIFY2(m_program.WaitFor(
                     [&] { return Value("NewMeasureReady").toBool() && Value("BLastBlock").toDouble() != 0.0; }),
                 qPrintable(m_program.Log()));
        const double norm = std::hypot(std::hypot(Value("QuatX").toDouble(), Value("QuatY").toDouble()),
                                       std::hypot(Value("QuatZ").toDouble(), Value("QuatScalar").toDouble()));
        QVERIFY(std::fabs(norm - 1.0) < 1e-3);
        QVERIFY(m_program.HasItem("holdButton"));
        QVERIFY(m_program.HasItem("recordButton"));
        QVERIFY(!m_program.HasItem("resumeButton"));
        QVERIFY(!m_program.HasItem("loadButton"));
        QVERIFY(!m_program.HasItem("saveButton"));
        m_program.Screenshot(QStringLiteral("measure-1-meter-live.png"));
        m_program.Click("meterPlotTab");
        QTest::qWait(1000);
        m_program.Screenshot(QStringLiteral("measure-2-meter-plot.png"));
        m_program.Click("meterComponentTab");
    }

    // mT -> T while measuring: blocks still in flight in mT are neither shown nor counted, so
    // the maximum is that of the tesla blocks, not a thousand times it; then back to mT.
    void meterUnitChangeCountsOnlyBlocksOfTheNewUnit()
    {
        const auto pickUnit = [&](const char* key) {
            QVERIFY(m_program.WaitFor([&] { return m_program.HasItem("unitsCombo"); }));
            const QJsonArray combo = m_program.Item("unitsCombo");
            // The box sits at the right end of the row, its label at the left.
            m_program.ClickAt(combo.at(0).toInt() + combo.at(2).toInt() / 2 - 30, combo.at(1).toInt());
            QTest::qWait(400);
            m_program.Xdotool({QStringLiteral("key"), QLatin1String(key), QStringLiteral("Return")});
            AnswerQuestionOk();
        };
        const double milliTesla = Value("BLastBlock").toDouble();
        QVERIFY(milliTesla > 0.001);
        pickUnit("Down");  // mT -> T
        QVERIFY2(m_program.WaitFor([&] {
            const double b = Value("BLastBlock").toDouble();
            return b != 0.0 && std::fabs(b) < milliTesla / 100.0;
        }),
                 qPrintable(m_program.Summary()));
        QTest::qWait(1500);
        m_program.ReadOutput();
        const double tesla = Value("BLastBlock").toDouble();
        const double maximum = Value("BMax").toDouble();
        QVERIFY2(std::fabs(maximum) >= std::fabs(tesla) && std::fabs(maximum) < std::fabs(tesla) * 1.5,
                 qPrintable(m_program.Summary()));
        m_program.Screenshot(QStringLiteral("measure-1b-meter-in-tesla.png"));
        pickUnit("Up");  // back to mT
        QVERIFY2(m_program.WaitFor([&] { return std::fabs(Value("BLastBlock").toDouble()) > milliTesla / 2.0; }),
                 qPrintable(m_program.Summary()));
        QVERIFY2(
            m_program.WaitFor([&] { return Value("NewMeasureReady").toBool() && m_program.HasItem("recordButton"); }),
            qPrintable(m_program.Summary()));
    }

    void meterRecordsStopsAndSaves()
    {
        m_program.Click("recordButton");
        QVERIFY2(m_program.WaitFor([&] { return Recording("IsRecording").toBool(); }), qPrintable(m_program.Log()));
        QVERIFY(m_program.WaitFor([&] { return Recording("NumBlocks").toInt() >= 15; }));
        m_program.Click("stopButton");
        QVERIFY2(m_program.WaitFor(
                     [&] { return !Recording("IsRecording").toBool() && Recording("IsIdleWithData").toBool(); }),
                 qPrintable(m_program.Log()));
        QVERIFY(m_program.WaitFor([&] {
            return m_program.HasItem("playbackButton") && m_program.HasItem("saveButton") &&
                   m_program.HasItem("endButton");
        }));
        QVERIFY(!m_program.HasItem("recordButton"));
        QVERIFY(!m_program.HasItem("zeroOffsetButton"));
        m_program.Screenshot(QStringLiteral("measure-3-meter-recorded.png"));

        AnswerFileDialog(QStringLiteral("Save File"), RecordPath(), [&] { m_program.Click("saveButton"); });
        QVERIFY2(m_program.WaitFor([&] { return QFile::exists(RecordPath()); }), qPrintable(m_program.Log()));
    }

    void meterEndsLoadsAndReplaysAtTenTimes()
    {
        const int recorded = Recording("NumBlocks").toInt();
        m_program.Click("endButton");
        AnswerQuestionOk();
        QVERIFY2(
            m_program.WaitFor([&] { return !Recording("IsIdleWithData").toBool() && m_program.HasItem("loadButton"); }),
            qPrintable(m_program.Log()));

        AnswerFileDialog(QStringLiteral("Open File"), RecordPath(), [&] { m_program.Click("loadButton"); });
        QVERIFY2(m_program.WaitFor(
                     [&] { return Recording("IsDataLoaded").toBool() && Recording("NumBlocks").toInt() == recorded; }),
                 qPrintable(m_program.Log()));
        QVERIFY(
            m_program.WaitFor([&] { return m_program.HasItem("playbackButton") && m_program.HasItem("endButton"); }));
        QCOMPARE(Recording("ReplayIndex").toInt(), recorded - 1);
        m_program.Screenshot(QStringLiteral("measure-4-meter-loaded.png"));

        // "10x" is the last entry of the time-warp list.
        m_program.Click("timeWarpCombo");
        QTest::qWait(300);
        m_program.Xdotool({QStringLiteral("key"), QStringLiteral("End"), QStringLiteral("Return")});
        QTest::qWait(300);
        QElapsedTimer replay;
        replay.start();
        m_program.Click("playbackButton");
        QVERIFY2(m_program.WaitFor([&] { return Recording("IsPlayingBack").toBool(); }), qPrintable(m_program.Log()));
        m_program.Screenshot(QStringLiteral("measure-5-meter-replay.png"));
        QVERIFY2(m_program.WaitFor([&] { return !Recording("IsPlayingBack").toBool(); }, 30000),
                 qPrintable(m_program.Log()));
        qInfo("Replay of %d blocks (recorded at 10 blocks/s) at 10x took %lld ms", recorded, replay.elapsed());
        // At 10x the blocks of about 1.5 s come in well under their recorded time; the page ends
        // each block's handshake itself, with no waits of 100 ms at the end.
        QVERIFY2(replay.elapsed() < recorded * 100, qPrintable(QString::number(replay.elapsed())));
        QCOMPARE(Recording("ReplayIndex").toInt(), recorded - 1);
        QVERIFY(!Recording("IsProcessingBlock").toBool());
    }

    void spectrumShowsTheMainsLineWithTheLimits()
    {
        m_program.Click("endButton");
        AnswerQuestionOk();
        QVERIFY2(
            m_program.WaitFor([&] { return !Recording("IsDataLoaded").toBool() && m_program.HasItem("resumeButton"); }),
            qPrintable(m_program.Log()));
        m_program.Click("spectrumMenuButton");
        QVERIFY2(m_program.WaitFor([&] { return State("page") == QLatin1String("SpectrumOperation"); }),
                 qPrintable(m_program.Log()));

        // The limits file through the limits box's folder button, at the right end of its field.
        QVERIFY(m_program.WaitFor([&] { return m_program.HasItem("limitsFileSelector"); }));
        const QJsonArray selector = m_program.Item("limitsFileSelector");
        AnswerFileDialog(QStringLiteral("Select a limits file"),
                         QStringLiteral(QUVEXAL_EXAMPLES_DIR "/limits/ICNIRP-2010-general-public.xml"), [&] {
                             m_program.ClickAt(selector.at(0).toInt() + selector.at(2).toInt() / 2 - 12,
                                               selector.at(1).toInt() + 8);
                         });
        QVERIFY2(m_program.WaitFor([&] { return m_program.State().value(QStringLiteral("limitsCount")).toInt() > 10; }),
                 qPrintable(m_program.Log()));

        // The Spectrum page's own acquisition settings (0 to 1000 Hz), then measure.
        // Resume only once the page's settings are in force. The window may still be giving the
        // focus back from the file dialog when the first click arrives, so the click (which sets
        // the same values each time) is repeated until the settings show.
        const auto defaultsInForce = [&] {
            return m_program.State()
                       .value(QStringLiteral("acquisition"))
                       .toObject()
                       .value(QStringLiteral("FrequencyMax"))
                       .toDouble() == 1000.0;
        };
        for (int attempt = 0; attempt < 4 && !defaultsInForce(); ++attempt) {
            m_program.Click("defaultParametersButton");
            m_program.WaitFor(defaultsInForce, 4000);
        }
        QVERIFY2(defaultsInForce(), qPrintable(m_program.Summary()));
        QVERIFY(m_program.WaitFor([&] { return m_program.HasItem("resumeButton"); }));
        m_program.Click("resumeButton");
        if (!m_program.WaitFor([&] { return m_program.HasItem("holdButton"); }, 5000) &&
            m_program.HasItem("resumeButton")) {
            m_program.Click("resumeButton");
        }
        QVERIFY2(m_program.WaitFor([&] { return m_program.HasItem("holdButton"); }), qPrintable(m_program.Summary()));
        const auto peaksNear = [&](double f) {
            for (const QJsonValue peak : m_program.State().value(QStringLiteral("peaks")).toArray()) {
                if (std::fabs(peak.toDouble() - f) < 3.0) {
                    return true;
                }
            }
            return false;
        };
        m_program.Click("spectrumTableTab");
        QVERIFY2(m_program.WaitFor([&] { return peaksNear(50.0) && peaksNear(150.0) && peaksNear(250.0); }, 20000),
                 qPrintable(m_program.Summary()));
        m_program.Screenshot(QStringLiteral("measure-6-spectrum-peaks.png"));
        m_program.Click("spectrumPlotTab");
        QVERIFY(
            m_program.WaitFor([&] { return m_program.State().value(QStringLiteral("spectrumRows")).toInt() > 10; }));
        QTest::qWait(1500);
        m_program.Screenshot(QStringLiteral("measure-7-spectrum-plot.png"));
    }

    // The largest block the Measurement box offers at the lowest display rate: 0.5 Hz and
    // 25000 samples take the USB probe's 12500 Hz. A larger block is refused and changes
    // nothing; the mains line and its harmonics stay at their frequencies.
    void spectrumWithTheLargestBlockSizeOffered()
    {
        const auto acquisition = [&](const char* key) {
            return m_program.State()
                .value(QStringLiteral("acquisition"))
                .toObject()
                .value(QLatin1String(key))
                .toDouble();
        };
        const auto typeInto = [&](const char* field, const QString& text) {
            m_program.Click(field);
            QTest::qWait(200);
            m_program.Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            m_program.Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
            m_program.Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        };
        typeInto("displayRateField", QStringLiteral("0.5"));
        QVERIFY2(m_program.WaitFor([&] { return acquisition("DisplayRate") == 0.5; }), qPrintable(m_program.Summary()));
        const double blockBefore = acquisition("BlockSize");
        typeInto("blockSizeField", QStringLiteral("65535"));
        QTest::qWait(1000);
        m_program.ReadOutput();
        QCOMPARE(acquisition("BlockSize"), blockBefore);
        m_program.Screenshot(QStringLiteral("measure-7b-spectrum-block-refused.png"));
        typeInto("blockSizeField", QStringLiteral("25000"));
        QVERIFY2(m_program.WaitFor([&] { return acquisition("BlockSize") == 25000.0; }),
                 qPrintable(m_program.Summary()));
        QCOMPARE(acquisition("AcquisitionRate"), 12500.0);
        QCOMPARE(acquisition("FrequencyMax"), 6250.0);
        const auto peaksNear = [&](double f) {
            for (const QJsonValue peak : m_program.State().value(QStringLiteral("peaks")).toArray()) {
                if (std::fabs(peak.toDouble() - f) < 1.0) {
                    return true;
                }
            }
            return false;
        };
        m_program.Click("spectrumTableTab");
        // Blocks of 2 s: the first of the new size comes within two of them. Computed from the
        // rate asked for instead of the rate applied, the 50 Hz line would sit at 131 Hz.
        QVERIFY2(m_program.WaitFor([&] { return peaksNear(50.0) && peaksNear(150.0) && peaksNear(250.0); }, 20000),
                 qPrintable(m_program.Summary()));
        QVERIFY2(!peaksNear(131.0), qPrintable(m_program.Summary()));
        m_program.Screenshot(QStringLiteral("measure-7c-spectrum-largest-block-peaks.png"));
        m_program.Click("spectrumPlotTab");
        QTest::qWait(2500);
        m_program.Screenshot(QStringLiteral("measure-7d-spectrum-largest-block-plot.png"));
    }

    void acAnalysisListsTheBands()
    {
        m_program.Click("acAnalysisMenuButton");
        QVERIFY2(m_program.WaitFor([&] { return State("page") == QLatin1String("AcAnalysisOperation"); }),
                 qPrintable(m_program.Log()));
        m_program.Click("acTableTab");
        QVERIFY2(m_program.WaitFor(
                     [&] { return m_program.State().value(QStringLiteral("bands")).toArray().size() > 10; }, 20000),
                 qPrintable(m_program.Summary()));
        QCOMPARE(m_program.State().value(QStringLiteral("bands")).toArray().at(0).toString(), QStringLiteral("0-1"));
        m_program.Screenshot(QStringLiteral("measure-8-ac-table.png"));
        m_program.Click("acPlotTab");
        QTest::qWait(1500);
        m_program.Screenshot(QStringLiteral("measure-9-ac-plot.png"));
        m_program.Click("holdButton");
    }

    void quitsCleanlyWithoutQmlWarnings() { m_program.QuitCleanly(kStepTimeoutMs); }
};

QTEST_MAIN(tst_MeasurePagesEndToEnd)
#include "tst_MeasurePagesEndToEnd.moc"
