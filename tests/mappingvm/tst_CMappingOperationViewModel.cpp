// SPDX-License-Identifier: GPL-3.0-or-later
// The Mapping page's view model on the real mapping operation with a fake instrument: which
// path a block takes, the vector store, the alarm and its re-arm timer, the axis bounds, the
// commands with scripted answers, and the names proposed for files.
#include <QDir>
#include <QQuaternion>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector3D>
#include <QtTest>
#include <climits>
#include <cmath>

#include "MappingBench.h"
#include "app/shell/seams/CClock.h"
#include "app/shell/seams/CNotifier.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/mapping/CMapperPositionSourceCartesian.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "presentation/mapping/CVectorStore.h"
#include "tests/common/CScriptedDialogs.h"

namespace {

// Takes the place of the shared notifier for as long as it lives and collects balloons and beeps,
// so a test can count them. Tests declare it before the bench and the view model, so it is
// destroyed after them and still receives whatever they send during teardown.
class CRecordingNotifier final : public CNotifier
{
public:
    // SetInstance hands back the notifier that was in place, and the destructor puts that one
    // back. The lists and the counter are declared before m_previous and are therefore already
    // initialised when this object is installed. Two of these must be destroyed in reverse order
    // of creation, or the wrong notifier is restored.
    CRecordingNotifier() : m_previous(CNotifier::SetInstance(this)) {}
    ~CRecordingNotifier() override { CNotifier::SetInstance(m_previous); }
    void ShowBalloon(const QString& title, const QString& message, int durationMs) override
    {
        // Title and text are joined into one string so a test can compare a whole notice at once,
        // as in "B is out-of-limit [mT] | Minimum = 0.0000 ...". The entry with the same index in
        // durations belongs to the same notice.
        balloons << title + QStringLiteral(" | ") + message;
        durations << durationMs;
    }
    void Beep() override { ++beeps; }
    QStringList balloons;
    QList<int> durations;
    int beeps = 0;

private:
    // Borrowed for the time of the test: it is put back, not deleted.
    CNotifier* m_previous = nullptr;
};

// Finds the alarm's re-arm timer by object name anywhere below the view model, since findChild
// searches recursively. The result is null if no child timer has that name, so the caller checks
// it before use.
QTimer* RangeTimer(CMappingOperationViewModel& vm) { return vm.findChild<QTimer*>(QStringLiteral("RangeTimer")); }

// A record told apart by its Scale alone. The vector store test gives it the append index, so the
// scale read back shows which records survived.
CVector3DRecord Record(double scale)
{
    CVector3DRecord record;
    record.Scale = scale;
    return record;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. Each test builds its own bench and view model. What differs is the order: data
// held before the view model is made puts it over an existing recording, while
// setCanAcceptNewMeasure, ResetRecord and Feed in that order imitate a live run.
class tst_CMappingOperationViewModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so settings or
    // files written by one row cannot reach the next. It deletes the whole folder AppDataFolder
    // names, so nothing that must last may be kept there.
    void init() { QDir(ApplicationConstants::AppDataFolder).removeRecursively(); }

    // ---- vector store ----------------------------------------------------------------------

    void vectorStoreKeepsTheNewestWithinCapacity_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("kept");
        // Scales equal the append index. With capacity 3 and five appends the scales 0 to 4 go in,
        // 2, 3 and 4 stay, and the oldest one reads 2. The -1 in the rows that keep nothing is a
        // filler: the test reads this column only when kept is above 0.
        QTest::addColumn<double>("oldestScale");
        QTest::newRow("below capacity") << 5 << 3 << 3 << 0.0;
        QTest::newRow("oldest dropped") << 3 << 5 << 3 << 2.0;
        QTest::newRow("capacity 0 keeps nothing") << 0 << 4 << 0 << -1.0;
        QTest::newRow("negative capacity keeps nothing") << -2 << 4 << 0 << -1.0;
    }
    void vectorStoreKeepsTheNewestWithinCapacity()
    {
        QFETCH(int, capacity);
        QFETCH(int, appended);
        QFETCH(int, kept);
        QFETCH(double, oldestScale);
        CVectorStore store;
        for (int i = 0; i < appended; ++i) {
            // The capacity comes with each append and is not fixed when the store is made, so the
            // trimming has to happen inside Append.
            store.Append(Record(i), capacity);
        }
        QCOMPARE(store.Size(), kept);
        QVERIFY(!store.Holds(-1));
        // An index equal to the size is the first one outside. In the rows that keep nothing this
        // also checks that index 0 is refused.
        QVERIFY(!store.Holds(kept));
        if (kept > 0) {
            QCOMPARE(store.At(0).Scale, oldestScale);
            QCOMPARE(store.At(kept - 1).Scale, double(appended - 1));
        }
        store.Clear();
        QVERIFY(store.IsEmpty());
    }

    // ---- block paths ----------------------------------------------------------------------

