// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated plug-ins as the program sees them: loaded from the build's plug-in folders
// through their entry points, driven only through the interfaces of the types library.
#include <QLibrary>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <memory>

#include "types/parameters/CMeasurementParameters.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPluginOnTheFly.h"
#include "types/plugins/CMapperPluginStopAndGo.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

// Loads the simulated instrument, mapper and trigger libraries at run time and checks their
// behaviour through signals, properties and return values. Before each test a fresh instrument
// plug-in is started, and its first instrument is connected and given the parameter object the
// test will change. The test then starts a measurement and waits in the event loop for blocks to
// reach a receiver. Blocks are emitted on another thread, so none arrives until events are
// processed. Afterwards the plug-in is stopped and everything is released in a fixed order. The
// mapper and trigger tests load their own plug-in as well.
template <typename Function>
Function Resolve(const char* kind, const char* library, const char* entryPoint)
{
    // Both placeholders are filled in one call: kind "trigger" and library
    // "quvexal_simulated_trigger" give quvexal/trigger/libquvexal_simulated_trigger.so below the
    // build folder.
    QLibrary lib(
        QStringLiteral(QUVEXAL_BIN_DIR "/quvexal/%1/lib%2.so").arg(QLatin1String(kind), QLatin1String(library)));
    if (!lib.load()) {
        qWarning() << lib.errorString();
        return nullptr;
    }
    // QLibrary's destructor does not unload the library, so the function stays callable after lib
    // goes out of scope. A missing symbol gives null, the same answer as a failed load, so callers
    // need a single check.
    return reinterpret_cast<Function>(lib.resolve(entryPoint));
}

/// Counts blocks where they are emitted and where they arrive.
class CBlockReceiver : public QObject
{
    Q_OBJECT
public:
    // Atomic because a direct connection increments it on the emitting thread while the test reads
    // it on its own.
    std::atomic<int> emitted{0};
    std::atomic<bool> emittedOffGuiThread{false};
    // Holding the shared pointers keeps every block alive, so two blocks can't share an address
    // and comparing addresses tells whether they are distinct.
    QList<QSharedPointer<CMeasureBlock>> blocks;
    // Parallel to blocks: entry i is the thread on which block i was delivered.
    QList<QThread*> arrivedOn;

public slots:
    // Connected without Qt::DirectConnection, so a block emitted on another thread is queued to
    // the receiver's own thread. That is why the two lists need no lock.
    void OnNewMeasure(QSharedPointer<CMeasureBlock> block)
    {
        blocks.append(block);
        arrivedOn.append(QThread::currentThread());
    }
};

// Length of the field vector, for comparison with the B the sample reports. The casts make the
// products and the sum double; components 3, 4 and 12 give 13.
double Magnitude(const CFieldIntensityResult& sample)
{
    return std::sqrt(double(sample.GetBx()) * sample.GetBx() + double(sample.GetBy()) * sample.GetBy() +
                     double(sample.GetBz()) * sample.GetBz());
}

// Joins the whole seconds and the nanosecond part into one number, so that stamps can be
// subtracted across a second boundary: 12 s and 5,000,000 ns give 12,005,000,000. Milliseconds
// held in the QDateTime are left out, since the nanoseconds carry the fraction.
qint64 StampNs(const CFieldIntensityResult& sample)
{
    return sample.GetTimestamp().toSecsSinceEpoch() * 1000000000LL + static_cast<qint64>(sample.GetNanoseconds());
}

}  // namespace

class tst_SimulatedPlugins : public QObject
{
    Q_OBJECT

private:
    // Owns the plug-in under test; null after a test has destroyed it itself.
    std::unique_ptr<CInstrumentPlugin> m_plugin;
    // Shared references, so an instrument can live on after the plug-in that listed it.
    QList<QSharedPointer<CInstrument>> m_instruments;
    // The instrument gets this as a raw pointer, so it is released after the instruments.
    std::unique_ptr<CMeasurementParameters> m_parameters;

