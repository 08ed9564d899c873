// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument-selection page's view model against a real supervisor with test instruments:
// the default-instrument choices, what Save writes, the calibration warning, the unsaved flag,
// and connecting and disconnecting.

#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/connection/CConnectionPageSettings.h"
#include "app/shell/seams/CClock.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/instruments/CInstrumentsList.h"
#include "presentation/connection/CConnectionPageViewModel.h"
#include "tests/common/CFakeInstrument.h"
#include "tests/common/CFakeInstrumentListProvider.h"

namespace {

using Listed = QList<QPair<QString, QString>>;  // name, serial number

// Checks the view model through real settings and a real supervisor, with only the instruments,
// their provider and the clock replaced. Each test, and each data row, gets new settings in a
// temporary folder; Save writes the connection file, Start builds provider and supervisor, and the
// test then creates its view model on top. Save has to come before Start to have an effect on what
// the supervisor reads. The view model is a local variable, so it is gone before cleanup destroys
// the supervisor it points to. This fixed time keeps the calibration ages independent of the day
// of the run.
const QDateTime kNow(QDate(2026, 12, 18), QTime(12, 0));

}  // namespace

// Lets the data tables carry a Listed column and QFETCH read it back.
Q_DECLARE_METATYPE(Listed)

class tst_CConnectionPageViewModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<CFakeInstrumentListProvider> m_provider;
    std::unique_ptr<CInstrumentSupervisor> m_supervisor;
    // Installed by address for the whole run, so cleanupTestCase has to put the previous clock
    // back before this member goes.
    CFixedClock m_clock{kNow};
    const CClock* m_previousClock = nullptr;

    void Save(const QString& port, const QString& baudRate, const QString& name, const QString& serialNumber)
    {
        CConnectionPageSettings(m_settings.get()).Save(port, baudRate, name, serialNumber);
    }

    /// The supervisor reads the saved settings when it is built, as at program start.
    void Start(const Listed& listed)
    {
        m_provider = std::make_unique<CFakeInstrumentListProvider>();
        for (const auto& entry : listed) {
            // The pairs hold the name first, while the fake instrument takes the serial number
            // first.
            m_provider->instruments.append(QSharedPointer<CFakeInstrument>::create(entry.second, entry.first));
        }
        m_supervisor = std::make_unique<CInstrumentSupervisor>(m_settings.get());
        // The supervisor gets a raw pointer, so the provider has to outlive it.
        m_supervisor->AddInstrumentListProvider(m_provider.get());
    }

    // `row` counts in the provider's own list, without the "None" entry of the choices. The cast
    // holds because the tests put only CFakeInstrument objects in that list.
    CFakeInstrument* Instrument(int row)
    {
        return static_cast<CFakeInstrument*>(m_provider->instruments.at(row).data());
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Listed>();
        m_previousClock = CClock::SetInstance(&m_clock);
    }
    void cleanupTestCase() { CClock::SetInstance(m_previousClock); }

    void init()
    {
        QVERIFY(m_folder.isValid());
        m_settings = std::make_unique<CSettings>(QCoreApplication::applicationDirPath());
        // Sends the connection file to the temporary folder, away from the settings of whoever
        // runs the tests.
        m_settings->setInstrumentParameterPath(m_folder.path());
    }
    void cleanup()
    {
        // Users go before what they use: the supervisor points to both the provider and the
        // settings.
        m_supervisor.reset();
        m_provider.reset();
        m_settings.reset();
        // The folder is shared by the whole run, so a file left here would give the next row a
        // saved default it did not ask for.
        QFile::remove(m_folder.filePath(QStringLiteral("QuvexalConnectionSettings.xml")));
    }

    void defaultInstrumentChoices_data()
    {
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedSerialNumber");
        QTest::addColumn<Listed>("listed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("index");

        const Listed two = {{"QVX Lab", "A100"}, {"QVX Field", "B200"}};
        // "None" takes index 0, so a listed instrument sits one place below its row: B200 is row 1
        // and choice 2.
        const QStringList twoNames = {"None", "QVX Lab - A100", "QVX Field - B200"};
        QTest::newRow("nothing saved") << ""
                                       << "" << two << twoNames << 0;
        QTest::newRow("saved default is the second") << "QVX Field"
                                                     << "B200" << two << twoNames << 2;
        // The serial number identifies the instrument; the label shows the name that is listed
        // now, not the saved "Renamed".
        QTest::newRow("saved default found by serial number alone") << "Renamed"
                                                                    << "B200" << two << twoNames << 2;
        // The absent default is added after the listed ones: "None" and two instruments fill 0 to
        // 2, so it gets index 3.
        QTest::newRow("saved default absent stays choosable")
            << "QVX Old"
            << "C300" << two << (twoNames + QStringList{"QVX Old - C300"}) << 3;
        // Without a name there is no entry to add, and the selection falls back to "None".
        QTest::newRow("absent default without a name is not offered") << ""
                                                                      << "C300" << two << twoNames << 0;
        QTest::newRow("nothing listed") << "QVX Old"
                                        << "C300" << Listed{} << QStringList{"None", "QVX Old - C300"} << 1;
        // Splitting this label at its first " - " would give the name "Probe", so a label cannot
        // serve as the source of name and serial number.
        QTest::newRow("name holding the separator")
            << "Probe - bench 2"
            << "D400" << Listed{{"Probe - bench 2", "D400"}} << QStringList{"None", "Probe - bench 2 - D400"} << 1;
    }

    void defaultInstrumentChoices()
    {
        QFETCH(QString, savedName);
        QFETCH(QString, savedSerialNumber);
        QFETCH(Listed, listed);
        QFETCH(QStringList, names);
        QFETCH(int, index);

        Save(QString(), QString(), savedName, savedSerialNumber);
        Start(listed);
        CConnectionPageViewModel viewModel(m_supervisor.get());

        QCOMPARE(viewModel.Name(), QStringLiteral("Connection"));
        QCOMPARE(viewModel.GetHelpPageName(), QStringLiteral("connection"));
        QCOMPARE(viewModel.InstrumentNames(), names);
        QCOMPARE(viewModel.SelectedDefaultInstrumentIndex(), index);
        // The table holds only what is listed, whereas the choices also hold "None" and possibly
        // an absent default: two rows against four choices in the third-to-last kind of case,
        // where "QVX Old" is added.
        QCOMPARE(viewModel.ConnectedInstruments()->rowCount(), listed.size());
        // A saved default is only preselected; building the view model connects nothing.
        QCOMPARE(viewModel.ActiveInstrumentIndex(), -1);
        // Nothing saved for the serial line: the first choices are shown.
        QCOMPARE(viewModel.BaudrateNames().size(), 15);
        QCOMPARE(viewModel.SelectedBaudrateIndex(), 0);
        QCOMPARE(viewModel.SelectedBaudrateName(), QStringLiteral("110"));
        QCOMPARE(viewModel.SelectedSerialPortNameIndex(), 0);
        // Loading the saved values does not count as an edit.
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
    }

    void savedSerialSettingsAreRestored()
    {
        Save(QStringLiteral("ttyUSB7"), QStringLiteral("57600"), QString(), QString());
        Start({});
        CConnectionPageViewModel viewModel(m_supervisor.get());
        // The rates are numbered from 110 at index 0, which puts 57600 at index 10.
        QCOMPARE(viewModel.SelectedBaudrateIndex(), 10);
        QCOMPARE(viewModel.SelectedBaudrateName(), QStringLiteral("57600"));
        // A port that is not plugged in keeps its saved text, so saving again does not lose it.
        const int portIndex = viewModel.SerialPortNames().indexOf(QStringLiteral("ttyUSB7"));
        // The ports depend on the machine: indexOf gives -1 where ttyUSB7 is missing, and index 0
        // is then expected.
        QCOMPARE(viewModel.SelectedSerialPortNameIndex(), std::max(0, portIndex));
        // The saved text is checked only where the machine has no ports at all, since otherwise
        // index 0 can stand for a real port.
        if (viewModel.SerialPortNames().isEmpty()) {
            QCOMPARE(viewModel.SelectedSerialPortName(), QStringLiteral("ttyUSB7"));
        }
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
    }

    void applySavesTheChosenInstrument_data()
    {
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedSerialNumber");
        QTest::addColumn<Listed>("listed");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("baudIndex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serialNumber");
        QTest::addColumn<int>("baudRate");

        const Listed two = {{"QVX Lab", "A100"}, {"QVX Field", "B200"}};
        // Choice 2 is B200 and rate index 11 is 115200; the columns after them hold what must end
        // up in the file.
        QTest::newRow("second instrument") << ""
                                           << "" << two << 2 << 11 << "QVX Field"
                                           << "B200" << 115200;
        // Choosing "None" has to overwrite the saved "QVX Lab" with empty texts, not leave it in
        // place.
        QTest::newRow("none") << "QVX Lab"
                              << "A100" << two << 0 << 6 << ""
                              << "" << 9600;
        QTest::newRow("name holding the separator")
            << ""
            << "" << Listed{{"Probe - bench 2", "D400"}} << 1 << 14 << "Probe - bench 2"
            << "D400" << 921600;
        // Choice 3 is the absent default itself, already selected at the start. Here only the
        // rate, moved from index 0 to 1, raises the unsaved flag.
        QTest::newRow("absent saved default kept") << "QVX Old"
                                                   << "C300" << two << 3 << 1 << "QVX Old"
                                                   << "C300" << 300;
    }

    void applySavesTheChosenInstrument()
    {
        QFETCH(QString, savedName);
        QFETCH(QString, savedSerialNumber);
        QFETCH(Listed, listed);
        QFETCH(int, choice);
        QFETCH(int, baudIndex);
        QFETCH(QString, name);
        QFETCH(QString, serialNumber);
        QFETCH(int, baudRate);

        Save(QString(), QString(), savedName, savedSerialNumber);
        Start(listed);
        CConnectionPageViewModel viewModel(m_supervisor.get());
        viewModel.setSelectedDefaultInstrumentIndex(choice);
        viewModel.setSelectedBaudrateIndex(baudIndex);
        QCOMPARE(viewModel.HasUnsavedParameter(), true);

        viewModel.apply();

        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        // Exactly one call is expected, so building the supervisor and the view model must not
        // have passed on serial settings already.
        QCOMPARE(m_provider->serialPortSettings.size(), 1);
        QCOMPARE(m_provider->serialPortSettings.first().second, baudRate);
        // Compared with the view model and not with a fixed text, because the port names differ
        // between machines.
        QCOMPARE(m_provider->serialPortSettings.first().first, viewModel.SelectedSerialPortName());
        // What the next start reads.
        CConnectionPageSettings file(m_settings.get());
        QCOMPARE(file.GetName(), name);
        QCOMPARE(file.GetSerialNumber(), serialNumber);
        QCOMPARE(file.GetBaudRate(), QString::number(baudRate));
        // The saved choice is still the one shown.
        QCOMPARE(viewModel.SelectedDefaultInstrumentIndex(), choice);
        // Connecting is not part of saving.
        QCOMPARE(m_supervisor->GetHasActiveInstrument(), false);
    }

    void calibrationAge_data()
    {
        QTest::addColumn<QDateTime>("calibration");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("outOfDate");

        // The limit lies between these two rows: an age of 365 days still passes, one of 366 days
        // is out of date.
        QTest::newRow("365 days") << kNow.addDays(-365) << "2025-12-18" << false;
        QTest::newRow("366 days") << kNow.addDays(-366) << "2025-12-17" << true;
        // An unknown calibration date shows as empty text and raises no warning.
        QTest::newRow("invalid date") << QDateTime() << "" << false;
    }

    void calibrationAge()
    {
        QFETCH(QDateTime, calibration);
        QFETCH(QString, shown);
        QFETCH(bool, outOfDate);

        Start({{"QVX Lab", "A100"}});
        Instrument(0)->SetCalibrationDate(calibration);
        // One minute before midnight on a leap day: a small shift in time would show 2024-03-01.
        Instrument(0)->SetManufacturingDate(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
        CConnectionPageViewModel viewModel(m_supervisor.get());
        // The dates shown are those of the active instrument, so it has to be connected before
        // they are compared.
        viewModel.setActiveInstrument(0);
        QCOMPARE(viewModel.CalibrationDate(), shown);
        QCOMPARE(viewModel.CalibrationOutOfDate(), outOfDate);
        QCOMPARE(viewModel.ManufacturingDate(), QStringLiteral("2024-02-29"));
    }

    void connectAndDisconnect()
    {
        Start({{"QVX Lab", "A100"}, {"QVX Field", "B200"}});
        CFakeInstrument* field = Instrument(1);
        // The padding shows that the view model trims white space, line breaks included, at both
        // ends.
        field->SetManufacturer(QStringLiteral("  Quorvane \n"));
        field->SetFirmwareVersion(QStringLiteral(" 4.2.1"));
        CConnectionPageViewModel viewModel(m_supervisor.get());

        viewModel.setActiveInstrument(1);
        QCOMPARE(field->connectCalls, 1);
        QCOMPARE(viewModel.ActiveInstrumentIndex(), 1);
        QCOMPARE(viewModel.SerialNumber(), QStringLiteral("B200"));
        QCOMPARE(viewModel.Manufacturer(), QStringLiteral("Quorvane"));
        QCOMPARE(viewModel.FirmwareVersion(), QStringLiteral("4.2.1"));
        QCOMPARE(viewModel.Model(), QStringLiteral("QVX-3A"));
        // Connecting is not an edit, so there is nothing to save.
        QCOMPARE(viewModel.HasUnsavedParameter(), false);

        // Another row takes over the connection.
        viewModel.setActiveInstrument(0);
        // The supervisor lets go of the earlier instrument by itself; the test never asks for
        // that.
        QCOMPARE(field->disconnectCalls, 1);
        QCOMPARE(viewModel.ActiveInstrumentIndex(), 0);
        QCOMPARE(viewModel.SerialNumber(), QStringLiteral("A100"));
        // A100 has no manufacturer, so an empty text proves that "Quorvane" was not left over from
        // the other row.
        QCOMPARE(viewModel.Manufacturer(), QString());

        // A row that does not exist changes nothing.
        viewModel.setActiveInstrument(2);
        QCOMPARE(viewModel.ActiveInstrumentIndex(), 0);

        // Has to be announced before the call that logs it; the test fails if the message never
        // comes.
        QTest::ignoreMessage(QtDebugMsg, "Active instrument cleared");
        viewModel.clearActiveInstrument();
        QCOMPARE(viewModel.ActiveInstrumentIndex(), -1);
        QCOMPARE(viewModel.SerialNumber(), QString());
        QCOMPARE(viewModel.Model(), QString());
        // Looks at the instrument itself, since an empty page alone would not prove that the
        // connection was closed.
        QCOMPARE(Instrument(0)->GetIsConnected(), false);
    }

    void failedConnectionLeavesTheRowUnconnected()
    {
        Start({{"QVX Lab", "A100"}});
        Instrument(0)->connectOutcome = CFakeInstrument::Outcome::ReturnFalse;
        CConnectionPageViewModel viewModel(m_supervisor.get());
        viewModel.setActiveInstrument(0);
        // One attempt and no retry; the row must not appear active afterwards.
        QCOMPARE(Instrument(0)->connectCalls, 1);
        QCOMPARE(viewModel.ActiveInstrumentIndex(), -1);
        QCOMPARE(viewModel.SerialNumber(), QString());
    }

    void unsavedFlagFollowsTheChoices()
    {
        Start({{"QVX Lab", "A100"}});
        CConnectionPageViewModel viewModel(m_supervisor.get());
        // Created after the view model, so signals sent while it loads are not counted.
        QSignalSpy unsaved(&viewModel, &CPageViewModel::HasUnsavedParameterChanged);
        // Setting the index it already has must stay silent.
        viewModel.setSelectedBaudrateIndex(viewModel.SelectedBaudrateIndex());
        QCOMPARE(unsaved.count(), 0);
        // The next index may lie beyond the ports of this machine; the change must count as an
        // edit all the same.
        viewModel.setSelectedSerialPortNameIndex(viewModel.SelectedSerialPortNameIndex() + 1);
        QCOMPARE(viewModel.HasUnsavedParameter(), true);
        viewModel.apply();
        QCOMPARE(viewModel.HasUnsavedParameter(), false);
        viewModel.setSelectedDefaultInstrumentIndex(1);
        QCOMPARE(viewModel.HasUnsavedParameter(), true);
        // Restoring puts the saved choices back; they are edits no more once saved again.
        viewModel.restore();
        // The earlier apply saved the instrument choice while it was still "None", so restoring
        // leads back to index 0.
        QCOMPARE(viewModel.SelectedDefaultInstrumentIndex(), 0);
    }

    void followsTheSupervisorUntilDisconnected()
    {
        Start({{"QVX Lab", "A100"}});
        // Start may have caused reads of its own, so the count is compared with this value and not
        // with zero.
        const int readsBefore = m_provider->reads;
        CConnectionPageViewModel viewModel(m_supervisor.get());
        // The page asks for a fresh list when it is built.
        QCOMPARE(m_provider->reads, readsBefore + 1);
        QCOMPARE(viewModel.ConnectedInstruments()->rowCount(), 1);

        m_provider->instruments.append(QSharedPointer<CFakeInstrument>::create("B200", "QVX Field"));
        // Changing the fake's list tells nobody; the supervisor learns of it through this signal.
        emit m_provider->InstrumentListUpdated();
        QCOMPARE(viewModel.ConnectedInstruments()->rowCount(), 2);
        QCOMPARE(viewModel.InstrumentNames().last(), QStringLiteral("QVX Field - B200"));

        // The connected instrument unplugged: the supervisor drops it and the page follows.
        viewModel.setActiveInstrument(1);
        // Removes row 1, the connected one. A100 stays listed but must not take over, hence the
        // index -1 below.
        m_provider->instruments.removeLast();
        emit m_provider->InstrumentListUpdated();
        QCOMPARE(viewModel.ActiveInstrumentIndex(), -1);
        QCOMPARE(viewModel.SerialNumber(), QString());

        // From here on the page no longer follows the supervisor: the provider's list is emptied,
        // yet the page keeps its one row.
        viewModel.DisconnectAll();
        m_provider->instruments.clear();
        emit m_provider->InstrumentListUpdated();
        QCOMPARE(viewModel.ConnectedInstruments()->rowCount(), 1);
    }
};

// The view model needs no window, so a QCoreApplication is enough and the test runs without a
// display. init relies on that object for applicationDirPath.
QTEST_GUILESS_MAIN(tst_CConnectionPageViewModel)
#include "tst_CConnectionPageViewModel.moc"
