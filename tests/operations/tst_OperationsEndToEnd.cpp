// SPDX-License-Identifier: GPL-3.0-or-later
// The engine end to end, without any QML: the simulated plug-ins loaded from the build's
// plug-in folders as the program loads them, a measurement recorded, saved, loaded into a
// fresh operation and replayed, and a 2 x 2 x 2 stop-and-go mapping run saved.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "tests/common/CSimulatedEngine.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPluginStopAndGo.h"

namespace {

/// Settings of a fast run: blocks of `blockSize` samples at `rate` Hz.
void SetFastAcquisition(CMeasurementParameters& parameters, double rate, int blockSize)
{
    // The four writes below sit between switching the configuration off and on again because the
    // values depend on one another: acquisition rate = block size x display rate. Keep new writes
    // inside this pair.
    parameters.SetApplyConfiguration(false);
    // The immediate trigger has an acquisition rate of its own. Writing the same value to both
    // rates makes the helper independent of the trigger mode in force.
    parameters.SetImmediateAcquisitionRate(rate);
    parameters.SetAcquisitionRate(rate);
    // One display update per block: 1000 Hz in blocks of 20 samples gives 50 Hz, in blocks of 10
    // samples 100 Hz.
    parameters.SetDisplayRate(rate / blockSize);
    parameters.SetBlockSize(blockSize);
    parameters.SetApplyConfiguration(true);
}

}  // namespace

// Both tests share one running engine and one temporary folder, and Qt Test runs them in the order
// they are declared. Blocks arrive through the event loop while a test waits, so progress is
// polled with the QTRY macros and a time limit instead of being read straight after a call.
class tst_OperationsEndToEnd : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object goes, so the saved recordings leave nothing
    // behind.
    QTemporaryDir m_dir;
    CSimulatedEngine m_engine;

