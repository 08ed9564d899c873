// SPDX-License-Identifier: GPL-3.0-or-later
// The view models of the parameter boxes on a real measure operation with a fake instrument:
// the unit, range and trigger tables of the "Measurement" box (with and without ADC, an
// unknown range, the Mapping page's triggers), the alarm index mappings and limits, the replay
// block numbers, and what building each of them writes into the operation.
#include <QSignalSpy>
#include <QtTest>

#include "engine/operations/COperationMapping.h"
#include "presentation/parameters/CAlarmParametersAcAnalysisViewModel.h"
#include "presentation/parameters/CAlarmParametersMappingViewModel.h"
#include "presentation/parameters/CAlarmParametersMeterViewModel.h"
#include "presentation/parameters/CAlarmParametersSpectrumViewModel.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"
#include "presentation/parameters/CReplayParametersViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/viewmodels/ViewModelBench.h"

namespace {

// ADC stands second on purpose of the index tests: with it hidden, gauss moves from index 2 to 1
// and microtesla from 3 to 2, so an index used directly on this list would pick the wrong unit.
const QList<CUnits::UnitType> kUnits{CUnits::MILLI_TESLA, CUnits::ADC, CUnits::GAUSS, CUnits::MICRO_TESLA};
// The range box puts "Auto" in front of these, so the range at position i here has index i + 1
// there; 1.0 T, for example, is index 2.
const QList<tFlux> kRanges{0.1f, 1.0f, 10.0f};
// The trigger box keeps this order. The Mapping page leaves out the continuous mode, which moves
// the others up by one.
const QList<CTrigger::TriggerMode> kTriggers{CTrigger::CONTINUOUS, CTrigger::IMMEDIATE, CTrigger::TIMER,
                                             CTrigger::EXTERNAL};

// Gives the fake instrument its unit, range and trigger lists. The tests call it before they build
// the view model, so the lists are in place from the first read.
void Equip(ViewModelBench& bench)
{
    bench.instrument->SetUnitList(kUnits);
    bench.instrument->SetRangeList(kRanges);
    bench.instrument->SetTriggerList(kTriggers);
}

// Turns each entry of the range list, a map with the keys "first" and "second", into one text such
// as "0.1|[T]", so that whole lists can be compared. A missing or empty second part leaves nothing
// after the bar, as in "--|".
QStringList RangeTexts(const QVariantList& ranges)
{
    QStringList texts;
    for (const QVariant& range : ranges) {
        const QVariantMap map = range.toMap();
        texts << map.value(QStringLiteral("first")).toString() + QLatin1Char('|') +
                     map.value(QStringLiteral("second")).toString();
    }
    return texts;
}

// One block is enough to make the dataset non-empty, which is the condition for the question asked
// before a change of unit.
void AddBlock(ViewModelBench& bench) { bench.manager().AddMeasureBlock(MakeBlock(2)); }

}  // namespace

// The tests check both directions between a box and the stored parameters: a value is written on
// one side and read on the other. Signal counters and spies show the writes that a comparison of
// values would miss, such as the same value written again. Each test has its own bench, and a
// second view model on the same bench plays the part of a page opened later.
class tst_ParameterViewModels : public QObject
{
    Q_OBJECT

private slots:
    // ---- Measurement box ----

    void withoutInstrumentEverythingIsDashes()
    {
        ViewModelBench bench(false);
        CFakeTrigger first(QStringLiteral("Line A"));
        CFakeTrigger second(QStringLiteral("Line B"));
        bench.measure.triggers = {&first, &second};
        // The second plug-in is stored before the view model is built, so index 1 below shows that
        // the stored choice is found again and not replaced by the first entry.
        bench.parameters().SetTriggerPlugin(&second);
        CMeasurementParametersViewModel vm(&bench.measure, false);
        QCOMPARE(vm.UnitsList(), QStringList{QStringLiteral("--")});
        QCOMPARE(vm.UncertaintyUnitsList(), QStringList{QStringLiteral("--")});
        QCOMPARE(RangeTexts(vm.Ranges()), QStringList{QStringLiteral("--|")});
        QCOMPARE(vm.Triggers(), QStringList{QStringLiteral("--")});
        // The dashes fill the list but are not a choice, so no index is selected although the list
        // has one entry.
        QCOMPARE(vm.SelectedUnitIndex(), -1);
        // The stored plug-in stays chosen; only that choice still reaches the settings.
        QCOMPARE(vm.TriggerPlugins(), (QStringList{QStringLiteral("Line A"), QStringLiteral("Line B")}));
        QCOMPARE(vm.SelectedTriggerPluginIndex(), 1);
        // Counting starts after construction. Index 0 exists in the dash list, yet choosing it
        // must write nothing; the plug-in list holds real entries, so that choice alone is stored.
        CSignalCounter parameters(&bench.parameters());
        vm.setSelectedUnitIndex(0);
        vm.setSelectedRangeIndex(1);
        vm.setSelectedTriggerIndex(0);
        QCOMPARE(parameters.Emitted(), QStringList());
        vm.setSelectedTriggerPluginIndex(0);
        QCOMPARE(bench.parameters().GetTriggerPlugin(), &first);
    }

