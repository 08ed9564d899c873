// SPDX-License-Identifier: GPL-3.0-or-later
// The Mapping page on the real page view model and mapping operation (fake instrument): which
// command buttons each state offers, the arrows of the vector view as blocks arrive, a file is
// loaded and a block is chosen, and the mapping box's grid and source choice. Screenshots of
// the four views go to the screenshots folder.
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtTest>
#include <algorithm>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "tests/common/CPageMainViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/common/QmlTestSupport.h"
#include "tests/mappingvm/MappingBench.h"
#include "types/core/CUnits.h"

namespace {

const QUrl kPageUrl(QStringLiteral("qrc:/Resources/Pages/MappingPage.qml"));

const QStringList kButtons = {"startButton", "stepButton",     "holdButton", "recordButton", "endButton",
                              "stopButton",  "playbackButton", "loadButton", "saveButton",   "zeroOffsetButton"};

/// "Start", "Stop", ... of the buttons shown, in bar order.
QStringList ShownButtons(QQuickItem* page)
{
    QStringList shown;
    for (const QString& name : kButtons) {
        auto* button = page->findChild<QQuickItem*>(name);
        if (button && button->isVisible()) {
            shown << button->property("text").toString();
        }
    }
    return shown;
}

QObject* VectorsChart(QQuickItem* page) { return page->findChild<QObject*>(QStringLiteral("vectorsChart")); }

int VisibleArrows(QObject* chart) { return chart->property("visibleArrowCount").toInt(); }

/// The scatter series the vector view draws its arrows with.
QList<QtDataVisualization::QScatter3DSeries*> ArrowSeries(QObject* chart)
{
    QList<QtDataVisualization::QScatter3DSeries*> series;
    QQmlListReference list(chart->property("graph").value<QObject*>(), "seriesList");
    for (int i = 0; i < list.count(); ++i) {
        series << qobject_cast<QtDataVisualization::QScatter3DSeries*>(list.at(i));
    }
    return series;
}

void ShowTab(QQuickItem* page, int index)
{
    QMetaObject::invokeMethod(page, "showTab", Q_ARG(QVariant, index));
    QCoreApplication::processEvents();
    // The view of the previous tab goes now, so that only the new one is found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Grab(CQmlPageHost& host, const QString& name)
{
    QCoreApplication::processEvents();
    QTest::qWait(200);
    QVERIFY(QmlTestSupport::SaveScreenshot(host.Window()->grabWindow(), name));
}

/// The page over `vm`, with everything else it reads.
struct PageRig
{
    PageRig(MappingBench& bench, CMappingOperationViewModel& vm)
    {
        host.Context()->setContextProperty(QStringLiteral("Utils"), &utils);
        host.Context()->setContextProperty(QStringLiteral("Settings"), &bench.settings);
        host.Context()->setContextProperty(QStringLiteral("MainViewModel"), &main);
        host.Context()->setContextProperty(QStringLiteral("QtVerSix"), false);
        host.Context()->setContextProperty(QStringLiteral("ActiveOperation"), &bench.mapping());
        host.Context()->setContextProperty(QStringLiteral("ActivePageViewModel"), &vm);
        host.Show(kPageUrl, QSize(1400, 900));
    }
    CUtils utils;
    CPageMainViewModel main{900};
    CQmlPageHost host;
};

}  // namespace

class tst_MappingPageQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlTestSupport::CollectWarnings();
        QVERIFY(QmlTestSupport::LoadApplicationFonts());
        qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
        QmlTestSupport::TakeWarnings();
    }

    // Each test starts from the defaults, not from the parameter file the last one left.
    void init() { QDir(ApplicationConstants::AppDataFolder).removeRecursively(); }

    void cleanup()
    {
        QStringList warnings = QmlTestSupport::TakeWarnings();
        // Without a mapper plug-in the operation warns when it is stopped at the end.
        warnings.removeAll(QStringLiteral("Mapper is null"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void buttonsFollowTheState_data()
    {
        QTest::addColumn<bool>("instrument");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("shown");
        const QStringList idle{"Start", "Load", "Zero-offset"};
        QTest::newRow("idle, no data") << true << "idle" << idle;
        QTest::newRow("mapping run") << true << "run" << QStringList{"Stop", "Zero-offset"};
        QTest::newRow("run ended, data held") << true << "held" << QStringList{"End", "Playback", "Load", "Save"};
        QTest::newRow("file loaded") << true << "loaded" << QStringList{"End", "Playback", "Load"};
        QTest::newRow("replay running") << true << "replay" << QStringList{"Hold", "Stop"};
        QTest::newRow("replay step by step") << true << "replay-step" << QStringList{"Step", "Stop"};
        QTest::newRow("replay held") << true << "replay-held" << QStringList{"Start", "Stop"};
        QTest::newRow("no instrument, idle") << false << "idle" << QStringList{"Load"};
        QTest::newRow("no instrument, data held") << false << "held" << QStringList{"End", "Playback", "Load"};
        QTest::newRow("no instrument, replay held") << false << "replay-held" << QStringList{"Start", "Stop"};
    }
    void buttonsFollowTheState()
    {
        QFETCH(bool, instrument);
        QFETCH(QString, state);
        QFETCH(QStringList, shown);
        MappingBench bench;
        if (!instrument) {
            bench.supervisor.ClearActiveInstrument();
        }
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        CRecordingManagerMapping& rm = bench.recording();
        if (state == "run") {
            rm.ResetRecord();
            bench.mapping().SetSessionInProgress(true);
        } else if (state != "idle") {
            bench.HoldRecording(3);
            if (state == "loaded") {
                rm.SetIsDataLoaded(true);
            } else if (state.startsWith("replay")) {
                rm.SetReplayStepByStep(state == "replay-step");
                rm.SetIsHolding(state == "replay-held");
                rm.SetIsPlayingBack(true);
                rm.SetIsIdleWithData(false);  // as a replay does while it runs or is held
            }
        }
        QCoreApplication::processEvents();
        QCOMPARE(ShownButtons(rig.host.Page()), shown);
        if (shown.contains("Start")) {
            auto* start = rig.host.Page()->findChild<QQuickItem*>(QStringLiteral("startButton"));
            QVERIFY(start->isEnabled());
        }
        // A parameter file is loaded only while nothing is recorded, replayed or held.
        auto* loadParameters = rig.host.Page()->findChild<QQuickItem*>(QStringLiteral("loadParametersButton"));
        QVERIFY(loadParameters);
        QCOMPARE(loadParameters->isEnabled(), state == QLatin1String("idle"));
        bench.mapping().SetSessionInProgress(false);
        rm.SetIsPlayingBack(false);
    }

    void invalidGridDisablesStart()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        auto* start = rig.host.Page()->findChild<QQuickItem*>(QStringLiteral("startButton"));
        auto* roll = rig.host.Page()->findChild<QQuickItem*>(QStringLiteral("rollField"));
        QVERIFY(start && roll);
        QVERIFY(start->isEnabled());
        bench.mapping().GetMappingParameters()->GetMapperSourceCartesian()->GetOrientation()->SetRoll(400.0);
        QTRY_VERIFY(!roll->property("valid").toBool());
        QVERIFY(!start->isEnabled());
    }

    void sourceWithoutPositionsDisablesStartAndSaysWhy()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        auto* start = page->findChild<QQuickItem*>(QStringLiteral("startButton"));
        auto* problem = page->findChild<QQuickItem*>(QStringLiteral("sourceProblemText"));
        QVERIFY(start && problem);
        QVERIFY(start->isEnabled());
        QVERIFY(!problem->isVisible());

        // A step of 0 gives the grid no point.
        bench.mapping().GetMappingParameters()->GetMapperSourceCartesian()->GetX()->SetStepSize(0.0);
        QTRY_VERIFY(!start->isEnabled());
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->property("text").toString(), QStringLiteral("X step must be larger than 0.001"));
        Grab(rig.host, QStringLiteral("MappingGridWithoutPoints.png"));
        bench.mapping().GetMappingParameters()->GetMapperSourceCartesian()->GetX()->SetStepSize(0.5);
        QTRY_VERIFY(start->isEnabled());
        QVERIFY(!problem->isVisible());

        // The file source, first with no file, then with one that holds no position.
        vm.MappingParametersViewModel()->setSelectedSourceIndex(1);
        QTRY_VERIFY(!start->isEnabled());
        QCOMPARE(problem->property("text").toString(), QStringLiteral("Choose a mapping file"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<QuorvaneMappingFile ver=\"1.0\"></QuorvaneMappingFile>");
        file.close();
        CMapperPositionSourceMappingFile* source = bench.mapping().GetMappingParameters()->GetMapperSourceFile();
        source->GetMappingFile()->SetFilePath(path);
        source->loadMappingFile();
        QTRY_COMPARE(problem->property("text").toString(), QStringLiteral("The mapping file holds no position"));
        QVERIFY(!start->isEnabled());
        Grab(rig.host, QStringLiteral("MappingFileWithoutPoints.png"));
        source->GetMappingFile()->SetFilePath(QStringLiteral(QUVEXAL_TEST_DATA_DIR "/mapping/three_points.xml"));
        source->loadMappingFile();
        QTRY_VERIFY(start->isEnabled());
        QVERIFY(!problem->isVisible());
    }

    void mappingBoxFollowsTheSource()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        auto* grid = page->findChild<QQuickItem*>(QStringLiteral("cartesianGrid"));
        auto* selector = page->findChild<QQuickItem*>(QStringLiteral("mappingFileSelector"));
        QVERIFY(grid && selector);
        QVERIFY(grid->isVisible());
        QVERIFY(!selector->isVisible());
        vm.MappingParametersViewModel()->setSelectedSourceIndex(1);
        QTRY_VERIFY(selector->isVisible());
        QVERIFY(!grid->isVisible());
        // An on-the-fly mapper hides the source and the grid; the file stays as chosen.
        vm.MappingParametersViewModel()->setIsMapperOnTheFly(true);
        QTRY_VERIFY(!page->findChild<QQuickItem*>(QStringLiteral("sourceCombo"))->isVisible());
        QVERIFY(selector->isVisible());
        // A grid value typed in the box reaches the Cartesian source and the 3-D bounds.
        vm.MappingParametersViewModel()->setIsMapperOnTheFly(false);
        vm.MappingParametersViewModel()->setSelectedSourceIndex(0);
        auto* xStop = page->findChild<QQuickItem*>(QStringLiteral("xStopField"));
        QTRY_VERIFY(xStop->isVisible());
        xStop->setProperty("valueInput", 7.5);
        xStop->setProperty("valueEditDone", true);
        QCOMPARE(bench.mapping().GetMappingParameters()->GetMapperSourceCartesian()->GetX()->GetStop(), 7.5);
        QCOMPARE(vm.XStop(), 7.5);

        // The open list of mappers shows long plug-in names whole.
        QObject* mapperCombo = page->findChild<QObject*>(QStringLiteral("mapperCombo"));
        QVERIFY(mapperCombo);
        mapperCombo->setProperty("model", QStringList{QStringLiteral("Simulated hand-held tracker"),
                                                      QStringLiteral("Simulated XYZ stage, stop and go")});
        auto* combo = mapperCombo->property("comboBox").value<QQuickItem*>();
        QVariant widest;
        QVERIFY(QMetaObject::invokeMethod(mapperCombo, "widestEntryWidth", Q_RETURN_ARG(QVariant, widest),
                                          Q_ARG(QVariant, mapperCombo->property("model")), Q_ARG(QVariant, 2)));
        QVERIFY(widest.toDouble() > combo->width());
        QVERIFY(combo->property("listWidth").toDouble() >= widest.toDouble());
    }

    void smallWindowShowsTheBoxesInADrawer()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        QObject* drawer = page->findChild<QObject*>(QStringLiteral("mappingParametersDrawer"));
        QVERIFY(drawer);
        QVERIFY(!drawer->property("visible").toBool());
        rig.main.m_small = true;
        emit rig.main.SmallWindowSizeChanged();
        QTRY_VERIFY(drawer->property("visible").toBool());
        // The drawer's boxes are built only when its panel first opens; until then only the
        // wide panel's (hidden) boxes exist, and Start reads them: they stay valid while hidden.
        const QString box = QStringLiteral("mappingParametersBox");
        QCOMPARE(page->findChildren<QObject*>(box).size(), 1);
        QCOMPARE(drawer->findChildren<QObject*>(box).size(), 0);
        QQuickItem* startButton = page->findChild<QQuickItem*>(QStringLiteral("startButton"));
        QVERIFY(startButton->isEnabled());
        rig.main.m_parameterMenu = true;
        emit rig.main.ParameterMenuExpandedChanged();
        QTRY_COMPARE(drawer->findChildren<QObject*>(box).size(), 1);
        QCOMPARE(page->findChildren<QObject*>(box).size(), 2);
        QVERIFY(startButton->isEnabled());
        Grab(rig.host, QStringLiteral("MappingSmallWindow.png"));
    }

    void vectorViewDrawsOneArrowPerStoredVector()
    {
        MappingBench bench;
        bench.mapping().MeasurementParameters()->SetUnits(CUnits::MILLI_TESLA);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        for (int i = 0; i < 4; ++i) {
            bench.Feed(MappingBench::Block(0.2F * i, 1.0F, 0.5F, i));
        }
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        Grab(rig.host, QStringLiteral("MappingNumeric.png"));

        // Chosen during the run: the arrows the store holds, then one more per block.
        ShowTab(page, 3);
        QObject* chart = VectorsChart(page);
        QVERIFY(chart);
        QTRY_COMPARE(chart->property("arrowCount").toInt(), 4);
        bench.Feed(MappingBench::Block(0.0F, -1.0F, 1.0F, 4.0));
        QTRY_COMPARE(chart->property("arrowCount").toInt(), 5);
        Grab(rig.host, QStringLiteral("MappingVectors.png"));

        // The tab rebuilt from the store keeps every arrow.
        ShowTab(page, 0);
        ShowTab(page, 3);
        chart = VectorsChart(page);
        QTRY_COMPARE(chart->property("arrowCount").toInt(), 5);

        // The run ends; choosing block 2 shows the first two arrows only.
        bench.recording().StopRecord();
        bench.recording().playCurrentBlock(2);
        QCOMPARE(chart->property("arrowCount").toInt(), 5);
        QCOMPARE(VisibleArrows(chart), 2);

        // The slider at 1 draws the arrows at full length (a close view for the screenshot).
        auto* slider = page->findChild<QObject*>(QStringLiteral("lengthSlider"));
        QVERIFY(slider);
        bench.recording().playCurrentBlock(5);
        slider->setProperty("value", 1.0);
        QMetaObject::invokeMethod(slider, "apply");
        QObject* graph = page->findChild<QObject*>(QStringLiteral("vectorsGraph"));
        QObject* camera = graph->property("scene").value<QObject*>()->property("activeCamera").value<QObject*>();
        camera->setProperty("zoomLevel", 250.0);
        Grab(rig.host, QStringLiteral("MappingVectorsFullLength.png"));
        camera->setProperty("zoomLevel", 100.0);
        bench.recording().playCurrentBlock(2);

        // The slider at 0 flattens the arrows; the store keeps its vectors.
        slider->setProperty("value", 0.0);
        QMetaObject::invokeMethod(slider, "apply");
        QCOMPARE(vm.SliderValueGraph3D(), 0.0);
        for (QtDataVisualization::QScatter3DSeries* series : ArrowSeries(chart)) {
            QVERIFY2(QFileInfo(series->userDefinedMesh()).fileName().startsWith(QStringLiteral("arrow-0-")),
                     qPrintable(series->userDefinedMesh()));
        }
        vm.getComputeVector3D(4);
        QVERIFY(vm.Scale() > 0.0);

        ShowTab(page, 1);
        Grab(rig.host, QStringLiteral("MappingPlot.png"));
        ShowTab(page, 2);
        Grab(rig.host, QStringLiteral("MappingTable.png"));
    }

    // The view model moves one bound at a time; the axes take each new pair without Qt's warning
    // about a minimum at or above the maximum (it would reach the status bar), and an empty
    // range reads as one unit.
    void vectorAxesTakeEveryRangeQuietly_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("stop");
        QTest::addColumn<double>("shownStop");
        QTest::newRow("far above") << 94.0 << 200.0 << 200.0;
        QTest::newRow("equal bounds") << 20.0 << 20.0 << 21.0;
        QTest::newRow("stop below start") << 50.0 << 10.0 << 51.0;
        QTest::newRow("far below") << -300.0 << -120.0 << -120.0;
        QTest::newRow("sub-unit") << 0.25 << 0.5 << 0.5;
    }
    void vectorAxesTakeEveryRangeQuietly()
    {
        QFETCH(double, start);
        QFETCH(double, stop);
        QFETCH(double, shownStop);
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        ShowTab(page, 3);
        QObject* graph = page->findChild<QObject*>(QStringLiteral("vectorsGraph"));
        QVERIFY(graph);
        QmlTestSupport::TakeWarnings();
        for (const bool stopFirst : {false, true}) {
            // From the default 0 .. 1, and back.
            for (const auto& range : {std::make_pair(start, stop), std::make_pair(0.0, 1.0)}) {
                if (stopFirst) {
                    vm.setXStop(range.second);
                    vm.setXStart(range.first);
                    vm.setZStop(range.second);
                    vm.setZStart(range.first);
                } else {
                    vm.setXStart(range.first);
                    vm.setXStop(range.second);
                    vm.setZStart(range.first);
                    vm.setZStop(range.second);
                }
                const double expectedStop = range.first == start ? shownStop : 1.0;
                for (const char* axis : {"axisX", "axisZ"}) {
                    const QObject* valueAxis = graph->property(axis).value<QObject*>();
                    QCOMPARE(valueAxis->property("min").toFloat(), float(range.first));
                    QCOMPARE(valueAxis->property("max").toFloat(), float(expectedStop));
                }
            }
        }
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A long run: the arrows are items of a few scatter series (by length step and arrival),
    // each turned by its own rotation and as long as its magnitude; the oldest goes when the
    // store is full. However the magnitudes spread over the length steps, the series stay few
    // (the graph pays a fixed cost for each).
    void vectorViewDrawsArrowsInBatches_data()
    {
        QTest::addColumn<bool>("spread");
        QTest::addColumn<int>("burst");  // blocks fed between two flushes, 0: all in one
        QTest::newRow("two magnitudes") << false << 0;
        QTest::newRow("magnitudes in every step") << true << 0;
        // The series grow flush after flush, past their first room and through the drops.
        QTest::newRow("two magnitudes, flush after flush") << false << 300;
    }
    void vectorViewDrawsArrowsInBatches()
    {
        QFETCH(bool, spread);
        QFETCH(int, burst);
        MappingBench bench;
        bench.settings.setMappingMaxMeasurementCount(25000);  // 2500 vectors of blocks of 10
        bench.mapping().MeasurementParameters()->SetBlockSize(10);
        CMapperPositionSourceCartesian* grid = bench.mapping().GetMappingParameters()->GetMapperSourceCartesian();
        grid->GetX()->SetStart(0.0);
        grid->GetX()->SetStop(3000.0);
        bench.mapping().GetMappingParameters()->SetMapperSource(grid);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QCOMPARE(vm.MaxVectorCount(), 2500);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        ShowTab(page, 3);
        QObject* chart = VectorsChart(page);
        QVERIFY(chart);
        // The largest magnitude first, so the lengths stay put; even blocks along x, odd along y.
        const auto magnitude = [spread](int i) {
            if (spread) {
                return 2.0F * static_cast<float>(32 - (i * 7) % 32) / 32.0F;
            }
            return i % 2 == 0 ? 2.0F : 1.0F;
        };
        for (int i = 0; i < 2600; ++i) {
            const float m = magnitude(i);
            bench.Feed(MappingBench::Block(i % 2 == 0 ? m : 0.0F, i % 2 == 0 ? 0.0F : m, 0.0F, i));
            if (burst > 0 && (i + 1) % burst == 0) {
                QTRY_COMPARE(chart->property("arrowCount").toInt(), std::min(i + 1, 2500));
            }
        }
        // The recording keeps the same window as the store, and says so.
        for (const QString& note : QmlTestSupport::TakeWarnings()) {
            QVERIFY2(note.startsWith(QStringLiteral("Recording reached its memory budget")), qPrintable(note));
        }
        QTRY_COMPARE(chart->property("arrowCount").toInt(), 2500);
        QCOMPARE(VisibleArrows(chart), 2500);
        const QList<QtDataVisualization::QScatter3DSeries*> series = ArrowSeries(chart);
        QCOMPARE(series.size(), vm.ArrowSeriesCount());
        // One series per length step used while fewer arrows than a batch share a step.
        const int steps = spread ? 31 : 2;
        QVERIFY2(series.size() <= steps, qPrintable(QString::number(series.size())));
        int items = 0;
        float oldest = 1e9F;
        for (QtDataVisualization::QScatter3DSeries* one : series) {
            // "arrow-<length factor>-<length step>.obj"
            const int step = QFileInfo(one->userDefinedMesh()).baseName().section(QLatin1Char('-'), 2).toInt();
            items += one->dataProxy()->itemCount();
            for (int i = 0; i < one->dataProxy()->itemCount(); ++i) {
                const QtDataVisualization::QScatterDataItem* item = one->dataProxy()->itemAt(i);
                const int block = qRound(item->x());
                oldest = std::min(oldest, item->x());
                // The arrow's own axis (0, 1, 0) turned onto the field: +x for the even blocks.
                const QVector3D axis = item->rotation().rotatedVector(QVector3D(0, 1, 0));
                const QVector3D field = block % 2 == 0 ? QVector3D(1, 0, 0) : QVector3D(0, 1, 0);
                QVERIFY((axis - field).length() < 1e-4F);
                // Its length step: the magnitude relative to the largest.
                QCOMPARE(step, qRound(magnitude(block) / 2.0F * (CArrowBatches::kLengthSteps - 1)));
            }
        }
        QCOMPARE(items, 2500);
        QCOMPARE(oldest, 100.0F);
        if (burst == 0) {
            Grab(rig.host,
                 spread ? QStringLiteral("MappingVectorSteps.png") : QStringLiteral("MappingVectorBatches.png"));
        }

        // Browsing: the first 1000 arrows (blocks 100 to 1099), then all again.
        bench.recording().StopRecord();
        bench.recording().playCurrentBlock(1000);
        QCOMPARE(VisibleArrows(chart), 1000);
        int shown = 0;
        for (QtDataVisualization::QScatter3DSeries* one : ArrowSeries(chart)) {
            if (!one->isVisible()) {
                continue;
            }
            shown += one->dataProxy()->itemCount();
            for (int i = 0; i < one->dataProxy()->itemCount(); ++i) {
                const float x = one->dataProxy()->itemAt(i)->x();
                QVERIFY2(x >= 100.0F && x < 1100.0F, qPrintable(QString::number(x)));
            }
        }
        QCOMPARE(shown, 1000);
        bench.recording().playCurrentBlock(2500);
        QCOMPARE(VisibleArrows(chart), 2500);
        shown = 0;
        for (QtDataVisualization::QScatter3DSeries* one : ArrowSeries(chart)) {
            shown += one->isVisible() ? one->dataProxy()->itemCount() : 0;
        }
        QCOMPARE(shown, 2500);
    }

    void loadedFileDrawsEveryBlockOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.qrd.xml"));
        {
            MappingBench writer;
            writer.recording().ResetRecord();
            for (int i = 0; i < 12; ++i) {
                writer.recording().AddMeasureBlock(MappingBench::Block(0.1F * i, 1.0F, 0.0F, i % 3, 3));
            }
            writer.recording().StopRecord();
            writer.recording().Save(path);
        }
        MappingBench bench;
        CScriptedDialogs dialogs;
        dialogs.fileAnswers = QStringList{path};
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        PageRig rig(bench, vm);
        QQuickItem* page = rig.host.Page();
        ShowTab(page, 3);
        QObject* chart = VectorsChart(page);
        QVERIFY(chart);
        vm.load();
        QCOMPARE(chart->property("arrowCount").toInt(), 12);
        QCOMPARE(VisibleArrows(chart), 12);
        QCOMPARE(ShownButtons(page), (QStringList{"End", "Playback", "Load"}));
        Grab(rig.host, QStringLiteral("MappingLoadedVectors.png"));
    }
};

QTEST_MAIN(tst_MappingPageQml)
#include "tst_MappingPageQml.moc"
