// SPDX-License-Identifier: GPL-3.0-or-later
// The chart views on their real chart models while blocks come in: the series take the model's
// rows, and nothing is warned about, neither when the view meets a model that already has rows
// (a tab shown during a run) nor when rows arrive, nor after the chart is cleared.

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

}  // namespace

class tst_ChartViewsQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlTestSupport::CollectWarnings();
        QVERIFY(QmlTestSupport::LoadApplicationFonts());
        qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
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
        std::unique_ptr<CFeed> feed;
        if (spectrum) {
            feed = std::make_unique<CSpectrumFeed>(bench);
        } else {
            feed = std::make_unique<CMeterFeed>(bench);
        }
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
        host.Context()->setContextProperty(QStringLiteral("Utils"), &utils);
        host.Context()->setContextProperty(QStringLiteral("ActiveOperation"), &bench.measure);
        host.Show(QUrl(spectrum ? QStringLiteral("qrc:/Resources/Controls/Chart2D/SpectrumChart2D.qml")
                                : QStringLiteral("qrc:/Resources/Controls/Chart2D/MeasurementsChart2D.qml")),
                  QSize(800, 500));
        QQuickItem* view = host.Page();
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
};

QTEST_MAIN(tst_ChartViewsQml)
#include "tst_ChartViewsQml.moc"