    void unitsMapByValue_data()
    {
        QTest::addColumn<bool>("adc");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("written");

        const QStringList withAdc{QStringLiteral("mT"), QStringLiteral("ADC"), QStringLiteral("G"),
                                  QStringLiteral("µT")};
        const QStringList withoutAdc{QStringLiteral("mT"), QStringLiteral("G"), QStringLiteral("µT")};
        // Reading a row: gauss is stored and shown at index 1, then index 2 is picked and
        // microtesla must be written. Without the mapping by value, index 2 of the instrument's
        // own list would give gauss.
        QTest::newRow("ADC hidden, G") << false << int(CUnits::GAUSS) << withoutAdc << 1 << 2
                                       << int(CUnits::MICRO_TESLA);
        QTest::newRow("ADC shown, G") << true << int(CUnits::GAUSS) << withAdc << 2 << 1 << int(CUnits::ADC);
        // A stored ADC unit is not in the shown list while ADC is hidden, so nothing is selected.
        // Picking an entry still works from there. The next row does the same for a unit the
        // instrument does not offer at all.
        QTest::newRow("ADC hidden, stored ADC")
            << false << int(CUnits::ADC) << withoutAdc << -1 << 0 << int(CUnits::MILLI_TESLA);
        QTest::newRow("unit the instrument lacks")
            << true << int(CUnits::KILO_GAUSS) << withAdc << -1 << 3 << int(CUnits::MICRO_TESLA);
    }
    void unitsMapByValue()
    {
        QFETCH(bool, adc);
        QFETCH(int, stored);
        QFETCH(QStringList, shown);
        QFETCH(int, selected);
        QFETCH(int, pick);
        QFETCH(int, written);

        ViewModelBench bench;
        Equip(bench);
        bench.parameters().SetEnableAdcUnit(adc);
        bench.parameters().SetUnits(static_cast<CUnits::UnitType>(stored));
        CMeasurementParametersViewModel vm(&bench.measure, false);
        QCOMPARE(vm.HasAdc(), adc);
        QCOMPARE(vm.UnitsList(), shown);
        QCOMPARE(vm.SelectedUnitIndex(), selected);

        vm.setSelectedUnitIndex(pick);
        QCOMPARE(int(bench.parameters().GetUnits()), written);
        // A pick is written to the measuring unit and to the display unit, and the previous index
        // moves along with it, since this is the value a refused change goes back to.
        QCOMPARE(int(bench.parameters().GetDisplayUnits()), written);
        QCOMPARE(vm.SelectedUnitIndex(), pick);
        QCOMPARE(vm.PreviousUnitIndex(), pick);
        // An index beyond the shown list does nothing.
        vm.setSelectedUnitIndex(shown.size());
        QCOMPARE(int(bench.parameters().GetUnits()), written);
    }

    void enablingAdcKeepsTheSelectedUnit()
    {
        ViewModelBench bench;
        Equip(bench);
        bench.parameters().SetUnits(CUnits::MICRO_TESLA);
        CMeasurementParametersViewModel vm(&bench.measure, false);
        QCOMPARE(vm.SelectedUnitIndex(), 2);
        // ADC is inserted before microtesla, so the index has to move from 2 to 3 for the
        // selection to mean the same unit. Keeping the old index would turn it into gauss.
        bench.parameters().SetEnableAdcUnit(true);
        QCOMPARE(vm.UnitsList().size(), 4);
        QCOMPARE(vm.SelectedUnitIndex(), 3);
        QCOMPARE(bench.parameters().GetUnits(), CUnits::MICRO_TESLA);
    }

