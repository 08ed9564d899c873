// SPDX-License-Identifier: GPL-3.0-or-later
// The road of a block through the program's own classes, with the simulated plug-ins loaded
// from the build's plug-in folders: plug-in manager, supervisor, measure operation. The driver
// emits on its acquisition thread; the operation must see every block once, on the GUI thread,
// however often it is activated. At the end the plug-ins go first, as at quit, and nothing
// left behind may point at them.
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPlugin.h"

namespace {

/// The settings of the build's program folder, the connection settings in a folder of their
/// own, and the simulated plug-ins loaded from the program folder as the program loads them.
struct LoadedPlugins
{
    LoadedPlugins()
    {
        settings.setInstrumentParameterPath(folder.path());
        plugins.LoadPlugins();
    }
    QTemporaryDir folder;
    CSettings settings{QStringLiteral(QUVEXAL_BIN_DIR)};
    CPluginsManager plugins{&settings};

    /// Starts the instrument plug-ins and hands their lists to `supervisor`; true once it has
    /// been told of the instruments.
    bool ListInstruments(CInstrumentSupervisor& supervisor)
    {
        QSignalSpy listed(&supervisor, &CInstrumentSupervisor::AvailableInstrumentUpdated);
        for (CInstrumentPlugin* plugin : plugins.GetInstrumentPlugins()) {
            plugin->Start();
            supervisor.AddInstrumentListProvider(plugin->GetInstrumentListProvider());
        }
        return listed.wait(2000);
    }
};

}  // namespace

class tst_PluginRoad : public QObject
{
    Q_OBJECT

private slots:
    void blocksReachTheMeasureOperationOnceOnTheGuiThread()
    {
        LoadedPlugins loaded;
        QVERIFY(loaded.folder.isValid());
        CSettings& settings = loaded.settings;
        CPluginsManager& plugins = loaded.plugins;
        QCOMPARE(plugins.GetInstrumentPlugins().size(), 1);
        QCOMPARE(plugins.GetMapperPlugins().size(), 2);
        QCOMPARE(plugins.GetTriggerPlugins().size(), 1);
        QCOMPARE(plugins.GetMapperPlugins().at(0)->Mode, 1);  // "onthefly" sorts before "stopandgo"
        QCOMPARE(plugins.GetMapperPlugins().at(1)->Mode, 2);

        auto supervisor = std::make_unique<CInstrumentSupervisor>(&settings);
        supervisor->SaveConnectionSettings(QString(), QStringLiteral("9600"), QStringLiteral("QMT-3A Simulated"),
                                           QStringLiteral("QS24-01187"));
        QVERIFY(loaded.ListInstruments(*supervisor));
        const QSharedPointer<CInstrument> instrument = supervisor->GetDefaultInstrument();
        QVERIFY(instrument);
        supervisor->SetActiveInstrument(instrument);
        QVERIFY(supervisor->GetHasActiveInstrument());
        QPointer<CInstrument> watch(instrument.data());

        auto operations = std::make_unique<COperationsManager>(&settings, &plugins, supervisor.get());
        COperationMeasure* measure = operations->GetOperationMeasure();
        operations->SetActiveOperation(measure);
        QCOMPARE(instrument->GetMeasurementParameters(), measure->MeasurementParameters());
        measure->Activate();  // a second activation must not double the connection

        QList<QSharedPointer<CMeasureBlock>> arrived;
        QList<QThread*> threads;
        connect(measure, &COperationMeasure::NewMeasure, this, [&](QSharedPointer<CMeasureBlock> block) {
            arrived.append(block);
            threads.append(QThread::currentThread());
        });
        measure->StartSession();
        QVERIFY(instrument->GetIsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(arrived.size() >= 4, 5000);
        measure->StopSession();
        QVERIFY(!instrument->GetIsRunning());
        QCoreApplication::processEvents();

        QSet<CMeasureBlock*> distinct;
        for (const QSharedPointer<CMeasureBlock>& block : qAsConst(arrived)) {
            distinct.insert(block.data());
            QVERIFY(!block->GetResults().isEmpty());
        }
        QCOMPARE(distinct.size(), arrived.size());
        for (QThread* thread : qAsConst(threads)) {
            QCOMPARE(thread, QThread::currentThread());
        }

        // Quit order: operation deactivated, plug-ins stopped and deleted, then the rest.
        operations->ClearActiveOperation();
        plugins.UnloadPlugins();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watch);                             // the supervisor still lists it
        supervisor->RefreshAvailableInstruments();  // its provider is gone: nothing is asked
        QVERIFY(supervisor->GetAvailableInstruments().isEmpty());
        QVERIFY(!supervisor->GetHasActiveInstrument());
        operations.reset();
        QVERIFY(instrument->GetMeasurementParameters() == nullptr);  // the operation's parameters are gone
        supervisor.reset();
    }

    // A stop-and-go run over three points of a line that passes over the bench's magnet: each
    // block is tagged with the point the simulated stage reached, and the field shows the magnet.
    void mappingRunWithTheSimulatedStageShowsTheBenchField()
    {
        LoadedPlugins loaded;
        QVERIFY(loaded.folder.isValid());
        CSettings& settings = loaded.settings;
        CPluginsManager& plugins = loaded.plugins;
        CInstrumentSupervisor supervisor(&settings);
        QVERIFY(loaded.ListInstruments(supervisor));
        supervisor.SetActiveInstrument(supervisor.GetAvailableInstruments().value(0));
        QVERIFY(supervisor.GetHasActiveInstrument());

        COperationsManager operations(&settings, &plugins, &supervisor);
        COperationMapping* mapping = operations.GetOperationMapping();
        operations.SetActiveOperation(mapping);
        CMappingParameters* parameters = mapping->GetMappingParameters();
        parameters->SetSelectedMapper(plugins.GetMapperPlugins().at(1));
        QCOMPARE(parameters->GetSelectedMapper()->Mode, 2);
        CMapperPositionSourceCartesian* grid = parameters->GetMapperSourceCartesian();
        grid->GetX()->SetStart(0);
        grid->GetX()->SetStop(120);
        grid->GetX()->SetStepSize(60);
        for (CAxisStepSeries* axis : {grid->GetY(), grid->GetZ()}) {
            axis->SetStart(axis == grid->GetY() ? 40 : -20);
            axis->SetStop(axis == grid->GetY() ? 40 : -20);
            axis->SetStepSize(1);
        }
        parameters->SetMapperSource(grid);

        QList<QSharedPointer<CMeasureBlockMapping>> blocks;
        connect(mapping, &COperationMapping::NewMeasure, this,
                [&blocks](QSharedPointer<CMeasureBlockMapping> block) { blocks.append(block); });
        mapping->StartSession();
        QTRY_VERIFY_WITH_TIMEOUT(!mapping->GetSessionInProgress(), 10000);
        QCOMPARE(blocks.size(), 3);
        QList<double> xs;
        QList<double> fields;
        for (const QSharedPointer<CMeasureBlockMapping>& block : qAsConst(blocks)) {
            xs.append(block->GetPosition().GetX());
            fields.append(block->GetResults().first()->GetB());
        }
        QCOMPARE(xs, (QList<double>{0, 60, 120}));
        // The magnet lies under x = 60 mm: the middle point sees by far the strongest field.
        QVERIFY2(fields.at(1) > 2 * fields.at(0) && fields.at(1) > 2 * fields.at(2),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(fields.at(0)).arg(fields.at(1)).arg(fields.at(2))));

        operations.ClearActiveOperation();
        plugins.UnloadPlugins();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_GUILESS_MAIN(tst_PluginRoad)
#include "tst_PluginRoad.moc"
