// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement table model in its Meter and Mapping forms: which block it shows, its own
// copy of the rows, the live mapping window, the roles and the notifications.

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

#include "presentation/tables/CMeasureBlockData.h"
#include "tests/charts/ChartBench.h"

using namespace ChartBench;

namespace {

// The role alone picks the value, so column 0 serves for every field. A row outside the table
// gives an invalid index and with it an invalid QVariant, which the tests rely on.
QVariant Cell(const CMeasureBlockData& model, int row, int role) { return model.data(model.index(row, 0), role); }

}  // namespace

// Each test declares its bench before the model, and the model before its tester. They are
// destroyed in reverse order, so the dataset and the manager outlive the model that was given
// them.
class tst_CMeasureBlockData : public QObject
{
    Q_OBJECT

private slots:
    void meterFormShowsOneBlock_data()
    {
        QTest::addColumn<bool>("playingBack");
        QTest::addColumn<int>("replayIndex");
        QTest::addColumn<float>("firstB");
        // The replay index counts from 0 and matters only during playback. Of three blocks
        // starting at 10, 20 and 30, index 1 is the second, while index 9 does not exist and falls
        // back to the newest.
        QTest::newRow("newest") << false << 0 << 30.0f;
        QTest::newRow("replay position") << true << 1 << 20.0f;
        QTest::newRow("replay position outside") << true << 9 << 30.0f;
    }

