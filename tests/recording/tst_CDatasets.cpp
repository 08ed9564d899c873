// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "RecordingTestUtils.h"
#include "app/shell/settings/CSettings.h"
#include "engine/data/CBackgroundRelease.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "types/parameters/CMeasurementParameters.h"

using namespace RecordingTest;

// The bounded windows: whole blocks, newest kept, caps from the settings.
class tst_CDatasets : public QObject
{
    Q_OBJECT
private slots:
    void measurementWindow_data()
    {
        QTest::addColumn<qulonglong>("cap");
        QTest::addColumn<QList<int>>("blockSizes");
        QTest::addColumn<int>("keptBlocks");
        QTest::addColumn<qulonglong>("keptSamples");
        // The third block makes 1200, above 1000, so the oldest 400 go and 800 stay.
        QTest::newRow("1000 cap, three blocks of 400 keep two") << 1000ull << QList<int>{400, 400, 400} << 2 << 800ull;
        // The newest block stays even when it alone exceeds the cap; otherwise the window would be
        // empty right after an add.
        QTest::newRow("one block above the cap stays alone") << 1000ull << QList<int>{1500} << 1 << 1500ull;
        // 1500 + 10 is above 1000, so the older block goes whole and 10 samples remain.
        QTest::newRow("the next block removes the oversized one") << 1000ull << QList<int>{1500, 10} << 1 << 10ull;
        // Trimming starts above the cap, not at it.
        QTest::newRow("exactly at the cap keeps all") << 1000ull << QList<int>{500, 500} << 2 << 1000ull;
        // The sum is 0 + 0 + 10, equal to the cap, so the empty blocks in front have no reason to
        // leave.
        QTest::newRow("empty blocks count nothing") << 10ull << QList<int>{0, 0, 10} << 3 << 10ull;
    }
    void measurementWindow()
    {
        QFETCH(qulonglong, cap);
        QFETCH(QList<int>, blockSizes);
        QFETCH(int, keptBlocks);
        QFETCH(qulonglong, keptSamples);
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setMeasurementMaxMeasurementCount(cap);
        CDataSetMeasurement dataset(&settings);
        QSharedPointer<CMeasureBlock> last;
        for (int size : blockSizes) {
            last = MakeBlock(Noon(), size);
            dataset.AddMeasureBlock(last);
        }
        QCOMPARE(dataset.BlockCount(), keptBlocks);
        QCOMPARE(dataset.GetResultsCount(), keptSamples);
        // Compares the pointers: the block at the back is the very one added last, so trimming
        // takes from the front.
        QCOMPARE(dataset.GetMeasureBlocks().back(), last);
    }

