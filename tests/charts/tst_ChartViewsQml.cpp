// SPDX-License-Identifier: GPL-3.0-or-later
// The chart views on their real chart models while blocks come in: the series take the model's
// rows, and nothing is warned about, neither when the view meets a model that already has rows
// (a tab shown during a run) nor when rows arrive, nor after the chart is cleared; and the
// gestures: a finger drag scrolls, the spectrum zooms below one hertz, the zero line follows the
// X axis both ways.

#include <QPointF>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/shell/utils/CUtils.h"
#include "presentation/charts/CChart2DMeterData.h"
#include "presentation/charts/CChart2DSpectrumData.h"
#include "tests/charts/ChartBench.h"
#include "tests/common/QmlTestSupport.h"
#include "types/core/CUnits.h"

using namespace ChartBench;

namespace {

constexpr double kRate = 200.0;
constexpr int kBlockSize = 100;

/// A block of mains-like values, `start` seconds in.
QSharedPointer<CMeasureBlock> LiveBlock(double start)
{
    QVector<float> values;
    for (int i = 0; i < kBlockSize; ++i) {
        const double t = start + i / kRate;
        values << static_cast<float>(48.0 + 0.5 * std::sin(2.0 * M_PI * 50.0 * t));
    }
    return MakeBlock(values, start, 1.0 / kRate);
}

enum class Moment
{
    RowsBeforeTheView,  ///< the tab is shown while a run is going on
    RowsAfterTheView,   ///< the run starts while the tab is shown
    AfterAClear,        ///< the chart is cleared (a new run) and fills again
};

/// The chart model of one kind, fed and cleared the way its page does.
class CFeed
{
public:
    virtual ~CFeed() = default;
    virtual QAbstractItemModel* Model() = 0;
    virtual void Add(double start) = 0;
    virtual void Clear() = 0;
};

class CMeterFeed : public CFeed
{
public:
    explicit CMeterFeed(Bench& bench) : m_chart(&bench.measure) {}
    QAbstractItemModel* Model() override { return &m_chart; }
    void Add(double start) override
    {
        m_chart.AddMeasureBlock(LiveBlock(start));
        m_chart.UpdatePlot();
    }
    void Clear() override { m_chart.ClearChartData(); }

private:
    CChart2DMeterData m_chart;
};

class CSpectrumFeed : public CFeed
{
public:
    explicit CSpectrumFeed(Bench& bench) : m_chart(&bench.measure)
    {
        CMeasurementParameters* p = bench.MeasureParameters();
        p->SetTriggerMode(CTrigger::CONTINUOUS);
        p->SetDisplayRate(2.0);
        p->SetAcquisitionRate(kRate);
        p->SetFrequencyMin(0.0);
    }
    QAbstractItemModel* Model() override { return &m_chart; }
    void Add(double start) override
    {
        m_chart.Update(LiveBlock(start), 0);
        m_chart.UpdatePlot();
    }
    void Clear() override { m_chart.ClearChartData(); }

private:
    CChart2DSpectrumData m_chart;
};

/// The chart model of the spectrum chart or of the time series.
std::unique_ptr<CFeed> MakeFeed(Bench& bench, bool spectrum)
{
    if (spectrum) {
        return std::make_unique<CSpectrumFeed>(bench);
    }
    return std::make_unique<CMeterFeed>(bench);
}

/// Shows the spectrum chart view or that of the time series in `host`, as a page of the
/// measure operation shows it; returns the view.
QQuickItem* ShowChartView(CQmlPageHost& host, CUtils& utils, Bench& bench, bool spectrum)
{
    host.Context()->setContextProperty(QStringLiteral("Utils"), &utils);
    host.Context()->setContextProperty(QStringLiteral("ActiveOperation"), &bench.measure);
    host.Show(QUrl(spectrum ? QStringLiteral("qrc:/Resources/Controls/Chart2D/SpectrumChart2D.qml")
                            : QStringLiteral("qrc:/Resources/Controls/Chart2D/MeasurementsChart2D.qml")),
              QSize(800, 500));
    return host.Page();
}

/// Points of the first series the view drew.
int FirstSeriesPoints(QQuickItem* view, bool spectrum)
{
    QObject* series = nullptr;
    if (spectrum) {
        series = view->property("spectrumSeries").value<QObject*>();
    } else {
        const QVariantList list = view->property("seriesList").toList();
        series = list.isEmpty() ? nullptr : list.first().value<QObject*>();
    }
    return series != nullptr ? series->property("count").toInt() : -1;
}

/// The plot area of a chart view, in window coordinates.
QRectF PlotArea(QQuickItem* view, const char* chartName)
{
    auto* chart = view->findChild<QQuickItem*>(QLatin1String(chartName));
    const QRectF area = chart->property("plotArea").toRectF();
    return QRectF(chart->mapToScene(area.topLeft()), area.size());
}

/// A finger put down at `from`, dragged in steps to `to` and lifted.
void TouchDrag(QQuickWindow* window, QTouchDevice* device, QPointF from, QPointF to)
{
    QTest::touchEvent(window, device).press(0, from.toPoint(), window);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const QPointF at = from + (to - from) * (double(i) / kSteps);
        QTest::touchEvent(window, device).move(0, at.toPoint(), window);
        QTest::qWait(5);
    }
    QTest::touchEvent(window, device).release(0, to.toPoint(), window);
    QCoreApplication::processEvents();
}

}  // namespace

