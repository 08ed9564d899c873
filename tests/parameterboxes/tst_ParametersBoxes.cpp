// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter boxes on a stand-in operation page, with the real view models on a measure
// operation and a fake instrument, driven with mouse and keyboard on a virtual display: opening
// the page changes no setting, combo boxes write back only what the user picks (and show the
// answer of the view model again), the alarm takes negative and zero limits, the replay box
// counts blocks from 1, and the Measurement box is valid only while every shown field is.
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "app/shell/utils/CUtils.h"
#include "presentation/parameters/CAlarmParametersMeterViewModel.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/common/QmlTestSupport.h"
#include "tests/viewmodels/ViewModelBench.h"

/// The page view model the boxes are written for, as the Meter page will publish it.
class CStandInPageViewModel : public CMeasurementOperationViewModel
{
    Q_OBJECT
    Q_PROPERTY(
        CMeasurementParametersViewModel* MeasurementParametersViewModel READ MeasurementParametersViewModel CONSTANT)
    Q_PROPERTY(CAlarmParametersMeterViewModel* AlarmParametersViewModel READ AlarmParametersViewModel CONSTANT)
public:
    // The base and both box view models work on the same operation, held by pointer, so the
    // operation has to outlive this object.
    explicit CStandInPageViewModel(COperationMeasure* operation)
        : CMeasurementOperationViewModel(operation, nullptr), m_measurement(operation, false), m_alarm(operation)
    {
    }
    // The box view models are members handed out by address: QML may use them only as long as this
    // page view model lives, and the address stays the same, as CONSTANT promises.
    CMeasurementParametersViewModel* MeasurementParametersViewModel() { return &m_measurement; }
    CAlarmParametersMeterViewModel* AlarmParametersViewModel() { return &m_alarm; }
    QString GetHelpPageName() override { return QString(); }
    // Callable from QML by name. It counts the calls and resets no parameter, so a test can tell
    // that one click made exactly one call.
    Q_INVOKABLE void setDefaultParameters() { ++defaults; }
    int defaults = 0;

private:
    CMeasurementParametersViewModel m_measurement;
    CAlarmParametersMeterViewModel m_alarm;
};

/// The one property of the main view model the small panel uses.
class CMenuState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ParameterMenuExpanded MEMBER expanded NOTIFY ParameterMenuExpandedChanged)
public:
    // As a MEMBER property with a NOTIFY signal, a write from QML changes this field and emits the
    // signal. A direct write from C++ would change it silently.
    bool expanded = false;
signals:
    void ParameterMenuExpandedChanged();
};

// Each test gets a new bench, and mostly a new page, from `init` and `OpenPage`. The helpers then
// act on named items with real mouse and key events, and the checks compare two sides: what the
// stored parameters hold and what the QML items show. `cleanup` takes everything down and fails
// the test if a warning was collected on the way.
class tst_ParametersBoxes : public QObject
{
    Q_OBJECT

private:
    // Declared in order of use, later members relying on earlier ones. Destruction runs backwards,
    // so the page host goes before the view model and the bench it refers to.
    std::unique_ptr<CScriptedDialogs> m_dialogs;
    std::unique_ptr<ViewModelBench> m_bench;
    std::unique_ptr<CUtils> m_utils;
    std::unique_ptr<CStandInPageViewModel> m_page;
    std::unique_ptr<CQmlPageHost> m_host;

    // Builds the view model and the page in one go. A test that has to watch what the page alone
    // does builds `m_page` itself and then calls `ShowPage`.
    void OpenPage()
    {
        m_page = std::make_unique<CStandInPageViewModel>(&m_bench->measure);
        ShowPage();
    }

    /// The stand-in page on the page view model already built.
    void ShowPage()
    {
        m_host = std::make_unique<CQmlPageHost>();
        QQmlContext* context = m_host->Context();
        // The context properties are set before the page is loaded, because its bindings are
        // evaluated during loading and a name not found there gives a warning, which fails the
        // test in `cleanup`. The context does not own these objects.
        context->setContextProperty(QStringLiteral("ActiveOperation"), &m_bench->measure);
        context->setContextProperty(QStringLiteral("ActivePageViewModel"), m_page.get());
        context->setContextProperty(QStringLiteral("Utils"), m_utils.get());
        context->setContextProperty(QStringLiteral("QtVerSix"), false);
        m_host->Show(QUrl::fromLocalFile(QStringLiteral(QUVEXAL_PARAMETERBOXES_DIR "/StandInPage.qml")),
                     QSize(760, 900));
    }