    // Creates and starts a plug-in, then waits for its instrument list. Returns null on failure
    // and fills the list only on success. The caller has to call Stop().
    std::unique_ptr<CInstrumentPlugin> StartInstrumentPlugin(QList<QSharedPointer<CInstrument>>& instruments)
    {
        const auto create = Resolve<CreateInstrumentPluginFunction>("instrument", "quvexal_simulated_instrument",
                                                                    "CreateInstrumentPlugin");
        if (!create) {
            return nullptr;
        }
        std::unique_ptr<CInstrumentPlugin> plugin(create());
        CInstrumentListProvider* provider = plugin->GetInstrumentListProvider();
        // The spy must exist before Start(). Its wait() counts only signals that come after the
        // wait begins, so the list has to be announced from the event loop and not inside Start().
        QSignalSpy listed(provider, &CInstrumentListProvider::InstrumentListUpdated);
        plugin->Start();
        if (!listed.wait(3000)) {
            return nullptr;
        }
        instruments = provider->GetInstrumentList();
        return plugin;
    }

    // Writes a whole configuration between ApplyConfiguration false and true. The same rate goes
    // to both acquisition rates, so one helper serves IMMEDIATE and the other modes. Tests that
    // depend on the exact block size or display rate read it back afterwards.
    void SetParameters(CTrigger::TriggerMode mode, double rate, int blockSize, double displayRate,
                       CUnits::UnitType units = CUnits::MICRO_TESLA)
    {
        m_parameters->SetApplyConfiguration(false);
        m_parameters->SetTriggerMode(mode);
        m_parameters->SetUnits(units);
        m_parameters->SetAutoRange(true);
        m_parameters->SetDisplayRate(displayRate);
        m_parameters->SetAcquisitionRate(rate);
        m_parameters->SetImmediateAcquisitionRate(rate);
        m_parameters->SetBlockSize(blockSize);
        // Written a second time so that the requested value is the last one set, even if a setter
        // in between has adjusted the display rate.
        m_parameters->SetDisplayRate(displayRate);
        m_parameters->SetApplyConfiguration(true);
    }

    // The reference is valid only while something holds the instrument, and at(0) needs a filled
    // list; init() checks the size before its first use.
    CInstrument& Usb() { return *m_instruments.at(0); }

private slots:
    // Runs before every test function and every data row, so no test inherits a running
    // measurement or changed parameters from the one before.
    void init()
    {
        m_plugin = StartInstrumentPlugin(m_instruments);
        QVERIFY(m_plugin);
        QCOMPARE(m_instruments.size(), 2);
        m_parameters = std::make_unique<CMeasurementParameters>();
        QVERIFY(Usb().Connect());
        Usb().SetMeasurementParameters(m_parameters.get());
    }
    // The plug-in may already be gone, because one test destroys it to check the shutdown order.
    void cleanup()
    {
        if (m_plugin) {
            m_plugin->Stop();
        }
        // The list and the plug-in, whose provider may hold the instruments too, are released
        // before the parameters those instruments point to.
        m_instruments.clear();
        m_plugin.reset();
        m_parameters.reset();
    }

