// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping runs end to end on the virtual display: the simulated instrument and mappers loaded
// from the build's plug-in folders as the program loads them, the real Mapping page on the
// real view model, driven by clicks on its buttons. A 3 x 3 x 2 stop-and-go grid runs to its
// end, is saved, dropped, loaded and replayed, a block is chosen; then an on-the-fly run is
// started and stopped. Screenshots of the views go to the screenshots folder.
#include <QDir>
#include <QQmlContext>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVector3D>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtTest>
#include <memory>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "tests/common/CPageMainViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/common/CSimulatedEngine.h"
#include "tests/common/QmlTestSupport.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"
#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPlugin.h"

namespace {

// Upper bound for waits that span a whole run, live or replayed. The polling macros return as soon
// as their condition holds, so a large value costs time only when a test fails.
constexpr int kRunTimeoutMs = 60000;

}  // namespace

// The test slots share one engine, one view model and one loaded page, and QtTest runs them in the
// order they are declared. Each starts from what the one before left: the grid run leaves 18
// blocks to be saved and loaded, the loaded run is replayed, and the on-the-fly slots first end
// whatever is still held. Moving a slot therefore changes what the next one finds. Clicks go
// through the page, while results are read from the page, the view model and the recording, so a
// break anywhere between them shows.
class tst_MappingEndToEnd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    CSimulatedEngine m_engine;
    std::unique_ptr<CMappingOperationViewModel> m_vm;
    // The page's context keeps plain pointers to m_utils and m_main, which are declared after the
    // host and so destroyed before it. cleanupTestCase therefore resets the host itself and does
    // not leave it to the destructor.
    std::unique_ptr<CQmlPageHost> m_host;
    CUtils m_utils;
    CPageMainViewModel m_main{1000};
    CScriptedDialogs m_dialogs;
    QString m_record;

    // Dereferences without a check, so it may be used only once the engine has been started in
    // initTestCase.
    COperationMapping& Mapping() { return *m_engine.Manager().GetOperationMapping(); }
    CRecordingManagerMapping& Recording() { return *Mapping().GetRecordingManager(); }
    QQuickItem* Page() { return m_host->Page(); }
    // Looks the item up by objectName at every call and keeps no pointer, because the views of the
    // tabs come and go. The result is null when no such item exists.
    QQuickItem* Item(const char* name) { return Page()->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    // A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its
    // caller goes on with the next line. The same holds for Type and Screenshot.
    void Click(const char* name)
    {
        QQuickItem* item = Item(name);
        QVERIFY2(item && item->isVisible() && item->isEnabled(), name);
        QmlTestSupport::ClickCentre(item);
    }
    void ShowTab(const char* tab)
    {
        Click(tab);
        // processEvents does not carry out deferred deletions, so they are sent here by hand.
        // Otherwise the view of the tab just left could still be found by name beside the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QObject* Vectors() { return Page()->findChild<QObject*>(QStringLiteral("vectorsChart")); }
    // The result -1 means that there is no vector view at all, so a comparison with 0 also proves
    // that the view exists.
    int Arrows() { return Vectors() ? Vectors()->property("arrowCount").toInt() : -1; }
    int VisibleArrows() { return Vectors() ? Vectors()->property("visibleArrowCount").toInt() : -1; }
    /// The first arrow whose position lies outside the axes of the vector view (the view draws
    /// no such arrow), as text; empty when every arrow lies within.
    QString ArrowOutsideTheAxes()
    {
        QObject* graph = Page()->findChild<QObject*>(QStringLiteral("vectorsGraph"));
        if (graph == nullptr) {
            return QStringLiteral("no vector view");
        }
        const char* names[3] = {"axisX", "axisY", "axisZ"};
        QList<QVector3D> arrows;
        // The series are reached through the QML list property, by name. All positions are
        // gathered first, so the arrow number in the message counts across the series and not
        // within one.
        QQmlListReference series(graph, "seriesList");
        for (int s = 0; s < series.count(); ++s) {
            const auto* one = qobject_cast<QtDataVisualization::QScatter3DSeries*>(series.at(s));
            // The null test stands in the loop condition, so a series of another type is skipped.
            for (int i = 0; one != nullptr && i < one->dataProxy()->itemCount(); ++i) {
                arrows << one->dataProxy()->itemAt(i)->position();
            }
        }
        for (int i = 0; i < arrows.size(); ++i) {
            const QVector3D position = arrows.at(i);
            for (int axis = 0; axis < 3; ++axis) {
                const QObject* range = graph->property(names[axis]).value<QObject*>();
                const float min = range->property("min").toFloat();
                const float max = range->property("max").toFloat();
                // Both bounds count as inside: on an axis of 0 to 20 an arrow at 20 passes. The
                // negated comparison also rejects an axis whose range is empty, reversed or not a
                // number.
                if (!(min < max) || position[axis] < min || position[axis] > max) {
                    return QStringLiteral("arrow %1 at %2 on %3 of %4 .. %5")
                        .arg(i)
                        .arg(position[axis])
                        .arg(QLatin1String(names[axis]))
                        .arg(min)
                        .arg(max);
                }
            }
        }
        return QString();
    }
    /// The name of the item with the keyboard focus, or of its nearest named ancestor.
    QString Focus()
    {
        for (QQuickItem* item = m_host->Window()->activeFocusItem(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty()) {
                return item->objectName();
            }
        }
        return QString();
    }
    /// Presses Tab until `name` has the keyboard focus; false after `limit` presses.
    bool TabTo(const QString& name, int limit)
    {
        // The focus is compared before each press, so a control that already has it costs no key
        // press, and the comparison after the loop covers the last press allowed.
        for (int i = 0; i < limit && Focus() != name; ++i) {
            QTest::keyClick(m_host->Window(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        return Focus() == name;
    }
    /// Whether the focused control shows that it has the focus (its frame).
    bool FocusShown()
    {
        // Qt Quick Controls set visualFocus only when the focus came by keyboard, which is why the
        // tests walk with Tab and do not set the focus directly. An item without this property
        // reads as false.
        QQuickItem* item = m_host->Window()->activeFocusItem();
        return item && item->property("visualFocus").toBool();
    }
    // Position of the first mapper plug-in with this mode, the index that setSelectedMapperIndex
    // is given. It is -1 when there is none; initTestCase checks both modes, so that the later
    // slots need not.
    int MapperIndex(int mode)
    {
        const QList<CMapperPlugin*>& mappers = m_engine.Plugins().GetMapperPlugins();
        for (int i = 0; i < mappers.size(); ++i) {
            if (mappers.at(i)->Mode == mode) {
                return i;
            }
        }
        return -1;
    }
    /// Types `value` into the grid field `name` of the mapping box, as a finished edit.
    void Type(const char* name, double value)
    {
        QQuickItem* field = Item(name);
        QVERIFY2(field && field->isVisible(), name);
        // The value goes in before the edit is marked as done, since the second property is what
        // ends the edit.
        field->setProperty("valueInput", value);
        field->setProperty("valueEditDone", true);
    }
    void Screenshot(const QString& name)
    {
        QCoreApplication::processEvents();
        // Gives the window time to draw before it is grabbed. A run in progress goes on meanwhile,
        // so counts and axes read before this call may be out of date after it.
        QTest::qWait(300);
        QVERIFY(QmlTestSupport::SaveScreenshot(m_host->Window()->grabWindow(), name));
    }
    QStringList Problems()
    {
        // Takes the messages collected since the last call, so each slot answers for its own. Only
        // those that match the pattern count, and the match is case-sensitive: "error" alone would
        // not find "TypeError", hence the separate entries. Other notes are dropped here.
        QStringList problems = QmlTestSupport::TakeWarnings().filter(
            QRegularExpression(QStringLiteral("qrc:/|ReferenceError|TypeError|Binding loop|error|Tried to set")));
        return problems;
    }

private slots:
    void initTestCase()
    {
        // Collecting begins before the page is loaded, so that the check at the end of this slot
        // covers the loading too.
        QmlTestSupport::CollectWarnings();
        QVERIFY(QmlTestSupport::LoadApplicationFonts());
        // The type must be registered before the page is loaded, because QML resolves its imports
        // at that moment.
        qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
        CSimulatedEngine::Options options;
        options.connectInstrument = true;
        options.storagePath = m_dir.path();
        m_engine.Start(options);
        // A check that fails inside Start returns from Start only, so the failure has to be asked
        // for here before the engine is used.
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(MapperIndex(CMapperPlugin::kModeStopAndGo) >= 0, "the simulated stage was not built");
        QVERIFY2(MapperIndex(CMapperPlugin::kModeOnTheFly) >= 0, "the simulated tracker was not built");
        m_engine.Manager().SetActiveOperation(&Mapping());

        // Fast blocks: 10 samples at 1 kHz.
        CMeasurementParameters* parameters = Mapping().MeasurementParameters();
        // The values are set as a group while ApplyConfiguration is off, and it is switched on
        // again after the last one. A block of 10 samples at 1000 per second takes 10 ms, so about
        // 100 blocks arrive each second; the waits further down count on this pace.
        parameters->SetApplyConfiguration(false);
        parameters->SetImmediateAcquisitionRate(1000.0);
        parameters->SetAcquisitionRate(1000.0);
        parameters->SetDisplayRate(100.0);
        parameters->SetBlockSize(10);
        parameters->SetDisplayUnits(CUnits::MILLI_TESLA);
        parameters->SetUnits(CUnits::MILLI_TESLA);
        parameters->SetApplyConfiguration(true);

        m_vm = std::make_unique<CMappingOperationViewModel>(&Mapping(), nullptr);
        m_host = std::make_unique<CQmlPageHost>();
        QQmlContext* context = m_host->Context();
        // Every name is set before Show, because the bindings are evaluated while the page loads.
        // A name set later would be undefined at first and leave a ReferenceError among the
        // problems.
        context->setContextProperty(QStringLiteral("Utils"), &m_utils);
        context->setContextProperty(QStringLiteral("Settings"), &m_engine.Settings());
        context->setContextProperty(QStringLiteral("MainViewModel"), &m_main);
        context->setContextProperty(QStringLiteral("QtVerSix"), false);
        context->setContextProperty(QStringLiteral("ActiveOperation"), &Mapping());
        context->setContextProperty(QStringLiteral("ActivePageViewModel"), m_vm.get());
        m_host->Show(QUrl(QStringLiteral("qrc:/Resources/Pages/MappingPage.qml")), QSize(1500, 1000));
        const QStringList problems = Problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void cleanupTestCase()
    {
        // Released from the outside in: the page reads the view model, and the view model works on
        // the operation that belongs to the engine. The other order would leave bindings or
        // pointers to objects already gone.
        if (m_host) {
            m_host.reset();
        }
        m_vm.reset();
        m_engine.Stop();
    }

    void stopAndGoGridRunsToItsEnd()
    {
        // The mapper is chosen first, because the grid fields typed into below are hidden for an
        // on-the-fly mapper.
        m_vm->MappingParametersViewModel()->setSelectedMapperIndex(MapperIndex(CMapperPlugin::kModeStopAndGo));
        QVERIFY(!m_vm->MappingParametersViewModel()->IsMapperOnTheFly());
        QVERIFY(Item("sourceCombo")->isVisible());
        Type("xStartField", 0.0);
        Type("xStopField", 20.0);
        Type("xStepField", 10.0);
        Type("yStartField", 0.0);
        Type("yStopField", 20.0);
        Type("yStepField", 10.0);
        Type("zStartField", 0.0);
        Type("zStopField", 10.0);
        Type("zStepField", 10.0);
        // Start and stop both count as points: 0, 10, 20 in x and in y, and 0, 10 in z, which
        // makes 3 x 3 x 2 = 18.
        QCOMPARE(Mapping().GetMappingParameters()->GetMapperSourceCartesian()->GetPointCount(), 18);
        QCOMPARE(m_vm->XStop(), 20.0);
        QCOMPARE(m_vm->ZStop(), 10.0);

        // The vector view is opened before the run, so its arrows have to arrive block by block
        // and are not built from stored data afterwards.
        ShowTab("mappingVectorTab");
        QCOMPARE(Arrows(), 0);
        Click("startButton");
        // Checked without waiting: the session is expected to be open by the time the click
        // returns.
        QVERIFY(Mapping().GetSessionInProgress());
        QTRY_VERIFY(Item("stopButton")->isVisible());
        QVERIFY(!Item("startButton")->isVisible());
        QVERIFY(!Item("mappingParametersBox")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!Mapping().GetSessionInProgress(), kRunTimeoutMs);
        // The session and the recording end separately, so both are awaited before the blocks are
        // read.
        QTRY_VERIFY(!Recording().GetIsRecording());

        const auto& blocks = Recording().GetDataSet()->GetMeasureBlocks();
        QCOMPARE(int(blocks.size()), 18);
        // The last block lies at the far corner of the grid (20, 20, 10), so the run went through
        // to its final point and did not merely reach the right count.
        QCOMPARE(blocks.back()->GetPosition().GetX(), 20.0);
        QCOMPARE(blocks.back()->GetPosition().GetY(), 20.0);
        QCOMPARE(blocks.back()->GetPosition().GetZ(), 10.0);
        // The view receives its arrows some time after the blocks are stored, hence the polling.
        QTRY_COMPARE(Arrows(), 18);
        QCOMPARE(m_vm->VectorCount(), 18);
        QCOMPARE(m_vm->Position()->GetX(), 20.0);
        QTRY_VERIFY(Item("saveButton")->isVisible());
        QVERIFY(Item("endButton")->isVisible());
        QVERIFY(Item("playbackButton")->isVisible());
        Screenshot(QStringLiteral("e2e-mapping-grid-vectors.png"));
        ShowTab("mappingPlotTab");
        Screenshot(QStringLiteral("e2e-mapping-grid-plot.png"));
        ShowTab("mappingTableTab");
        QTRY_COMPARE(m_vm->MappingOperationDatasetViewModel()->TableData()->rowCount(), 18);
        Screenshot(QStringLiteral("e2e-mapping-grid-table.png"));
        ShowTab("mappingNumericTab");
        Screenshot(QStringLiteral("e2e-mapping-grid-numeric.png"));
        const QStringList problems = Problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // Works on the 18 blocks that the grid run has left in the recording.
    void savesDropsAndLoads()
    {
        m_record = m_dir.filePath(QStringLiteral("grid_mapping.qrd.xml"));
        m_dialogs.fileAnswers = QStringList{m_record};
        Click("saveButton");
        QVERIFY(QFile::exists(m_record));
        // One save writes two files: the chosen XML file and a CSV file of the same base name
        // beside it.
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("grid_mapping.qrd.csv"))));
        QVERIFY(m_dialogs.fileDialogs.last().path.endsWith(QStringLiteral("_mapping.qrd.xml")));

        // The answer is laid ready before the click, so that a question about dropping the data
        // does not hold up the test.
        m_dialogs.answer = true;
        Click("endButton");
        QCOMPARE(Recording().GetDataSet()->BlockCount(), 0);
        ShowTab("mappingVectorTab");
        QCOMPARE(Arrows(), 0);
        QTRY_VERIFY(Item("startButton")->isVisible());

        m_dialogs.fileAnswers = QStringList{m_record};
        Click("loadButton");
        QVERIFY(m_dialogs.messages.isEmpty());
        // No polling here: blocks, arrows and axis bounds are all expected to be in place when the
        // click returns.
        QCOMPARE(Recording().GetDataSet()->BlockCount(), 18);
        QCOMPARE(Arrows(), 18);
        QCOMPARE(VisibleArrows(), 18);
        QCOMPARE(m_vm->XStart(), 0.0);
        QCOMPARE(m_vm->XStop(), 20.0);
        QTRY_VERIFY(Item("playbackButton")->isVisible());
        // A run that came from a file has nothing new to save, and its mapping parameters are not
        // offered for editing.
        QVERIFY(!Item("saveButton")->isVisible());
        QVERIFY(!Item("mappingParametersBox")->isVisible());
        Screenshot(QStringLiteral("e2e-mapping-loaded-vectors.png"));
    }

    void replaysAndBrowses()
    {
        m_vm->ReplayParametersViewModel()->setSelectedTimeWarpIndex(5);  // 10x
        Click("playbackButton");
        QVERIFY(Recording().GetIsPlayingBack());
        QTRY_VERIFY_WITH_TIMEOUT(!Recording().GetIsPlayingBack(), kRunTimeoutMs);
        // Still 18 and not 36: the replay draws the run afresh and does not add its arrows to
        // those already shown.
        QTRY_COMPARE(Arrows(), 18);
        QCOMPARE(m_vm->MappingOperationDatasetViewModel()->TableData()->rowCount(), 18);

        // Block 5 chosen in the replay box: every view shows the mapping up to it.
        m_vm->ReplayParametersViewModel()->setCurrentBlock(5);
        Recording().playCurrentBlock(5);
        // Choosing a block hides arrows but removes none: all 18 stay in the view and 5 of them
        // are visible, while the table is cut to 5 rows.
        QCOMPARE(Arrows(), 18);
        QCOMPARE(VisibleArrows(), 5);
        QCOMPARE(m_vm->MappingOperationDatasetViewModel()->TableData()->rowCount(), 5);
        QCOMPARE(Item("blockCounter")->property("value").toString(), QStringLiteral("5"));
        Screenshot(QStringLiteral("e2e-mapping-browse-vectors.png"));
        const QStringList problems = Problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void onTheFlyRunIsStartedAndStopped()
    {
        m_dialogs.answer = true;
        // The loaded run is still held from the slot before, and the page offers Start again only
        // after it has been ended.
        Click("endButton");
        m_vm->MappingParametersViewModel()->setSelectedMapperIndex(MapperIndex(CMapperPlugin::kModeOnTheFly));
        QTRY_VERIFY(!Item("sourceCombo")->isVisible());
        QVERIFY(!Item("cartesianGrid")->isVisible());
        ShowTab("mappingVectorTab");
        Click("startButton");
        QVERIFY(Mapping().GetSessionInProgress());
        // The tracker reports positions far outside the grid's: the axes grow with every block,
        // so that each arrow is drawn while the run goes on.
        QTRY_VERIFY_WITH_TIMEOUT(Recording().GetDataSet()->BlockCount() >= 5, kRunTimeoutMs);
        QTRY_VERIFY(Arrows() >= 5);  // the arrows reach the view a few times a second
        QString outside = ArrowOutsideTheAxes();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QVERIFY(m_vm->XStop() > 2.0 || m_vm->YStop() > 2.0);
        Screenshot(QStringLiteral("e2e-mapping-onthefly-live.png"));
        // Checked a second time because blocks kept arriving while the screenshot was taken, and
        // the axes must have followed them too.
        outside = ArrowOutsideTheAxes();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        Click("stopButton");
        QVERIFY(!Mapping().GetSessionInProgress());
        QTRY_VERIFY(!Recording().GetIsRecording());
        QTest::qWait(200);  // a block already under way may still arrive
        const auto& blocks = Recording().GetDataSet()->GetMeasureBlocks();
        QVERIFY(blocks.size() >= 5);
        // The first and last blocks differ in x or y, which shows that the movement was recorded
        // and not one position over and over.
        QVERIFY(blocks.front()->GetPosition().GetX() != blocks.back()->GetPosition().GetX() ||
                blocks.front()->GetPosition().GetY() != blocks.back()->GetPosition().GetY());
        QTRY_COMPARE(Arrows(), int(blocks.size()));
        outside = ArrowOutsideTheAxes();
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        Screenshot(QStringLiteral("e2e-mapping-onthefly-vectors.png"));
        const QStringList problems = Problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // After Stop the instrument sends nothing more into the mapping, whatever the trigger: in
    // the Timer mode it would otherwise go on at its display rate, and every late block would
    // redraw the whole dataset and every arrow.
    void blocksAfterStopStayOut_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::newRow("timer") << int(CTrigger::TIMER);
        QTest::newRow("immediate") << int(CTrigger::IMMEDIATE);
    }
    void blocksAfterStopStayOut()
    {
        QFETCH(int, trigger);
        m_dialogs.answer = true;
        // Data is held when another run came before, as with the second row of this test; when
        // nothing is held there is no button to click.
        if (Item("endButton")->isVisible()) {
            Click("endButton");
        }
        CMeasurementParameters* parameters = Mapping().MeasurementParameters();
        // Set between two runs, and read back to make sure that the mode was accepted before the
        // run depends on it.
        parameters->SetTriggerMode(static_cast<CTrigger::TriggerMode>(trigger));
        QCOMPARE(int(parameters->GetTriggerMode()), trigger);
        m_vm->MappingParametersViewModel()->setSelectedMapperIndex(MapperIndex(CMapperPlugin::kModeOnTheFly));
        ShowTab("mappingVectorTab");
        QTRY_VERIFY(Item("startButton")->isVisible());
        Click("startButton");
        QVERIFY(Mapping().GetSessionInProgress());
        QTRY_VERIFY_WITH_TIMEOUT(Recording().GetDataSet()->BlockCount() >= 5, kRunTimeoutMs);
        Click("stopButton");
        QVERIFY(!Mapping().GetSessionInProgress());
        // The instrument may stop a little later than the session. The count below is taken only
        // after that, so that a last block still on its way is not mistaken for a late one.
        QTRY_VERIFY(!m_engine.Instrument()->GetIsRunning());

        const int kept = Recording().GetDataSet()->BlockCount();
        // The spies are attached after the stop, so the signals of the run itself do not count.
        // Together they cover a full redraw, a change of the visible range and a single new arrow.
        QSignalSpy redraws(m_vm.get(), &CMappingOperationViewModel::reload3DPlots);
        QSignalSpy hidden(m_vm.get(), &CMappingOperationViewModel::setVisibleUntilChart);
        QSignalSpy vectors(m_vm.get(), &CMappingOperationViewModel::newVectorToPlot);
        QTest::qWait(600);  // some 60 blocks at the instrument's pace, were it still sending
        QCOMPARE(Recording().GetDataSet()->BlockCount(), kept);
        QCOMPARE(redraws.count(), 0);
        QCOMPARE(hidden.count(), 0);
        QCOMPARE(vectors.count(), 0);
        // The view may still be catching up with the last blocks of the run, so this is polled.
        // The final count has to equal the blocks kept, with none lost and none added.
        QTRY_COMPARE(Arrows(), kept);
        QCOMPARE(m_vm->MappingOperationDatasetViewModel()->TableData()->rowCount(), kept);
        // Read as an implication: if there is unsaved data, the recording must be in its idle
        // state with data, not stuck in the middle of a run.
        QVERIFY(!Recording().GetHasUnsavedData() || Recording().GetIsIdleWithData());
        // The parameters are shared by all slots, so the trigger goes back to the mode that the
        // slots after this one expect.
        parameters->SetTriggerMode(CTrigger::IMMEDIATE);
        const QStringList problems = Problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The keyboard alone: Tab reaches the alarm box's header, Space opens it; Tab reaches the
    // "Vector" tab, Space shows it; Tab reaches the camera buttons and the Length slider, each
    // showing its focus frame, and Space sets the camera from above.
    void keyboardWalksThroughThePage()
    {
        // Starts away from the vector view, so that it can appear later only through the key press
        // on its tab.
        ShowTab("mappingNumericTab");
        QObject* alarmBox = Item("alarmParametersBox");
        QVERIFY(alarmBox);
        QVERIFY(!alarmBox->property("expanded").toBool());
        // On failure the message names the control where the focus ended up, which shows how far
        // the walk came.
        QVERIFY2(TabTo(QStringLiteral("alarmParametersBoxTitle"), 80), qPrintable(Focus()));
        QVERIFY(FocusShown());
        QTest::keyClick(m_host->Window(), Qt::Key_Space);
        QTRY_VERIFY(alarmBox->property("expanded").toBool());
        QTRY_VERIFY(Item("alarmStateCombo")->isVisible());
        Screenshot(QStringLiteral("e2e-mapping-keyboard-alarm.png"));
        // The header still has the focus, and Return closes the box just as Space opened it.
        QTest::keyClick(m_host->Window(), Qt::Key_Return);
        QTRY_VERIFY(!alarmBox->property("expanded").toBool());

        QVERIFY2(TabTo(QStringLiteral("mappingVectorTab"), 80), qPrintable(Focus()));
        QVERIFY(FocusShown());
        QTest::keyClick(m_host->Window(), Qt::Key_Space);
        // The tab was opened by key and not through ShowTab, so the view left behind has to be
        // cleared here as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(Vectors() != nullptr);
        QObject* graph = Page()->findChild<QObject*>(QStringLiteral("vectorsGraph"));
        QVERIFY(graph);
        // The camera is reached through property names, from the graph to its scene and on to the
        // active camera.
        QObject* camera = graph->property("scene").value<QObject*>()->property("activeCamera").value<QObject*>();
        QVERIFY(camera);
        // The camera must not look from above already, or the check after the key press would
        // prove nothing.
        QVERIFY(camera->property("cameraPreset").toInt() !=
                int(QtDataVisualization::Q3DCamera::CameraPresetDirectlyAbove));

        // The names stand in Tab order, each walk starting where the last one ended. The button
        // for the view from above comes last because the Space below goes to whichever control has
        // the focus.
        for (const char* name : {"sideViewButton", "lengthSlider", "topViewButton"}) {
            QVERIFY2(TabTo(QString::fromLatin1(name), 80), qPrintable(Focus()));
            QVERIFY2(FocusShown(), name);
        }
        Screenshot(QStringLiteral("e2e-mapping-keyboard-camera.png"));
        QTest::keyClick(m_host->Window(), Qt::Key_Space);
        QTRY_COMPARE(camera->property("cameraPreset").toInt(),
                     int(QtDataVisualization::Q3DCamera::CameraPresetDirectlyAbove));
        const QStringList problems = Problems();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

// Supplies main() and runs the slots of the class. The moc file is included after it because a
// class with Q_OBJECT that is defined in a source file needs its generated code in the same unit.
QTEST_MAIN(tst_MappingEndToEnd)
#include "tst_MappingEndToEnd.moc"