private slots:
    void initTestCase() { m_engine.Start(CSimulatedEngine::Options()); }

    void cleanupTestCase() { m_engine.Stop(); }

    void measureRecordSaveLoadReplay()
    {
        COperationMeasure& measure = *m_engine.Manager().GetOperationMeasure();
        QVERIFY(m_engine.Manager().ConfirmOperationChange(&measure));
        m_engine.Manager().SetActiveOperation(&measure);
        // A comparison of pointers: the instrument works on the very parameter object of the
        // active operation, so the settings written next reach it without another call.
        QCOMPARE(m_engine.Instrument()->GetMeasurementParameters(), measure.MeasurementParameters());
        SetFastAcquisition(*measure.MeasurementParameters(), 1000.0, 20);

        CRecordingManagerMeasure& recording = *measure.GetRecordingManager();
        // Connected before the session starts, so the first live block is counted too.
        QSignalSpy live(&measure, &COperationMeasure::NewMeasure);
        measure.StartSession();  // "Resume"
        QVERIFY(measure.GetSessionInProgress());
        QTRY_VERIFY_WITH_TIMEOUT(live.count() >= 2, 3000);

        recording.ResetRecord();  // "Record"
        // No event is processed between the reset and this check, so a block waiting in the queue
        // cannot slip in and raise the count.
        QCOMPARE(recording.GetNumBlocks(), 0);
        // At least five, not exactly five: several blocks can arrive between two polls.
        QTRY_VERIFY_WITH_TIMEOUT(recording.GetNumBlocks() >= 5, 5000);
        recording.StopRecord();
        measure.StopSession();
        QVERIFY(!m_engine.Instrument()->GetIsRunning());
        QTest::qWait(50);  // blocks already queued by the driver thread arrive and are kept
        QVERIFY(measure.HasUnsavedData());

        // The leave-operation question protects the recording.
        QVERIFY(!m_engine.Manager().ConfirmOperationChange(
            m_engine.Manager().GetOperationMapping()));  // no provider: Cancel

        const QString path = m_dir.filePath(QStringLiteral("run_measurement.qrd.xml"));
        recording.Save(path);
        QVERIFY(QFile::exists(path));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("run_measurement.qrd.csv"))));
        QVERIFY(!measure.HasUnsavedData());
        // Read after the wait above, once queued blocks have been delivered. The replay range and
        // the block counts below rest on this number.
        const int recorded = recording.GetNumBlocks();
        const auto& kept = recording.GetDataSet()->GetMeasureBlocks();
        const float firstBx = kept.front()->GetResults().first()->GetBx();
        const int samples = kept.front()->GetResults().size();

        // A fresh operation loads the file and replays it, block by block.
        COperationMeasure fresh(&m_engine.Settings(), &m_engine.Plugins(), &m_engine.Supervisor());
        CRecordingManagerMeasure& replay = *fresh.GetRecordingManager();
        QVERIFY(replay.Load(path));
        QCOMPARE(replay.GetNumBlocks(), recorded);
        QList<QSharedPointer<CMeasureBlock>> replayed;
        // The lambda holds references to locals of this test, and the connection ends when `fresh`
        // is destroyed with them.
        connect(&fresh, &COperationMeasure::NewMeasure, this, [&](QSharedPointer<CMeasureBlock> block) {
            replayed.append(block);
            replay.SetIsProcessingBlock(false);  // the page has drawn it
        });
        replay.SetStartReplayIndex(0);
        // Replay indices start at 0 and the end is included: five recorded blocks are replayed as
        // 0 to 4.
        replay.SetEndReplayIndex(recorded - 1);
        replay.SetTimeWarp(50.0);
        replay.StartReplay();
        QTRY_COMPARE_WITH_TIMEOUT(replayed.size(), recorded, 10000);
        QCOMPARE(replay.GetNumBlocks(), recorded);  // replayed blocks are not added again
        QCOMPARE(replayed.first()->GetResults().size(), samples);
        // The value has been through a file, so a relative error is allowed: for a Bx of 0.5 up to
        // 0.00005. A recorded Bx of exactly 0 must come back as 0.
        QVERIFY(qAbs(replayed.first()->GetResults().first()->GetBx() - firstBx) <= qAbs(firstBx) * 1e-4f);
    }

    void stopAndGoMappingTwoByTwoByTwo()
    {
        COperationMapping& mapping = *m_engine.Manager().GetOperationMapping();
        m_engine.Manager().SetActiveOperation(&mapping);
        QCOMPARE(m_engine.Manager().GetActiveOperation(), &mapping);
        QVERIFY(QFile::exists(ApplicationConstants::AppDataFolder + QStringLiteral("/QuvexalMeasureSettings.xml")));
        QCOMPARE(mapping.MeasurementParameters()->GetTriggerMode(), CTrigger::IMMEDIATE);
        SetFastAcquisition(*mapping.MeasurementParameters(), 1000.0, 10);

        CMapperPlugin* stage = nullptr;
        // The mapper is picked by its mode, not by name. The loop does not stop at a match, so
        // with several stop-and-go mappers the last one is taken.
        for (CMapperPlugin* mapper : *mapping.GetMapperPlugins()) {
            if (mapper->Mode == CMapperPlugin::kModeStopAndGo) {
                stage = mapper;
            }
        }
        QVERIFY2(stage != nullptr, "the simulated stop-and-go mapper was not built");
        CMappingParameters& parameters = *mapping.GetMappingParameters();
        parameters.SetSelectedMapper(stage);
        CMapperPositionSourceCartesian* grid = parameters.GetMapperSourceCartesian();
        // From 0 to 10 in steps of 10 gives two points per axis, both ends included, hence 2 x 2 x
        // 2 = 8 points.
        for (CAxisStepSeries* axis : {grid->GetX(), grid->GetY(), grid->GetZ()}) {
            axis->SetStart(0.0);
            axis->SetStop(10.0);
            axis->SetStepSize(10.0);
        }
        parameters.SetMapperSource(grid);
        QCOMPARE(grid->GetPointCount(), 8);

        CRecordingManagerMapping& recording = *mapping.GetRecordingManager();
        // The reverse of the measurement test: recording is armed before the session starts, so
        // the block of the first grid point is kept.
        recording.ResetRecord();
        mapping.StartSession();
        QVERIFY(mapping.GetSessionInProgress());
        // Nothing here stops the session. It has to end by itself after the last point, and the
        // recording with it.
        QTRY_VERIFY_WITH_TIMEOUT(!mapping.GetSessionInProgress(), 15000);
        QVERIFY(!recording.GetIsRecording());

        const auto& blocks = recording.GetDataSet()->GetMeasureBlocks();
        QCOMPARE(int(blocks.size()), 8);
        QList<QList<double>> positions;
        for (const auto& block : blocks) {
            positions.append({block->GetPosition().GetX(), block->GetPosition().GetY(), block->GetPosition().GetZ()});
            QVERIFY(!block->GetResults().isEmpty());
        }
        // The order counts as well as the values: Z runs fastest and X slowest, so the block at
        // index 5 (4 + 0 + 1) stands at {10, 0, 10}.
        const QList<QList<double>> expected = {{0, 0, 0},  {0, 0, 10},  {0, 10, 0},  {0, 10, 10},
                                               {10, 0, 0}, {10, 0, 10}, {10, 10, 0}, {10, 10, 10}};
        QCOMPARE(positions, expected);
        // The field differs from point to point: the probe really moved through the magnet's field.
        QVERIFY(blocks.front()->GetResults().first()->GetBx() != blocks.back()->GetResults().first()->GetBx());
        QVERIFY(mapping.HasUnsavedData());

        const QString path = m_dir.filePath(QStringLiteral("grid_mapping.qrd.xml"));
        recording.Save(path);
        QVERIFY(!mapping.HasUnsavedData());
        // Built on the engine's shared services but with a recording of its own, so the positions
        // checked below can come only from the file.
        COperationMapping fresh(&m_engine.Settings(), &m_engine.Plugins(), &m_engine.Supervisor());
        QVERIFY(fresh.GetRecordingManager()->Load(path));
        const auto& loaded = fresh.GetRecordingManager()->GetDataSet()->GetMeasureBlocks();
        QCOMPARE(int(loaded.size()), 8);
        QCOMPARE(loaded.back()->GetPosition().GetZ(), 10.0);
    }
};

// Needs no display, but still provides the event loop that the timed waits depend on.
QTEST_GUILESS_MAIN(tst_OperationsEndToEnd)
#include "tst_OperationsEndToEnd.moc"