    void meterFormShowsOneBlock()
    {
        QFETCH(bool, playingBack);
        QFETCH(int, replayIndex);
        QFETCH(float, firstB);
        Bench bench;
        CRecordingManagerMeasure* manager = bench.measure.GetRecordingManager();
        CDataSetMeasurement* dataset = manager->GetDataSet();
        {
            // Built on a dataset without blocks, the model must simply have no rows. The inner
            // scope ends it before the first block is added.
            CMeasureBlockData empty(dataset, manager);
            QCOMPARE(empty.rowCount(), 0);
        }
        for (int b = 1; b <= 3; ++b) {
            dataset->AddMeasureBlock(MakeBlock({10.0f * b, 10.0f * b + 1}, b, 0.5));
        }
        manager->SetIsPlayingBack(playingBack);
        manager->SetReplayIndex(replayIndex);
        // The blocks, the playback flag and the replay index are all set before this line, because
        // the model picks its block on construction: no SetMeasureBlock() follows.
        CMeasureBlockData model(dataset, manager);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 7);
        QCOMPARE(Cell(model, 0, CMeasureBlockData::BRole).toFloat(), firstB);
        QCOMPARE(Cell(model, 1, CMeasureBlockData::BRole).toFloat(), firstB + 1);
        QVERIFY(!Cell(model, 2, CMeasureBlockData::BRole).isValid());
    }

    void rolesOfASample()
    {
        Bench bench;
        CRecordingManagerMeasure* manager = bench.measure.GetRecordingManager();
        CMeasureBlockData model(manager->GetDataSet(), manager);
        // The start lies 42 ns past a whole second, which the timestamp text has to show in full.
        auto block = MakeBlock({1.5f}, 2.000000042, 1.0);
        block->GetResults()[0]->SetTemperature(812);
        block->GetResults()[0]->SetdBConverted(0.25f);
        model.SetMeasureBlock(block);
        const QHash<int, QByteArray> names = model.roleNames();
        // The numbers are written out because views find the roles by name: 257 is Qt::UserRole +
        // 1, and a role inserted or moved in the enum would shift those after it.
        QCOMPARE(names.value(257), QByteArray("Timestamp"));
        QCOMPARE(names.value(264), QByteArray("T"));
        QCOMPARE(names.value(270), QByteArray("Yaw"));
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(kEpoch + 2, Qt::UTC);
        // QDateTime resolves only milliseconds, so the nine digits of the nanoseconds are appended
        // to its text.
        QCOMPARE(Cell(model, 0, CMeasureBlockData::TimestampRole).toString(),
                 stamp.toString("yyyy.MM.ddTHH:mm:ss") + ".000000042");
        QCOMPARE(Cell(model, 0, CMeasureBlockData::BRole).toFloat(), 1.5f);
        QCOMPARE(Cell(model, 0, CMeasureBlockData::ByRole).toFloat(), 3.0f);
        QCOMPARE(Cell(model, 0, CMeasureBlockData::dBRole).toFloat(), 0.25f);
        QCOMPARE(Cell(model, 0, CMeasureBlockData::TRole).toUInt(), 812u);
        // A block of the Meter form has no position or orientation, so these roles stay invalid
        // instead of reading 0. The loop relies on the roles from X to Yaw being numbered
        // consecutively.
        for (int role = CMeasureBlockData::XRole; role <= CMeasureBlockData::YawRole; ++role) {
            QVERIFY(!Cell(model, 0, role).isValid());
        }
        QVERIFY(!Cell(model, 0, Qt::DisplayRole).isValid());
        QVERIFY(!Cell(model, -1, CMeasureBlockData::BRole).isValid());
    }

    void rowsOutliveTheDataset()
    {
        Bench bench;
        CRecordingManagerMeasure* manager = bench.measure.GetRecordingManager();
        CDataSetMeasurement* dataset = manager->GetDataSet();
        CMeasureBlockData model(dataset, manager);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        manager->SetIsRecording(true);
        auto block = MakeBlock({4, 5, 6}, 0.0, 0.1);
        dataset->AddMeasureBlock(block);
        model.Clear();
        // While recording, the model is not static. The flags are changed before Clear() and
        // SetMeasureBlock() run again below, and only after that is IsStatic() expected to be
        // true.
        model.SetMeasureBlock(block);
        QVERIFY(!model.IsStatic());
        // The dataset moves on (here: it is emptied); the table still shows its block.
        dataset->Clear();
        QCOMPARE(Cell(model, 2, CMeasureBlockData::BRole).toFloat(), 6.0f);
        // Stopped with data kept: the rows are a copy.
        manager->SetIsRecording(false);
        manager->SetIsIdleWithData(true);
        model.Clear();
        model.SetMeasureBlock(block);
        QVERIFY(model.IsStatic());
        QCOMPARE(model.rowCount(), 3);
    }

    void liveMappingFollowsTheDatasetWindow()
    {
        Bench bench;
        // The window is counted in samples: 30 samples at 10 per block make 3 blocks. The block
        // size is read back below because the window expected here depends on it.
        bench.settings.setMappingMaxMeasurementCount(30);
        CRecordingManagerMapping* manager = bench.mapping.GetRecordingManager();
        CDataSetMapping* dataset = manager->GetDataSet();
        bench.MappingParameters()->SetBlockSize(10);
        QCOMPARE(bench.MappingParameters()->GetBlockSize(), 10);
        CMeasureBlockData model(dataset, manager);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QList<QSharedPointer<CMeasureBlockMapping>> blocks;
        for (int b = 0; b < 4; ++b) {
            auto block = MappingBlock(10, b, 0.01, b, 2.0 * b, 3.0 * b, 100.0f * b);
            block->GetOrientation().SetPitch(10.0 * b);
            blocks << block;
            // The block goes into the dataset first and then into the model, so the dataset has
            // already dropped its oldest block when the model adjusts its rows to the window.
            dataset->AddMeasureBlock(block);
            model.SetMeasureBlockMapping(block);
        }
        QCOMPARE(dataset->BlockCount(), 3);
        QCOMPARE(model.rowCount(), 3);
        // The first row is now the second block, with its last sample and its pose.
        QCOMPARE(Cell(model, 0, CMeasureBlockData::BRole).toFloat(), 109.0f);
        QCOMPARE(Cell(model, 0, CMeasureBlockData::YRole).toDouble(), 2.0);
        QCOMPARE(Cell(model, 0, CMeasureBlockData::PitchRole).toDouble(), 10.0);
        QCOMPARE(Cell(model, 2, CMeasureBlockData::ZRole).toDouble(), 9.0);
        // Replayed rows accumulate without following the window.
        manager->SetIsPlayingBack(true);
        model.Clear();
        for (const auto& block : blocks) {
            model.SetMeasureBlockMapping(block);
        }
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(Cell(model, 3, CMeasureBlockData::XRole).toDouble(), 3.0);
    }

    void mappingRowsInOneBatch_data()
    {
        QTest::addColumn<bool>("playingBack");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<float>("firstB");
        // The count is taken from the front of the queue and then cut to the window: of blocks 0
        // to 4 the last three remain, and block 2 ends on 200 + 9 = 209.
        QTest::newRow("live, the window") << false << 5 << 3 << 209.0f;
        // Two blocks fit into the window, so blocks 0 and 1 both stay and the first row ends on 9.
        QTest::newRow("live, fewer") << false << 2 << 2 << 9.0f;
        QTest::newRow("replay, all") << true << 5 << 5 << 9.0f;
        // A count larger than the queue is limited to its 5 blocks.
        QTest::newRow("count beyond the queue") << true << 50 << 5 << 9.0f;
        QTest::newRow("nothing") << true << 0 << 0 << 0.0f;
    }

    void mappingRowsInOneBatch()
    {
        QFETCH(bool, playingBack);
        QFETCH(int, count);
        QFETCH(int, rows);
        QFETCH(float, firstB);
        Bench bench;
        bench.settings.setMappingMaxMeasurementCount(30);
        CRecordingManagerMapping* manager = bench.mapping.GetRecordingManager();
        bench.MappingParameters()->SetBlockSize(10);
        manager->SetIsPlayingBack(playingBack);
        // A queue of 5 blocks (as a loaded record holds them); the live window is 3 blocks.
        CDataSetMapping::BlockQueue blocks;
        for (int b = 0; b < 5; ++b) {
            blocks.push_back(MappingBlock(10, b, 0.01, b, 0.0, 0.0, 100.0f * b));
            manager->GetDataSet()->AddMeasureBlock(blocks.back());
        }
        CMeasureBlockData model(manager->GetDataSet(), manager);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.SetMeasureBlocksMapping(blocks, count);
        QCOMPARE(model.rowCount(), rows);
        // The whole batch is announced as a single insertion, whatever its size. An empty batch
        // must announce nothing, since there is no valid row range to report.
        QCOMPARE(inserted.count(), rows > 0 ? 1 : 0);
        if (rows > 0) {
            QCOMPARE(Cell(model, 0, CMeasureBlockData::BRole).toFloat(), firstB);
        }
        // Live: a further batch keeps the window, dropping the oldest rows in one removal.
        if (!playingBack && rows > 0) {
            QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
            // Adds blocks 0 and 1 again. After the first data row the table held blocks 2, 3 and
            // 4, so 2 and 3 go and 4, 0, 1 remain, with block 1 ending on 109.
            model.SetMeasureBlocksMapping(blocks, 2);
            QCOMPARE(model.rowCount(), 3);
            QVERIFY(removed.count() <= 1);
            QCOMPARE(Cell(model, 2, CMeasureBlockData::BRole).toFloat(), 109.0f);
        }
    }

    void notifications()
    {
        Bench bench;
        CRecordingManagerMeasure* manager = bench.measure.GetRecordingManager();
        CMeasureBlockData model(manager->GetDataSet(), manager);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies are never cleared, so the counts below are running totals over the whole test.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Refreshing or clearing an empty table has no rows to report, so it must not send any
        // signal.
        model.RefreshRows();
        model.Clear();
        QCOMPARE(changed.count() + removed.count() + inserted.count(), 0);
        model.SetMeasureBlock(MakeBlock({1, 2, 3}, 0.0, 0.1));
        QCOMPARE(inserted.count(), 1);
        model.RefreshRows();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(removed.count(), 0);
        model.Clear();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 0);

        // A block in place of one as long changes the rows in place; another length replaces them.
        model.ReplaceMeasureBlock(MakeBlock({1, 2, 3}, 0.0, 0.1));
        QCOMPARE(inserted.count(), 2);
        const auto same = MakeBlock({4, 5, 6}, 1.0, 0.1);
        model.ReplaceMeasureBlock(same);
        QCOMPARE(changed.count(), 2);
        // The total is one removal from Clear() and two insertions. Filling an empty table removes
        // nothing, and a block of equal length only reports changed data, so a view can keep its
        // scroll position and selection.
        QCOMPARE(removed.count() + inserted.count(), 3);
        QCOMPARE(model.data(model.index(2, 0), CMeasureBlockData::BRole).toFloat(), same->GetResults()[2]->GetB());
        // Going from 3 rows to 2 cannot be done in place: the old rows are removed and the new
        // ones inserted, one signal each.
        model.ReplaceMeasureBlock(MakeBlock({7, 8}, 2.0, 0.1));
        QCOMPARE(removed.count(), 2);
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(model.rowCount(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_CMeasureBlockData)
#include "tst_CMeasureBlockData.moc"