    void changingTheUnitWithDataAsksFirst()
    {
        CScriptedDialogs dialogs;
        ViewModelBench bench;
        Equip(bench);
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        CMeasurementParametersViewModel vm(&bench.measure, false);
        // The block is added after the view model is built, so the check for data has to be made
        // at the moment of the change.
        AddBlock(bench);
        QSignalSpy selection(&vm, &CMeasurementParametersViewModel::SelectedUnitIndexChanged);

        vm.setSelectedUnitIndex(1);  // G, Cancel
        QCOMPARE(
            dialogs.QuestionLines(),
            QStringList{QStringLiteral("Are you sure you want to change units? | All the measured data will be lost")});
        QCOMPARE(vm.SelectedUnitIndex(), 0);
        QCOMPARE(selection.count(), 2);  // the pick, then the previous one back
        QCOMPARE(bench.parameters().GetUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(bench.dataSet().BlockCount(), 1);

        // With OK the order of results matters to a maintainer: the unit is changed in settings
        // and display, and the block measured in the old unit is dropped.
        dialogs.answer = true;
        vm.setSelectedUnitIndex(1);
        QCOMPARE(bench.parameters().GetUnits(), CUnits::GAUSS);
        QCOMPARE(bench.parameters().GetDisplayUnits(), CUnits::GAUSS);
        QCOMPARE(bench.dataSet().BlockCount(), 0);
        QCOMPARE(vm.SelectedUnitIndex(), 1);

        // An empty dataset: no question.
        vm.setSelectedUnitIndex(2);
        // The two questions are those of the cancelled and the confirmed change. The dataset is
        // empty by now, so this third change adds none.
        QCOMPARE(dialogs.questions.size(), 2);
        QCOMPARE(bench.parameters().GetUnits(), CUnits::MICRO_TESLA);
    }

    void uncertaintyFollowsTheUnitUnlessInPercent()
    {
        ViewModelBench bench;
        Equip(bench);
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        CMeasurementParametersViewModel vm(&bench.measure, false);
        // The list has two entries, the uncertainty unit that belongs to the field unit and
        // percent. The first one changes with the field unit, percent stays at index 1.
        QCOMPARE(vm.UncertaintyUnitsList(), (QStringList{QStringLiteral("mT"), QStringLiteral("%")}));
        QCOMPARE(bench.parameters().GetUncertaintyUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(vm.SelectedUncertaintyUnitIndex(), 0);

        // ADC is hidden here, so index 1 is gauss. The stored uncertainty unit moves from
        // millitesla to milligauss along with it.
        vm.setSelectedUnitIndex(1);  // G
        QCOMPARE(bench.parameters().GetUncertaintyUnits(), CUnits::MILLI_GAUSS);
        QCOMPARE(vm.UncertaintyUnitsList(), (QStringList{QStringLiteral("mG"), QStringLiteral("%")}));

        vm.setSelectedUncertaintyUnitIndex(1);
        QCOMPARE(bench.parameters().GetUncertaintyUnits(), CUnits::PERCENT);
        // The list is built again for microtesla. Percent is the stored choice, so it must not be
        // replaced by the new first entry.
        vm.setSelectedUnitIndex(2);  // µT
        QCOMPARE(bench.parameters().GetUncertaintyUnits(), CUnits::PERCENT);
        QCOMPARE(vm.SelectedUncertaintyUnitIndex(), 1);
        QCOMPARE(bench.parameters().GetUncertaintyUnitList(),
                 (QList<CUnits::UnitType>{CUnits::GetUncertaintyUnit(CUnits::MICRO_TESLA), CUnits::PERCENT}));
    }

    void ranges_data()
    {
        QTest::addColumn<bool>("autoRange");
        QTest::addColumn<float>("range");
        QTest::addColumn<int>("selected");
        QTest::addColumn<float>("rangeAfter");
        QTest::addColumn<bool>("autoAfter");

        QTest::newRow("automatic") << true << 1.0f << 0 << 1.0f << true;
        // 1.0 T is the second range of the instrument and "Auto" takes index 0, which gives index
        // 2.
        QTest::newRow("offered range") << false << 1.0f << 2 << 1.0f << false;
        QTest::newRow("first range") << false << 0.1f << 1 << 0.1f << false;
        // 5 T is not among 0.1, 1 and 10. The stored range becomes the last one, 10, and automatic
        // ranging is switched on, so the box shows index 0. In the other rows the stored values
        // stay as they were.
        QTest::newRow("unknown range ends on the last one, automatic") << false << 5.0f << 0 << 10.0f << true;
    }
    void ranges()
    {
        QFETCH(bool, autoRange);
        QFETCH(float, range);
        QFETCH(int, selected);
        QFETCH(float, rangeAfter);
        QFETCH(bool, autoAfter);

        ViewModelBench bench;
        Equip(bench);
        bench.parameters().SetAutoRange(autoRange);
        bench.parameters().SetRange(range);
        CMeasurementParametersViewModel vm(&bench.measure, false);
        QCOMPARE(RangeTexts(vm.Ranges()), (QStringList{QStringLiteral("Auto|"), QStringLiteral("0.1|[T]"),
                                                       QStringLiteral("1|[T]"), QStringLiteral("10|[T]")}));
        QCOMPARE(vm.SelectedRangeIndex(), selected);
        QCOMPARE(bench.parameters().GetRange(), rangeAfter);
        QCOMPARE(bench.parameters().GetAutoRange(), autoAfter);

        vm.setSelectedRangeIndex(3);
        QCOMPARE(bench.parameters().GetRange(), 10.0f);
        QVERIFY(!bench.parameters().GetAutoRange());
        // Going back to "Auto" sets the flag and leaves the range at 10, so the last fixed range
        // is still stored.
        vm.setSelectedRangeIndex(0);
        QVERIFY(bench.parameters().GetAutoRange());
        QCOMPARE(bench.parameters().GetRange(), 10.0f);
    }

    void triggers_data()
    {
        QTest::addColumn<bool>("mappingPage");
        QTest::addColumn<QList<CTrigger::TriggerMode>>("offered");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("selected");

        const QStringList all{QStringLiteral("Continuous"), QStringLiteral("Immediate"), QStringLiteral("Timer"),
                              QStringLiteral("External")};
        const QStringList mapping{QStringLiteral("Immediate"), QStringLiteral("Timer"), QStringLiteral("External")};
        QTest::newRow("Meter, timer") << false << kTriggers << int(CTrigger::TIMER) << all << 2;
        // The same stored mode has index 2 on the Meter page and index 1 here, because the
        // continuous mode is missing from the front of the list.
        QTest::newRow("Mapping, timer") << true << kTriggers << int(CTrigger::TIMER) << mapping << 1;
        QTest::newRow("Mapping, external") << true << kTriggers << int(CTrigger::EXTERNAL) << mapping << 2;
        // The value 9 belongs to no listed mode and gets no entry. External therefore moves from
        // position 2 of the offered list to index 1 of the shown one, and the mapping has to
        // follow the entries that are left.
        QTest::newRow("values outside the modes are left out")
            << false
            << QList<CTrigger::TriggerMode>{static_cast<CTrigger::TriggerMode>(9), CTrigger::IMMEDIATE,
                                            CTrigger::EXTERNAL}
            << int(CTrigger::EXTERNAL) << QStringList{QStringLiteral("Immediate"), QStringLiteral("External")} << 1;
    }
    void triggers()
    {
        QFETCH(bool, mappingPage);
        QFETCH(QList<CTrigger::TriggerMode>, offered);
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        QFETCH(int, selected);

        ViewModelBench bench;
        Equip(bench);
        // Replaces the trigger list that Equip() has just set, so that a row can offer its own
        // modes.
        bench.instrument->SetTriggerList(offered);
        bench.parameters().SetTriggerMode(static_cast<CTrigger::TriggerMode>(mode));
        CMeasurementParametersViewModel vm(&bench.measure, mappingPage);
        QCOMPARE(vm.Triggers(), shown);
        QCOMPARE(vm.SelectedTriggerIndex(), selected);
        QCOMPARE(int(bench.parameters().GetTriggerMode()), mode);
        QCOMPARE(vm.TriggerPluginVisible(), mode == CTrigger::EXTERNAL);

        // An index beyond the shown list writes nothing.
        vm.setSelectedTriggerIndex(shown.size());
        QCOMPARE(int(bench.parameters().GetTriggerMode()), mode);
        // The index is looked up by its text because it differs between the pages: "Immediate" is
        // 1 on the Meter page and 0 on the Mapping page.
        vm.setSelectedTriggerIndex(shown.indexOf(QStringLiteral("Immediate")));
        QCOMPARE(bench.parameters().GetTriggerMode(), CTrigger::IMMEDIATE);
        QVERIFY(!vm.TriggerPluginVisible());
    }

    void rateFlagsFollowTheChosenMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("flags");  // display enable, display visible, acq enable, acq visible, immediate

        // The digits follow the order given at the column. "00110" for the timer means that the
        // acquisition rate can be edited and is visible, while the display rate and the rate field
        // of the immediate mode are not shown. The fourth digit is set in all four modes.
        QTest::newRow("Continuous") << "Continuous"
                                    << "11110";
        QTest::newRow("Immediate") << "Immediate"
                                   << "00011";
        QTest::newRow("Timer") << "Timer"
                               << "00110";
        QTest::newRow("External") << "External"
                                  << "00010";
    }
    void rateFlagsFollowTheChosenMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, flags);