class tst_ChartViewsQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QmlTestSupport::PrepareForPages());
        QmlTestSupport::TakeWarnings();
    }

    void liveDataWithoutWarnings_data()
    {
        QTest::addColumn<bool>("spectrum");
        QTest::addColumn<int>("momentIndex");
        QTest::newRow("time series, tab shown during a run") << false << int(Moment::RowsBeforeTheView);
        QTest::newRow("time series, run started on the tab") << false << int(Moment::RowsAfterTheView);
        QTest::newRow("time series, after a clear") << false << int(Moment::AfterAClear);
        QTest::newRow("spectrum, tab shown during a run") << true << int(Moment::RowsBeforeTheView);
        QTest::newRow("spectrum, run started on the tab") << true << int(Moment::RowsAfterTheView);
        QTest::newRow("spectrum, after a clear") << true << int(Moment::AfterAClear);
    }
    void liveDataWithoutWarnings()
    {
        QFETCH(bool, spectrum);
        QFETCH(int, momentIndex);
        const auto moment = static_cast<Moment>(momentIndex);
        Bench bench;
        CUtils utils;
        const std::unique_ptr<CFeed> feed = MakeFeed(bench, spectrum);
        double start = 0.0;
        const auto addBlocks = [&](int count) {
            for (int i = 0; i < count; ++i, start += kBlockSize / kRate) {
                feed->Add(start);
            }
        };
        if (moment == Moment::RowsBeforeTheView) {
            addBlocks(3);
            QVERIFY(feed->Model()->rowCount() > 0);
        }

        CQmlPageHost host;
        QQuickItem* view = ShowChartView(host, utils, bench, spectrum);
        QVERIFY(view);
        view->setProperty("unit", static_cast<int>(CUnits::MICRO_TESLA));
        view->setProperty("verticalAxisLabel", QStringLiteral("Field strength"));
        view->setProperty("dataModel", QVariant::fromValue<QObject*>(feed->Model()));

        if (moment == Moment::AfterAClear) {
            addBlocks(2);
            feed->Clear();
        }
        addBlocks(3);
        QCoreApplication::processEvents();

        const int rows = feed->Model()->rowCount();
        QVERIFY(rows > 0);
        QCOMPARE(FirstSeriesPoints(view, spectrum), rows);
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A finger dragged over the plot scrolls what it shows, by the distance dragged, within the
    // data: X always, Y only while scaled by hand; the spectrum within its frequency range.
    void touchDragScrolls_data()
    {
        QTest::addColumn<bool>("spectrum");
        QTest::addColumn<bool>("manualY");
        QTest::addColumn<double>("shownMin");
        QTest::addColumn<double>("shownMax");
        QTest::addColumn<double>("fraction");  // of the plot width, to the left
        QTest::addColumn<double>("expectedMin");
        QTest::addColumn<double>("expectedMax");  // 0: at the end of the data
        // 6 blocks of 0.5 s: the data spans 0 .. 3 s and a little.
        QTest::newRow("time series, left a quarter") << false << false << 1.0 << 2.0 << 0.25 << 1.25 << 2.25;
        QTest::newRow("time series, right a third") << false << false << 1.0 << 2.0 << -0.3 << 0.7 << 1.7;
        QTest::newRow("time series, stops at the data's end") << false << false << 2.5 << 3.5 << 0.4 << -1.0 << 0.0;
        QTest::newRow("time series, manual Y scrolls too") << false << true << 1.0 << 2.0 << 0.25 << 1.25 << 2.25;
        // The spectrum of 200 Hz samples spans 0 .. 100 Hz.
        QTest::newRow("spectrum, left a quarter") << true << false << 20.0 << 40.0 << 0.25 << 25.0 << 45.0;
        QTest::newRow("spectrum, stops at its lowest frequency") << true << false << 5.0 << 25.0 << -0.4 << 0.0 << 20.0;
    }
    void touchDragScrolls()
    {
        QFETCH(bool, spectrum);
        QFETCH(bool, manualY);
        QFETCH(double, shownMin);
        QFETCH(double, shownMax);
        QFETCH(double, fraction);
        QFETCH(double, expectedMin);
        QFETCH(double, expectedMax);
        Bench bench;
        CUtils utils;
        const std::unique_ptr<CFeed> feed = MakeFeed(bench, spectrum);
        for (int i = 0; i < 6; ++i) {
            feed->Add(i * kBlockSize / kRate);
        }
        CQmlPageHost host;
        QQuickItem* view = ShowChartView(host, utils, bench, spectrum);
        QObject* model = feed->Model();
        view->setProperty("dataModel", QVariant::fromValue(model));
        const char* chartName = spectrum ? "spectrumChartView" : "measurementsChartView";
        if (spectrum) {
            QCOMPARE(model->property("MaxFrequency").toDouble(), 100.0);
            QMetaObject::invokeMethod(model, "refreshAxisX", Q_ARG(double, shownMin), Q_ARG(double, shownMax));
        } else {
            const double end = model->property("MeasureResultMaxX").toDouble();
            QVERIFY2(end > 3.0 && end < 4.0, qPrintable(QString::number(end)));
            QMetaObject::invokeMethod(model, "refreshLegendData", Q_ARG(double, shownMin), Q_ARG(double, shownMax));
            if (expectedMax == 0.0) {
                expectedMax = end;
                expectedMin += end;
            }
        }
        double yMin = 0.0;
        double yMax = 0.0;
        if (manualY) {
            // Scaled by hand from the next redraw on, then narrowed to a part of the values.
            model->setProperty("AutoScaling", false);
            QMetaObject::invokeMethod(model, "resetAxisYDelta");
            QMetaObject::invokeMethod(model, "refreshLegendData", Q_ARG(double, shownMin), Q_ARG(double, shownMax));
            QTest::qWait(100);
            QMetaObject::invokeMethod(model, "refreshYminYmax", Q_ARG(double, 47.8), Q_ARG(double, 48.0));
            yMin = model->property("Ymin").toDouble();
            yMax = model->property("Ymax").toDouble();
        }
        QCoreApplication::processEvents();
        QTest::qWait(50);
        // The views show the model's range.
        QObject* axisX = model;
        QCOMPARE(axisX->property("Xmin").toDouble(), shownMin);

        const QRectF plot = PlotArea(view, chartName);
        QTouchDevice* device = QTest::createTouchDevice();
        const QPointF from = plot.center() + QPointF(plot.width() * fraction / 2, manualY ? -plot.height() / 4 : 0);
        const QPointF to = from - QPointF(plot.width() * fraction, manualY ? -plot.height() / 2 : 0);
        TouchDrag(host.Window(), device, from, to);
        // A pixel of the plot is worth at most this much of the axis.
        const double pixel = (shownMax - shownMin) / plot.width();
        const double min = axisX->property("Xmin").toDouble();
        const double max = axisX->property("Xmax").toDouble();
        QVERIFY2(std::abs(min - expectedMin) <= 2 * pixel && std::abs(max - expectedMax) <= 2 * pixel,
                 qPrintable(QStringLiteral("%1 .. %2").arg(min).arg(max)));
        if (manualY) {
            // Dragged down by half the plot: the values half the range higher,
            // within the rounding of the axis to its ticks.
            const double shift = (yMax - yMin) / 2;
            const double tick = (yMax - yMin) / 3;
            const double newMin = model->property("Ymin").toDouble();
            const double newMax = model->property("Ymax").toDouble();
            QVERIFY2(newMin > yMin && std::abs(newMin - (yMin + shift)) <= tick && newMax > yMax &&
                         std::abs(newMax - (yMax + shift)) <= tick,
                     qPrintable(QStringLiteral("%1 .. %2 from %3 .. %4").arg(newMin).arg(newMax).arg(yMin).arg(yMax)));
        }
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // At slow rates the spectrum is looked at below one hertz: the zoom button and the zoom
    // rectangle keep the real frequencies instead of whole hertz.
    void spectrumZoomsBelowOneHertz_data()
    {
        QTest::addColumn<bool>("rectangle");
        QTest::addColumn<double>("from");  // hertz, the rectangle's left end
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("expectedMin");
        QTest::addColumn<double>("expectedMax");
        QTest::newRow("zoom in from 0 .. 1 Hz") << false << 0.0 << 0.0 << 0.25 << 0.75;
        QTest::newRow("rectangle over 0 .. 0.5 Hz") << true << 0.0 << 0.5 << 0.0 << 0.5;
        QTest::newRow("rectangle over 0.1 .. 0.6 Hz") << true << 0.1 << 0.6 << 0.1 << 0.6;
    }
    void spectrumZoomsBelowOneHertz()
    {
        QFETCH(bool, rectangle);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, expectedMin);
        QFETCH(double, expectedMax);
        Bench bench;
        CUtils utils;
        CSpectrumFeed feed(bench);
        for (int i = 0; i < 3; ++i) {
            feed.Add(i * kBlockSize / kRate);
        }
        CQmlPageHost host;
        QQuickItem* view = ShowChartView(host, utils, bench, true);
        QObject* model = feed.Model();
        view->setProperty("dataModel", QVariant::fromValue(model));
        QMetaObject::invokeMethod(model, "refreshAxisX", Q_ARG(double, 0.0), Q_ARG(double, 1.0));
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QObject* axisX = model;  // the view shows the model's range
        QCOMPARE(axisX->property("Xmax").toDouble(), 1.0);
        const QRectF plot = PlotArea(view, "spectrumChartView");
        double pixel = 0.0;
        if (rectangle) {
            const auto at = [&](double hz) { return QPointF(plot.left() + hz * plot.width(), plot.center().y()); };
            QTest::mousePress(host.Window(), Qt::LeftButton, Qt::NoModifier, at(from).toPoint());
            QTest::mouseMove(host.Window(), at((from + to) / 2).toPoint());
            QTest::mouseMove(host.Window(), at(to).toPoint());
            QTest::mouseRelease(host.Window(), Qt::LeftButton, Qt::NoModifier, at(to).toPoint());
            pixel = 1.0 / plot.width();
        } else {
            auto* button = view->findChild<QQuickItem*>(QStringLiteral("spectrumZoomInButton"));
            QVERIFY(button);
            QmlTestSupport::ClickCentre(button);
        }
        QCoreApplication::processEvents();
        const double min = axisX->property("Xmin").toDouble();
        const double max = axisX->property("Xmax").toDouble();
        QVERIFY2(std::abs(min - expectedMin) <= 2 * pixel + 1e-9 && std::abs(max - expectedMax) <= 2 * pixel + 1e-9,
                 qPrintable(QStringLiteral("%1 .. %2").arg(min).arg(max)));
    }

    // The dashed zero line spans the X axis however it grows: past its end and below its start.
    void zeroLineFollowsTheAxisBothWays()
    {
        Bench bench;
        CUtils utils;
        CMeterFeed feed(bench);
        feed.Add(0.0);
        CQmlPageHost host;
        host.Context()->setContextProperty(QStringLiteral("Utils"), &utils);
        host.Show(QUrl(QStringLiteral("qrc:/Resources/Controls/Chart2D/MeasurementsChart2D.qml")), QSize(800, 500));
        QQuickItem* view = host.Page();
        QObject* model = feed.Model();
        view->setProperty("dataModel", QVariant::fromValue(model));
        QCoreApplication::processEvents();
        QObject* zeroLine = view->property("zeroLine").value<QObject*>();
        QVERIFY(zeroLine);
        const auto end = [&](int index) {
            QPointF point;
            QMetaObject::invokeMethod(zeroLine, "at", Q_RETURN_ARG(QPointF, point), Q_ARG(int, index));
            return point.x();
        };
        model->setProperty("Xmax", 12.0);
        QCOMPARE(end(1), 12.0);
        model->setProperty("Xmin", -4.0);
        QCOMPARE(end(0), -4.0);
        QCOMPARE(end(1), 12.0);
        // Narrower again: the line keeps its ends.
        model->setProperty("Xmin", 2.0);
        model->setProperty("Xmax", 6.0);
        QCOMPARE(end(0), -4.0);
        QCOMPARE(end(1), 12.0);
    }
};

QTEST_MAIN(tst_ChartViewsQml)
#include "tst_ChartViewsQml.moc"
