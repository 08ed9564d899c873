// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

#include "engine/mapping/CMapperPositionSourceCartesian.h"
#include "types/core/CPosition.h"

namespace {

// Plain values copied out of the one CPosition that Drain reuses, so a point survives the next
// GetNextPosition call.
struct Point
{
    double x, y, z;
};

// Reads from the source's current cursor, not from the first point, until GetNextPosition returns
// false. A drained source therefore gives nothing more until it is reset or rebuilt.
QVector<Point> Drain(CMapperPositionSourceCartesian& source, QVector<COrientation*>* orientations = nullptr)
{
    QVector<Point> points;
    CPosition position;
    COrientation orientation;
    while (source.GetNextPosition(position, orientation)) {
        points.append({position.GetX(), position.GetY(), position.GetZ()});
        if (orientations) {
            // The loop overwrites the single `orientation` on each pass, so a pointer to it would
            // make all entries alike. Each entry is a heap copy that the caller has to delete.
            orientations->append(new COrientation(orientation));
        }
    }
    return points;
}

// Makes three separate writes, each of which rebuilds the grid unless the axis's signals are
// blocked. Going from 0, 1, 1 to 2, 2, 1 would pass through start 2 with stop 1.
void SetAxis(CAxisStepSeries* axis, double start, double stop, double step)
{
    axis->SetStart(start);
    axis->SetStop(stop);
    axis->SetStepSize(step);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// Axis values go in through GetX, GetY and GetZ, and points come out of GetNextPosition one at a
// time. Each test, and each data row, builds its own source, so no cursor or grid carries over.
class tst_CMapperPositionSourceCartesian : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs pointCount once for each row added here, and QFETCH there finds the columns by
    // name and type, so both must change together.
    void pointCount_data()
    {
        // x start, stop, step, then y and z; the defaults are 0, 1, 1 on every axis.
        QTest::addColumn<QVector<double>>("axes");
        QTest::addColumn<int>("count");
        // X of the final point, which is also the largest X because X varies slowest. It has no
        // effect in rows with a count of 0.
        QTest::addColumn<double>("lastX");
        QTest::addColumn<QString>("message");  // a debug or warning text expected in the log

        // Start equal to stop gives one point on Y and on Z, so `count` is the X count alone. The
        // + joins the vectors: 3 X values and these 6 make the 9 a row needs.
        const QVector<double> yzSingle = {0, 0, 1, 0, 0, 1};
        QTest::newRow("defaults: 2 x 2 x 2") << QVector<double>{0, 1, 1, 0, 1, 1, 0, 1, 1} << 8 << 1.0 << QString();
        QTest::newRow("0 to 1 by 0.1: eleven points, the last exactly 1")
            << (QVector<double>{0, 1, 0.1} + yzSingle) << 11 << 1.0 << QString();
        // In doubles 0.1 + 0.1 + 0.1 is 0.30000000000000004, and 0.3 / 0.1 is just below 3. Adding
        // up steps or truncating the quotient would both lose the fourth point.
        QTest::newRow("0 to 0.3 by 0.1: four points although 0.1 added thrice overshoots 0.3")
            << (QVector<double>{0, 0.3, 0.1} + yzSingle) << 4 << 0.3 << QString();
        // 1 / 0.3 is about 3.33, so three whole steps fit: 0, 0.3, 0.6, 0.9. The stop itself is
        // not added as an extra point.
        QTest::newRow("stop between two steps") << (QVector<double>{0, 1, 0.3} + yzSingle) << 4 << 0.9 << QString();
        QTest::newRow("negative start") << (QVector<double>{-1, 1, 0.5} + yzSingle) << 5 << 1.0 << QString();
        QTest::newRow("start equal to stop: one point")
            << (QVector<double>{2, 2, 1} + yzSingle) << 1 << 2.0 << QString();
        QTest::newRow("start above stop: no point") << (QVector<double>{1, 0, 0.1} + yzSingle) << 0 << 0.0 << QString();
        // X and Y alone would give 4 points, yet the count is 0: one unusable axis empties the
        // whole grid.
        QTest::newRow("Z step 0.001 is too small")
            << QVector<double>{0, 1, 1, 0, 1, 1, 0, 1, 0.001} << 0 << 0.0 << QStringLiteral("Z.StepSize is too small");
        // Ten steps of -0.1 would lead from 1 down to 0, but an axis is not walked downwards; a
        // negative step counts as too small.
        QTest::newRow("negative X step is too small")
            << QVector<double>{1, 0, -0.1, 0, 1, 1, 0, 1, 1} << 0 << 0.0 << QStringLiteral("X.StepSize is too small");
        QTest::newRow("step just above the minimum")
            << (QVector<double>{0, 0.0022, 0.0011} + yzSingle) << 3 << 0.0022 << QString();
        // Comparisons with NaN are false, so a test such as start > stop cannot catch it;
        // finiteness needs its own check.
        QTest::newRow("NaN start refused") << (QVector<double>{kNaN, 1, 0.1} + yzSingle) << 0 << 0.0
                                           << QStringLiteral("X axis refused: start, stop and step must be finite");
        QTest::newRow("infinite Y stop refused")
            << QVector<double>{0, 1, 1, 0, kInf, 1, 0, 1, 1} << 0 << 0.0
            << QStringLiteral("Y axis refused: start, stop and step must be finite");
        // 9999.99 / 0.01 is 999999 steps, so X has 1000000 points; times 11 on Y and 1 on Z makes
        // 11000000, over the limit.
        QTest::newRow("eleven million points refused")
            << QVector<double>{0, 9999.99, 0.01, 0, 10, 1, 0, 0, 1} << 0 << 0.0
            << QStringLiteral("Cartesian grid refused: 1e+06 x 11 x 1 points, more than the 10000000 allowed");
    }

    void pointCount()
    {
        QFETCH(QVector<double>, axes);
        QFETCH(int, count);
        QFETCH(double, lastX);
        QFETCH(QString, message);
        // True where the last point must land on the stop. Those rows are compared with ==,
        // because QCOMPARE on doubles is fuzzy and would accept 0.30000000000000004 for 0.3.
        const bool exactStop = lastX == axes[1];

        CMapperPositionSourceCartesian source;
        {
            // Set the row's values quietly, then build the grid once from all of them.
            const QSignalBlocker blockX(source.GetX());
            const QSignalBlocker blockY(source.GetY());
            const QSignalBlocker blockZ(source.GetZ());
            SetAxis(source.GetX(), axes[0], axes[1], axes[2]);
            SetAxis(source.GetY(), axes[3], axes[4], axes[5]);
            SetAxis(source.GetZ(), axes[6], axes[7], axes[8]);
        }
        if (!message.isEmpty()) {
            // Must come before the build that logs the text, and the test fails if the message
            // does not arrive. Escaping keeps the + in "1e+06" and the dots literal.
            QTest::ignoreMessage(message.contains(QStringLiteral("too small")) ? QtDebugMsg : QtWarningMsg,
                                 QRegularExpression(QRegularExpression::escape(message)));
        }
        // QSignalBlocker drops signals instead of delaying them, so nothing has built the new grid
        // before this explicit call.
        source.InitializePositions();

        QCOMPARE(source.GetPointCount(), count);
        const QVector<Point> points = Drain(source);
        QCOMPARE(points.size(), count);
        if (count > 0) {
            if (exactStop) {
                // 17 significant digits tell any two doubles apart, so a failure shows the real
                // difference.
                QVERIFY2(points.constLast().x == lastX, qPrintable(QString::number(points.constLast().x, 'g', 17)));
            } else {
                QCOMPARE(points.constLast().x, lastX);
            }
            QCOMPARE(points.constFirst().x, axes[0]);
        }
    }

    // Z varies fastest, X slowest; every point carries the fixed orientation; the caller's
    // objects are written quietly and left alone once the grid is used up.
    void orderOrientationAndEnd()
    {
        CMapperPositionSourceCartesian source;
        // Three different angles, so a mix-up between roll, pitch and yaw cannot pass.
        source.GetOrientation()->SetRoll(10);
        source.GetOrientation()->SetPitch(-20);
        source.GetOrientation()->SetYaw(30);

        CPosition position;
        COrientation orientation;
        // The spies are attached before the first point: X goes from 0 to 1 at the fifth one and
        // yaw to 30 at the first, so a write that signals would be counted.
        QSignalSpy positionX(&position, &CPosition::XChanged);
        QSignalSpy orientationYaw(&orientation, &COrientation::YawChanged);
        const double expected[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                       {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
        for (const auto& point : expected) {
            QVERIFY(source.GetNextPosition(position, orientation));
            QCOMPARE(position.GetX(), point[0]);
            QCOMPARE(position.GetY(), point[1]);
            QCOMPARE(position.GetZ(), point[2]);
            QCOMPARE(orientation.GetRoll(), 10.0);
            QCOMPARE(orientation.GetPitch(), -20.0);
            QCOMPARE(orientation.GetYaw(), 30.0);
        }
        QCOMPARE(positionX.count(), 0);
        QCOMPARE(orientationYaw.count(), 0);

        // 99 is neither a grid coordinate nor the fixed yaw, so a write made by this ninth call
        // would show.
        CPosition untouched;
        untouched.SetX(99);
        COrientation untouchedOrientation;
        untouchedOrientation.SetYaw(99);
        QVERIFY(!source.GetNextPosition(untouched, untouchedOrientation));
        QCOMPARE(untouched.GetX(), 99.0);
        QCOMPARE(untouchedOrientation.GetYaw(), 99.0);
    }

    void rebuildAndReset()
    {
        CMapperPositionSourceCartesian source;
        CPosition position;
        COrientation orientation;
        QVERIFY(source.GetNextPosition(position, orientation));
        QVERIFY(source.GetNextPosition(position, orientation));
        QCOMPARE(source.GetCursor(), 2);

        // Every write of an axis value, even an unchanged one, rebuilds and restarts the grid.
        QSignalSpy updated(source.GetX(), &CAxisStepSeries::Updated);
        QSignalSpy stopChanged(source.GetX(), &CAxisStepSeries::StopChanged);
        // The stop is already 1.0 by default, so both calls write an unchanged value and still
        // have to signal.
        source.GetX()->SetStop(1.0);
        source.GetX()->SetStop(1.0);
        QCOMPARE(updated.count(), 2);
        QCOMPARE(stopChanged.count(), 2);
        QCOMPARE(source.GetCursor(), 0);

        source.GetX()->SetStop(2.0);
        // X now has 0, 1 and 2, so the grid is 3 x 2 x 2 = 12 points. Draining leaves the cursor
        // at the end, which is why Reset has to come before the next read.
        QCOMPARE(Drain(source).size(), 12);
        source.Reset();
        QVERIFY(source.GetNextPosition(position, orientation));
        QCOMPARE(position.GetX(), 0.0);
        QCOMPARE(position.GetZ(), 0.0);
    }
};

QTEST_GUILESS_MAIN(tst_CMapperPositionSourceCartesian)
#include "tst_CMapperPositionSourceCartesian.moc"