        ViewModelBench bench;
        Equip(bench);
        bench.parameters().SetTriggerMode(CTrigger::IMMEDIATE);
        CMeasurementParametersViewModel vm(&bench.measure, false);
        // Here the mode is chosen through the box; further down the same flags are checked after
        // the mode was written into the settings, so both ways have to lead to the same fields.
        vm.setSelectedTriggerIndex(vm.Triggers().indexOf(mode));
        const auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
        // Starting from an empty QString makes each + a string concatenation, so the five digits
        // are joined in the order of the table.
        const QString actual = QString() + bit(vm.IsDisplayEnable()) + bit(vm.IsDisplayRateVisible()) +
                               bit(vm.IsAcquisitionRateEnable()) + bit(vm.IsAcquisitionRateVisible()) +
                               bit(vm.IsImmediateAcquisitionRateVisible());
        QCOMPARE(actual, flags);
        QCOMPARE(vm.TriggerPluginVisible(), mode == QLatin1String("External"));
        // A mode read from a parameters file moves the selection, and the fields follow it.
        bench.parameters().SetTriggerMode(CTrigger::IMMEDIATE);
        // The step back to the immediate mode just before makes this write a real change for the
        // other three modes.
        bench.parameters().SetTriggerMode(CTrigger::GetTriggerFromText(mode));
        const QString after = QString() + bit(vm.IsDisplayEnable()) + bit(vm.IsDisplayRateVisible()) +
                              bit(vm.IsAcquisitionRateEnable()) + bit(vm.IsAcquisitionRateVisible()) +
                              bit(vm.IsImmediateAcquisitionRateVisible());
        QCOMPARE(after, flags);
        QCOMPARE(vm.Triggers().at(vm.SelectedTriggerIndex()), mode);
    }

    void triggerPluginChoiceSurvivesANewPage()
    {
        ViewModelBench bench;
        Equip(bench);
        CFakeTrigger first(QStringLiteral("Line A"));
        CFakeTrigger second(QStringLiteral("Line B"));
        bench.measure.triggers = {&first, &second};
        {
            // The first view model lives in this scope only, so the choice can reach the next one
            // through the stored parameters and in no other way.
            CMeasurementParametersViewModel vm(&bench.measure, false);
            QCOMPARE(bench.parameters().GetTriggerPlugin(), &first);  // none stored: the first one
            QCOMPARE(vm.SelectedTriggerPluginIndex(), 0);
            vm.setSelectedTriggerPluginIndex(1);
            QCOMPARE(bench.parameters().GetTriggerPlugin(), &second);
            // There are two plug-ins, so index 2 is just past the end and the stored choice must
            // stay.
            vm.setSelectedTriggerPluginIndex(2);
            QCOMPARE(bench.parameters().GetTriggerPlugin(), &second);
        }
        // Attached before the second page is built, to show that it reads the stored plug-in
        // without writing it back. The first page did write, because none was stored yet.
        QSignalSpy plugin(&bench.parameters(), &CMeasurementParameters::TriggerPluginChanged);
        CMeasurementParametersViewModel next(&bench.measure, false);
        QCOMPARE(next.SelectedTriggerPluginIndex(), 1);
        QCOMPARE(bench.parameters().GetTriggerPlugin(), &second);
        QCOMPARE(plugin.count(), 0);
        // Clearing the stored plug-in later leaves the box without a choice; the first entry is
        // not filled in again as it is during construction.
        bench.parameters().SetTriggerPlugin(nullptr);
        QCOMPARE(next.SelectedTriggerPluginIndex(), -1);
    }

    void constructionWritesOnlyTheUncertaintyUnits()
    {
        ViewModelBench bench;
        Equip(bench);
        CFakeTrigger first(QStringLiteral("Line A"));
        bench.measure.triggers = {&first};
        bench.parameters().SetTriggerPlugin(&first);
        bench.parameters().SetUnits(CUnits::GAUSS);
        // List and unit are set to what gauss calls for, so the writes during construction repeat
        // values that are already stored.
        bench.parameters().SetUncertaintyUnitList({CUnits::MILLI_GAUSS, CUnits::PERCENT});
        bench.parameters().SetUncertaintyUnits(CUnits::MILLI_GAUSS);
        bench.parameters().SetAutoRange(false);
        bench.parameters().SetRange(1.0f);
        bench.parameters().SetTriggerMode(CTrigger::TIMER);
        CSignalCounter parameters(&bench.parameters());
        CSignalCounter manager(&bench.manager());
        CMeasurementParametersViewModel vm(&bench.measure, false);
        // The same values again (the setters signal every write): by the two builds of the list
        // and by the selection written back. Never another unit's uncertainty on the way.
        QCOMPARE(parameters.Emitted(),
                 (QStringList{QStringLiteral("UncertaintyUnitListChanged"),
                              QStringLiteral("UncertaintyUnitListChanged"), QStringLiteral("UncertaintyUnitsChanged"),
                              QStringLiteral("UncertaintyUnitsChanged"), QStringLiteral("UncertaintyUnitsChanged")}));
        // Signal names alone cannot show a wrong value that is corrected a moment later. This
        // second construction is therefore watched with its arguments, each of which must be
        // milligauss.
        QSignalSpy uncertainty(&bench.parameters(), &CMeasurementParameters::UncertaintyUnitsChanged);
        CMeasurementParametersViewModel again(&bench.measure, false);
        for (const QList<QVariant>& emitted : uncertainty) {
            QCOMPARE(emitted.at(0).value<CUnits::UnitType>(), CUnits::MILLI_GAUSS);
        }
        QCOMPARE(bench.parameters().GetUncertaintyUnits(), CUnits::MILLI_GAUSS);
        QCOMPARE(manager.Emitted(), QStringList());
        // The stored values are found in the lists: gauss at index 1 with ADC hidden, 1 T at index
        // 2 behind "Auto", and the timer at index 2.
        QCOMPARE(vm.SelectedUnitIndex(), 1);
        QCOMPARE(vm.SelectedRangeIndex(), 2);
        QCOMPARE(vm.SelectedTriggerIndex(), 2);
    }

    // ---- Alarm box ----

    void alarmIndexes_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("stateIndex");
        QTest::addColumn<int>("axisIndex");

        // State indexes are positions in the name list and not enum values: Off has index 0, while
        // the raw value 0 further down has no entry and gives -1. The last row does the same with
        // values outside both lists.
        QTest::newRow("off, B") << int(CAlarm::Off) << int(CAxis::B) << 0 << 0;
        QTest::newRow("flag, dB") << int(CAlarm::FlagNotification) << int(CAxis::dB) << 3 << 5;
        QTest::newRow("audio, By") << int(CAlarm::Audio) << int(CAxis::By) << 2 << 3;
        QTest::newRow("state 0") << 0 << int(CAxis::Bz) << -1 << 4;
        QTest::newRow("state 5, axis 9") << 5 << 9 << -1 << -1;
    }
    void alarmIndexes()
    {
        QFETCH(int, state);
        QFETCH(int, axis);
        QFETCH(int, stateIndex);
        QFETCH(int, axisIndex);

        ViewModelBench bench;
        COperationParameters& stored = *bench.measure.GetOperationParameters();
        stored.GetAlarmParametersMeter()->SetState(static_cast<CAlarm::AlarmState>(state));
        stored.GetAlarmParametersMeter()->SetAxis(static_cast<CAxis::AxisType>(axis));
        // The spectrum alarm gets a state but no axis here, and its view model is later asked for
        // the state alone.
        stored.GetAlarmParametersSpectrum()->SetState(static_cast<CAlarm::AlarmState>(state));
        stored.GetAlarmParametersAcAnalysis()->SetState(static_cast<CAlarm::AlarmState>(state));
        stored.GetAlarmParametersAcAnalysis()->SetAxis(static_cast<CAxis::AxisType>(axis));

        CAlarmParametersMeterViewModel meter(&bench.measure);
        CAlarmParametersSpectrumViewModel spectrum(&bench.measure);
        CAlarmParametersAcAnalysisViewModel ac(&bench.measure);
        QCOMPARE(meter.StateNames(), (QStringList{QStringLiteral("Off"), QStringLiteral("Notification"),
                                                  QStringLiteral("Audio"), QStringLiteral("Flag Notification")}));
        QCOMPARE(meter.AxisNames(), (QStringList{QStringLiteral("B"), QStringLiteral("B·B'"), QStringLiteral("Bx"),
                                                 QStringLiteral("By"), QStringLiteral("Bz"), QStringLiteral("ε(B)")}));
        QCOMPARE(ac.AxisNames().size(), 5);
        QCOMPARE(meter.SelectedStateIndex(), stateIndex);
        QCOMPARE(spectrum.SelectedStateIndex(), stateIndex);
        QCOMPARE(ac.SelectedStateIndex(), stateIndex);
        QCOMPARE(meter.SelectedAxisIndex(), axisIndex);
        // The AC page offers the first five axes in the same order as the Meter page, so the
        // indexes agree up to Bz at 4. dB is the sixth entry and missing here, which gives -1
        // where the Meter page has 5.
        QCOMPARE(ac.SelectedAxisIndex(), axis == CAxis::dB ? -1 : axisIndex);
    }

    void alarmWritesBackOnlyListedChoices()
    {
        ViewModelBench bench;
        COperationParameters& stored = *bench.measure.GetOperationParameters();
        CAlarmParametersAcAnalysisViewModel ac(&bench.measure);
        CAlarmParametersSpectrumViewModel spectrum(&bench.measure);
        // Index 2 is "Audio" and index 4 is "Bz" in the lists of this page, which is what the
        // stored alarm must hold afterwards.
        ac.setSelectedStateIndex(2);
        ac.setSelectedAxisIndex(4);
        QCOMPARE(stored.GetAlarmParametersAcAnalysis()->GetState(), CAlarm::Audio);
        QCOMPARE(stored.GetAlarmParametersAcAnalysis()->GetAxis(), CAxis::Bz);
        ac.setSelectedAxisIndex(5);  // ε(B) is not offered on this page
        ac.setSelectedStateIndex(-1);
        QCOMPARE(stored.GetAlarmParametersAcAnalysis()->GetAxis(), CAxis::Bz);
        QCOMPARE(stored.GetAlarmParametersAcAnalysis()->GetState(), CAlarm::Audio);
        spectrum.setSelectedStateIndex(3);
        QCOMPARE(stored.GetAlarmParametersSpectrum()->GetState(), CAlarm::FlagNotification);
        // The other pages' alarms are untouched.
        QCOMPARE(stored.GetAlarmParametersMeter()->GetState(), CAlarm::Off);

        QSignalSpy flag(&spectrum, &CAlarmParametersViewModel::FlagNotificationChanged);
        // This setter signals on each call, even when the value stays the same, so two equal calls
        // give two signals. The setter for the minimum, in the next test, signals just once for
        // two equal calls.
        spectrum.setFlagNotification(false);
        spectrum.setFlagNotification(false);
        QCOMPARE(flag.count(), 2);
    }

    void limitsKeepTheirMeaningAcrossUnits()
    {
        ViewModelBench bench;
        CAlarmParametersRange& stored = *bench.measure.GetOperationParameters()->GetAlarmParametersMeter();
        stored.SetDisplayAlarmUnits(CUnits::MILLI_TESLA);
        stored.SetMinimum(-0.5);
        stored.SetMaximum(1.0);
        CAlarmParametersMeterViewModel meter(&bench.measure);
        QCOMPARE(meter.DisplayAlarmUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(meter.Maximum(), 1.0);

        QSignalSpy minimum(&meter, &CAlarmParametersRangeViewModel::MinimumChanged);
        meter.setMinimum(-2.0);
        // The second call repeats the value and must not signal again, which keeps the count at
        // one.
        meter.setMinimum(-2.0);
        QCOMPARE(minimum.count(), 1);
        QCOMPARE(stored.GetMinimum(), -2.0);

        // The page now shows µT: a 1 mT maximum is shown as 1000 µT, not 1 µT, and the stored
        // limits keep theirs.
        CSignalCounter storedSignals(&stored);
        meter.setDisplayAlarmUnits(CUnits::MICRO_TESLA);
        QCOMPARE(meter.Maximum(), 1000.0);
        QCOMPARE(meter.Minimum(), -2000.0);
        QCOMPARE(stored.GetMaximum(), 1.0);
        QCOMPARE(stored.GetDisplayAlarmUnits(), CUnits::MILLI_TESLA);
        // Percent (an uncertainty watched in %) has no conversion: the numbers are shown as they
        // are; back in a field unit they are converted from what they mean again.
        meter.setDisplayAlarmUnits(CUnits::PERCENT);
        QCOMPARE(meter.Maximum(), 1.0);
        meter.setDisplayAlarmUnits(CUnits::GAUSS);
        QCOMPARE(meter.Maximum(), 10.0);
        QCOMPARE(meter.Minimum(), -20.0);
        QCOMPARE(storedSignals.Emitted(), QStringList());  // showing writes nothing

        // A limit entered in G is stored in G, the other one re-expressed in G with it.
        meter.setMaximum(15.0);
        QCOMPARE(stored.GetDisplayAlarmUnits(), CUnits::GAUSS);
        QCOMPARE(stored.GetMaximum(), 15.0);
        QCOMPARE(stored.GetMinimum(), -20.0);
        // Back in millitesla, 15 G is shown as 1.5 and -20 G as -2, so the untouched minimum still
        // means what was entered at the start.
        meter.setDisplayAlarmUnits(CUnits::MILLI_TESLA);
        QCOMPARE(meter.Maximum(), 1.5);
        QCOMPARE(meter.Minimum(), -2.0);
    }

    void mappingLimitsAreConvertedAndKeptWithTheirUnit()
    {
        ViewModelBench bench;
        // The Mapping page needs its own operation, which is built here on the settings, plug-ins
        // and supervisor of the bench.
        COperationMapping mapping(&bench.settings, &bench.plugins, &bench.supervisor);
        CAlarmParametersRange& stored = *mapping.GetOperationParameters()->GetAlarmParametersMapping();
        stored.SetDisplayAlarmUnits(CUnits::TESLA);
        stored.SetMaximum(0.002);
        {
            CAlarmParametersMappingViewModel vm(&mapping);
            QCOMPARE(vm.AxisNames().size(), 6);
            // Index 5 is the uncertainty axis, which the Mapping page offers and the AC page does
            // not.
            vm.setSelectedAxisIndex(5);
            QCOMPARE(stored.GetAxis(), CAxis::dB);
            // The Mapping page shows mT: the limit is shown converted, kept with its unit.
            vm.setDisplayAlarmUnits(CUnits::MILLI_TESLA);
            QCOMPARE(vm.Maximum(), 2.0);
        }
        QCOMPARE(stored.GetMaximum(), 0.002);
        QCOMPARE(stored.GetDisplayAlarmUnits(), CUnits::TESLA);
        // The next page in the same unit finds the same limit, as often as it is built.
        for (int visit = 0; visit < 3; ++visit) {
            // Each visit converts the stored 0.002 T to 2 mT anew. If a page stored the converted
            // number without its unit, the next visit would read 2 T and show 2000.
            CAlarmParametersMappingViewModel next(&mapping);
            next.setDisplayAlarmUnits(CUnits::MILLI_TESLA);
            QCOMPARE(next.Maximum(), 2.0);
            QCOMPARE(next.SelectedAxisIndex(), 5);
        }
        QCOMPARE(stored.GetMaximum(), 0.002);

        // A null operation is allowed: there is no selection, and the setters called below must
        // return without touching a stored alarm.
        CAlarmParametersMappingViewModel none(nullptr);
        QCOMPARE(none.SelectedStateIndex(), -1);
        none.setSelectedStateIndex(1);  // inert without an operation
        none.setMaximum(4.0);
    }

    void alarmBoxFollowsTheStoredAlarm()
    {
        // What a loaded parameter file or another page writes into the stored alarm is what the
        // box shows: state, component, limits and their unit.
        ViewModelBench bench;
        COperationParameters& stored = *bench.measure.GetOperationParameters();
        CAlarmParametersMeter& alarm = *stored.GetAlarmParametersMeter();
        alarm.SetDisplayAlarmUnits(CUnits::MILLI_TESLA);
        CAlarmParametersMeterViewModel meter(&bench.measure);
        CAlarmParametersSpectrumViewModel spectrum(&bench.measure);
        CAlarmParametersAcAnalysisViewModel ac(&bench.measure);
        // The unit of the page is set once and kept. The stored alarm changes its own unit further
        // down, and the page has to convert from then on.
        meter.setDisplayAlarmUnits(CUnits::MILLI_TESLA);

        // The view models exist already, so these writes can reach them through the signals of the
        // stored alarms and not through construction.
        alarm.SetState(CAlarm::Audio);
        alarm.SetAxis(CAxis::Bx);
        alarm.SetMinimum(0.04);
        alarm.SetMaximum(0.049);
        stored.GetAlarmParametersSpectrum()->SetState(CAlarm::Notification);
        stored.GetAlarmParametersAcAnalysis()->SetState(CAlarm::FlagNotification);
        stored.GetAlarmParametersAcAnalysis()->SetAxis(CAxis::Bz);
        QCOMPARE(meter.SelectedStateIndex(), 2);
        QCOMPARE(meter.SelectedAxisIndex(), 2);
        QCOMPARE(meter.Minimum(), 0.04);
        QCOMPARE(meter.Maximum(), 0.049);
        QCOMPARE(spectrum.SelectedStateIndex(), 1);
        QCOMPARE(ac.SelectedStateIndex(), 3);
        QCOMPARE(ac.SelectedAxisIndex(), 4);
        // Limits stored in µT are shown in the page's mT.
        alarm.SetDisplayAlarmUnits(CUnits::MICRO_TESLA);
        // Setting the unit on the stored alarm does not convert its numbers. The stored 0.04 now
        // means microtesla, which is 0.00004 mT on the page; the 50 µT below are 0.05 mT.
        QCOMPARE(meter.Minimum(), 0.00004);
        alarm.SetMaximum(50.0);
        QCOMPARE(meter.Maximum(), 0.05);
        // Following the stored alarm writes nothing back.
        QCOMPARE(alarm.GetMinimum(), 0.04);
        QCOMPARE(alarm.GetDisplayAlarmUnits(), CUnits::MICRO_TESLA);
        // An axis the AC page does not offer leaves its box without a choice.
        stored.GetAlarmParametersAcAnalysis()->SetAxis(CAxis::dB);
        QCOMPARE(ac.SelectedAxisIndex(), -1);
        QCOMPARE(stored.GetAlarmParametersAcAnalysis()->GetAxis(), CAxis::dB);
    }

    void alarmConstructionWritesNothing()
    {
        ViewModelBench bench;
        COperationParameters& stored = *bench.measure.GetOperationParameters();
        stored.GetAlarmParametersMeter()->SetState(CAlarm::Audio);
        stored.GetAlarmParametersMeter()->SetMaximum(3.0);
        stored.GetAlarmParametersMeter()->SetDisplayAlarmUnits(CUnits::GAUSS);
        // The counters are created after the alarms have been given their values, so what they
        // record can come from the construction of the view models alone.
        CSignalCounter meterStored(stored.GetAlarmParametersMeter());
        CSignalCounter spectrumStored(stored.GetAlarmParametersSpectrum());
        CSignalCounter acStored(stored.GetAlarmParametersAcAnalysis());
        CAlarmParametersMeterViewModel meter(&bench.measure);
        CAlarmParametersSpectrumViewModel spectrum(&bench.measure);
        CAlarmParametersAcAnalysisViewModel ac(&bench.measure);
        QCOMPARE(meterStored.Emitted(), QStringList());
        QCOMPARE(spectrumStored.Emitted(), QStringList());
        QCOMPARE(acStored.Emitted(), QStringList());
        // No display unit was set on this page, so it starts with the unit of the stored alarm and
        // shows the limit unconverted.
        QCOMPARE(meter.Maximum(), 3.0);
        QCOMPARE(meter.DisplayAlarmUnits(), CUnits::GAUSS);
    }

    // ---- Replay box ----

    void replayBlockNumbers()
    {
        // The box counts blocks from 1, the recording manager counts indexes from 0. Block 25 is
        // thus index 24 and block 3 is index 2, and the stored parameters keep the numbers of the
        // box.
        ViewModelBench bench;
        CRecordingManagerMeasure& rm = bench.manager();
        CReplayParameters& stored = *bench.measure.GetOperationParameters()->GetReplayParameters();
        CReplayParametersViewModel vm(&bench.measure);
        rm.SetNumBlocks(25);
        QCOMPARE(vm.NumBlocks(), 25);
        QCOMPARE(vm.EndingBlock(), 25);
        QCOMPARE(rm.GetEndReplayIndex(), 24);
        QCOMPARE(stored.GetEndingBlock(), 25);

        vm.setStartingBlock(3);
        QCOMPARE(rm.GetStartReplayIndex(), 2);
        QCOMPARE(stored.GetStartingBlock(), 3);
        // Block 0 would be index -1. The index stops at 0 instead, while the box value is stored
        // as it was given.
        vm.setStartingBlock(0);
        QCOMPARE(rm.GetStartReplayIndex(), 0);
        QCOMPARE(stored.GetStartingBlock(), 0);

        vm.setCurrentBlock(10);
        QCOMPARE(stored.GetCurrentBlock(), 10);
        // The signal is sent by the test itself, so no replay has to run. Index 24 must arrive as
        // block 25 in the box and in the stored parameters.
        emit rm.ReplayIndexChanged(24);
        QCOMPARE(vm.CurrentBlock(), 25);
        QCOMPARE(stored.GetCurrentBlock(), 25);

        vm.setStepByStepMode(true);
        QVERIFY(rm.GetReplayStepByStep());
        QVERIFY(stored.GetStepByStepMode());

        // A negative count is taken as no blocks, and the end index stays at 0 and does not become
        // negative.
        rm.SetNumBlocks(-3);
        QCOMPARE(vm.NumBlocks(), 0);
        QCOMPARE(vm.EndingBlock(), 0);
        QCOMPARE(rm.GetEndReplayIndex(), 0);
    }

    void endOfRecordingResetsTheRangeButNotDuringReplay()
    {
        ViewModelBench bench;
        CRecordingManagerMeasure& rm = bench.manager();
        CReplayParametersViewModel vm(&bench.measure);
        rm.SetNumBlocks(8);
        vm.setStartingBlock(4);
        vm.setEndingBlock(6);
        // Block 12 lies beyond the eight blocks and is kept as it is. This makes the later reset
        // to 1 easy to see.
        vm.setCurrentBlock(12);

        // Playback is switched on before the idle-with-data flag changes. In the other order the
        // flag would arrive outside a replay and could reset the range that was just chosen.
        rm.SetIsPlayingBack(true);
        rm.SetIsIdleWithData(true);
        QCOMPARE(vm.StartingBlock(), 4);
        QCOMPARE(vm.EndingBlock(), 6);
        QCOMPARE(vm.CurrentBlock(), 12);

        // With playback off, the change of the flag resets the box to the whole recording: blocks
        // 1 to 8, which are indexes 0 to 7, with the current block at 1.
        rm.SetIsPlayingBack(false);
        rm.SetIsIdleWithData(false);
        QCOMPARE(vm.StartingBlock(), 1);
        QCOMPARE(vm.EndingBlock(), 8);
        QCOMPARE(vm.CurrentBlock(), 1);
        QCOMPARE(rm.GetStartReplayIndex(), 0);
        QCOMPARE(rm.GetEndReplayIndex(), 7);
    }

    void replaySpeedSurvivesANewPage()
    {
        ViewModelBench bench;
        CReplayParameters& stored = *bench.measure.GetOperationParameters()->GetReplayParameters();
        {
            CReplayParametersViewModel vm(&bench.measure);
            QCOMPARE(vm.TimeWarpNames(),
                     (QStringList{QStringLiteral("0.0001x"), QStringLiteral("0.001x"), QStringLiteral("0.01x"),
                                  QStringLiteral("0.1x"), QStringLiteral("1x"), QStringLiteral("10x")}));
            QCOMPARE(vm.SelectedTimeWarpIndex(), 4);
            // Index 5 is "10x", so the factor 10 goes to the manager and is stored together with
            // its index. The next page finds its selection again from what is stored.
            vm.setSelectedTimeWarpIndex(5);
            QCOMPARE(bench.manager().GetTimeWarp(), 10.0);
            QCOMPARE(stored.GetTimeWarp(), 10.0);
            QCOMPARE(stored.GetSelectedTimeWarpIndex(), 5);
            vm.setSelectedTimeWarpIndex(17);  // not offered: nothing read outside the list
            QCOMPARE(bench.manager().GetTimeWarp(), 10.0);
        }
        CReplayParametersViewModel next(&bench.measure);
        QCOMPARE(next.SelectedTimeWarpIndex(), 5);
        QCOMPARE(bench.manager().GetTimeWarp(), 10.0);
    }

    void replayConstructionWritesNothing()
    {
        ViewModelBench bench;
        CReplayParameters& stored = *bench.measure.GetOperationParameters()->GetReplayParameters();
        stored.SetStartingBlock(2);
        stored.SetEndingBlock(7);
        stored.SetCurrentBlock(5);
        stored.SetStepByStepMode(true);
        stored.SetSelectedTimeWarpIndex(1);
        // The block count is set before the view model exists. The stored ending block 7 must
        // survive, although a count that arrives later moves the ending block to the last one.
        bench.manager().SetNumBlocks(9);
        // From here on no value is written by the test, so an entry in either counter would come
        // from building the view model, including a speed written back to the manager.
        CSignalCounter storedSignals(&stored);
        CSignalCounter manager(&bench.manager());
        CReplayParametersViewModel vm(&bench.measure);
        QCOMPARE(storedSignals.Emitted(), QStringList());
        QCOMPARE(manager.Emitted(), QStringList());
        QCOMPARE(vm.StartingBlock(), 2);
        QCOMPARE(vm.EndingBlock(), 7);
        QCOMPARE(vm.CurrentBlock(), 5);
        QCOMPARE(vm.NumBlocks(), 9);
        QVERIFY(vm.StepByStepMode());
        QCOMPARE(vm.SelectedTimeWarpIndex(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_ParameterViewModels)
#include "tst_ParameterViewModels.moc"
