// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "tests/common/CFakeInstrument.h"
#include "tests/common/CFakeInstrumentListProvider.h"

namespace {
// QtTest matches an expected message by its exact text, so these must agree with the supervisor's
// warnings character for character.
const char kConnectWarning[] = "Error occured when connecting the instrument.";
const char kDisconnectWarning[] = "Error occured when disconnecting the instrument.";
}  // namespace

// Tests which instrument the supervisor holds as active and what it signals on the way. Fakes
// stand in for drivers and their providers, so connection failures, changed lists and vanished
// providers can be produced at will. The order of signals is checked as well as their number, by
// appending a word to a list for each signal that arrives.
class tst_CInstrumentSupervisor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // The supervisors get this as a raw pointer. They are locals of the test functions and so are
    // gone before cleanup resets it.
    std::unique_ptr<CSettings> m_settings;

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_settings = std::make_unique<CSettings>(QCoreApplication::applicationDirPath());
        m_settings->setInstrumentParameterPath(m_folder.path());
    }
    void cleanup()
    {
        m_settings.reset();
        // The supervisor reads the saved connection at construction. A file left by one test would
        // give the next a saved serial number it does not expect.
        QFile::remove(m_folder.filePath(QStringLiteral("QuvexalConnectionSettings.xml")));
    }

    void startsWithoutInstrument()
    {
        CInstrumentSupervisor supervisor(m_settings.get());
        QVERIFY(!supervisor.GetHasActiveInstrument());
        QVERIFY(supervisor.GetInstrument().isNull());
        QVERIFY(supervisor.GetAvailableInstruments().isEmpty());
        QVERIFY(supervisor.GetDefaultInstrument().isNull());
        // The properties carry their types through the meta-object system (QML reads them).
        QVERIFY(supervisor.property("AvailableInstruments").isValid());
        QVERIFY(supervisor.property("Instrument").isValid());
        QCOMPARE(supervisor.property("ConnectionPageSettings").value<CConnectionPageSettings*>(),
                 supervisor.GetConnectionPageSettings());
    }

    // The connect and disconnect counts are totals that include A's first connection, made
    // beforehand when firstActive is true. The events cover just the call under test. Example, the
    // switch row: A has 1 connect from the setup and 1 disconnect from the switch, B has 1
    // connect, and the events are "inactive", "active".
    void setActiveInstrument_data()
    {
        QTest::addColumn<bool>("firstActive");        // A is active beforehand
        QTest::addColumn<QString>("target");          // "A", "B" or "" (null)
        QTest::addColumn<int>("bOutcome");            // CFakeInstrument::Outcome of B
        QTest::addColumn<bool>("aDisconnectThrows");  // A's Disconnect throws
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("aConnects");
        QTest::addColumn<int>("aDisconnects");
        QTest::addColumn<int>("bConnects");
        QTest::addColumn<QString>("active");  // "A", "B" or ""
        QTest::addColumn<QStringList>("events");

        const int ok = static_cast<int>(CFakeInstrument::Outcome::Succeed);
        const int no = static_cast<int>(CFakeInstrument::Outcome::ReturnFalse);
        const int thr = static_cast<int>(CFakeInstrument::Outcome::Throw);
        const int thrAny = static_cast<int>(CFakeInstrument::Outcome::ThrowUnknown);
        // A's count of 2 is one connect from the setup and one from choosing it again. Since the
        // active state does not change in between, no signal is due.
        QTest::newRow("same object: connected again, never disconnected, no signal")
            << true << "A" << ok << false << "" << 2 << 0 << 0 << "A" << QStringList{};
        QTest::newRow("null while active: one disconnect, then inactive")
            << true << "" << ok << false << "" << 1 << 1 << 0 << "" << QStringList{"inactive"};
        QTest::newRow("null without active: nothing")
            << false << "" << ok << false << "" << 0 << 0 << 0 << "" << QStringList{};
        QTest::newRow("first connection")
            << false << "B" << ok << false << "" << 0 << 0 << 1 << "B" << QStringList{"active"};
        QTest::newRow("switch: inactive before the new one connects, active after")
            << true << "B" << ok << false << "" << 1 << 1 << 1 << "B" << QStringList{"inactive", "active"};
        QTest::newRow("connect returns false: old one disconnected, none active, named in the log")
            << true << "B" << no << false << "" << 1 << 1 << 1 << "" << QStringList{"inactive"};
        // No event here, because nothing was active before and nothing is active afterwards. The
        // same failure with A active, in the next row, does give "inactive".
        QTest::newRow("connect throws: caught and logged, none active")
            << false << "B" << thr << false << kConnectWarning << 0 << 0 << 1 << "" << QStringList{};
        QTest::newRow("connect throws a non-standard exception")
            << true << "B" << thrAny << false << kConnectWarning << 1 << 1 << 1 << "" << QStringList{"inactive"};
        // A failing old instrument must not block the new one. Everything except the warning
        // equals the plain switch row.
        QTest::newRow("disconnect throws: logged, the switch goes on")
            << true << "B" << ok << true << kDisconnectWarning << 1 << 1 << 1 << "B"
            << QStringList{"inactive", "active"};
    }
    void setActiveInstrument()
    {
        QFETCH(bool, firstActive);
        QFETCH(QString, target);
        QFETCH(int, bOutcome);
        QFETCH(bool, aDisconnectThrows);
        QFETCH(QString, warning);
        QFETCH(int, aConnects);
        QFETCH(int, aDisconnects);
        QFETCH(int, bConnects);
        QFETCH(QString, active);
        QFETCH(QStringList, events);

        auto a = QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1"));
        auto b = QSharedPointer<CFakeInstrument>::create(QStringLiteral("B-2"));
        // Only B gets the outcome of the row. A keeps its default, so the setup below can connect
        // it.
        b->connectOutcome = static_cast<CFakeInstrument::Outcome>(bOutcome);
        CInstrumentSupervisor supervisor(m_settings.get());
        if (firstActive) {
            supervisor.SetActiveInstrument(a);
            QVERIFY(supervisor.GetHasActiveInstrument());
        }
        // Set after A was made active, so the failure can strike no earlier than the call under
        // test.
        a->disconnectThrows = aDisconnectThrows;
        // A driver that reported a connection before failing must be shown as not connected.
        b->SetIsConnected(true);

        QStringList seen;
        // Connected after the setup, so the "active" signal of A's first connection is not
        // recorded.
        connect(&supervisor, &CInstrumentSupervisor::HasActiveInstrumentChanged, this,
                [&seen](bool value) { seen.append(value ? "active" : "inactive"); });
        if (!warning.isEmpty()) {
            // Must be registered before the call that warns. It also works as a check: QtTest
            // fails the test if the announced message does not arrive.
            QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        }
        // Whatever went wrong, the last warning names the instrument that did not connect, so
        // the status bar tells the user.
        if (target == "B" && active.isEmpty()) {
            // The text is built from the instrument's name and its serial number. It is expected
            // in all rows where B fails, including the one where Connect merely returns false and
            // no exception warning appears.
            QTest::ignoreMessage(QtWarningMsg, "Could not connect the instrument Fake teslameter - B-2");
        }
        // The casts give both branches the base type, so that nullptr can convert to the same
        // pointer type. An empty target thus becomes a null pointer, which means no instrument.
        const QSharedPointer<CInstrument> chosen = target == "A"   ? a.staticCast<CInstrument>()
                                                   : target == "B" ? b.staticCast<CInstrument>()
                                                                   : nullptr;
        supervisor.SetActiveInstrument(chosen);

        QCOMPARE(a->connectCalls, aConnects);
        QCOMPARE(a->disconnectCalls, aDisconnects);
        QCOMPARE(b->connectCalls, bConnects);
        QCOMPARE(seen, events);
        // GetInstrument returns a weak reference. Turning it into a strong one gives null if the
        // instrument is gone or was never set.
        const QSharedPointer<CInstrument> now = supervisor.GetInstrument().toStrongRef();
        const QSharedPointer<CInstrument> expected = active == "A"   ? a.staticCast<CInstrument>()
                                                     : active == "B" ? b.staticCast<CInstrument>()
                                                                     : nullptr;
        QCOMPARE(now, expected);
        QCOMPARE(supervisor.GetHasActiveInstrument(), !active.isEmpty());
        // B was marked as connected by hand above, so this passes only if the supervisor clears
        // the state after the failed attempt.
        if (target == "B" && active.isEmpty()) {
            QVERIFY(!b->GetIsConnected());
        }
    }

    // The active instrument is held weakly: when its plug-in drops it, the program lets go.
    void activeInstrumentIsNotKeptAlive()
    {
        CInstrumentSupervisor supervisor(m_settings.get());
        CFakeInstrumentListProvider provider;
        supervisor.AddInstrumentListProvider(&provider);
        auto a = QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1"));
        // A QPointer does not own the object and becomes null when it is destroyed, so it shows
        // the moment of deletion without delaying it.
        QPointer<CFakeInstrument> watch(a.data());
        provider.instruments = {a};
        supervisor.RefreshAvailableInstruments();
        supervisor.SetActiveInstrument(a);
        // From here on the strong references are the provider's list and the supervisor's copy of
        // it. The supervisor's reference to the active instrument must not count as a third.
        a.reset();
        QVERIFY(watch);  // still listed by the supervisor

        QSignalSpy inactive(&supervisor, &CInstrumentSupervisor::HasActiveInstrumentChanged);
        provider.instruments.clear();
        // Replacing the supervisor's copy releases the last strong reference. The instrument is
        // destroyed by this call, and the change to inactive must be signalled once all the same.
        supervisor.RefreshAvailableInstruments();
        QVERIFY(!watch);
        QCOMPARE(inactive.count(), 1);
        QVERIFY(!supervisor.GetHasActiveInstrument());
        QVERIFY(supervisor.GetInstrument().isNull());
    }

    // Covers what a refresh does to an active instrument. In the rows where it is lost, "inactive"
    // has to come before "updated", so a listener that reacts to the new list already finds no
    // active instrument.
    void refresh_data()
    {
        QTest::addColumn<QString>("newList");  // what the provider lists at the refresh
        QTest::addColumn<int>("disconnects");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("same object still listed: kept") << "same" << 0 << QStringList{"updated"};
        // The object decides, not the serial number. Both objects are called A-1, yet the old one
        // is disconnected and the new one is not connected in its place.
        QTest::newRow("new object for the same serial number: old one disconnected, none active")
            << "new-object" << 1 << QStringList{"inactive", "updated"};
        QTest::newRow("nothing listed: disconnected, inactive before the update")
            << "empty" << 1 << QStringList{"inactive", "updated"};
    }
    void refresh()
    {
        QFETCH(QString, newList);
        QFETCH(int, disconnects);
        QFETCH(QStringList, events);

        CInstrumentSupervisor supervisor(m_settings.get());
        CFakeInstrumentListProvider provider;
        supervisor.AddInstrumentListProvider(&provider);
        auto a = QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1"));
        provider.instruments = {a};
        supervisor.RefreshAvailableInstruments();
        supervisor.SetActiveInstrument(a);

        if (newList == "new-object") {
            // The local pointer still holds the old object after the list is replaced, so its
            // disconnect count can be read at the end.
            provider.instruments = {QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1"))};
        } else if (newList == "empty") {
            provider.instruments.clear();
        }
        QStringList seen;
        connect(&supervisor, &CInstrumentSupervisor::HasActiveInstrumentChanged, this,
                [&seen](bool value) { seen.append(value ? "active" : "inactive"); });
        connect(&supervisor, &CInstrumentSupervisor::AvailableInstrumentUpdated, this,
                [&seen] { seen.append("updated"); });
        // The provider's signal starts the refresh here, not a direct call. Signal and supervisor
        // are on the same thread, so the refresh has finished when emit returns and the checks
        // need no event loop.
        emit provider.InstrumentListUpdated();

        QCOMPARE(seen, events);
        QCOMPARE(a->disconnectCalls, disconnects);
        QCOMPARE(supervisor.GetHasActiveInstrument(), newList == "same");
        // The lists are compared by pointer, so in the new-object row this proves that the new
        // object took the place of the old one.
        QCOMPARE(supervisor.GetAvailableInstruments(), provider.instruments);
    }

    void listsProvidersInRegistrationOrderAndSurvivesAProviderGone()
    {
        CInstrumentSupervisor supervisor(m_settings.get());
        CFakeInstrumentListProvider first;
        auto second = std::make_unique<CFakeInstrumentListProvider>();
        auto a = QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1"));
        auto b = QSharedPointer<CFakeInstrument>::create(QStringLiteral("B-2"));
        auto c = QSharedPointer<CFakeInstrument>::create(QStringLiteral("C-3"));
        // Deliberately not in alphabetical order. The result b, a, c shows that the supervisor
        // keeps the order inside a provider and puts the providers one after the other, without
        // sorting.
        first.instruments = {b, a};
        second->instruments = {c};
        supervisor.AddInstrumentListProvider(&first);
        supervisor.AddInstrumentListProvider(second.get());
        supervisor.RefreshAvailableInstruments();
        QCOMPARE(supervisor.GetAvailableInstruments(), (QList<QSharedPointer<CInstrument>>{b, a, c}));

        // The port settings go to all registered providers, not just to the one that lists the
        // active instrument.
        supervisor.SetSerialPortSettings(QStringLiteral("/dev/ttyUSB1"), 57600);
        QCOMPARE(first.serialPortSettings.size(), 1);
        // value(0) returns a default pair if the list is empty, so a missing call fails the
        // comparison instead of stopping the program as at(0) could.
        QCOMPARE(second->serialPortSettings.value(0), qMakePair(QStringLiteral("/dev/ttyUSB1"), 57600));

        // A plug-in deleted at shutdown takes its provider along; a late refresh must not
        // reach the freed provider.
        second.reset();
        supervisor.RefreshAvailableInstruments();
        QCOMPARE(supervisor.GetAvailableInstruments(), (QList<QSharedPointer<CInstrument>>{b, a}));
        supervisor.SetSerialPortSettings(QStringLiteral("/dev/ttyUSB0"), 9600);
        // One entry from each of the two calls: the provider that remains is still served after
        // the other has gone.
        QCOMPARE(first.serialPortSettings.size(), 2);
    }

    // A provider may report from a thread of its own; the list is still rebuilt on the GUI thread.
    void refreshRunsOnTheGuiThread()
    {
        CInstrumentSupervisor supervisor(m_settings.get());
        CFakeInstrumentListProvider provider;
        provider.instruments = {QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1"))};
        supervisor.AddInstrumentListProvider(&provider);
        // Created before the worker starts, so the update cannot be missed.
        QSignalSpy updated(&supervisor, &CInstrumentSupervisor::AvailableInstrumentUpdated);

        QThread* worker = QThread::create([&provider] { emit provider.InstrumentListUpdated(); });
        worker->start();
        // Blocks this thread without running its event loop. The refresh must therefore be queued
        // and not waited for by the worker: a blocking call would leave both threads waiting for
        // each other until the timeout.
        QVERIFY(worker->wait(5000));
        delete worker;
        // Runs the event loop, and this is where the queued refresh is carried out. The 5000 ms
        // are an upper limit; the wait ends with the first signal.
        QVERIFY(updated.wait(5000));
        QCOMPARE(updated.count(), 1);
        // The list holds exactly one entry, the thread of this test. So the provider was not read
        // on the worker, and registering it did not read it either.
        QCOMPARE(provider.listReadOn, QList<QThread*>{QThread::currentThread()});
        QCOMPARE(supervisor.GetAvailableInstruments().size(), 1);
    }

    // The expected index refers to the list A-1, B-2, B-2 and one without a serial number.
    // Example: "B-2" matches at 1 and 2, and the first match wins, so 1 is expected. "b-2" differs
    // in case and gives -1.
    void defaultInstrumentIsTheFirstWithTheSavedSerialNumber_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("expected");  // index in the list, -1 none
        QTest::newRow("first of two with that serial number") << "B-2" << 1;
        QTest::newRow("serial numbers compare case-sensitively") << "b-2" << -1;
        QTest::newRow("not listed") << "Z-9" << -1;
        QTest::newRow("empty saved serial matches an empty serial number") << "" << 3;
    }
    void defaultInstrumentIsTheFirstWithTheSavedSerialNumber()
    {
        QFETCH(QString, saved);
        QFETCH(int, expected);
        {
            // A supervisor of its own writes the file and is destroyed at the end of the scope, so
            // the one below cannot share its values in memory.
            CInstrumentSupervisor writer(m_settings.get());
            writer.SaveConnectionSettings(QStringLiteral("/dev/ttyS1"), QStringLiteral("9600"), QStringLiteral("Probe"),
                                          saved);
        }
        // A new supervisor reads the file, as at the next start.
        CInstrumentSupervisor supervisor(m_settings.get());
        // Makes sure that the saved serial number was really loaded. Otherwise a row that expects
        // no match could pass for the wrong reason.
        QCOMPARE(supervisor.GetConnectionPageSettings()->GetSerialNumber(), saved);
        CFakeInstrumentListProvider provider;
        provider.instruments = {QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1")),
                                QSharedPointer<CFakeInstrument>::create(QStringLiteral("B-2")),
                                QSharedPointer<CFakeInstrument>::create(QStringLiteral("B-2")),
                                QSharedPointer<CFakeInstrument>::create(QString())};
        supervisor.AddInstrumentListProvider(&provider);
        QVERIFY(supervisor.GetDefaultInstrument().isNull());  // nothing listed before the first refresh
        supervisor.RefreshAvailableInstruments();
        // For -1 a null pointer is expected. The condition also keeps at() from being called with
        // a negative index, which is out of range. The two B-2 entries are separate objects, so
        // comparing pointers tells them apart.
        QCOMPARE(supervisor.GetDefaultInstrument(), expected < 0 ? nullptr : provider.instruments.at(expected));
    }
};

// The event loop that refreshRunsOnTheGuiThread waits in belongs to the thread of this
// QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_CInstrumentSupervisor)
#include "tst_CInstrumentSupervisor.moc"