    // Searches by object name through the whole tree below the page. Hidden items are found as
    // well, which the checks for `isVisible()` being false depend on. When nothing matches, the
    // name is printed before null is returned, so a caller that uses the result at once can still
    // be traced.
    QQuickItem* Find(const char* name) const
    {
        auto* item = m_host->Page()->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item) qWarning("no item %s", name);
        return item;
    }

    QWindow* Window() const { return m_host->Window(); }

    // Gives the combo box the focus and moves its selection by one with the keyboard, as a user
    // does with the arrow keys: the control reports it as the user's pick.
    void StepCombo(const char* name, Qt::Key key = Qt::Key_Down)
    {
        QQuickItem* combo = Find(name);
        QVERIFY(combo);
        // The named item wraps the real control. The keys have to reach the inner combo box, so
        // that one is given the focus.
        auto* inner = combo->property("comboBox").value<QQuickItem*>();
        QVERIFY(inner);
        inner->forceActiveFocus();
        QVERIFY(inner->hasActiveFocus());
        QTest::keyClick(Window(), key);
        // Lets queued signals and binding updates run, so the caller can read the result straight
        // away.
        QCoreApplication::processEvents();
    }

    // Types into a number field and finishes the edit with Return.
    void TypeInto(const char* name, const QString& text)
    {
        QQuickItem* field = Find(name);
        QVERIFY(field);
        auto* textField = field->property("textField").value<QQuickItem*>();
        QVERIFY(textField);
        QmlTestSupport::ClickCentre(textField);
        QVERIFY(textField->hasActiveFocus());
        // A field that kept the focus does not select its text again.
        QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
        // Sent key by key as Latin-1, so the text must stay within that set: digits, a minus sign
        // and a decimal point.
        for (const QChar c : text) QTest::keyClick(Window(), c.toLatin1());
        QTest::keyClick(Window(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Saves a picture for people to look at; its content is not compared with anything. The short
    // wait gives the scene time to be laid out and drawn first.
    void Grab(const QString& name)
    {
        QCoreApplication::processEvents();
        QTest::qWait(100);
        QVERIFY(QmlTestSupport::SaveScreenshot(m_host->Window()->grabWindow(), name));
    }

    int ComboIndex(const char* name) const { return Find(name)->property("currentIndex").toInt(); }

private slots:
    void initTestCase()
    {
        QmlTestSupport::CollectWarnings();
        QVERIFY(QmlTestSupport::LoadApplicationFonts());
        // Whatever start-up and font loading reported is taken and dropped here, so that it does
        // not count against the first test.
        QmlTestSupport::TakeWarnings();
    }

    void init()
    {
        // Fixes the number format the tests rely on: a point for decimals and a comma between
        // thousands, as in "1,000.000". With the locale of the machine these texts could differ.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_dialogs = std::make_unique<CScriptedDialogs>();
        m_bench = std::make_unique<ViewModelBench>();
        m_utils = std::make_unique<CUtils>();
        CViewModelInstrument& instrument = *m_bench->instrument;
        // ADC stands between mT and G in this list, yet one step down in the units combo goes from
        // mT to G: the combo does not offer ADC there.
        instrument.SetUnitList({CUnits::MILLI_TESLA, CUnits::ADC, CUnits::GAUSS, CUnits::MICRO_TESLA});
        instrument.SetRangeList({0.1f, 1.0f, 10.0f});
        // The tests move through the trigger combo in this order: End reaches External, one step
        // up Timer, one more Immediate.
        instrument.SetTriggerList({CTrigger::CONTINUOUS, CTrigger::IMMEDIATE, CTrigger::TIMER, CTrigger::EXTERNAL});
        // The tests type against these limits: an averaging of 500 is refused because of the 100
        // here. `OpenSpectrumBox` replaces several of the limits with wider or narrower ones.
        instrument.GetAveragingBound()->SetMin(1);
        instrument.GetAveragingBound()->SetMax(100);
        instrument.GetBlockSizeBound()->SetMin(1);
        instrument.GetBlockSizeBound()->SetMax(1000);
        instrument.GetQuvexalAcquisitionRateBound()->SetMin(0.1);
        instrument.GetQuvexalAcquisitionRateBound()->SetMax(1000);
        instrument.GetQuvexalDisplayRateBound()->SetMin(0.01);
        instrument.GetQuvexalDisplayRateBound()->SetMax(50);
        CMeasurementParameters& parameters = m_bench->parameters();
        parameters.SetUnits(CUnits::MILLI_TESLA);
        parameters.SetDisplayUnits(CUnits::MILLI_TESLA);
        parameters.SetTriggerMode(CTrigger::CONTINUOUS);
        parameters.SetAcquisitionRate(100);
        parameters.SetBlockSize(10);
        parameters.SetAveraging(4);
        // With automatic ranging on, the range combo starts at "Auto", the entry ahead of the
        // three ranges.
        parameters.SetAutoRange(true);
        // Warnings from the preparation are dropped, so `cleanup` judges the test itself.
        QmlTestSupport::TakeWarnings();
    }

    void cleanup()
    {
        // The order follows the pointers: first the QML page, whose bindings use the view model,
        // then the view model, which uses the operation in the bench. Pending events are handled
        // while the bench still exists.
        m_host.reset();
        m_page.reset();
        QCoreApplication::processEvents();
        m_bench.reset();
        m_dialogs.reset();
        // Taken last, so that warnings from closing the page count too, such as a binding that
        // reads an object already gone.
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void openingThePageChangesNoSetting()
    {
        COperationParameters& stored = *m_bench->measure.GetOperationParameters();
        // The view models are built first (their own writes are tested with them), then the page.
        m_page = std::make_unique<CStandInPageViewModel>(&m_bench->measure);
        // The counters are connected after the view models were built and before the page is
        // shown, so anything they hold was caused by loading the page.
        CSignalCounter parameters(&m_bench->parameters());
        CSignalCounter alarm(stored.GetAlarmParametersMeter());
        CSignalCounter replay(stored.GetReplayParameters());
        CSignalCounter manager(&m_bench->manager());
        CSignalCounter limits(stored.GetLimitsParameters());
        ShowPage();
        // Gives delayed and queued writes time to happen; without it a late change would go
        // unnoticed.
        QTest::qWait(50);
        // Comparing lists rather than counts makes a failure say what was emitted.
        QCOMPARE(parameters.Emitted(), QStringList());
        QCOMPARE(alarm.Emitted(), QStringList());
        QCOMPARE(replay.Emitted(), QStringList());
        QCOMPARE(manager.Emitted(), QStringList());
        QCOMPARE(limits.Emitted(), QStringList());

        // The boxes show the settings.
        QCOMPARE(Find("unitsCombo")->property("currentText").toString(), QStringLiteral("mT"));
        QCOMPARE(Find("rangeCombo")->property("currentText").toString(), QStringLiteral("Auto"));
        QCOMPARE(Find("triggerCombo")->property("currentText").toString(), QStringLiteral("Continuous"));
        QCOMPARE(Find("averagingField")->property("text").toString(), QStringLiteral("4"));
        QVERIFY(Find("measurementBox")->isVisible());
        QVERIFY(!Find("replayBox")->isVisible());
        QVERIFY(!Find("triggerPluginCombo")->isVisible());
        QCOMPARE(Find("measurementBox")->property("valid").toBool(), true);
        Grab(QStringLiteral("parameters-boxes-live.png"));
    }

    void aPickedUnitIsWrittenOrVisiblyTakenBack()
    {
        OpenPage();
        // With a recorded block there is something to lose, so changing the unit raises the
        // question that the scripted answer then settles.
        m_bench->manager().AddMeasureBlock(MakeBlock(2));
        m_dialogs->answer = false;
        StepCombo("unitsCombo");  // mT -> G, Cancel
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(m_bench->parameters().GetUnits(), CUnits::MILLI_TESLA);
        // The key press had already moved the control to the next entry. The stored unit never
        // changed, so the combo has to be set back explicitly to match it.
        QCOMPARE(ComboIndex("unitsCombo"), 0);
        QCOMPARE(Find("unitsCombo")->property("currentText").toString(), QStringLiteral("mT"));
        QCOMPARE(m_bench->dataSet().BlockCount(), 1);

        m_dialogs->answer = true;
        StepCombo("unitsCombo");
        QCOMPARE(m_bench->parameters().GetUnits(), CUnits::GAUSS);
        QCOMPARE(Find("unitsCombo")->property("currentText").toString(), QStringLiteral("G"));
        QCOMPARE(Find("uncertaintyUnitsCombo")->property("currentText").toString(), QStringLiteral("mG"));
        QCOMPARE(m_page->DisplayUnits(), CUnits::GAUSS);
        // Accepting the question discards the recorded block; after the refusal above it was still
        // there.
        QCOMPARE(m_bench->dataSet().BlockCount(), 0);

        // A unit read from a parameters file moves the combo, even after the user's pick.
        m_bench->parameters().SetUnits(CUnits::MICRO_TESLA);
        QCOMPARE(Find("unitsCombo")->property("currentText").toString(), QStringLiteral("µT"));
    }

    void triggerAndRangeChoices()
    {
        OpenPage();
        // End jumps straight to the last entry, wherever the selection stood.
        StepCombo("triggerCombo", Qt::Key_End);  // External
        QCOMPARE(m_bench->parameters().GetTriggerMode(), CTrigger::EXTERNAL);
        QVERIFY(Find("triggerPluginCombo")->isVisible());
        QVERIFY(!Find("displayRateField")->isVisible());
        StepCombo("triggerCombo", Qt::Key_Up);  // Timer
        QCOMPARE(m_bench->parameters().GetTriggerMode(), CTrigger::TIMER);
        QVERIFY(!Find("triggerPluginCombo")->isVisible());
        QVERIFY(Find("acquisitionRateField")->isEnabled());
        StepCombo("triggerCombo", Qt::Key_Up);  // Immediate
        // In immediate mode the field of the ordinary acquisition rate makes room for the field of
        // the immediate rate.
        QVERIFY(!Find("acquisitionRateField")->isVisible());
        QVERIFY(Find("immediateAcquisitionRateField")->isVisible());

        // One step down from "Auto" selects the first range of the list, 0.1, and that alone turns
        // automatic ranging off.
        StepCombo("rangeCombo");
        QVERIFY(!m_bench->parameters().GetAutoRange());
        QCOMPARE(m_bench->parameters().GetRange(), 0.1f);
    }

    void fieldsWriteOnAFinishedEditWithinTheirLimits()
    {
        OpenPage();
        QObject* box = Find("measurementBox");
        // 500 is above the limit of 100: the stored 4 stays, and a single invalid field makes the
        // whole box invalid. The 16 typed next makes both valid again.
        TypeInto("averagingField", QStringLiteral("500"));
        QCOMPARE(m_bench->parameters().GetAveraging(), 4);
        QCOMPARE(box->property("valid").toBool(), false);
        TypeInto("averagingField", QStringLiteral("16"));
        QCOMPARE(m_bench->parameters().GetAveraging(), 16);
        QCOMPARE(box->property("valid").toBool(), true);

        // Changing the block size can move the display rate as well, so the field is compared with
        // the stored rate rather than with a fixed number.
        TypeInto("blockSizeField", QStringLiteral("20"));
        QCOMPARE(m_bench->parameters().GetBlockSize(), 20);
        // The field shows what the coupled settings made of it.
        QCOMPARE(Find("displayRateField")->property("value").toDouble(), m_bench->parameters().GetDisplayRate());
        QVERIFY(
            Find("averagingField")->property("toolTipText").toString().startsWith(QStringLiteral("Min = 1 Max = 100")));

        QmlTestSupport::ClickCentre(Find("defaultParametersButton"));
        QCOMPARE(m_page->defaults, 1);
    }

private:
    // The limits of the simulated instrument, and the box as the Spectrum page shows it.
    void OpenSpectrumBox()
    {
        CViewModelInstrument& instrument = *m_bench->instrument;
        instrument.GetBlockSizeBound()->SetMax(65535);
        instrument.GetQuvexalAcquisitionRateBound()->SetMin(10);
        instrument.GetQuvexalAcquisitionRateBound()->SetMax(10000);
        instrument.GetQuvexalDisplayRateBound()->SetMin(0.5);
        instrument.GetQuvexalDisplayRateBound()->SetMax(50);
        instrument.GetFrequencyMaxBound()->SetMin(0.5);
        instrument.GetFrequencyMaxBound()->SetMax(5000);
        instrument.GetFrequencyMinBound()->SetMin(0);
        instrument.GetFrequencyMinBound()->SetMax(5000);
        CMeasurementParameters& parameters = m_bench->parameters();
        // These three values are coupled and are written as a group. The block size is not written
        // at all but follows from them: 2 x 500 Hz / 1.0 Hz = 1000 samples. The number of bins is
        // 500 Hz / 1.0 Hz = 500. The two comparisons below make sure that the tests start from
        // these numbers.
        parameters.SetApplyConfiguration(false);
        parameters.SetDisplayRate(1.0);
        parameters.SetFrequencyMin(0.0);
        parameters.SetFrequencyMax(500.0);
        parameters.SetApplyConfiguration(true);
        QCOMPARE(parameters.GetBlockSize(), 1000);
        QCOMPARE(parameters.GetNumberOfBins(), 500.0);
        OpenPage();
        QObject* box = Find("measurementBox");
        // The box is told from outside which fields to show. The acquisition rate is hidden here,
        // so its limits can reach the user only through the block size and the display rate.
        box->setProperty("acquisitionRateVisible", false);
        box->setProperty("numberOfBinsVisible", true);
        box->setProperty("frequencyVisible", true);
        QCoreApplication::processEvents();
    }

    // Leaves the field with the focus by clicking the averaging field.
    void LeaveField()
    {
        // A click on another field moves the focus the way a user would, which ends the edit.
        // Nothing is typed there, so the averaging stays as it was.
        QmlTestSupport::ClickCentre(Find("averagingField")->property("textField").value<QQuickItem*>());
        QCoreApplication::processEvents();
    }

private slots:
    // A block size is offered only when the acquisition rate it leads to (block size x display
    // rate) is one the instrument takes: at 0.5 Hz at most 20000 samples, not the 65535 of the
    // block-size bound.
    void blockSizeIsOfferedOnlyWhenTheRatesAllowIt_data()
    {
        // The rate and the block size are texts because they are typed key by key. `maximum` is
        // the upper limit the tool tip must name: the largest acquisition rate, 10000 Hz, divided
        // by the display rate, as long as that stays below 65535.
        QTest::addColumn<QString>("displayRate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("maximum");
        QTest::newRow("65535 at 0.5 Hz") << "0.5"
                                         << "65535" << false << 20000;
        QTest::newRow("the largest at 0.5 Hz") << "0.5"
                                               << "20000" << true << 20000;
        // 10000 / 5 = 2000, so 2001 is the first block size too many.
        QTest::newRow("2001 at 5 Hz") << "5"
                                      << "2001" << false << 2000;
        // The lower limit works the same way: 19 x 0.5 Hz = 9.5 Hz is below the 10 Hz minimum, so
        // 20 samples are the least. The tool tip still names the upper limit of 20000.
        QTest::newRow("below the rate's minimum at 0.5 Hz") << "0.5"
                                                            << "19" << false << 20000;
        // 200 x 50 Hz is exactly 10000 Hz: the limit itself is accepted.
        QTest::newRow("200 at 50 Hz") << "50"
                                      << "200" << true << 200;
    }

    void blockSizeIsOfferedOnlyWhenTheRatesAllowIt()
    {
        QFETCH(QString, displayRate);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(int, maximum);
        OpenSpectrumBox();
        CMeasurementParameters& parameters = m_bench->parameters();
        // Typed before the block size, because the limit of the block size is worked out from the
        // display rate in force.
        TypeInto("displayRateField", displayRate);
        QCOMPARE(parameters.GetDisplayRate(), displayRate.toDouble());
        // Taken after the display rate was edited, since that edit may itself change the coupled
        // values. A refused block size must leave exactly these two in place.
        const int blockBefore = parameters.GetBlockSize();
        const double rateBefore = parameters.GetAcquisitionRate();
        QQuickItem* field = Find("blockSizeField");
        // The number is formatted with the default locale, as the tool tip shows it: 20000 reads
        // "20,000".
        QVERIFY2(
            field->property("toolTipText").toString().contains(QStringLiteral(" Max = ") + QLocale().toString(maximum)),
            qPrintable(field->property("toolTipText").toString()));

        TypeInto("blockSizeField", typed);
        if (taken) {
            QCOMPARE(parameters.GetBlockSize(), typed.toInt());
            QCOMPARE(parameters.GetAcquisitionRate(), typed.toInt() * displayRate.toDouble());
            // At the largest rate, 10000 Hz, half the rate is 5000 Hz, which is also the upper
            // bound of the maximum frequency. The coupled frequency must not be pushed past it.
            QVERIFY(parameters.GetFrequencyMax() <= 5000.0);
            QVERIFY(field->property("valid").toBool());
            QVERIFY(Find("frequencyMaxField")->property("valid").toBool());
            QVERIFY(Find("measurementBox")->property("valid").toBool());
            return;
        }
        // Refused: nothing is written, the entry stays red and the tool tip says why.
        QCOMPARE(parameters.GetBlockSize(), blockBefore);
        QCOMPARE(parameters.GetAcquisitionRate(), rateBefore);
        QVERIFY(!field->property("valid").toBool());
        QVERIFY(!Find("measurementBox")->property("valid").toBool());
        QCOMPARE(field->property("text").toString(), typed);
        const QString tip = field->property("toolTipText").toString();
        // The first phrase may open a sentence, hence the comparison without regard to case.
        QVERIFY2(tip.contains(QStringLiteral("at a display rate of "), Qt::CaseInsensitive) &&
                     tip.contains(QStringLiteral("acquisition rate")),
                 qPrintable(tip));
        Grab(QStringLiteral("parameters-block-size-refused-%1.png").arg(typed));
        // Once left, the field shows the setting in force again.
        LeaveField();
        QCOMPARE(field->property("text").toString(), QString::number(blockBefore));
        QVERIFY(field->property("valid").toBool());
        QVERIFY(Find("measurementBox")->property("valid").toBool());
    }

    // After an edit "Number of Bins" shows what is in force, or stays red with the reason.
    void numberOfBinsShowsWhatIsInForce()
    {
        OpenSpectrumBox();
        CMeasurementParameters& parameters = m_bench->parameters();
        QQuickItem* field = Find("numberOfBinsField");
        QCOMPARE(field->property("text").toString(), QStringLiteral("500.00"));

        // 32767 bins up to 500 Hz would need a display rate below the instrument's 0.5 Hz.
        TypeInto("numberOfBinsField", QStringLiteral("32767"));
        QCOMPARE(parameters.GetNumberOfBins(), 500.0);
        QCOMPARE(parameters.GetDisplayRate(), 1.0);
        QVERIFY(!field->property("valid").toBool());
        QVERIFY2(field->property("toolTipText")
                     .toString()
                     .contains(QStringLiteral("Max = 1,000.000\nMore bins need a display rate below 0.500 Hz")),
                 qPrintable(field->property("toolTipText").toString()));
        Grab(QStringLiteral("parameters-bins-refused.png"));
        LeaveField();
        QCOMPARE(field->property("text").toString(), QStringLiteral("500.00"));
        QVERIFY(field->property("valid").toBool());

        // Within the limits: written, and what the coupled settings made of it is shown.
        TypeInto("numberOfBinsField", QStringLiteral("250"));
        QCOMPARE(parameters.GetNumberOfBins(), 250.0);
        QCOMPARE(parameters.GetDisplayRate(), 2.0);
        QCOMPARE(parameters.GetBlockSize(), 500);
        QCOMPARE(field->property("text").toString(), QStringLiteral("250.00"));
        QVERIFY(field->property("valid").toBool());
        QCOMPARE(Find("displayRateField")->property("value").toDouble(), 2.0);

        // More bins than hertz up to the maximum frequency: the display rate follows too.
        TypeInto("numberOfBinsField", QStringLiteral("800"));
        QCOMPARE(parameters.GetNumberOfBins(), 800.0);
        QCOMPARE(parameters.GetDisplayRate(), 0.625);
        QCOMPARE(parameters.GetBlockSize(), 1600);
        QCOMPARE(field->property("text").toString(), QStringLiteral("800.00"));
        QVERIFY(Find("measurementBox")->property("valid").toBool());
        // Back to 250 bins in total, the starting point for the sums below.
        TypeInto("numberOfBinsField", QStringLiteral("250"));

        // With a minimum frequency the field counts the bins inside the band.
        TypeInto("frequencyMinField", QStringLiteral("100"));
        QCOMPARE(parameters.GetFrequencyMin(), 100.0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("200.00"));
        // Scaled back to the full range, 850 bins in the band are 850 x 500 / 400 = 1062.5, more
        // than the 1000 possible. The stored 250 therefore stays.
        TypeInto("numberOfBinsField", QStringLiteral("850"));
        QCOMPARE(parameters.GetNumberOfBins(), 250.0);
        QVERIFY(!field->property("valid").toBool());
        LeaveField();
        // 600 x 500 / 400 = 750 bins are stored, while the field goes on showing the 600 inside
        // the band.
        TypeInto("numberOfBinsField", QStringLiteral("600"));
        QCOMPARE(parameters.GetNumberOfBins(), 750.0);
        QCOMPARE(parameters.GetDisplayRate(), 500.0 / 750.0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("600.00"));
    }

    void alarmTakesNegativeAndZeroLimits()
    {
        OpenPage();
        CAlarmParametersRange& stored = *m_bench->measure.GetOperationParameters()->GetAlarmParametersMeter();
        // The maximum ends up below the minimum here, and both the field and the box stay valid:
        // no order between the two limits is asked for.
        TypeInto("alarmMaximumField", QStringLiteral("-2.5"));
        TypeInto("alarmMinimumField", QStringLiteral("0"));
        QCOMPARE(stored.GetMaximum(), -2.5);
        QCOMPARE(stored.GetMinimum(), 0.0);
        QCOMPARE(Find("alarmMaximumField")->property("valid").toBool(), true);
        QCOMPARE(Find("alarmBox")->property("valid").toBool(), true);

        StepCombo("alarmStateCombo");
        QCOMPARE(stored.GetState(), CAlarm::Notification);
        StepCombo("alarmAxisCombo", Qt::Key_End);
        QCOMPARE(stored.GetAxis(), CAxis::dB);

        // What a parameter file loaded later stores is what the box shows, edits or not.
        stored.SetState(CAlarm::Audio);
        stored.SetAxis(CAxis::By);
        stored.SetMaximum(7.0);
        QCoreApplication::processEvents();
        QCOMPARE(Find("alarmMaximumField")->property("value").toDouble(), 7.0);
        // Positions in the combos, counted from 0: Audio is the third state, By the fourth axis.
        QCOMPARE(Find("alarmStateCombo")->property("currentIndex").toInt(), 2);
        QCOMPARE(Find("alarmAxisCombo")->property("currentIndex").toInt(), 3);
    }

    void limitsFileIsChosenAndCleared()
    {
        OpenPage();
        CLimitsParameters& limits = *m_bench->measure.GetOperationParameters()->GetLimitsParameters();
        QQuickItem* selector = Find("limitsFileSelector");
        QObject* dialog = qvariant_cast<QObject*>(selector->property("dialog"));
        const QString path = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/three_bands_uT.xml");
        // No file dialog is opened. The test fills in its `file` property and then raises its
        // `accepted` signal by name, so the selector handles the choice as if a user had confirmed
        // it.
        QVERIFY(dialog->setProperty("file", QUrl::fromLocalFile(path)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
        QCOMPARE(limits.GetLimitsFilePath(), path);
        QVERIFY(limits.GetLimitsFileName().endsWith(QStringLiteral("three_bands_uT.xml")));
        // The path alone is not enough: the operation must also have loaded the limits from the
        // file.
        QVERIFY(m_bench->measure.GetLimitsFileLoaded());

        // The clear button is pressed with a real mouse click, so its box is opened and laid out
        // first.
        Find("limitsBox")->setProperty("expanded", true);
        QCoreApplication::processEvents();
        QmlTestSupport::ClickCentre(Find("clearLimitsButton"));
        QCOMPARE(limits.GetLimitsFileName(), QString());
        QVERIFY(!m_bench->measure.GetLimitsFileLoaded());
        // The selector has to let go of the path as well, not just the stored parameters.
        QCOMPARE(selector->property("filePath").toString(), QString());
        // Clearing with no file chosen still clears.
        QmlTestSupport::ClickCentre(Find("clearLimitsButton"));
        QCOMPARE(limits.GetLimitsFileName(), QString());
    }

    void binsNeverDivideByZero()
    {
        OpenPage();
        QQuickItem* box = Find("measurementBox");
        // The fields have to be shown before they can be typed into, and the frequencies give the
        // band that the number of bins is scaled by.
        box->setProperty("numberOfBinsVisible", true);
        box->setProperty("frequencyVisible", true);
        QCoreApplication::processEvents();
        CMeasurementParameters& parameters = m_bench->parameters();
        parameters.SetFrequencyMax(100.0);
        parameters.SetFrequencyMin(20.0);
        parameters.SetNumberOfBins(50.0);
        // The bins inside the band are shown: 50 x (100 - 20) / 100.
        QCOMPARE(Find("numberOfBinsField")->property("value").toDouble(), 40.0);
        // The way back uses the inverse factor: 8 x 100 / (100 - 20) = 10 bins are stored.
        TypeInto("numberOfBinsField", QStringLiteral("8"));
        QCOMPARE(parameters.GetNumberOfBins(), 10.0);

        // A band of no width: the bins are shown and written as they are.
        parameters.SetFrequencyMax(0.0);
        parameters.SetFrequencyMin(0.0);
        // Read back instead of assumed, because lowering the maximum frequency may have changed
        // the coupled number of bins.
        const double bins = parameters.GetNumberOfBins();
        QCOMPARE(Find("numberOfBinsField")->property("value").toDouble(), bins);
        TypeInto("numberOfBinsField", QStringLiteral("12"));
        QCOMPARE(parameters.GetNumberOfBins(), 12.0);
    }

    void boxesCollapseAndTheSmallPanelFollowsTheMenu()
    {
        OpenPage();
        QQuickItem* alarm = Find("alarmBox");
        const double open = alarm->height();
        // A click on the title bar folds the box. Its height must shrink and its content must be
        // hidden, not merely covered.
        QmlTestSupport::ClickCentre(alarm->property("titleBar").value<QQuickItem*>());
        QCOMPARE(alarm->property("expanded").toBool(), false);
        QVERIFY(alarm->height() < open);
        QVERIFY(!Find("alarmStateCombo")->isVisible());

        // Declared before the host, so it is destroyed after the page that is bound to it.
        CMenuState menu;
        CQmlPageHost host;
        host.Context()->setContextProperty(QStringLiteral("MainViewModel"), &menu);
        host.Show(QUrl(QStringLiteral("qrc:/Resources/Widgets/ParametersBoxes/SmallParametersPanel.qml")),
                  QSize(240, 500));
        QCOMPARE(host.Page()->property("expanded").toBool(), false);
        auto* button = host.Page()->findChild<QQuickItem*>(QStringLiteral("parameterMenuButton"));
        // The panel keeps no state of its own that the test could miss: the click must arrive in
        // `menu`, and the panel must open in step with it.
        QmlTestSupport::ClickCentre(button);
        QVERIFY(menu.expanded);
        QCOMPARE(host.Page()->property("expanded").toBool(), true);
        QVERIFY(host.Page()->property("panel").value<QQuickItem*>()->isVisible());
    }

    // Disconnected: the lists hold "--" and nothing is selected; the box shows the entry.
    void withoutInstrumentTheCombosShowDashes()
    {
        // Replaces the bench from `init` before a page exists, so no view model still points to
        // the old one.
        m_bench = std::make_unique<ViewModelBench>(false);
        OpenPage();
        QCoreApplication::processEvents();
        for (const char* name : {"unitsCombo", "uncertaintyUnitsCombo", "rangeCombo", "triggerCombo"}) {
            QCOMPARE(Find(name)->property("currentText").toString(), QStringLiteral("--"));
        }
        // "--" is shown although nothing is selected: the index stays at -1, so the dashes cannot
        // be taken for a choice.
        QCOMPARE(m_page->MeasurementParametersViewModel()->SelectedUnitIndex(), -1);
    }

    void replayBoxCountsBlocksFromOne()
    {
        OpenPage();
        // The replay box appears once a recording with blocks has been stopped, and the
        // measurement box gives way to it. The blocks are added between `record` and `stop` for
        // that reason.
        m_page->record();
        for (int i = 0; i < 4; ++i) m_bench->manager().AddMeasureBlock(MakeBlock(2, i));
        m_page->stop();
        QCoreApplication::processEvents();
        QVERIFY(Find("replayBox")->isVisible());
        QVERIFY(!Find("measurementBox")->isVisible());
        QCOMPARE(Find("endingBlockField")->property("text").toString(), QStringLiteral("4"));

        // The boxes count from 1 and the recording manager from 0, so block 3 is index 2. The four
        // blocks held are shown as 1 to 4.
        TypeInto("currentBlockField", QStringLiteral("3"));
        QCOMPARE(m_page->ReplayParametersViewModel()->CurrentBlock(), 3);
        QCOMPARE(m_bench->manager().GetReplayIndex(), 2);
        TypeInto("startingBlockField", QStringLiteral("9"));  // beyond the blocks held
        // 9 is beyond the last block, 4: the start stays at block 1 and the box turns invalid
        // until the 2 typed next is accepted.
        QCOMPARE(m_page->ReplayParametersViewModel()->StartingBlock(), 1);
        QCOMPARE(Find("replayBox")->property("valid").toBool(), false);
        TypeInto("startingBlockField", QStringLiteral("2"));
        QCOMPARE(m_bench->manager().GetStartReplayIndex(), 1);

        // The label of the warp stands on one line beside its combo box, as wide as on the pages.
        bool labelSeen = false;
        for (QQuickItem* item : Find("timeWarpCombo")->findChildren<QQuickItem*>()) {
            if (item->property("text").toString() == QLatin1String("Time warp")) {
                QCOMPARE(item->property("lineCount").toInt(), 1);
                labelSeen = true;
            }
        }
        QVERIFY(labelSeen);
        // One step leads to index 5, whose factor is 10. The choice has to arrive in two places:
        // the factor in the recording manager and the index in the stored replay parameters.
        StepCombo("timeWarpCombo");
        QCOMPARE(m_bench->manager().GetTimeWarp(), 10.0);
        QCOMPARE(m_bench->measure.GetOperationParameters()->GetReplayParameters()->GetSelectedTimeWarpIndex(), 5);
        Grab(QStringLiteral("parameters-boxes-replay.png"));
    }
};

// Unlike a test without a GUI, this one needs a GUI application and a platform display, real or
// virtual, for its windows, focus and key events.
QTEST_MAIN(tst_ParametersBoxes)
#include "tst_ParametersBoxes.moc"
