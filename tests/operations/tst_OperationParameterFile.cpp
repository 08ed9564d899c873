// SPDX-License-Identifier: GPL-3.0-or-later
// The operation-parameter files: the format against golden files, the round trip, the
// defaults for a missing or damaged file, the reading rules, and a failed save that must
// keep the previous file.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "OperationsBench.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "tests/common/CFileSizeLimit.h"
#include "tests/common/TestFiles.h"

namespace {

// The value ends in a slash, so golden file names are appended to it directly. Both parts are
// string literals joined at compile time, which requires the macro to expand to a quoted literal.
const QString kData = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/operations/");

// QVERIFY in a helper by default returns from the helper alone: the test is marked failed, but the
// calling function goes on. The QFile destructor flushes and closes, so the content can be read
// back as soon as this returns. Truncate lets data rows reuse one file name.
void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The body goes in unescaped, so callers pass ready XML. Its bytes must be UTF-8, as the
// declaration says; that matters for units such as µT. The root name is a parameter because one
// test checks that reading does not depend on it.
QByteArray Document(const QByteArray& body, const QByteArray& root = "OPERATION_PARAMETERS")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}

// Each Bench brings its own operations, plug-ins and instrument. A test that reads a file back
// creates a second Bench, so the values it finds there can come from the file and not from the
// objects that wrote it.
struct Bench : OperationsBench
{
    explicit Bench(bool withInstrument = false) : OperationsBench(QStringLiteral(QUVEXAL_BIN_DIR))
    {
        plugins.LoadTriggerPlugins();  // the simulated trigger, looked up by name
        // The unit list is set in both modes, but it counts for the operations once the supervisor
        // holds the instrument. Without that, a unit outside mT and G is expected to be kept as it
        // was read.
        instrument->SetUnitList({CUnits::MILLI_TESLA, CUnits::GAUSS});
        if (withInstrument) {
            supervisor.SetActiveInstrument(instrument);
        }
    }
    // value(0) gives a null pointer for an empty list instead of asserting. initTestCase relies on
    // this to report an absent plug-in with a readable message.
    CTriggerPlugin* trigger() { return plugins.GetTriggerPlugins().value(0); }
};

/// Values that differ from every constructed value and from the defaults.
void Fill(COperation& operation, CTriggerPlugin* trigger)
{
    COperationParameters& holder = *operation.GetOperationParameters();
    CMeasurementParameters& m = *holder.GetMeasurementParameters();
    // The false here and the true after the trigger plug-in bracket the writes as one group of
    // changes. Loading is expected to do the same, which roundTrip checks through the two
    // ApplyConfigurationChanged signals.
    m.SetApplyConfiguration(false);
    m.SetRange(2.5f);
    m.SetAutoRange(true);
    m.SetEnableAdcUnit(true);
    m.SetUnits(CUnits::MICRO_TESLA);
    m.SetUncertaintyUnits(CUnits::PERCENT);
    m.SetAveraging(7);
    m.SetAcquisitionRate(1234.5);
    m.SetDisplayRate(2.5);
    m.SetFrequencyMin(3.25);
    m.SetTriggerMode(CTrigger::EXTERNAL);
    m.SetTriggerPlugin(trigger);
    m.SetApplyConfiguration(true);
    holder.GetLimitsParameters()->SetLimitsFileName(QStringLiteral("limits name"));
    CAlarmParametersMeter& meter = *holder.GetAlarmParametersMeter();
    meter.SetAxis(CAxis::Bz);
    meter.SetState(CAlarm::Audio);
    meter.SetMinimum(-1.5);
    // Nine digits on purpose: the file keeps six significant ones, so this limit comes back as
    // 123457000 and roundTrip can pin down the precision of the format.
    meter.SetMaximum(123456789.0);
    meter.SetDisplayAlarmUnits(CUnits::GAUSS);
    holder.GetAlarmParametersSpectrum()->SetState(CAlarm::FlagNotification);
    holder.GetAlarmParametersAcAnalysis()->SetAxis(CAxis::BBprime);
    holder.GetAlarmParametersAcAnalysis()->SetState(CAlarm::Notification);
    CAlarmParametersMapping& mapping = *holder.GetAlarmParametersMapping();
    mapping.SetAxis(CAxis::dB);
    mapping.SetState(CAlarm::Notification);
    mapping.SetMinimum(0.001);
    mapping.SetMaximum(42.0);
    // The limits of each alarm have a unit of their own: percent here, gauss for the meter alarm,
    // while the measurement itself is in µT. Three different units show up any mix-up between
    // them.
    mapping.SetDisplayAlarmUnits(CUnits::PERCENT);
}