    void listsTwoDistinctRealisticInstruments()
    {
        const CInstrument& usb = *m_instruments.at(0);
        const CInstrument& serial = *m_instruments.at(1);
        QVERIFY(usb.GetName() != serial.GetName());
        QVERIFY(usb.GetSerialNumber() != serial.GetSerialNumber());
        QCOMPARE(usb.GetInterface(), CInstrumentInterface::USB);
        QCOMPARE(serial.GetInterface(), CInstrumentInterface::Serial);
        // The pattern is not anchored: four digits in a row anywhere in the model name are enough.
        const QRegularExpression fourDigits(QStringLiteral("\\d{4}"));
        for (const QSharedPointer<CInstrument>& instrument : qAsConst(m_instruments)) {
            QVERIFY(fourDigits.match(instrument->GetModel()).hasMatch());
            QVERIFY(instrument->GetManufacturingDate().isValid());
            QVERIFY(instrument->GetManufacturingDate() < instrument->GetCalibrationDate());
            QVERIFY(!instrument->GetFirmwareVersion().isEmpty());
            QVERIFY(!instrument->GetProbeVersion().isEmpty());
            QVERIFY(instrument->GetUnitList().contains(CUnits::ADC));
            QVERIFY(instrument->GetUnitList().contains(CUnits::MICRO_TESLA));
            // List equality includes the order, so the modes must come in exactly this sequence.
            // The extra parentheses keep the macro from splitting the braces at their commas.
            QCOMPARE(instrument->GetTriggerList(),
                     (QList<CTrigger::TriggerMode>{CTrigger::CONTINUOUS, CTrigger::IMMEDIATE, CTrigger::TIMER,
                                                   CTrigger::EXTERNAL}));
            QVERIFY(!instrument->GetRangeList().isEmpty());
            QCOMPARE(instrument->GetBlockSizeBound()->GetMax(), 65535.0);
            for (CBoundedParm* bound :
                 {instrument->GetAveragingBound(), instrument->GetDisplayRateBound(), instrument->GetBlockSizeBound(),
                  instrument->GetAcquisitionRateBound(), instrument->GetQuvexalAcquisitionRateBound(),
                  instrument->GetQuvexalDisplayRateBound(), instrument->GetFrequencyMinBound(),
                  instrument->GetFrequencyMaxBound()}) {
                QVERIFY(bound->GetMin() <= bound->GetDefault());
                QVERIFY(bound->GetDefault() <= bound->GetMax());
                // Rules out a bound left at zero: 0, 0 and 0 would pass both checks above.
                QVERIFY(bound->GetMax() > 0);
            }
            // QML reads the bounds and the range list through the meta-object system.
            QCOMPARE(instrument->property("BlockSizeBound").value<CBoundedParm*>(), instrument->GetBlockSizeBound());
            QVERIFY(instrument->property("RangeList").canConvert<QVariantList>());
        }
    }