    void blockBeforeStartIsIgnored()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QVERIFY(!vm.CanAcceptNewMeasure());
        bench.recording().ResetRecord();
        // Raised by hand so that the end of the test can tell the two paths apart: an accepted
        // live block lowers this flag, an ignored one must leave it as it was.
        bench.recording().SetIsProcessingBlock(true);
        QSignalSpy vectors(&vm, &CMappingOperationViewModel::newVectorToPlot);
        // This block has B = 5 and lies at x = 2, so a last value still at 0 and an empty vector
        // store prove that the page took nothing from it, although Feed did emit the signal.
        bench.Feed(MappingBench::Block(3.0F, 4.0F, 0.0F, 2.0));
        QCOMPARE(vectors.count(), 0);
        QCOMPARE(vm.BLastBlock(), 0.0);
        QCOMPARE(vm.VectorCount(), 0);
        QVERIFY(bench.recording().GetIsProcessingBlock());
    }

    void liveBlockIsShownAndHandedBack()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        // Acceptance is switched on before ResetRecord and has to outlast it, because the block
        // fed afterwards must still be taken. Many of the live tests below rely on the same order.
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        bench.recording().SetIsProcessingBlock(true);
        QSignalSpy vectors(&vm, &CMappingOperationViewModel::newVectorToPlot);
        auto block = MappingBench::Block(3.0F, 4.0F, 0.0F, 2.5);
        // The yaw has to be set before Feed, because the samples are turned while the block is
        // being shown. Turning leaves the length alone, so B still reads 5 for the components 3
        // and 4.
        block->GetOrientation().SetYaw(90.0);
        bench.Feed(block);
        QCOMPARE(vectors.count(), 1);
        QCOMPARE(vm.BLastBlock(), 5.0);
        QCOMPARE(vm.Position()->GetX(), 2.5);
        QCOMPARE(vm.Orientation()->GetYaw(), 90.0);
        QCOMPARE(vm.PosX(), 2.5);
        QCOMPARE(vm.CommentBlock(), QStringLiteral("at 2.5"));
        QCOMPARE(vm.MappingOperationDatasetViewModel()->TableData()->rowCount(), 1);
        QCOMPARE(vm.VectorCount(), 1);
        QVERIFY(!bench.recording().GetIsProcessingBlock());
        // The chart turned the shared samples once; the page shows the turned components.
        QVERIFY(block->GetRotAppliedOnMeasBlock());
        // The expected component is read from the block and not written as 3, since the turn
        // changed the sample that the test and the page share. The cast brings the page's double
        // back to the float the sample holds.
        QCOMPARE(float(vm.BxLastBlock()), block->GetResults().last()->GetBx());
        QCOMPARE(float(vm.ByLastBlock()), block->GetResults().last()->GetBy());
    }

    // A null sample in a block is skipped: the page shows the newest sample that is there, the
    // alarm checks the others, a block of null samples only changes nothing.
    void blocksHoldingANullSampleSkipIt()
    {
        CRecordingNotifier notifier;
        MappingBench bench;
        CAlarmParametersMapping* alarm = bench.mapping().GetOperationParameters()->GetAlarmParametersMapping();
        alarm->SetState(CAlarm::Notification);
        alarm->SetAxis(CAxis::B);
        // With limits 0 to 100 and B = 5 the real samples lie inside, so a raised flag or a
        // balloon could only come from a null sample being treated as a reading.
        alarm->SetMinimum(0.0);
        alarm->SetMaximum(100.0);
        CMeasurementParameters* parameters = bench.mapping().MeasurementParameters();
        // PERCENT is put on the list from the start because the test switches to it at the end,
        // when the page has to go through both blocks again.
        parameters->SetUncertaintyUnitList({CUnits::MILLI_TESLA, CUnits::PERCENT});
        parameters->SetUncertaintyUnits(CUnits::MILLI_TESLA);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        auto block = MappingBench::Block(3.0F, 4.0F, 0.0F, 1.0);
        // The block becomes sample, null, sample, null. The null in the middle tests the walk over
        // all samples, the one at the end tests the search for the newest: the page has to step
        // back to index 2 to find B = 5.
        block->GetResults().insert(1, QSharedPointer<CFieldIntensityResult>());
        block->AppendResult(QSharedPointer<CFieldIntensityResult>());
        bench.Feed(block);
        QCOMPARE(vm.BLastBlock(), 5.0);
        QCOMPARE(vm.VectorCount(), 1);
        // No sample is left to show here, so the values of the block before must stay on display:
        // B remains 5, neither 0 nor undefined.
        auto onlyNull = QSharedPointer<CMeasureBlockMapping>::create();
        onlyNull->AppendResult(QSharedPointer<CFieldIntensityResult>());
        bench.Feed(onlyNull);
        QCOMPARE(vm.BLastBlock(), 5.0);
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
        QCOMPARE(notifier.balloons.size(), 0);
        // The uncertainty shown again in another unit, over both blocks.
        parameters->SetUncertaintyUnits(CUnits::PERCENT);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::PERCENT);
        QCOMPARE(vm.BLastBlock(), 5.0);
    }

    // A change of the uncertainty unit with blocks held shows every held uncertainty again in
    // the new unit: the value on display and each row of the table.
    void uncertaintyUnitChangeRecomputesTheShownValues_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("live run") << false;
        QTest::newRow("held recording") << true;
    }

    // Feeds two equal blocks with the uncertainty in field units, then switches to percent and
    // expects both the page's own value and the table rows to follow. The same figures are
    // expected during a live run and with the recording stopped.
    void uncertaintyUnitChangeRecomputesTheShownValues()
    {
        QFETCH(bool, held);
        MappingBench bench;
        CMeasurementParameters* parameters = bench.mapping().MeasurementParameters();
        // Measured and displayed unit are made the same, so no field conversion enters the
        // expected numbers: 0.01 / 5 x 100 = 0.2.
        parameters->SetDisplayUnits(CUnits::MILLI_TESLA);
        parameters->SetUnits(CUnits::MILLI_TESLA);
        parameters->SetUncertaintyUnitList({CUnits::MILLI_TESLA, CUnits::PERCENT});
        parameters->SetUncertaintyUnits(CUnits::MILLI_TESLA);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        // B = 5 mT with an uncertainty of 0.01 mT, that is 0.2 %.
        bench.Feed(MappingBench::Block(3.0F, 4.0F, 0.0F, 0.0));
        bench.Feed(MappingBench::Block(3.0F, 4.0F, 0.0F, 1.0));
        if (held) {
            // Turns the run into a stopped recording of two blocks, the other state in which the
            // unit can change while data is shown.
            bench.recording().SetNumBlocks(2);
            bench.recording().StopRecord();
        }
        CMeasureBlockData* table = vm.MappingOperationDatasetViewModel()->TableData();
        // Reads a cell the way a QML view does, by role name. The role number is looked up in the
        // model's own table, so the test does not depend on the order of the roles.
        const auto rowUncertainty = [table](int row) {
            return table->data(table->index(row, 0), table->roleNames().key("dB")).toDouble();
        };
        QCOMPARE(table->rowCount(), 2);
        // The sample holds 0.01 as a float. Widened to double it is no longer exactly 0.01, so
        // both sides are compared as floats.
        QCOMPARE(float(vm.dBLastBlock()), 0.01F);
        QCOMPARE(float(rowUncertainty(0)), 0.01F);

        // Made after the blocks are in, so it counts only what the unit change sends. At least one
        // signal is asked for, which leaves the model free to announce all rows together or one by
        // one.
        QSignalSpy refreshed(table, &QAbstractItemModel::dataChanged);
        parameters->SetUncertaintyUnits(CUnits::PERCENT);
        QCOMPARE(vm.DisplayUncertaintyUnits(), CUnits::PERCENT);
        // The percentage is worked out from a float uncertainty and so only comes near 0.2; hence
        // the tolerance in place of an exact comparison.
        QVERIFY(std::fabs(vm.dBLastBlock() - 0.2) < 1e-5);
        for (int row = 0; row < 2; ++row) {
            QVERIFY2(std::fabs(rowUncertainty(row) - 0.2) < 1e-5, qPrintable(QString::number(rowUncertainty(row))));
        }
        QVERIFY(refreshed.count() >= 1);
    }

    void blockChosenWhileBrowsingRedrawsUpToIt()
    {
        MappingBench bench;
        // The recording must be held before the view model is made: this is what lets the
        // constructor fill the store with all five vectors and switch acceptance on without a call
        // from the test.
        bench.HoldRecording(5);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QVERIFY(vm.CanAcceptNewMeasure());  // made over data held
        QCOMPARE(vm.VectorCount(), 5);
        QSignalSpy visible(&vm, &CMappingOperationViewModel::setVisibleUntilChart);
        QSignalSpy reload(&vm, &CMappingOperationViewModel::reload3DPlots);
        bench.recording().SetIsProcessingBlock(true);
        // The argument counts from 1 while positions count from 0: block 3 shows three rows and
        // stands at x = 2, with the comment "at 2".
        bench.recording().playCurrentBlock(3);
        QCOMPARE(vm.MappingOperationDatasetViewModel()->TableData()->rowCount(), 3);
        QCOMPARE(vm.Position()->GetX(), 2.0);
        QCOMPARE(vm.CommentBlock(), QStringLiteral("at 2"));
        // The store already holds every block: the view only hides the later ones.
        QCOMPARE(visible.count(), 1);
        QCOMPARE(reload.count(), 0);
        QCOMPARE(vm.VectorCount(), 5);
        // The axes hold every block, not only the shown ones.
        QCOMPARE(vm.XStart(), 0.0);
        QCOMPARE(vm.XStop(), 4.0);
        // All five blocks lie at y = 0, and an axis without extent is given a length of 1, so it
        // runs from 0 to 1. The X axis spans the real positions 0 to 4, although only three rows
        // are shown.
        QCOMPARE(vm.YStop(), 1.0);
        QVERIFY(bench.recording().GetIsProcessingBlock());
    }

    // A replay that started at a later block leaves the store short of the dataset: the first
    // block chosen afterwards builds it for every block, the later choices only hide vectors.
    void browsingAfterAPartialReplayRebuildsOnce()
    {
        MappingBench bench;
        bench.HoldRecording(10);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        CRecordingManagerMapping& recording = bench.recording();
        // Replay indices count from 0, so 5 to 9 plays the last five of the ten blocks and the
        // store never sees the first five. With a delay of 1 ms per block the wait below is short.
        recording.SetStartReplayIndex(5);
        recording.SetEndReplayIndex(9);
        recording.SetReplayBlockDelayMillisecond(1);
        recording.StartReplay();
        QVERIFY(recording.GetIsPlayingBack());
        // Runs the event loop until the replay has ended; without it the replay's timer could not
        // fire.
        QTRY_VERIFY(!recording.GetIsPlayingBack());
        QVERIFY(vm.VectorCount() < 10);

        QSignalSpy reload(&vm, &CMappingOperationViewModel::reload3DPlots);
        QSignalSpy cleared(&vm, &CMappingOperationViewModel::clear3DPlots);
        QSignalSpy visible(&vm, &CMappingOperationViewModel::setVisibleUntilChart);
        // The choices jump forward and back and include the first and the last block. Block 3
        // comes first and finds the store too short, so it causes the single clear and reload. The
        // four after it find all ten vectors, while the visible limit is sent for all five.
        for (const int block : {3, 8, 1, 10, 6}) {
            recording.playCurrentBlock(block);
            QCOMPARE(vm.VectorCount(), 10);
            QCOMPARE(vm.MappingOperationDatasetViewModel()->TableData()->rowCount(), block);
            QCOMPARE(vm.Position()->GetX(), double(block - 1));
        }
        QCOMPARE(reload.count(), 1);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(visible.count(), 5);
        QCOMPARE(vm.MaxVectorCount(), 10);
    }

    void newViewModelOverARunAcceptsItsBlocks()
    {
        MappingBench bench;
        bench.recording().ResetRecord();
        // Stands in for a running session without a mapper. No block is held at this point, so
        // acceptance can only follow from the session flag and not from data, as it does in the
        // browsing test.
        bench.mapping().SetSessionInProgress(true);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QVERIFY(vm.CanAcceptNewMeasure());
        bench.Feed(MappingBench::Block(0.0F, 1.0F, 0.0F));
        QCOMPARE(vm.VectorCount(), 1);
        bench.mapping().SetSessionInProgress(false);
    }

    // ---- 3-D axis bounds ---------------------------------------------------------------------

    // The vector view draws no arrow outside its axes: every live block's position lies within
    // the axes as they read (a stop not above its start reads as start + 1), from the first block.
    void liveBlocksStayWithinTheAxes_data()
    {
        QTest::addColumn<QVector3D>("gridStart");
        QTest::addColumn<QVector3D>("gridStop");
        QTest::addColumn<QList<QVector3D>>("positions");
        // The last two columns give the axes after the final block. In the first row X goes
        // through 94, 96.5 and 98, so the stop moves from 2 to 98 while the start stays at the
        // grid's 0. In the second the starts drop to -5, -3 and -0.5 and the stops stay at 2.
        QTest::addColumn<QVector3D>("lastStart");
        QTest::addColumn<QVector3D>("lastStop");
        const QVector3D grid0(0, 0, 0);
        const QVector3D grid2(2, 2, 2);
        QTest::newRow("tracker far beyond the grid")
            << grid0 << grid2 << QList<QVector3D>{{94, 75, 20}, {96.5F, 75, 20}, {98, 76.25F, 20}} << grid0
            << QVector3D(98, 76.25F, 20);
        QTest::newRow("below the grid start")
            << grid0 << grid2 << QList<QVector3D>{{-5, 1, -0.5F}, {1, -3, 1}} << QVector3D(-5, -3, -0.5F) << grid2;
        QTest::newRow("inside the grid leaves it")
            << grid0 << grid2 << QList<QVector3D>{{1, 1, 1}, {2, 0, 2}} << grid0 << grid2;
        QTest::newRow("single plane grid")
            << grid0 << QVector3D(2, 2, 0) << QList<QVector3D>{{1, 1, 0}, {1, 2, 0.5F}, {1, 2, 3}} << grid0
            << QVector3D(2, 2, 3);
        // Start and stop are both 5 on each axis. X and Y grow to 7 and 8, but Z has no extent to
        // the end and reads as 5 to 6, which is where the expected 6 comes from.
        QTest::newRow("all blocks at one height")
            << QVector3D(5, 5, 5) << QVector3D(5, 5, 5) << QList<QVector3D>{{5, 5, 5}, {7, 5, 5}, {7, 8, 5}}
            << QVector3D(5, 5, 5) << QVector3D(7, 8, 6);
    }
    void liveBlocksStayWithinTheAxes()
    {
        QFETCH(QVector3D, gridStart);
        QFETCH(QVector3D, gridStop);
        QFETCH(QList<QVector3D>, positions);
        QFETCH(QVector3D, lastStart);
        QFETCH(QVector3D, lastStop);
        MappingBench bench;
        // The grid is filled in before the view model is made, because the axes are expected to
        // read as the grid once the record is reset and before any block arrives.
        CMapperPositionSourceCartesian* grid = bench.mapping().GetMappingParameters()->GetMapperSourceCartesian();
        CAxisStepSeries* axes[3] = {grid->GetX(), grid->GetY(), grid->GetZ()};
        for (int axis = 0; axis < 3; ++axis) {
            axes[axis]->SetStart(gridStart[axis]);
            axes[axis]->SetStop(gridStop[axis]);
        }
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        QCOMPARE(vm.XStart(), double(gridStart.x()));
        QCOMPARE(vm.ZStop(), double(gridStop.z()));
        // Repeats the reading rule for a stop, so that the checks use the axis as drawn: start 5
        // with stop 5 gives 6, start 0 with stop 98 gives 98.
        const auto reads = [](double start, double stop) { return stop > start ? stop : start + 1.0; };
        for (const QVector3D& position : positions) {
            auto block = MappingBench::Block(1.0F, 2.0F, 3.0F, position.x());
            // Block places its position on the X axis only, so Y and Z are set here, before Feed
            // extends the axes from them.
            block->GetPosition().SetY(position.y());
            block->GetPosition().SetZ(position.z());
            bench.Feed(block);
            const double starts[3] = {vm.XStart(), vm.YStart(), vm.ZStart()};
            const double stops[3] = {reads(vm.XStart(), vm.XStop()), reads(vm.YStart(), vm.YStop()),
                                     reads(vm.ZStart(), vm.ZStop())};
            const double arrow[3] = {vm.PosX(), vm.PosY(), vm.PosZ()};
            for (int axis = 0; axis < 3; ++axis) {
                QCOMPARE(arrow[axis], double(position[axis]));
                // Checked after each block and not just at the end, since an axis that grows one
                // block late would end up right and still lose an arrow on the way.
                QVERIFY2(starts[axis] <= arrow[axis] && arrow[axis] <= stops[axis],
                         qPrintable(QStringLiteral("axis %1: %2 outside %3 .. %4")
                                        .arg(axis)
                                        .arg(arrow[axis])
                                        .arg(starts[axis])
                                        .arg(stops[axis])));
            }
        }
        QCOMPARE(QVector3D(float(vm.XStart()), float(vm.YStart()), float(vm.ZStart())), lastStart);
        QCOMPARE(QVector3D(float(reads(vm.XStart(), vm.XStop())), float(reads(vm.YStart(), vm.YStop())),
                           float(reads(vm.ZStart(), vm.ZStop()))),
                 lastStop);
        // A new run starts from the grid again.
        bench.recording().ResetRecord();
        // What the blocks added to the axes must not find its way into the grid settings.
        // Otherwise the reset would come back to the extended range, 98 and not 2 in the first
        // row.
        QCOMPARE(vm.XStart(), double(gridStart.x()));
        QCOMPARE(vm.ZStop(), double(gridStop.z()));
    }

    // ---- 3-D vectors ------------------------------------------------------------------------

    void quaternionTurnsTheArrowOntoTheField_data()
    {
        // The arrow points along +y before it is turned. "Along y" therefore needs no turn, and
        // "against y" needs a half turn, the special case in which the cross product of the two
        // directions is zero and gives no axis to turn about.
        QTest::addColumn<QVector3D>("field");
        QTest::newRow("along y") << QVector3D(0, 2, 0);
        QTest::newRow("against y") << QVector3D(0, -3, 0);
        QTest::newRow("along x") << QVector3D(1, 0, 0);
        QTest::newRow("oblique") << QVector3D(1, -2, 3);
    }
    void quaternionTurnsTheArrowOntoTheField()
    {
        QFETCH(QVector3D, field);
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        bench.Feed(MappingBench::Block(field.x(), field.y(), field.z()));
        // QQuaternion takes the scalar part first, then x, y and z.
        const QQuaternion q(float(vm.QuatScalar()), float(vm.QuatX()), float(vm.QuatY()), float(vm.QuatZ()));
        const QVector3D arrow = q.rotatedVector(QVector3D(0, 1, 0));
        // A turn keeps the length, so the turned unit arrow is compared with the normalised field.
        // The length is checked on its own through Scale: for (1, -2, 3) it is the root of 14,
        // about 3.742.
        QVERIFY2((arrow - field.normalized()).length() < 1e-4F,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(arrow.x()).arg(arrow.y()).arg(arrow.z())));
        QCOMPARE(float(vm.Scale()), field.length());
    }

    // Follows the largest field length of a run: 4 sets it, 1 leaves it at 4, 6 raises it. Before
    // the first block it is DBL_EPSILON and not 0, so a division by it stays defined.
    void maxScaleOnlyGrows()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        QCOMPARE(vm.MaxScale(), DBL_EPSILON);
        bench.Feed(MappingBench::Block(0.0F, 4.0F, 0.0F));
        QCOMPARE(vm.MaxScale(), 4.0);
        bench.Feed(MappingBench::Block(0.0F, 1.0F, 0.0F));
        QCOMPARE(vm.MaxScale(), 4.0);
        bench.Feed(MappingBench::Block(6.0F, 0.0F, 0.0F));
        QCOMPARE(vm.MaxScale(), 6.0);
        // A new run starts over.
        bench.recording().ResetRecord();
        QCOMPARE(vm.MaxScale(), DBL_EPSILON);
        QCOMPARE(vm.VectorCount(), 0);
    }

    void readingBackAVectorOutsideTheStoreChangesNothing()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        bench.Feed(MappingBench::Block(0.0F, 2.0F, 0.0F, 1.0));
        bench.Feed(MappingBench::Block(0.0F, 3.0F, 0.0F, 7.0));
        // Made after both blocks, since showing a block changes the scale as well. The store now
        // holds indices 0 and 1, so -1 and 2 are the nearest ones outside on either side.
        QSignalSpy scale(&vm, &CMappingOperationViewModel::ScaleChanged);
        vm.getComputeVector3D(-1);
        vm.getComputeVector3D(2);
        QCOMPARE(scale.count(), 0);
        QCOMPARE(vm.PosX(), 7.0);
        // Reading an older vector back moves the displayed one: scale and position go from the
        // second block, 3 at x = 7, to the first, 2 at x = 1.
        vm.getComputeVector3D(0);
        QCOMPARE(scale.count(), 1);
        QCOMPARE(vm.Scale(), 2.0);
        QCOMPARE(vm.PosX(), 1.0);
    }

    void vectorCountFollowsBlockSize_data()
    {
        // The more samples a block has, the fewer vectors are kept. At 10 samples a block, 100000
        // vectors stand for one million samples. A single block of 5000000 is beyond that and
        // still gets one vector, while block size 0 gives a limit of 0 with no division by it.
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("expected");
        QTest::newRow("defaults") << 10 << 100000;
        QTest::newRow("block size 0 keeps no vector") << 0 << 0;
        QTest::newRow("huge block still one vector") << 5000000 << 1;
    }
    void vectorCountFollowsBlockSize()
    {
        QFETCH(int, blockSize);
        QFETCH(int, expected);
        MappingBench bench;
        // Set before the view model is made, so that the limit is already worked out from this
        // block size when it is read below.
        bench.mapping().MeasurementParameters()->SetBlockSize(blockSize);
        // The bench's acquisition settings take every block size of the table.
        QCOMPARE(bench.mapping().MeasurementParameters()->GetBlockSize(), blockSize);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QCOMPARE(vm.MaxVectorCount(), expected);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        bench.Feed(MappingBench::Block(0.0F, 1.0F, 0.0F));
        // After a single block the store holds one vector, or none where the limit is 0.
        QCOMPARE(vm.VectorCount(), qMin(expected, 1));
    }

    // ---- alarm ----------------------------------------------------------------------------

    void alarmNoticesAreThrottled_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("pauseBetweenBlocks");  // a re-arm timeout between blocks
        QTest::addColumn<int>("balloons");
        QTest::addColumn<int>("beeps");
        QTest::newRow("notification, blocks 1 s apart") << int(CAlarm::Notification) << false << 1 << 0;
        QTest::newRow("audio, blocks 1 s apart") << int(CAlarm::Audio) << false << 1 << 1;
        QTest::newRow("audio, blocks 3 s apart") << int(CAlarm::Audio) << true << 10 << 10;
        QTest::newRow("flag only") << int(CAlarm::FlagNotification) << true << 0 << 0;
    }
    // Feeds ten blocks that are all out of limits. The flag must be up after each of them, while
    // balloons and beeps pass only when the re-arm timer allows it: one in ten blocks if it never
    // times out, ten if it does so after each block.
    void alarmNoticesAreThrottled()
    {
        QFETCH(int, state);
        QFETCH(bool, pauseBetweenBlocks);
        QFETCH(int, balloons);
        QFETCH(int, beeps);
        CRecordingNotifier notifier;
        MappingBench bench;
        CAlarmParametersMapping* alarm = bench.mapping().GetOperationParameters()->GetAlarmParametersMapping();
        alarm->SetState(CAlarm::AlarmState(state));
        alarm->SetAxis(CAxis::B);
        alarm->SetMinimum(0.0);
        alarm->SetMaximum(1.0);
        // Limits meant in the unit shown, so they are not converted.
        bench.mapping().MeasurementParameters()->SetUnits(CUnits::MILLI_TESLA);
        alarm->SetDisplayAlarmUnits(CUnits::MILLI_TESLA);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        QTimer* timer = RangeTimer(vm);
        QVERIFY(timer);
        // The row names follow from these 2000 ms: blocks 1 s apart arrive while the timer is
        // still running, blocks 3 s apart after it has ended.
        QCOMPARE(timer->interval(), 2000);
        for (int i = 0; i < 10; ++i) {
            bench.Feed(MappingBench::Block(0.0F, 5.0F, 0.0F));
            QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
            QVERIFY(timer->isActive());
            if (pauseBetweenBlocks) {
                // Calls the time-out handler directly, so no real time passes in this test. The
                // next block has to start the timer again, which the check for isActive confirms
                // on the following turn of the loop.
                vm.AlarmRearm()->OnRangeTimerTimedOut();
            }
        }
        QCOMPARE(notifier.balloons.size(), balloons);
        QCOMPARE(notifier.beeps, beeps);
        if (balloons > 0) {
            QCOMPARE(notifier.balloons.first(),
                     QStringLiteral("B is out-of-limit [mT] | Minimum = 0.0000\nB = 5.0000\nMaximum = 1.0000"));
            QCOMPARE(notifier.durations.first(), 5000);
        }
        // A block inside the limits lowers the flag.
        bench.Feed(MappingBench::Block(0.0F, 0.5F, 0.0F));
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
    }

    // Uses a field along y, so B and By are both 5 and both above the maximum of 1. The second
    // block shows that the notice is held back. The third gets through only because the axis was
    // changed, and its title has to name the new axis.
    void alarmChangeReArmsTheNotice()
    {
        CRecordingNotifier notifier;
        MappingBench bench;
        CAlarmParametersMapping* alarm = bench.mapping().GetOperationParameters()->GetAlarmParametersMapping();
        alarm->SetState(CAlarm::Notification);
        alarm->SetAxis(CAxis::B);
        alarm->SetMaximum(1.0);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        bench.Feed(MappingBench::Block(0.0F, 5.0F, 0.0F));
        bench.Feed(MappingBench::Block(0.0F, 5.0F, 0.0F));
        QCOMPARE(notifier.balloons.size(), 1);
        alarm->SetAxis(CAxis::By);
        bench.Feed(MappingBench::Block(0.0F, 5.0F, 0.0F));
        QCOMPARE(notifier.balloons.size(), 2);
        QVERIFY(notifier.balloons.last().startsWith(QStringLiteral("By is out-of-limit")));
    }

    // Tables which component is tested and in which unit. With an uncertainty of 0.01 the
    // percentage is 0.2 for a field of 5 and inside 0 to 1; for a zero field there is no finite
    // percentage, and the row expects that to count as out of limits.
    void alarmTestsTheComponent_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QVector3D>("field");
        QTest::addColumn<double>("yaw");
        QTest::addColumn<int>("uncertaintyUnits");
        QTest::addColumn<bool>("raised");
        // Turned by 90 degrees the component would leave 0 .. 1; the probe's own one is inside.
        QTest::newRow("Bx unturned inside")
            << int(CAxis::Bx) << QVector3D(0.5F, 5.0F, 0.0F) << 90.0 << int(CUnits::MILLI_TESLA) << false;
        QTest::newRow("By unturned outside")
            << int(CAxis::By) << QVector3D(0.5F, 5.0F, 0.0F) << 90.0 << int(CUnits::MILLI_TESLA) << true;
        QTest::newRow("dB in percent of a zero field is out")
            << int(CAxis::dB) << QVector3D(0.0F, 0.0F, 0.0F) << 0.0 << int(CUnits::PERCENT) << true;
        QTest::newRow("dB in percent") << int(CAxis::dB) << QVector3D(0.0F, 5.0F, 0.0F) << 0.0 << int(CUnits::PERCENT)
                                       << false;  // 0.01 / 5 = 0.2 %
    }
    void alarmTestsTheComponent()
    {
        QFETCH(int, axis);
        QFETCH(QVector3D, field);
        QFETCH(double, yaw);
        QFETCH(int, uncertaintyUnits);
        QFETCH(bool, raised);
        MappingBench bench;
        CAlarmParametersMapping* alarm = bench.mapping().GetOperationParameters()->GetAlarmParametersMapping();
        alarm->SetState(CAlarm::FlagNotification);
        alarm->SetAxis(CAxis::AxisType(axis));
        alarm->SetMinimum(0.0);
        alarm->SetMaximum(1.0);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setDisplayUncertaintyUnits(CUnits::UnitType(uncertaintyUnits));
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        // Chosen once more after ResetRecord, so that the unit of the row is in force when the
        // block arrives, whatever the reset does to it.
        vm.setDisplayUncertaintyUnits(CUnits::UnitType(uncertaintyUnits));
        auto block = MappingBench::Block(field.x(), field.y(), field.z());
        block->GetOrientation().SetYaw(yaw);
        bench.Feed(block);
        QCOMPARE(vm.AlarmParametersViewModel()->FlagNotification(), raised);
    }

    // End drops the data; the warning about it goes too.
    void endClearsTheAlarmWarning()
    {
        MappingBench bench;
        CAlarmParametersMapping* alarm = bench.mapping().GetOperationParameters()->GetAlarmParametersMapping();
        alarm->SetState(CAlarm::FlagNotification);
        alarm->SetAxis(CAxis::B);
        alarm->SetMinimum(0.0);
        alarm->SetMaximum(1.0);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setCanAcceptNewMeasure(true);
        bench.recording().ResetRecord();
        bench.Feed(MappingBench::Block(3.0F, 4.0F, 0.0F));
        QVERIFY(vm.AlarmParametersViewModel()->FlagNotification());
        // The run is stopped first, so that end finds a held recording with one block and a raised
        // flag. The scripted answer agrees to losing the data.
        bench.recording().StopRecord();
        CScriptedDialogs dialogs;
        dialogs.answer = true;
        vm.end();
        QCOMPARE(bench.dataSet().BlockCount(), 0);
        QVERIFY(!vm.AlarmParametersViewModel()->FlagNotification());
    }

    // ---- load, bounds ---------------------------------------------------------------------

    void loadShowsTheWholeFileAndRebuildsTheVectors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.qrd.xml"));
        {
            // Writes the file with a bench of its own that is gone before the second one is made,
            // so everything checked below can only have come from the file.
            MappingBench writer;
            writer.recording().ResetRecord();
            for (int i = 0; i < 4; ++i) {
                // The fields are 1, 2, 3 and 4 along y, all at x = 3. This gives the expected
                // largest scale and last B of 4 and an X axis without extent.
                writer.recording().AddMeasureBlock(MappingBench::Block(0.0F, 1.0F + i, 0.0F, 3.0));
            }
            writer.recording().StopRecord();
            writer.recording().Save(path);
            QVERIFY(QFile::exists(path));
        }
        MappingBench bench;
        CScriptedDialogs dialogs;
        dialogs.fileAnswers = QStringList{path};
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QSignalSpy reload(&vm, &CMappingOperationViewModel::reload3DPlots);
        QSignalSpy added(&vm, &CMappingOperationViewModel::newVectorToPlot);
        vm.load();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(vm.CanAcceptNewMeasure());
        // A loaded file is drawn by one reload. The signal for single vectors stays silent,
        // otherwise the chart would get each vector twice.
        QCOMPARE(reload.count(), 1);
        QCOMPARE(added.count(), 0);
        QCOMPARE(vm.VectorCount(), 4);
        // For a loaded file the limit is its number of blocks, not the figure worked out from the
        // block size.
        QCOMPARE(vm.MaxVectorCount(), 4);
        QCOMPARE(vm.MaxScale(), 4.0);
        QCOMPARE(vm.MappingOperationDatasetViewModel()->TableData()->rowCount(), 4);
        QCOMPARE(vm.ReplayParametersViewModel()->NumBlocks(), 4);
        QCOMPARE(vm.ReplayParametersViewModel()->CurrentBlock(), 4);
        // Both values mean the last of four blocks: CurrentBlock counts from 1, the replay index
        // from 0.
        QCOMPARE(bench.recording().GetReplayIndex(), 3);
        for (const auto& block : bench.dataSet().GetMeasureBlocks()) {
            QVERIFY(block->GetRotAppliedOnMeasBlock());
        }
        // Every block at one X: the axis still spans 1.
        QCOMPARE(vm.XStart(), 3.0);
        QCOMPARE(vm.XStop(), 4.0);
        QCOMPARE(vm.BLastBlock(), 4.0);
    }

    void loadEndsAnArmedRecording()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("armed.qrd.xml"));
        {
            MappingBench writer;
            writer.recording().ResetRecord();
            writer.recording().AddMeasureBlock(MappingBench::Block(0.0F, 1.0F, 0.0F, 3.0));
            writer.recording().StopRecord();
            writer.recording().Save(path);
            QVERIFY(QFile::exists(path));
        }
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        // Puts the recording into its recording state although no session runs, so load cannot
        // count on the end of a run to clear that state and has to end it itself.
        vm.record();  // armed: nothing runs yet
        QVERIFY(bench.recording().GetIsRecording());
        CScriptedDialogs dialogs;
        dialogs.fileAnswers = QStringList{path};
        vm.load();
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(!bench.recording().GetIsRecording());
        QVERIFY(bench.recording().GetIsDataLoaded());
        QVERIFY(bench.recording().GetIsIdleWithData());
        QCOMPARE(vm.ReplayParametersViewModel()->NumBlocks(), 1);
    }

    void loadParametersWaitsForTheEndOfARun()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("parameters.xml"));
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        CScriptedDialogs dialogs;
        // The first path answers the save dialog. The second would answer a load dialog, so if one
        // were opened the test would get as far as the count of dialogs and fail there.
        dialogs.fileAnswers = QStringList{path, path};
        vm.saveParameters();
        QVERIFY(QFile::exists(path));
        bench.recording().ResetRecord();
        // Must come before the call that logs the line. Qt Test also fails the test if the
        // announced message never arrives, so this checks the warning as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, "Parameters are not loaded while recording");
        vm.loadParameters();
        QCOMPARE(dialogs.fileDialogs.size(), 1);  // no dialog opened for the load
    }

    void failedLoadResetsAndSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<QuorvaneXmlRecord><header>");
        // Closing writes the buffered text to disk before load opens the file by its path. The
        // content breaks off with both elements still open, so it is not well-formed XML.
        file.close();
        MappingBench bench;
        CScriptedDialogs dialogs;
        dialogs.fileAnswers = QStringList{path};
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.load();
        QCOMPARE(
            dialogs.MessageLines(),
            QStringList{QStringLiteral("Could not load file | The file is not a valid Quorvane XML mapping file")});
        // Compares pointers: after a failed load the dataset has to be back on the operation's own
        // settings and not on a copy read from the file.
        QCOMPARE(bench.dataSet().GetMeasurementParameters(), bench.mapping().MeasurementParameters());
        QCOMPARE(vm.VectorCount(), 0);
    }

    // ---- commands -------------------------------------------------------------------------

    void startDelayFollowsRateAndTimeWarp_data()
    {
        // The delay is 1000 ms divided by the rate and by the time warp, where index 4 stands for
        // 1x and each step is a factor of ten around it. So 2 Hz at 0.1x gives 1000 / 2 / 0.1 =
        // 5000, and 3 Hz gives 333.3, cut to 333. The tiny rate gives about 1e307, far beyond an
        // int, and must end at INT_MAX.
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("warpIndex");
        QTest::addColumn<int>("delay");
        QTest::newRow("1 Hz at 1x") << 1.0 << 4 << 1000;
        QTest::newRow("1 Hz at 10x") << 1.0 << 5 << 100;
        QTest::newRow("1 Hz at 0.0001x") << 1.0 << 0 << 10000000;
        QTest::newRow("3 Hz at 1x truncated") << 3.0 << 4 << 333;
        QTest::newRow("2 Hz at 0.1x") << 2.0 << 3 << 5000;
        QTest::newRow("no rate replays at 1 Hz") << 0.0 << 4 << 1000;
        QTest::newRow("tiny rate is clamped") << 1e-300 << 0 << INT_MAX;
    }
    void startDelayFollowsRateAndTimeWarp()
    {
        QFETCH(double, rate);
        QFETCH(int, warpIndex);
        QFETCH(int, delay);
        MappingBench bench;
        bench.HoldRecording(2);
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        // The dataset's own settings decide (a loaded file's after a load).
        CMeasurementParameters* parameters = bench.dataSet().GetMeasurementParameters();
        QVERIFY(parameters);
        parameters->SetApplyConfiguration(false);
        parameters->SetDisplayRate(rate);
        parameters->SetApplyConfiguration(true);
        // Reads the rate back to see whether it was taken, so a row cannot pass with a rate other
        // than its own.
        if (parameters->GetDisplayRate() != rate) {
            // The settings refuse it: drive the rate into the file-loaded copy instead.
            auto* loaded = new CMeasurementParameters;
            loaded->SetDisplayRate(rate);
            // The rate is set before the dataset adopts the copy. The test keeps the pointer for
            // one more check but does not delete the object.
            bench.dataSet().AdoptMeasurementParameters(loaded);
            QCOMPARE(loaded->GetDisplayRate(), rate);
        }
        vm.ReplayParametersViewModel()->setSelectedTimeWarpIndex(warpIndex);
        vm.start();
        QCOMPARE(bench.recording().GetReplayBlockDelayMillisecond(), delay);
        // Ends the replay that start began, so that none is running when the view model and the
        // bench are destroyed.
        bench.recording().StopReplay();
    }

    void resumeAsksBeforeDroppingData_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel keeps the data") << false;
        QTest::newRow("ok starts over") << true;
    }
    void resumeAsksBeforeDroppingData()
    {
        QFETCH(bool, answer);
        MappingBench bench;
        bench.HoldRecording(3);
        CScriptedDialogs dialogs;
        dialogs.answer = answer;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        // With data held and no replay on hold, resume means a new run, which drops the data.
        // Cancel must leave blocks, vectors and state untouched. OK must empty both stores and arm
        // the recording, even though no mapper is there to run it.
        vm.resume();
        QCOMPARE(dialogs.QuestionLines(),
                 QStringList{QStringLiteral(
                     "Are you sure you want to quit the current operation? | All the measured data will be lost")});
        QCOMPARE(bench.dataSet().BlockCount(), answer ? 0 : 3);
        QCOMPARE(bench.recording().GetIsRecording(), answer);
        QCOMPARE(vm.VectorCount(), answer ? 0 : 3);
        // Without a mapper the run itself cannot start; the recording is ready for it.
        QVERIFY(!bench.mapping().GetSessionInProgress());
    }

    void resumeRefusesAFaultyMappingFile_data()
    {
        // An empty content means that no file is written or chosen at all. The first row has a
        // good point before the bad one: the positions read so far must not be enough to start on
        // half a file.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");  // what the Mapping box says, empty when Start can run
        QTest::newRow("fault after the first point")
            << QByteArray(
                   "<QuorvaneMappingFile ver=\"1.0\"><point><X>0</X><Y>0</Y><Z>0</Z></point>"
                   "<point><X>oops</X><Y>0</Y><Z>0</Z></point></QuorvaneMappingFile>")
            << "The mapping file could not be read";
        QTest::newRow("no point") << QByteArray("<QuorvaneMappingFile ver=\"1.0\"></QuorvaneMappingFile>")
                                  << "The mapping file holds no position";
        QTest::newRow("no file chosen") << QByteArray() << "Choose a mapping file";
        QTest::newRow("good file") << QByteArray(
                                          "<QuorvaneMappingFile ver=\"1.0\"><point><X>0</X><Y>1</Y><Z>2</Z></point>"
                                          "</QuorvaneMappingFile>")
                                   << "";
    }
    void resumeRefusesAFaultyMappingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        const bool starts = problem.isEmpty();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("points.xml"));
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        CMapperPositionSourceMappingFile* source = bench.mapping().GetMappingParameters()->GetMapperSourceFile();
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            source->GetMappingFile()->SetFilePath(path);
            // The file is closed and its path set before this call, which reads it. The result is
            // then judged through SourceProblem once the file source is selected.
            source->loadMappingFile();
        }
        vm.MappingParametersViewModel()->setSelectedSourceIndex(1);
        QCOMPARE(vm.MappingParametersViewModel()->SourceProblem(), problem);
        vm.resume();
        QCOMPARE(bench.recording().GetIsRecording(), starts);
        // A refused start must not leave the page accepting blocks either, so both states are tied
        // to the same expectation.
        QCOMPARE(vm.CanAcceptNewMeasure(), starts);
        if (!starts && !content.isEmpty()) {
            // The page view model clears the name of a file that failed, so the box shows none.
            QVERIFY(source->GetMappingFile()->GetFileError() || source->GetMappingFile()->Positions().isEmpty());
        }
    }

    void resumeRefusesAGridWithoutPoints_data()
    {
        // Each row changes one property of a good grid. The step limit is exclusive, so exactly
        // 0.001 is refused. The far X stop gives 1e9 / 5 + 1 points on that axis alone, well above
        // the allowed number.
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QString>("property");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("problem");
        QTest::newRow("X step 0") << "X"
                                  << "StepSize" << 0.0 << "X step must be larger than 0.001";
        QTest::newRow("Y step 0.001") << "Y"
                                      << "StepSize" << 0.001 << "Y step must be larger than 0.001";
        QTest::newRow("Z start above its stop") << "Z"
                                                << "Start" << 20.0 << "Z start is above Z stop";
        QTest::newRow("Y stop not a number") << "Y"
                                             << "Stop" << qQNaN() << "Y: start, stop and step must be numbers";
        QTest::newRow("X stop far away") << "X"
                                         << "Stop" << 1.0e9 << "The grid has more than 10000000 points";
        QTest::newRow("good grid") << "X"
                                   << "Stop" << 20.0 << "";
    }
    void resumeRefusesAGridWithoutPoints()
    {
        QFETCH(QString, axis);
        QFETCH(QString, property);
        QFETCH(double, value);
        QFETCH(QString, problem);
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        CMapperPositionSourceCartesian* grid = bench.mapping().GetMappingParameters()->GetMapperSourceCartesian();
        // The starting grid has 0, 5 and 10 on each axis, 27 points in all, and no problem.
        // Whatever is reported later therefore comes from the one value of the row.
        for (CAxisStepSeries* series : {grid->GetX(), grid->GetY(), grid->GetZ()}) {
            series->SetStart(0.0);
            series->SetStop(10.0);
            series->SetStepSize(5.0);
        }
        QCOMPARE(vm.MappingParametersViewModel()->SourceProblem(), QString());
        QSignalSpy told(vm.MappingParametersViewModel(), &CMappingParametersViewModel::SourceProblemChanged);
        CAxisStepSeries* series = axis == QLatin1String("X")   ? grid->GetX()
                                  : axis == QLatin1String("Y") ? grid->GetY()
                                                               : grid->GetZ();
        // Sets the value by its property name, taken from the table. The name must match a
        // declared property exactly: Qt would store an unknown one as a dynamic property and leave
        // the grid unchanged.
        series->setProperty(qPrintable(property), value);
        QCOMPARE(vm.MappingParametersViewModel()->SourceProblem(), problem);
        // One signal when the problem appears, none when the text stays empty; the good grid
        // proves that a harmless change is not announced.
        QCOMPARE(told.count(), problem.isEmpty() ? 0 : 1);
        vm.resume();
        QCOMPARE(bench.recording().GetIsRecording(), problem.isEmpty());
    }

    // The counterpart of resumeAsksBeforeDroppingData: the same command over held data, but with a
    // replay on hold. It must go on with the replay, so it asks nothing, arms no recording and
    // keeps the three blocks, also after stop.
    void resumeContinuesAHeldReplay()
    {
        MappingBench bench;
        bench.HoldRecording(3);
        CScriptedDialogs dialogs;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        bench.recording().SetReplayStepByStep(true);
        vm.start();
        QVERIFY(bench.recording().GetIsPlayingBack());
        vm.hold();
        QVERIFY(bench.recording().GetIsHolding());
        vm.resume();
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(!bench.recording().GetIsRecording());
        QCOMPARE(bench.dataSet().BlockCount(), 3);
        vm.stop();
        QVERIFY(!bench.recording().GetIsPlayingBack());
        QCOMPARE(bench.dataSet().BlockCount(), 3);
    }

    void proposedNames_data()
    {
        QTest::addColumn<QString>("model");
        // The prefix is made of the four digits found in the model name and the serial number.
        // "QMT-3A" has no run of four digits, so 0000 takes their place.
        QTest::addColumn<QString>("prefix");
        QTest::newRow("four digits in the model") << "QVX-7315"
                                                  << "7315_SN-0042_";
        QTest::newRow("no four digits") << "QMT-3A"
                                        << "0000_SN-0042_";
    }
    void proposedNames()
    {
        QFETCH(QString, model);
        QFETCH(QString, prefix);
        const CFixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        // Freezes the time that goes into the names. The clock is a local object, so the previous
        // one is put back at the end of the function.
        const CClock* previous = CClock::SetInstance(&clock);
        MappingBench bench;
        bench.instrument->SetModel(model);
        bench.settings.setDefaultStoragePath(QStringLiteral("/data/runs"));
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        QCOMPARE(vm.ProposedRecordPath(), "/data/runs/" + prefix + "2026-03-04_05.06.07_mapping.qrd.xml");
        // The two names write the same moment differently: 2026-03-04_05.06.07 for a record,
        // 2026.03.04-05.06.07 for parameters.
        QCOMPARE(vm.ProposedParametersPath(), QStringLiteral("/data/runs/MappingParameters-2026.03.04-05.06.07.xml"));
        CScriptedDialogs dialogs;
        vm.saveParameters();
        QCOMPARE(dialogs.fileDialogs.size(), 1);
        QCOMPARE(dialogs.fileDialogs.first().caption, QStringLiteral("Save parameters to file"));
        bench.supervisor.ClearActiveInstrument();
        // Without an instrument the digits fall back to 0000 and the serial is empty, which leaves
        // two underscores next to each other.
        QCOMPARE(vm.ProposedRecordPath(), QStringLiteral("/data/runs/0000__2026-03-04_05.06.07_mapping.qrd.xml"));
        CClock::SetInstance(previous);
    }

    void loadParametersAsksBeforeAUnitChangeClearsTheData_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel loads nothing") << false;
        QTest::newRow("ok loads and clears") << true;
    }
    void loadParametersAsksBeforeAUnitChangeClearsTheData()
    {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("params.xml"));
        MappingBench bench;
        CMeasurementParameters* parameters = bench.mapping().MeasurementParameters();
        const CUnits::UnitType before = parameters->GetUnits();
        // Picked from the unit in force, so the file differs from the current settings whatever
        // the default is.
        const CUnits::UnitType other = before == CUnits::GAUSS ? CUnits::MILLI_TESLA : CUnits::GAUSS;
        parameters->SetUnits(other);
        // The bench's instrument offers both units, so the change must be taken.
        QCOMPARE(parameters->GetUnits(), other);
        parameters->SetTriggerMode(CTrigger::CONTINUOUS);
        bench.mapping().SaveParameters(path);
        // Goes back to the first unit and trigger mode after saving. A changed unit below can then
        // only come from the loaded file, and the file's CONTINUOUS has to be turned down for
        // IMMEDIATE to remain.
        parameters->SetUnits(before);
        parameters->SetTriggerMode(CTrigger::IMMEDIATE);
        bench.HoldRecording(2);

        CScriptedDialogs dialogs;
        dialogs.answer = answer;
        dialogs.fileAnswers = QStringList{path};
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.loadParameters();
        // The question comes before anything is applied: on cancel both the unit and the two
        // blocks must be as they were.
        QCOMPARE(dialogs.questions.size(), 1);
        QCOMPARE(parameters->GetUnits(), answer ? other : before);
        QCOMPARE(bench.dataSet().BlockCount(), answer ? 0 : 2);
        // A mapping run never acquires continuously.
        QCOMPARE(parameters->GetTriggerMode(), CTrigger::IMMEDIATE);
    }

    void zeroOffsetWithoutArgumentForcesTheCalibration()
    {
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.zeroOffset();
        vm.zeroOffset(false);
        // The calibrating instrument notes the argument of each call, so the list shows the
        // default first and the explicit value second. The parentheses around the list are needed
        // because the macro would otherwise split it at the comma.
        QCOMPARE(bench.instrument->calibrations, (QList<bool>{true, false}));
        bench.supervisor.ClearActiveInstrument();
        vm.zeroOffset();  // nothing to calibrate, and no crash
        vm.setDefaultParameters();
    }

    void helpPageFollowsTheTab_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("page");
        QTest::newRow("numeric") << 0 << "mapping_numeric";
        QTest::newRow("plot") << 1 << "mapping_plot";
        QTest::newRow("table") << 2 << "mapping_table";
        QTest::newRow("vector") << 3 << "mapping_vector";
        QTest::newRow("unknown") << 7 << "";
    }
    // The name follows the section index alone. An index without a page, such as 7, gives an empty
    // name and not that of a neighbouring tab.
    void helpPageFollowsTheTab()
    {
        QFETCH(int, section);
        QFETCH(QString, page);
        MappingBench bench;
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        vm.setSectionIndex(section);
        QCOMPARE(vm.GetHelpPageName(), page);
    }

    // The view model can be made without an operation. The commands must then return without
    // opening a file dialog, and reading back a vector has an empty store to cope with.
    void inertWithoutOperation()
    {
        CScriptedDialogs dialogs;
        CMappingOperationViewModel vm(nullptr, nullptr);
        vm.resume();
        vm.load();
        vm.start();
        vm.getComputeVector3D(0);
        QCOMPARE(vm.Name(), QStringLiteral("MappingOperation"));
        QVERIFY(dialogs.fileDialogs.isEmpty());
    }
};

// Supplies main, which creates the application object and runs the slots. The include after it is
// needed because the class with Q_OBJECT is defined in a .cpp file, so its moc code has to be
// compiled in here.
QTEST_MAIN(tst_CMappingOperationViewModel)
#include "tst_CMappingOperationViewModel.moc"