    // Blocks that leave the window, and the blocks of a cleared window, are deleted later on the
    // same thread, a slice per pass of the event loop: a big block's samples would otherwise cost
    // the handler that adds the next block. No thread of the program's own does it.
    void blocksLeavingTheWindowAreDeletedLater()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        // With blocks of 6, a second one makes 12 and pushes the first out. Three adds therefore
        // leave one block in the window and two waiting for deletion.
        settings.setMeasurementMaxMeasurementCount(10);
        CDataSetMeasurement dataset(&settings);
        QList<QThread*> deletedOn;
        for (int i = 0; i < 3; ++i) {
            const QSharedPointer<CMeasureBlock> block = MakeBlock(Noon().addSecs(i), 6);
            // The connection has no receiver object, so the lambda runs directly in whichever
            // thread deletes the sample, and currentThread() names that thread. One watched sample
            // per block is enough to count blocks.
            QObject::connect(block->GetResults().first().data(), &QObject::destroyed,
                             [&deletedOn] { deletedOn << QThread::currentThread(); });
            dataset.AddMeasureBlock(block);
        }
        QCOMPARE(dataset.BlockCount(), 1);
        QCOMPARE(deletedOn.size(), 0);  // not while the block was being added
        // QTRY_COMPARE runs the event loop while it waits, and that is what lets the queued
        // release proceed.
        QTRY_COMPARE(deletedOn.size(), 2);
        QCOMPARE(CBackgroundRelease::Pending(), std::size_t{0});
        dataset.Clear();
        // Clear only queues the last block: the count is still 2 until something works the queue
        // off.
        QCOMPARE(deletedOn.size(), 2);
        // Drain finishes the pending release before it returns, without a pass of the event loop,
        // so the count can be checked directly.
        CBackgroundRelease::Drain();
        QCOMPARE(deletedOn.size(), 3);
        for (QThread* thread : qAsConst(deletedOn)) {
            QCOMPARE(thread, QThread::currentThread());
        }
    }

    // Big hand-overs, loose samples or a whole block nobody else holds, are released in slices:
    // a pass of the event loop lets other events in before the last sample is gone.
    void releaseLetsOtherEventsIn_data()
    {
        QTest::addColumn<bool>("asBlock");
        QTest::newRow("loose samples") << false;
        QTest::newRow("one block") << true;
    }
    void releaseLetsOtherEventsIn()
    {
        QFETCH(bool, asBlock);
        std::vector<QSharedPointer<CFieldIntensityResult>> samples;
        auto block = QSharedPointer<CMeasureBlock>::create();
        // Enough samples that the release cannot finish in its first slice; with a small number
        // the timer below would find the first sample already gone.
        for (int i = 0; i < 200000; ++i) {
            const auto sample = QSharedPointer<CFieldIntensityResult>::create();
            if (asBlock) {
                block->AppendResult(sample);
            } else {
                samples.push_back(sample);
            }
        }
        // Released from the end: the first sample goes last.
        const QPointer<CFieldIntensityResult> first =
            asBlock ? block->GetResults().first().data() : samples.front().data();
        // The move gives up the test's own reference. With a copy still held here the samples
        // would outlive the release and the last check would fail.
        if (asBlock) {
            CBackgroundRelease::Release(std::move(block));
        } else {
            CBackgroundRelease::Release(std::move(samples));
        }
        bool otherEventRan = false;
        bool firstAliveThen = false;
        // Queued after the release was handed over. When it runs, the first sample must still
        // exist, which shows that the event loop got a turn between two slices.
        QTimer::singleShot(0, [&] {
            otherEventRan = true;
            firstAliveThen = !first.isNull();
        });
        QTRY_COMPARE(CBackgroundRelease::Pending(), std::size_t{0});
        QVERIFY(otherEventRan);
        QVERIFY(firstAliveThen);
        // The QPointer watches without owning, so null here means the sample was really deleted.
        QVERIFY(first.isNull());
    }

    void mappingWindow_data()
    {
        QTest::addColumn<qulonglong>("cap");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("kept");
        QTest::addColumn<qulonglong>("count");
        // The window is counted in blocks: 100 / 30 gives 3 in whole numbers, so 3 of the 5 added
        // stay.
        QTest::newRow("100 samples at 30 per block keep 3") << 100ull << 30 << 5 << 3 << 3ull;
        // 100 / 200 would be 0 blocks; the newest one is kept all the same.
        QTest::newRow("block size above the cap keeps 1") << 100ull << 200 << 4 << 1 << 1ull;
        // Without a block size there is no number of blocks to derive from the cap, so nothing is
        // trimmed.
        QTest::newRow("block size 0 grows, count untouched") << 100ull << 0 << 7 << 7 << 0ull;
    }
    void mappingWindow()
    {
        QFETCH(qulonglong, cap);
        QFETCH(int, blockSize);
        QFETCH(int, added);
        QFETCH(int, kept);
        QFETCH(qulonglong, count);
        CSettings settings(QCoreApplication::applicationDirPath());
        settings.setMappingMaxMeasurementCount(cap);
        // Declared before the dataset, which is given its address, so it is destroyed after it.
        CMeasurementParameters parameters;
        parameters.SetApplyConfiguration(false);
        parameters.SetBlockSize(blockSize);
        CDataSetMapping dataset(&settings);
        dataset.SetMeasurementParameters(&parameters);
        for (int i = 0; i < added; ++i) {
            // The blocks hold 2 samples whatever blockSize says: the limit follows from the
            // parameters, not from the samples found. The count is one per block, 3 in the first
            // row and not 6.
            dataset.AddMeasureBlock(MakeBlock<CMeasureBlockMapping>(Noon(), 2));
        }
        QCOMPARE(dataset.BlockCount(), kept);
        QCOMPARE(dataset.GetResultsCount(), count);
    }

    // QML and the chart models reach the blocks through the constant property.
    void blocksArePublishedAsProperty()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        CDataSetMeasurement measurement(&settings);
        CDataSetMapping mapping(&settings);
        measurement.AddMeasureBlock(MakeBlock(Noon(), 2));
        mapping.AddMeasureBlock(MakeBlock<CMeasureBlockMapping>(Noon(), 2));
        for (QObject* dataset : {static_cast<QObject*>(&measurement), static_cast<QObject*>(&mapping)}) {
            const QMetaObject* meta = dataset->metaObject();
            // An unknown name gives index -1 and an invalid property, which the next check
            // catches.
            const QMetaProperty property = meta->property(meta->indexOfProperty("MeasureBlocks"));
            QVERIFY(property.isValid());
            QVERIFY(property.isConstant());
            QVERIFY(!property.isWritable());
        }
        auto* blocks = measurement.property("MeasureBlocks").value<CDataSetMeasurement::BlockQueue*>();
        // The property hands out the address of the dataset's own container, not a copy, so
        // readers see later changes.
        QCOMPARE(blocks, &measurement.GetMeasureBlocks());
        QCOMPARE(blocks->size(), std::size_t(1));
        auto* mappingBlocks = mapping.property("MeasureBlocks").value<CDataSetMapping::BlockQueue*>();
        QCOMPARE(mappingBlocks, &mapping.GetMeasureBlocks());
        QCOMPARE(mappingBlocks->front(), mapping.GetMeasureBlocks().front());
    }

    void clearSignalsEvenWhenEmpty()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        CDataSetMeasurement dataset(&settings);
        QSignalSpy filePath(&dataset, &CDataset::FilePathChanged);
        QSignalSpy instrument(&dataset, &CDataset::InstrumentNameChanged);
        QSignalSpy date(&dataset, &CDataset::DateChanged);
        QSignalSpy cleared(&dataset, &CDataset::ClearedChanged);
        QSignalSpy comment(&dataset, &CDataset::CommentChanged);
        // Nothing was added, yet both calls must signal: listeners rely on the signals to reset
        // themselves and not on a change of content. The comment is left alone by Clear, hence the
        // 0 below.
        dataset.Clear();
        dataset.Clear();
        QCOMPARE(filePath.count(), 2);
        QCOMPARE(instrument.count(), 2);
        QCOMPARE(date.count(), 2);
        QCOMPARE(cleared.count(), 2);
        QCOMPARE(comment.count(), 0);
        QVERIFY(dataset.GetCleared());
    }

    void parametersUpdateCarriesUnits()
    {
        CSettings settings(QCoreApplication::applicationDirPath());
        CDataSetMeasurement dataset(&settings);
        QSignalSpy updated(&dataset, &CDataset::MeasurementParametersUpdated);
        CMeasurementParameters parameters;
        parameters.SetUnits(CUnits::MILLI_TESLA);
        dataset.SetMeasurementParameters(&parameters);
        // Taking the parameters away is an update as well and is reported with the unit UNKNOWN.
        dataset.SetMeasurementParameters(nullptr);
        QCOMPARE(updated.count(), 2);
        // at(0).at(0) is the first argument of the first emission.
        QCOMPARE(updated.at(0).at(0).value<CUnits::UnitType>(), CUnits::MILLI_TESLA);
        QCOMPARE(updated.at(1).at(0).value<CUnits::UnitType>(), CUnits::UNKNOWN);
    }
};

QTEST_GUILESS_MAIN(tst_CDatasets)
#include "tst_CDatasets.moc"