    // The driver emits from its own thread; a connection made twice (unique) delivers each
    // block once, on the GUI thread.
    void blockFromThePluginThreadArrivesOnceOnTheGuiThread()
    {
        CBlockReceiver receiver;
        QVERIFY(connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure,
                        Qt::UniqueConnection));
        // The second connect must return an invalid connection. Qt can recognise a duplicate only
        // for a member function, not for a lambda, which is why the counter below is connected
        // separately.
        QVERIFY(!connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure,
                         Qt::UniqueConnection));
        QThread* const guiThread = QThread::currentThread();
        // A direct connection runs the lambda on the emitting thread, which is what lets it see
        // where the signal comes from. It may therefore touch only the atomic members.
        connect(
            &Usb(), &CInstrument::OnNewMeasureBlock, &receiver,
            [&receiver, guiThread](QSharedPointer<CMeasureBlock>) {
                ++receiver.emitted;
                if (QThread::currentThread() != guiThread) {
                    receiver.emittedOffGuiThread = true;
                }
            },
            Qt::DirectConnection);

        // 2000 samples a second in blocks of 40 make 50 blocks a second, matching the display
        // rate, so five blocks take about 0.1 s.
        SetParameters(CTrigger::CONTINUOUS, 2000, 40, 50);
        Usb().StartMeasurement();
        QVERIFY(Usb().GetIsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 5, 5000);
        Usb().StopMeasurement();
        QVERIFY(!Usb().GetIsRunning());
        // Delivers blocks that were emitted before the stop but are still queued. Without this the
        // arrived count could lag behind the emitted one.
        QCoreApplication::processEvents();

        QVERIFY(receiver.emittedOffGuiThread);
        QCOMPARE(receiver.blocks.size(), receiver.emitted.load());
        QSet<CMeasureBlock*> distinct;
        for (const QSharedPointer<CMeasureBlock>& block : qAsConst(receiver.blocks)) {
            distinct.insert(block.data());
            // Delivery to another thread does not change an object's affinity, so this holds only
            // if the sending side has set it. The samples are objects of their own and need the
            // same.
            QCOMPARE(block->thread(), guiThread);
            QCOMPARE(block->GetResults().first()->thread(), guiThread);
        }
        QCOMPARE(distinct.size(), receiver.blocks.size());
        for (QThread* thread : qAsConst(receiver.arrivedOn)) {
            QCOMPARE(thread, guiThread);
        }
    }

    // The rate and block size fit together: 1000 / 25 is 40 blocks a second, the display rate
    // asked for. The block size is read back first because the per-block check relies on 25.
    void continuousBlocksAreContiguousAndStampedOneSamplePeriodApart()
    {
        CBlockReceiver receiver;
        connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
        const double rate = 1000;
        SetParameters(CTrigger::CONTINUOUS, rate, 25, 40);
        QCOMPARE(m_parameters->GetBlockSize(), 25);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        Usb().StartMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 3, 5000);
        Usb().StopMeasurement();

        // -1 means no sample yet. The value is not reset between blocks, so the step from the last
        // sample of one block to the first of the next is checked like any other.
        qint64 previous = -1;
        for (const QSharedPointer<CMeasureBlock>& block : qAsConst(receiver.blocks)) {
            QCOMPARE(block->GetResults().size(), 25);
            for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
                const qint64 stamp = StampNs(*sample);
                // Needed because StampNs would hide a missing carry: 12 s with 1,000,000,000 ns
                // gives the same sum as 13 s with 0 ns.
                QVERIFY(sample->GetNanoseconds() < 1000000000ULL);
                if (previous >= 0) {
                    // At 1000 samples a second the step is 1,000,000 ns. One nanosecond either way
                    // is allowed for rounding.
                    QVERIFY2(std::llabs(stamp - previous - 1000000) <= 1,
                             qPrintable(QString::number(stamp - previous)));
                }
                previous = stamp;
            }
        }
        // The stamp is compared in whole seconds, hence the slack of one second at each end.
        const qint64 first = receiver.blocks.first()->GetResults().first()->GetTimestamp().toSecsSinceEpoch();
        QVERIFY(first >= before - 1 && first <= QDateTime::currentSecsSinceEpoch() + 1);  // real clock time
    }

    void immediateGivesOneBlockThenStops()
    {
        CBlockReceiver receiver;
        connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
        // The spy is in place before the start so that it records both changes of the running
        // state.
        QSignalSpy running(&Usb(), &CInstrument::IsRunningChanged);
        SetParameters(CTrigger::IMMEDIATE, 5000, 100, 50);
        Usb().StartMeasurement();
        QTRY_COMPARE_WITH_TIMEOUT(Usb().GetIsRunning(), false, 5000);
        // The block is delivered as an event of its own, so pending events are handled before the
        // blocks are counted.
        QCoreApplication::processEvents();
        QCOMPARE(receiver.blocks.size(), 1);
        QCOMPARE(receiver.blocks.first()->GetResults().size(), 100);
        QCOMPARE(running.count(), 2);  // true, then false

        // A mapping run starts the instrument again at each point: one more block each time.
        Usb().StartMeasurement();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(Usb().GetIsRunning(), false, 5000);

        // Starts that pile up while a block is being taken (a fast on-the-fly mapper) give one
        // more block, not a backlog.
        receiver.blocks.clear();
        // 500 samples at 5000 a second take 100 ms, long enough for all five calls in the loop to
        // fall within the first block.
        SetParameters(CTrigger::IMMEDIATE, 5000, 500, 10);
        for (int i = 0; i < 5; ++i) {
            Usb().StartMeasurement();
        }
        QTRY_COMPARE_WITH_TIMEOUT(Usb().GetIsRunning(), false, 5000);
        QCoreApplication::processEvents();
        // The first start gives one block and the other four together give one more; a backlog
        // would have given five.
        QCOMPARE(receiver.blocks.size(), 2);
    }

    // The mode travels as an int, which QTest can store in a column as it is, and the test casts
    // it back to the enum.
    void pacedModesFollowTheDisplayRate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("timer") << static_cast<int>(CTrigger::TIMER);
        QTest::newRow("external") << static_cast<int>(CTrigger::EXTERNAL);
    }
    void pacedModesFollowTheDisplayRate()
    {
        QFETCH(int, mode);
        CBlockReceiver receiver;
        connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
        SetParameters(static_cast<CTrigger::TriggerMode>(mode), 1000, 50, 20);
        // Read back after all the setters have run, so the last check compares with the size in
        // force and not with the 50 requested.
        const int blockSize = m_parameters->GetBlockSize();
        Usb().StartMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 3, 5000);
        Usb().StopMeasurement();
        // Uses the samples' own stamps, so delays in the event loop don't enter the result. The
        // very first block is left out of the measured gap.
        const qint64 gap = StampNs(*receiver.blocks.at(2)->GetResults().first()) -
                           StampNs(*receiver.blocks.at(1)->GetResults().first());
        // There is no tolerance: at a display rate of 20 the gap must be exactly 50,000,000 ns.
        QCOMPARE(gap, qint64(1e9 / m_parameters->GetDisplayRate()));
        QCOMPARE(receiver.blocks.first()->GetResults().size(), blockSize);
    }

    void valuesAreARealisticFieldInTheSelectedUnit()
    {
        CBlockReceiver receiver;
        connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
        // 200 samples at 1000 a second cover the 200 ms that the swing check below needs.
        SetParameters(CTrigger::IMMEDIATE, 1000, 200, 5, CUnits::MICRO_TESLA);
        Usb().StartMeasurement();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), 1, 5000);
        const CMeasureBlock& block = *receiver.blocks.first();
        // Both start outside the range the samples can have, so the first sample replaces both.
        double minimum = 1e9, maximum = -1e9;
        for (const QSharedPointer<CFieldIntensityResult>& sample : block.GetResults()) {
            QVERIFY(sample->GetB() > 20 && sample->GetB() < 100);  // tens of microtesla
            QVERIFY(std::abs(sample->GetB() - Magnitude(*sample)) < 1e-3);
            QVERIFY(sample->GetdB() > 0 && sample->GetdB() < 1);
            QVERIFY(sample->GetTemperature() > 1500 && sample->GetTemperature() < 3500);
            // NaN never compares equal to anything, itself included, so it has to be tested with
            // isnan.
            QVERIFY(std::isnan(sample->GetdBConverted()));
            minimum = std::min(minimum, double(sample->GetBz()));
            maximum = std::max(maximum, double(sample->GetBz()));
        }
        // The mains component makes the field swing by a few microtesla within 200 ms.
        QVERIFY2(maximum - minimum > 0.5, qPrintable(QString::number(maximum - minimum)));
        QVERIFY(block.GetBprime().GetZ() > 0.1);

        receiver.blocks.clear();
        SetParameters(CTrigger::IMMEDIATE, 1000, 20, 5, CUnits::ADC);
        Usb().StartMeasurement();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), 1, 5000);
        const tFlux counts = receiver.blocks.first()->GetResults().first()->GetBz();
        QCOMPARE(counts, std::round(counts));
        // In microtesla B had to stay below 100, so a single component above 100 can't be a value
        // that was left in that unit.
        QVERIFY(std::abs(counts) > 100);
    }

    // The same seed and the same calls give the same values, whatever the clock says.
    void deterministicUnderASeed()
    {
        QList<QSharedPointer<CInstrument>> twins;
        // Declared after the list, so it is destroyed first and the twin instruments outlive their
        // plug-in.
        std::unique_ptr<CInstrumentPlugin> twin = StartInstrumentPlugin(twins);
        QVERIFY(twin);
        QVERIFY(twins.at(0)->Connect());
        // Both instruments read the same parameter object, so their settings can't differ.
        twins.at(0)->SetMeasurementParameters(m_parameters.get());
        SetParameters(CTrigger::IMMEDIATE, 1000, 50, 5);

        QList<QSharedPointer<CMeasureBlock>> results;
        // The two runs follow each other, so their timestamps differ; only field and temperature
        // are compared. Each pass has its own receiver, whose destruction ends the connection.
        for (CInstrument* instrument : {&Usb(), twins.at(0).data()}) {
            CBlockReceiver receiver;
            connect(instrument, &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
            instrument->StartMeasurement();
            QTRY_COMPARE_WITH_TIMEOUT(receiver.blocks.size(), 1, 5000);
            results.append(receiver.blocks.first());
        }
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(results.at(0)->GetResults().at(i)->GetBx(), results.at(1)->GetResults().at(i)->GetBx());
            QCOMPARE(results.at(0)->GetResults().at(i)->GetTemperature(),
                     results.at(1)->GetResults().at(i)->GetTemperature());
        }
        twin->Stop();
    }

    void connectAndDisconnectHonourIsConnected()
    {
        CInstrument& serial = *m_instruments.at(1);
        QSignalSpy connected(&serial, &CInstrument::IsConnectedChanged);
        QVERIFY(serial.Connect());
        // Connecting again succeeds but must not signal a second time; the spy's count shows it.
        QVERIFY(serial.Connect());
        QCOMPARE(connected.count(), 1);
        serial.StartMeasurement();
        // Disconnecting in the middle of a measurement has to end the measurement too.
        serial.Disconnect();
        QVERIFY(!serial.GetIsConnected());
        QVERIFY(!serial.GetIsRunning());
        // Not connected: a start is refused and says why.
        serial.StartMeasurement();
        QVERIFY(!serial.GetIsRunning());
        QVERIFY(!serial.GetLastMessage().isEmpty());
    }

    // Uses the second instrument because init() has already connected the first. The plug-in
    // shares this process's environment, so qputenv reaches it without a restart.
    void testBuildsCanMakeConnectFailOrThrow()
    {
        CInstrument& serial = *m_instruments.at(1);
        qputenv("QUVEXAL_SIMULATED_CONNECT", "fail");
        QVERIFY(!serial.Connect());
        QVERIFY(!serial.GetIsConnected());
        qputenv("QUVEXAL_SIMULATED_CONNECT", "throw");
        QVERIFY_EXCEPTION_THROWN(serial.Connect(), std::exception);
        // The environment lasts for the whole process and would affect later tests. The connect
        // that follows also shows that neither failure left the instrument unusable.
        qunsetenv("QUVEXAL_SIMULATED_CONNECT");
        QVERIFY(serial.Connect());
    }

    // Shutdown order: the plug-in (and its provider) go first, the program still holds the
    // instruments; the operation's parameters may be gone too. Nothing may dangle.
    void instrumentOutlivesItsPluginAndItsParameters()
    {
        CBlockReceiver receiver;
        // This reference of the test's own keeps the instrument alive whatever the plug-in and the
        // list let go of.
        QSharedPointer<CInstrument> usb = m_instruments.at(0);
        connect(usb.data(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
        SetParameters(CTrigger::CONTINUOUS, 1000, 10, 50);
        usb->StartMeasurement();
        QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 1, 5000);

        m_plugin->Stop();
        m_plugin.reset();
        QVERIFY(!usb->GetIsRunning());
        m_parameters.reset();
        // The instrument was given a raw pointer, so it has to notice that the parameters were
        // destroyed and report null instead of the old address.
        QVERIFY(usb->GetMeasurementParameters() == nullptr);

        receiver.blocks.clear();
        usb->StartMeasurement();  // falls back to its own defaults
        QTRY_VERIFY_WITH_TIMEOUT(receiver.blocks.size() >= 1, 5000);
        usb->StopMeasurement();
        m_instruments.clear();
    }

    // With the simulated stage, the instrument measures the field where the probe is: close to
    // the bench's magnet it is much stronger than at the far corner.
    void stopAndGoMapperMovesTheProbeThroughTheBenchField()
    {
        const auto create =
            Resolve<CreateMapperPluginFunction>("mapper", "quvexal_simulated_mapper_stopandgo", "CreateMapperPlugin");
        QVERIFY(create);
        std::unique_ptr<CMapperPlugin> plugin(create());
        QCOMPARE(plugin->Mode, 2);
        auto* stage = dynamic_cast<CMapperPluginStopAndGo*>(plugin.get());
        QVERIFY(stage);
        QVERIFY(!plugin->Name.isEmpty());
        plugin->Start();

        // Moves the stage, takes one block there and returns B of its first sample. QVERIFY can't
        // be used in a lambda that returns a value, so failures come back as negative numbers: -1
        // for the move, -2 for the position reached, -3 for a missing block.
        const auto fieldAt = [&](double x, double y, double z) {
            CPosition position;
            position.SetX(x);
            position.SetY(y);
            position.SetZ(z);
            QSignalSpy ready(stage, &CMapperPluginStopAndGo::Ready);
            stage->MoveTo(position, COrientation());
            // Exactly one Ready is expected for a move. It has to arrive through the event loop
            // after MoveTo() returns, or the wait times out.
            if (!ready.wait(5000) || ready.count() != 1) {
                return -1.0;
            }
            if (stage->GetPosition().GetX() != x || stage->GetPosition().GetZ() != z) {
                return -2.0;
            }
            CBlockReceiver receiver;
            connect(&Usb(), &CInstrument::OnNewMeasureBlock, &receiver, &CBlockReceiver::OnNewMeasure);
            SetParameters(CTrigger::IMMEDIATE, 1000, 20, 5);
            Usb().StartMeasurement();
            if (!QTest::qWaitFor([&] { return !receiver.blocks.isEmpty(); }, 5000)) {
                return -3.0;
            }
            return double(receiver.blocks.first()->GetResults().first()->GetB());
        };
        const double nearMagnet = fieldAt(60, 40, -20);
        const double farAway = fieldAt(200, 150, 20);
        QVERIFY2(nearMagnet > 2 * farAway, qPrintable(QStringLiteral("%1 %2").arg(nearMagnet).arg(farAway)));
        // Also catches the error codes: if both calls failed, -1 > 2 * -3 would satisfy the
        // comparison above, but no negative number passes here.
        QVERIFY(farAway > 20);
        plugin->Stop();
    }

    void onTheFlyMapperAsksForMeasurementsAlongItsPath()
    {
        const auto create =
            Resolve<CreateMapperPluginFunction>("mapper", "quvexal_simulated_mapper_onthefly", "CreateMapperPlugin");
        QVERIFY(create);
        std::unique_ptr<CMapperPlugin> plugin(create());
        QCOMPARE(plugin->Mode, 1);
        auto* tracker = dynamic_cast<CMapperPluginOnTheFly*>(plugin.get());
        QVERIFY(tracker);
        QVERIFY(!dynamic_cast<CMapperPluginStopAndGo*>(plugin.get()));

        QList<double> xs;
        // Queued delivery appends to xs on the test's thread, whichever thread the mapper emits
        // from. The arguments are copied into the event, so both types must be known to Qt's
        // meta-type system.
        connect(
            tracker, &CMapperPluginOnTheFly::Acquire, this,
            [&xs](CPosition position, COrientation) { xs.append(position.GetX()); }, Qt::QueuedConnection);
        plugin->Start();
        QTRY_VERIFY_WITH_TIMEOUT(xs.size() >= 3, 5000);
        plugin->Stop();
        QVERIFY(xs.at(2) > xs.at(1));  // moving along the first line
        // The mapper may have moved on since the last request that was delivered, so the positions
        // need only be close.
        QVERIFY(std::abs(tracker->GetPosition().GetX() - xs.last()) < 10.0);
    }

    void triggerCountsItsCalls()
    {
        const auto create =
            Resolve<CreateTriggerPluginFunction>("trigger", "quvexal_simulated_trigger", "CreateTriggerPlugin");
        QVERIFY(create);
        std::unique_ptr<CTriggerPlugin> trigger(create());
        QVERIFY(!trigger->Name.isEmpty());
        trigger->Start();
        trigger->Stop();
        trigger->Start();
        trigger->OnCloseRequested();
        // The counters are read by name, so the concrete class isn't needed here. An unknown
        // property would read as 0, so these non-zero values also show that the properties exist.
        QCOMPARE(trigger->property("StartCount").toInt(), 2);
        QCOMPARE(trigger->property("StopCount").toInt(), 1);
        QCOMPARE(trigger->property("CloseRequestCount").toInt(), 1);
    }
};

// Creates a QCoreApplication without a display; the "GUI thread" of these tests is simply the main
// thread.
QTEST_GUILESS_MAIN(tst_SimulatedPlugins)
#include "tst_SimulatedPlugins.moc"