// Selects the Cartesian source and the mapper as well as filling in the numbers, since the saved
// mapping section depends on the selection. The Y start and the Z step stay at their constructed
// values. The mapper is passed as a pointer and remains owned by the caller.
void FillGrid(CMappingParameters& parameters, CMapperPlugin* mapper)
{
    CMapperPositionSourceCartesian* grid = parameters.GetMapperSourceCartesian();
    grid->GetX()->SetStart(-10.0);
    grid->GetX()->SetStop(10.0);
    grid->GetX()->SetStepSize(2.5);
    grid->GetY()->SetStop(4.0);
    grid->GetY()->SetStepSize(0.5);
    grid->GetZ()->SetStart(1.0);
    grid->GetZ()->SetStop(3.0);
    grid->GetOrientation()->SetRoll(10.0);
    grid->GetOrientation()->SetPitch(-20.0);
    grid->GetOrientation()->SetYaw(90.0);
    parameters.SetMapperSource(grid);
    parameters.SetSelectedMapper(mapper);
}

}  // namespace

// Qt Test runs the private slots in the order of declaration and calls a function once for each
// row of its "_data" partner. The functions share the temporary directory, so they use separate
// file names or overwrite what an earlier row wrote.
class tst_OperationParameterFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Runs before each test function and each data row. Activating an operation reads its settings
    // file from this folder and leaving it writes one, so without the removal a row would start
    // with the settings of the row before. Tests that need a file there must create the folder
    // again.
    void init() { QDir(ApplicationConstants::AppDataFolder).removeRecursively(); }

    // When this fails, Qt Test skips the other test functions. That is useful because Fill and
    // several expectations need a real trigger plug-in, and a null one would lead to misleading
    // mismatches.
    void initTestCase()
    {
        Bench bench;
        QVERIFY2(bench.trigger() != nullptr, "the simulated trigger plug-in was not built");
    }

    void writesTheGoldenFiles_data()
    {
        QTest::addColumn<bool>("mappingOperation");
        QTest::addColumn<QString>("golden");
        QTest::newRow("measure") << false << "golden_measure.xml";
        QTest::newRow("mapping, Cartesian grid") << true << "golden_mapping.xml";
    }
    void writesTheGoldenFiles()
    {
        QFETCH(bool, mappingOperation);
        QFETCH(QString, golden);
        Bench bench;
        CFakeStopAndGoMapper stage;
        // Casting one arm to the base class lets the other convert to it, so the conditional
        // yields a reference to the bench's own operation. The same pattern is used in
        // activationPicksAUnitOfTheInstrument.
        COperation& operation = mappingOperation ? static_cast<COperation&>(bench.mapping()) : bench.measure();
        Fill(operation, bench.trigger());
        if (mappingOperation) {
            FillGrid(*bench.mapping().GetMappingParameters(), &stage);
        }
        operation.SaveParameters(Path(golden));
        const QByteArray written = TestFiles::ReadAll(Path(golden));
        // After a deliberate format change: QUVEXAL_WRITE_GOLDEN=1, then review the diff.
        if (qEnvironmentVariableIsSet("QUVEXAL_WRITE_GOLDEN")) {
            // This overwrites the golden file in the test data directory before the comparison
            // reads it, so a run with the variable set passes for whatever was written. The diff
            // is the real check.
            WriteAll(kData + golden, written);
        }
        // The comparison is byte for byte: element order, indentation, line ends and number
        // formatting are all part of the format under test.
        QCOMPARE(written, TestFiles::ReadAll(kData + golden));
    }

    void mappingSectionForAFileSourceAndForNothingSelected()
    {
        Bench bench;
        CMappingParameters& parameters = *bench.mapping().GetMappingParameters();
        parameters.GetMapperSourceFile()->GetMappingFile()->SetFilePath(QStringLiteral("/data/grid.xml"));
        // SetMapperSource decides which section is written. With the file source selected, the
        // path appears and the grid's position section must be absent, although the Cartesian
        // source object still exists.
        parameters.SetMapperSource(parameters.GetMapperSourceFile());
        bench.mapping().SaveParameters(Path("file.xml"));
        const QByteArray file = TestFiles::ReadAll(Path("file.xml"));
        QVERIFY(file.contains("<Source>File</Source>"));
        QVERIFY(file.contains("<QuorvaneMappingFile>/data/grid.xml</QuorvaneMappingFile>"));
        QVERIFY(!file.contains("MAPPING_POSITION_PARAMETERS"));

        // With no source selected, and no mapper chosen in this bench, both elements are still
        // written, but empty. The checks look for the form with separate start and end tags, so a
        // change to self-closing tags would fail here.
        parameters.SetMapperSource(nullptr);
        bench.mapping().SaveParameters(Path("none.xml"));
        const QByteArray none = TestFiles::ReadAll(Path("none.xml"));
        QVERIFY(none.contains("<Mapper></Mapper>"));
        QVERIFY(none.contains("<Source></Source>"));
    }

    void roundTrip()
    {
        Bench first;
        CFakeStopAndGoMapper stage;
        Fill(first.mapping(), first.trigger());
        FillGrid(*first.mapping().GetMappingParameters(), &stage);
        first.mapping().SaveParameters(Path("trip.xml"));

        Bench second;
        // The spies are connected before the load and after the second Bench is built, so their
        // counts cover the signals of this one load.
        QSignalSpy done(&second.mapping(), &COperation::OnLoadMeasParametersDone);
        QSignalSpy bracket(second.mapping().MeasurementParameters(),
                           &CMeasurementParameters::ApplyConfigurationChanged);
        QVERIFY(second.mapping().LoadParameters(Path("trip.xml")));
        QCOMPARE(done.count(), 1);
        QCOMPARE(bracket.count(), 2);  // one group of writes: false, then true
        QVERIFY(second.mapping().MeasurementParameters()->GetApplyConfiguration());

        const CMeasurementParameters& a = *first.mapping().MeasurementParameters();
        const CMeasurementParameters& b = *second.mapping().MeasurementParameters();
        QCOMPARE(b.GetRange(), a.GetRange());
        QCOMPARE(b.GetAutoRange(), true);
        QCOMPARE(b.GetEnableAdcUnit(), true);
        QCOMPARE(b.GetUnits(), CUnits::MICRO_TESLA);
        QCOMPARE(b.GetUncertaintyUnits(), CUnits::PERCENT);
        // The list is derived from the field unit and not filled by Fill: first the absolute
        // uncertainty unit that belongs to µT, then percent. Restoring the unit must therefore
        // rebuild the list too.
        QCOMPARE(b.GetUncertaintyUnitList(),
                 QList<CUnits::UnitType>({CUnits::GetUncertaintyUnit(CUnits::MICRO_TESLA), CUnits::PERCENT}));
        QCOMPARE(b.GetAveraging(), 7);
        QCOMPARE(b.GetAcquisitionRate(), a.GetAcquisitionRate());
        QCOMPARE(b.GetDisplayRate(), a.GetDisplayRate());
        QCOMPARE(b.GetFrequencyMin(), 3.25);
        QCOMPARE(b.GetFrequencyMax(), a.GetFrequencyMax());
        QCOMPARE(b.GetTriggerMode(), CTrigger::EXTERNAL);
        // The file stores the trigger by name. Loading looks that name up among the plug-ins of
        // the second bench, so the result must be that bench's object and not the pointer that
        // Fill was given.
        QCOMPARE(b.GetTriggerPlugin(), second.trigger());

        COperationParameters& h = *second.mapping().GetOperationParameters();
        QCOMPARE(h.GetLimitsParameters()->GetLimitsFileName(), QStringLiteral("limits name"));
        QCOMPARE(h.GetAlarmParametersMeter()->GetAxis(), CAxis::Bz);
        QCOMPARE(h.GetAlarmParametersMeter()->GetState(), CAlarm::Audio);
        QCOMPARE(h.GetAlarmParametersMeter()->GetMinimum(), -1.5);
        // QCOMPARE tolerates only a tiny relative difference between doubles, far below the 211
        // that separates 123456789 from 123457000, so this really shows the rounding in the file.
        QCOMPARE(h.GetAlarmParametersMeter()->GetMaximum(), 123457000.0);  // six significant digits
        QCOMPARE(h.GetAlarmParametersSpectrum()->GetState(), CAlarm::FlagNotification);
        QCOMPARE(h.GetAlarmParametersAcAnalysis()->GetAxis(), CAxis::BBprime);
        QCOMPARE(h.GetAlarmParametersAcAnalysis()->GetState(), CAlarm::Notification);
        QCOMPARE(h.GetAlarmParametersMapping()->GetAxis(), CAxis::dB);
        QCOMPARE(h.GetAlarmParametersMapping()->GetMinimum(), 0.001);
        // The limits come back with the unit they are meant in, whatever the file's own unit.
        QCOMPARE(h.GetAlarmParametersMeter()->GetDisplayAlarmUnits(), CUnits::GAUSS);
        QCOMPARE(h.GetAlarmParametersMapping()->GetDisplayAlarmUnits(), CUnits::PERCENT);

        CMapperPositionSourceCartesian* grid = second.mapping().GetMappingParameters()->GetMapperSourceCartesian();
        QCOMPARE(grid->GetX()->GetStart(), -10.0);
        QCOMPARE(grid->GetX()->GetStepSize(), 2.5);
        QCOMPARE(grid->GetY()->GetStop(), 4.0);
        QCOMPARE(grid->GetZ()->GetStart(), 1.0);
        QCOMPARE(grid->GetOrientation()->GetPitch(), -20.0);
        // X runs from -10 to 10 in steps of 2.5, which gives 20 / 2.5 + 1 = 9 points with both
        // ends counted. Y gives 9 for 0 to 4 in steps of 0.5, and Z gives 3 for 1 to 3 in steps of
        // 1: 243 in all.
        QCOMPARE(grid->GetPointCount(), 9 * 9 * 3);
        // The mapper and the source are chosen on the panel, not by the file.
        QCOMPARE(second.mapping().GetMappingParameters()->GetSelectedMapper(), nullptr);
        QCOMPARE(second.mapping().GetMappingParameters()->GetMapperSource(), nullptr);
    }

    // Rows for alarm limits with and without a unit in the file. A stored unit wins. Otherwise a
    // field axis such as B takes the file's field unit, and the dB axis takes the uncertainty
    // unit. An alarm whose section is absent from the file is expected to stay in tesla.
    void limitsOfAnEarlierFileAreMeantInTheUnitItsPageShowed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("meterUnit");
        QTest::addColumn<int>("mappingUnit");
        const QByteArray limits = "<Axis>B</Axis><Minimum>0.04</Minimum><Maximum>0.049</Maximum>";
        const QByteArray uncertainty = "<Axis>dB</Axis><Minimum>0</Minimum><Maximum>2</Maximum>";
        QTest::newRow("no unit, file in mT")
            << "<MEASUREMENT_PARAMETERS><Units>mT</Units></MEASUREMENT_PARAMETERS><ALARM_METER_PARAMETERS>" + limits +
                   "</ALARM_METER_PARAMETERS><ALARM_MAPPING_PARAMETERS>" + limits + "</ALARM_MAPPING_PARAMETERS>"
            << int(CUnits::MILLI_TESLA) << int(CUnits::MILLI_TESLA);
        // Here the alarm section is met before the unit is known. A reader that settled the unit
        // on the spot would use the mG set by the test before loading, so the choice has to wait
        // until the measurement section has been read.
        QTest::newRow("no unit, alarm sections before the measurement section")
            << "<ALARM_METER_PARAMETERS>" + limits +
                   "</ALARM_METER_PARAMETERS><MEASUREMENT_PARAMETERS><Units>G</Units></MEASUREMENT_PARAMETERS>"
            << int(CUnits::GAUSS) << int(CUnits::TESLA);
        QTest::newRow("no unit, uncertainty watched in % and absolute")
            << "<MEASUREMENT_PARAMETERS><Units>µT</Units><UncertaintyUnits>%</UncertaintyUnits>"
               "</MEASUREMENT_PARAMETERS><ALARM_METER_PARAMETERS>" +
                   uncertainty + "</ALARM_METER_PARAMETERS>"
            << int(CUnits::PERCENT) << int(CUnits::TESLA);
        // The stored uncertainty text is not percent, so the absolute uncertainty unit belonging
        // to µT is expected, whatever the text says.
        QTest::newRow("no unit, uncertainty in the field's unit")
            << "<MEASUREMENT_PARAMETERS><Units>µT</Units><UncertaintyUnits>µT</UncertaintyUnits>"
               "</MEASUREMENT_PARAMETERS><ALARM_MAPPING_PARAMETERS>" +
                   uncertainty + "</ALARM_MAPPING_PARAMETERS>"
            << int(CUnits::TESLA) << int(CUnits::GetUncertaintyUnit(CUnits::MICRO_TESLA));
        // The file measures in mT but the alarm names kG: the alarm's own unit takes precedence
        // and the fallback is not used.
        QTest::newRow("unit stored")
            << "<MEASUREMENT_PARAMETERS><Units>mT</Units></MEASUREMENT_PARAMETERS><ALARM_METER_PARAMETERS>" + limits +
                   "<Units>kG</Units></ALARM_METER_PARAMETERS>"
            << int(CUnits::KILO_GAUSS) << int(CUnits::TESLA);
        QTest::newRow("no measurement section: the unit in force")
            << "<ALARM_MAPPING_PARAMETERS>" + limits + "</ALARM_MAPPING_PARAMETERS>" << int(CUnits::TESLA)
            << int(CUnits::MILLI_GAUSS);
    }
    void limitsOfAnEarlierFileAreMeantInTheUnitItsPageShowed()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, meterUnit);
        QFETCH(int, mappingUnit);
        Bench bench;
        CMeasurementParameters& parameters = *bench.measure().MeasurementParameters();
        // Set before loading, and different from the units in the rows that have a measurement
        // section. The last row has no such section, so this mG is the unit in force that its
        // limits must take.
        parameters.SetUnits(CUnits::MILLI_GAUSS);
        WriteAll(Path("earlier.xml"), Document(body));
        QVERIFY(bench.measure().LoadParameters(Path("earlier.xml")));
        COperationParameters& h = *bench.measure().GetOperationParameters();
        QCOMPARE(int(h.GetAlarmParametersMeter()->GetDisplayAlarmUnits()), meterUnit);
        QCOMPARE(int(h.GetAlarmParametersMapping()->GetDisplayAlarmUnits()), mappingUnit);
        // Written again, the file names the unit, and reads back the same.
        bench.measure().SaveParameters(Path("again.xml"));
        // This bench never gets a unit set by hand, so the alarm units found below have to come
        // from the file just written.
        Bench next;
        QVERIFY(next.measure().LoadParameters(Path("again.xml")));
        COperationParameters& n = *next.measure().GetOperationParameters();
        QCOMPARE(int(n.GetAlarmParametersMeter()->GetDisplayAlarmUnits()), meterUnit);
        QCOMPARE(n.GetAlarmParametersMeter()->GetMaximum(), h.GetAlarmParametersMeter()->GetMaximum());
        QCOMPARE(int(n.GetAlarmParametersMapping()->GetDisplayAlarmUnits()), mappingUnit);
    }

    // Each row pairs the content of the settings file with the warning its reading must produce. A
    // missing file is a normal first start and has no warning; damaged content has one. The
    // expected defaults are the same for all rows.
    void activationWithoutAUsableFileGivesTheDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing") << QByteArray() << QString();
        QTest::newRow("not XML") << QByteArray("AcquisitionRate=99")
                                 << "Cannot parse XML file. Error : .*File .*QuvexalMeasureSettings.xml";
        // The first 90 bytes end inside a tag: 39 for the declaration line, 22 for the root tag,
        // 24 for the section tag, then "<Aver". The value 3 is never reached.
        QTest::newRow("truncated") << Document("<MEASUREMENT_PARAMETERS><Averaging>3</Averaging>").left(90)
                                   << "Cannot parse XML file";
    }
    void activationWithoutAUsableFileGivesTheDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        if (!content.isEmpty()) {
            QDir().mkpath(ApplicationConstants::AppDataFolder);
            WriteAll(ApplicationConstants::AppDataFolder + QStringLiteral("/QuvexalMeasureSettings.xml"), content);
        }
        if (!warning.isEmpty()) {
            // An announced message that does not arrive fails the test, so this checks that the
            // warning is given and also keeps it out of the log.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        }
        Bench bench;
        // 55 differs from the default of 10. Activation must therefore write the defaults
        // actively; leaving the values as they were would fail.
        bench.measure().MeasurementParameters()->SetAveraging(55);
        bench.manager.SetActiveOperation(&bench.measure());
        const CMeasurementParameters& m = *bench.measure().MeasurementParameters();
        QCOMPARE(m.GetAveraging(), 10);
        QCOMPARE(m.GetAcquisitionRate(), 20.0);
        QCOMPARE(m.GetDisplayRate(), 10.0);
        QCOMPARE(m.GetTriggerMode(), CTrigger::CONTINUOUS);
        QVERIFY(m.GetApplyConfiguration());

        // Leaving writes a good file, which the next activation reads.
        bench.manager.ClearActiveOperation();
        // Set after leaving, so 33 is not in the saved file and must give way to the 10 that is.
        // Set before leaving, it would have been saved and read back.
        bench.measure().MeasurementParameters()->SetAveraging(33);
        bench.manager.SetActiveOperation(&bench.measure());
        QCOMPARE(m.GetAveraging(), 10);
    }

    void unitsFollowTheActiveInstrument_data()
    {
        QTest::addColumn<bool>("withInstrument");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("storedUncertainty");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("uncertainty");
        // The fake instrument offers mT and G.
        QTest::newRow("offered unit") << true << "G"
                                      << "G" << int(CUnits::GAUSS) << int(CUnits::GetUncertaintyUnit(CUnits::GAUSS));
        // An active instrument that does not offer µT forces a replacement, here mT. The percent
        // setting survives because it does not depend on the field unit.
        QTest::newRow("unit not offered") << true << "µT"
                                          << "%" << int(CUnits::MILLI_TESLA) << int(CUnits::PERCENT);
        // With no instrument to check against, µT is kept. The stored "T" is replaced by the
        // absolute uncertainty unit that belongs to µT.
        QTest::newRow("no instrument") << false << "µT"
                                       << "T" << int(CUnits::MICRO_TESLA)
                                       << int(CUnits::GetUncertaintyUnit(CUnits::MICRO_TESLA));
        // The micro sign is part of the unit's text: "uT" with a plain letter is not recognised,
        // and loading still succeeds with UNKNOWN.
        QTest::newRow("unknown text") << false << "uT"
                                      << "" << int(CUnits::UNKNOWN) << int(CUnits::GetUncertaintyUnit(CUnits::UNKNOWN));
    }
    void unitsFollowTheActiveInstrument()
    {
        QFETCH(bool, withInstrument);
        QFETCH(QString, stored);
        QFETCH(QString, storedUncertainty);
        QFETCH(int, units);
        QFETCH(int, uncertainty);
        Bench bench(withInstrument);
        WriteAll(Path("units.xml"),
                 Document("<MEASUREMENT_PARAMETERS><Units>" + stored.toUtf8() + "</Units><UncertaintyUnits>" +
                          storedUncertainty.toUtf8() + "</UncertaintyUnits></MEASUREMENT_PARAMETERS>"));
        QVERIFY(bench.measure().LoadParameters(Path("units.xml")));
        QCOMPARE(int(bench.measure().MeasurementParameters()->GetUnits()), units);
        QCOMPARE(int(bench.measure().MeasurementParameters()->GetUncertaintyUnits()), uncertainty);
    }

    // The unit the pages show must be one the instrument measures in, also on a first start
    // (no parameter file) and after a file written with another instrument.
    void activationPicksAUnitOfTheInstrument_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<bool>("mapping");
        QTest::addColumn<bool>("adcFirst");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("uncertainty");
        const QByteArray gauss = Document("<MEASUREMENT_PARAMETERS><Units>G</Units></MEASUREMENT_PARAMETERS>");
        const QByteArray micro = Document(
            "<MEASUREMENT_PARAMETERS><Units>µT</Units><UncertaintyUnits>%</UncertaintyUnits></MEASUREMENT_PARAMETERS>");
        const int mT = CUnits::MILLI_TESLA;
        const int mTUncertainty = CUnits::GetUncertaintyUnit(CUnits::MILLI_TESLA);
        QTest::newRow("first start, measure") << QByteArray() << false << false << mT << mTUncertainty;
        QTest::newRow("first start, mapping") << QByteArray() << true << false << mT << mTUncertainty;
        // The raw ADC unit must be passed over even when the instrument lists it first, so the
        // expected choice is the first unit after it, mT.
        QTest::newRow("first start, raw unit listed first") << QByteArray() << false << true << mT << mTUncertainty;
        QTest::newRow("offered unit in the file")
            << gauss << false << false << int(CUnits::GAUSS) << int(CUnits::GetUncertaintyUnit(CUnits::GAUSS));
        QTest::newRow("unit of another instrument") << micro << false << false << mT << int(CUnits::PERCENT);
    }
    void activationPicksAUnitOfTheInstrument()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, mapping);
        QFETCH(bool, adcFirst);
        QFETCH(int, units);
        QFETCH(int, uncertainty);
        const QString fileName =
            mapping ? QStringLiteral("QuvexalMappingSettings.xml") : QStringLiteral("QuvexalMeasureSettings.xml");
        if (!content.isEmpty()) {
            QDir().mkpath(ApplicationConstants::AppDataFolder);
            WriteAll(ApplicationConstants::AppDataFolder + QLatin1Char('/') + fileName, content);
        }
        Bench bench(true);
        if (adcFirst) {
            // Replaces the unit list after the instrument became active but before the operation
            // is activated, which is when the unit gets chosen.
            bench.instrument->SetUnitList({CUnits::ADC, CUnits::MILLI_TESLA, CUnits::GAUSS});
        }
        COperation& operation = mapping ? static_cast<COperation&>(bench.mapping()) : bench.measure();
        const CMeasurementParameters& m = *operation.MeasurementParameters();
        QSignalSpy unitsChanged(&m, &CMeasurementParameters::UnitsChanged);
        QSignalSpy displayUnitsChanged(&m, &CMeasurementParameters::DisplayUnitsChanged);

        bench.manager.SetActiveOperation(&operation);

        QCOMPARE(int(m.GetUnits()), units);
        QCOMPARE(int(m.GetDisplayUnits()), units);
        QCOMPARE(int(m.GetUncertaintyUnits()), uncertainty);
        // The outer parentheses keep the preprocessor from splitting the braced list at its comma
        // into extra macro arguments.
        QCOMPARE(m.GetUncertaintyUnitList(),
                 (QList<CUnits::UnitType>{CUnits::GetUncertaintyUnit(CUnits::UnitType(units)), CUnits::PERCENT}));
        QVERIFY(!unitsChanged.isEmpty());
        // UnitsChanged may come more than once while file and instrument are reconciled, but the
        // pages must see a single change of the display unit, without passing through an
        // intermediate one.
        QCOMPARE(displayUnitsChanged.count(), 1);
        QVERIFY(m.GetApplyConfiguration());

        // A second activation with the unit in place changes nothing.
        bench.manager.ClearActiveOperation();
        // The spy is emptied after leaving, so the count below belongs to the second activation
        // alone.
        displayUnitsChanged.clear();
        bench.manager.SetActiveOperation(&operation);
        QCOMPARE(int(m.GetUnits()), units);
        QCOMPARE(displayUnitsChanged.count(), 0);
    }

    // Immediate mode without an immediate rate from the instrument: the second visit of the
    // Mapping page must find the rates it left, not an acquisition rate of 0 Hz.
    void secondActivationInImmediateModeKeepsTheRates()
    {
        Bench bench(true);
        COperationMapping& mapping = bench.mapping();
        const CMeasurementParameters& m = *mapping.MeasurementParameters();
        bench.manager.SetActiveOperation(&mapping);
        QCOMPARE(m.GetTriggerMode(), CTrigger::IMMEDIATE);
        // This is the precondition of the case. With an instrument, loading in immediate mode
        // takes over the immediate rate, as readingRules shows with 77, but a value of 0 must not
        // replace the acquisition rate.
        QCOMPARE(m.GetImmediateAcquisitionRate(), 0.0);
        const double rate = m.GetAcquisitionRate();
        const double displayRate = m.GetDisplayRate();
        // Without this check, two activations that both ended at 0 Hz would compare equal below
        // and hide the failure.
        QVERIFY(rate > 0.0);

        bench.manager.ClearActiveOperation();
        bench.manager.SetActiveOperation(&mapping);
        QCOMPARE(m.GetAcquisitionRate(), rate);
        QCOMPARE(m.GetDisplayRate(), displayRate);
    }

    void readingRules()
    {
        Bench bench(true);
        CMeasurementParameters& m = *bench.measure().MeasurementParameters();
        // These presets differ from the results expected after loading, so a setting that the
        // reader skipped would be noticed. The 77 must also win over the 5 stored in the file.
        m.SetImmediateAcquisitionRate(77.0);
        m.SetTriggerPlugin(bench.trigger());
        COperationParameters& h = *bench.measure().GetOperationParameters();
        h.GetAlarmParametersMeter()->SetAxis(CAxis::Bx);
        h.GetAlarmParametersMeter()->SetState(CAlarm::Audio);

        // Another root name is read all the same.
        WriteAll(Path("rules.xml"),
                 Document("<MEASUREMENT_PARAMETERS><AutoRange>true</AutoRange>"
                          "<TriggerMode>Immediate</TriggerMode><AcquisitionRate>5</AcquisitionRate>"
                          "<TriggerPlugin>No such trigger</TriggerPlugin></MEASUREMENT_PARAMETERS>"
                          "<ALARM_METER_PARAMETERS><Axis>Bq</Axis><State>Loud</State></ALARM_METER_PARAMETERS>"
                          "<MAPPING_PARAMETERS><MAPPING_ORIENTATION_PARAMETERS><Yaw>45</Yaw>"
                          "</MAPPING_ORIENTATION_PARAMETERS></MAPPING_PARAMETERS>",
                          "SOMETHING_ELSE"));
        // Turned on just before the load, so the false expected below can only come from reading
        // the text "true" as false.
        m.SetAutoRange(true);
        QVERIFY(bench.measure().LoadParameters(Path("rules.xml")));
        QCOMPARE(m.GetAutoRange(), false);        // only "1" is true
        QCOMPARE(m.GetAcquisitionRate(), 77.0);   // IMMEDIATE with an instrument
        QCOMPARE(m.GetTriggerPlugin(), nullptr);  // no loaded plug-in of that name
        // Text that names no known axis or state does not leave the old Bx and Audio in place: it
        // falls back to dB and Off.
        QCOMPARE(h.GetAlarmParametersMeter()->GetAxis(), CAxis::dB);
        QCOMPARE(h.GetAlarmParametersMeter()->GetState(), CAlarm::Off);

        // The measure operation ignores the mapping section; the mapping operation reads it.
        QVERIFY(bench.mapping().LoadParameters(Path("rules.xml")));
        QCOMPARE(bench.mapping().GetMappingParameters()->GetMapperSourceCartesian()->GetOrientation()->GetYaw(), 45.0);
        QCOMPARE(h.GetAlarmParametersMeter()->GetAxis(), CAxis::dB);

        // Without a measurement section no measurement setting changes and nothing is announced.
        WriteAll(Path("alarms.xml"),
                 Document("<ALARM_SPECTRUM_PARAMETERS><State>Audio</State></ALARM_SPECTRUM_PARAMETERS>"));
        // Created after the earlier loads, so the zero counts refer to the file that has just the
        // alarm section.
        QSignalSpy done(&bench.measure(), &COperation::OnLoadMeasParametersDone);
        QSignalSpy units(&m, &CMeasurementParameters::UnitsChanged);
        QVERIFY(bench.measure().LoadParameters(Path("alarms.xml")));
        QCOMPARE(done.count(), 0);
        QCOMPARE(units.count(), 0);
        // The alarm section is applied even though no completion signal is sent for this file.
        QCOMPARE(h.GetAlarmParametersSpectrum()->GetState(), CAlarm::Audio);
    }

    void limitsPathInTheFileReloadsTheLimits()
    {
        Bench bench;
        const QString limits = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/three_bands_uT.xml");
        bench.measure().GetOperationParameters()->GetLimitsParameters()->SetLimitsFilePath(limits);
        bench.measure().SaveParameters(Path("limits.xml"));
        // Empties the loaded bands while the path in the limits parameters stays. A load that
        // acted only on a changed path would leave the count at 0 instead of 3.
        bench.measure().GetLimitsFile()->Clear();
        QCOMPARE(bench.measure().getLimitsCount(), 0);
        QVERIFY(bench.measure().LoadParameters(Path("limits.xml")));  // the same path as before
        QCOMPARE(bench.measure().getLimitsCount(), 3);
        QVERIFY(bench.measure().GetLimitsFileLoaded());
    }

    void failedSaveKeepsThePreviousFile()
    {
        Bench bench;
        bench.measure().SaveParameters(Path("keep.xml"));
        const QByteArray before = TestFiles::ReadAll(Path("keep.xml"));
        // Makes sure the next save cannot fit: a file of more than 600 bytes is well over the 256
        // allowed below, so the write must break off partway.
        QVERIFY(before.size() > 600);

        // Makes the new content differ from the old, so the final comparison can tell a kept file
        // from a rewritten one.
        bench.measure().MeasurementParameters()->SetAveraging(999);
        {
            // The inner block limits the lifetime of this object to the save, so it is gone before
            // the file is read back.
            CFileSizeLimit limit(256);
            QVERIFY(limit.ok());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write file : .*keep.xml"));
            bench.measure().SaveParameters(Path("keep.xml"));
        }
        QCOMPARE(TestFiles::ReadAll(Path("keep.xml")), before);

        // The second kind of failure: the folder does not exist, so the file cannot be created at
        // all. This has its own message, distinct from the one for a write that fails later.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot create file : /nonexistent/"));
        bench.measure().SaveParameters(QStringLiteral("/nonexistent/folder/params.xml"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_OperationParameterFile)
#include "tst_OperationParameterFile.moc"
