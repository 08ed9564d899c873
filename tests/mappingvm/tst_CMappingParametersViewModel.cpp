// SPDX-License-Identifier: GPL-3.0-or-later
// The "Mapping" box's view model with the simulated mappers loaded as the program loads them,
// and with none.
#include <QSignalSpy>
#include <QtTest>

#include "MappingBench.h"
#include "presentation/mapping/CMappingParametersViewModel.h"
#include "types/plugins/CMapperPlugin.h"

// Checks that the view model and the CMappingParameters behind it stay in step: a test writes an
// index through the view model, then reads the resulting mapper or source back from the
// parameters. Each test builds its own MappingBench before the view model that points into it, so
// the view model is destroyed first. One test loads the mapper plugins; the others run with an
// empty mapper list.
class tst_CMappingParametersViewModel : public QObject
{
    Q_OBJECT

private slots:
    void noMapperSelectsNothing()
    {
        MappingBench bench;
        CMappingParametersViewModel vm(&bench.mapping());
        QVERIFY(vm.Mappers().isEmpty());
        QCOMPARE(vm.SelectedMapperIndex(), -1);
        QCOMPARE(bench.mapping().GetMappingParameters()->GetSelectedMapper(), nullptr);
        // The sources do not depend on plugins: both are offered, with index 0 selected, even when
        // no mapper is loaded.
        QCOMPARE(vm.Sources(), (QStringList{QStringLiteral("Cartesian"), QStringLiteral("File")}));
        QCOMPARE(vm.SelectedSourceIndex(), 0);
        QVERIFY(vm.IsCartesianSource());
    }

    void mappersAreListedAndTheirModeShown()
    {
        MappingBench bench(QStringLiteral(QUVEXAL_BIN_DIR));
        bench.plugins.LoadMapperPlugins();
        const QList<CMapperPlugin*>& mappers = bench.plugins.GetMapperPlugins();
        // With fewer than two mappers the loop below would never move the selection to a different
        // one.
        QVERIFY2(mappers.size() >= 2, "the simulated mappers were not built");
        CMappingParameters* parameters = bench.mapping().GetMappingParameters();
        // Set before the view model exists, so that the later Cartesian check proves its
        // construction puts the source back.
        parameters->SetMapperSource(parameters->GetMapperSourceFile());  // chosen on an earlier visit

        CMappingParametersViewModel vm(&bench.mapping());
        QCOMPARE(vm.Mappers().size(), mappers.size());
        QCOMPARE(vm.Mappers().first(), mappers.first()->Name);
        QCOMPARE(vm.SelectedMapperIndex(), 0);
        QCOMPARE(parameters->GetSelectedMapper(), mappers.first());
        QCOMPARE(parameters->GetMapperSource(), parameters->GetMapperSourceCartesian());
        for (int i = 0; i < mappers.size(); ++i) {
            vm.setSelectedMapperIndex(i);
            QCOMPARE(parameters->GetSelectedMapper(), mappers.at(i));
            QCOMPARE(vm.IsMapperOnTheFly(), mappers.at(i)->Mode == CMapperPlugin::kModeOnTheFly);
        }
        const CMapperPlugin* selected = parameters->GetSelectedMapper();
        // One past the last valid index: with two mappers this writes 2, and the mapper at index
        // 1, left selected by the loop, must stay.
        vm.setSelectedMapperIndex(mappers.size());
        QCOMPARE(parameters->GetSelectedMapper(), selected);
        bench.manager.ClearActiveOperation();
        bench.plugins.UnloadPlugins();
        // Objects released with deleteLater normally wait for the event loop; this destroys them
        // now, while the bench still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void sourceChoiceSwitchesTheSource()
    {
        MappingBench bench;
        CMappingParameters* parameters = bench.mapping().GetMappingParameters();
        CMappingParametersViewModel vm(&bench.mapping());
        // The spies start after construction, so they count just the two switches below, 0 to 1
        // and back, one signal each.
        QSignalSpy sourceChanged(parameters, &CMappingParameters::SourceChanged);
        QSignalSpy cartesian(&vm, &CMappingParametersViewModel::IsCartesianSourceChanged);
        vm.setSelectedSourceIndex(1);
        QVERIFY(!vm.IsCartesianSource());
        QCOMPARE(parameters->GetMapperSource(), parameters->GetMapperSourceFile());
        vm.setSelectedSourceIndex(0);
        QVERIFY(vm.IsCartesianSource());
        QCOMPARE(parameters->GetMapperSource(), parameters->GetMapperSourceCartesian());
        QCOMPARE(sourceChanged.count(), 2);
        QCOMPARE(cartesian.count(), 2);
    }

    void sourceIndexOutsideTheListIsIgnored_data()
    {
        QTest::addColumn<int>("index");
        // Valid indexes are 0 and 1, so the rows test one value below the range and one above it.
        QTest::newRow("combo being built writes -1") << -1;
        QTest::newRow("past the list") << 5;
    }
    void sourceIndexOutsideTheListIsIgnored()
    {
        QFETCH(int, index);
        MappingBench bench;
        CMappingParameters* parameters = bench.mapping().GetMappingParameters();
        CMappingParametersViewModel vm(&bench.mapping());
        QSignalSpy sourceChanged(parameters, &CMappingParameters::SourceChanged);
        vm.setSelectedSourceIndex(index);
        // The setter and the change handler are separate ways in, and both must reject the index.
        vm.OnSelectedSourceIndexChanged(index);
        QCOMPARE(vm.SelectedSourceIndex(), 0);
        QVERIFY(vm.IsCartesianSource());
        QCOMPARE(parameters->GetMapperSource(), parameters->GetMapperSourceCartesian());
        // A count of 0 also rules out a switch away and back, which the final state alone would
        // not show.
        QCOMPARE(sourceChanged.count(), 0);
    }
};

QTEST_MAIN(tst_CMappingParametersViewModel)
#include "tst_CMappingParametersViewModel.moc"
