// SPDX-License-Identifier: GPL-3.0-or-later
// The Meter, Spectrum and AC-analysis pages with their real page view models on a measure
// operation with a fake instrument: each page and each of its tabs loads and draws a block
// without a QML warning, and the action bar offers the buttons its rules name in each state of
// the recording manager. Screenshots of every view are saved beside the test.

#include <QApplication>
#include <QColor>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QXYSeries>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "app/quick/CLogAxisGridItem.h"
#include "app/shell/utils/CUtils.h"
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"
#include "presentation/acanalysis/CFrequencyTableData.h"
#include "presentation/meter/CMeterOperationViewModel.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "presentation/tables/CMeasureBlockData.h"
#include "tests/common/QmlTestSupport.h"
#include "tests/qml/FakeContext.h"
#include "tests/viewmodels/ViewModelBench.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CUnits.h"

namespace {

/// How a grab of the page differs from a grab of the same area drawn the chart's own way.
struct GrabDifference
{
    int differing = 0;  ///< pixels more than 2 levels of 255 apart in a channel
    int worst = 0;      ///< the largest difference in any channel
    int counted = 0;    ///< pixels of the reference grab that `count` picks
};

template <typename Count>
GrabDifference Difference(const QImage& ours, const QImage& reference, Count count)
{
    GrabDifference result;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            result.worst = std::max(result.worst, d);
            result.differing += d > 2 ? 1 : 0;
            result.counted += count(b) ? 1 : 0;
        }
    }
    return result;
}

/// A block of a rotating 50 Hz field with a steady part and a little noise, stamped from
/// `startMs`. (A noiseless line would leave spectrum bins at exactly 0, which a logarithmic axis
/// cannot show; an instrument's noise never does.)
QSharedPointer<CMeasureBlock> FieldBlock(qint64 startMs, int samples = 200, double rate = 1000.0)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    const QDateTime origin(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC);
    std::uint32_t seed = static_cast<std::uint32_t>(startMs) + 7u;
    for (int i = 0; i < samples; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>((static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.002);
        const double t = startMs / 1000.0 + i / rate;
        const qint64 ns = static_cast<qint64>(std::llround(t * 1e9));
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(origin.addSecs(ns / 1000000000LL));
        sample->SetNanoseconds(static_cast<quint64>(ns % 1000000000LL));
        const float bx = static_cast<float>(0.3 + 0.2 * std::cos(2 * M_PI * 50 * t));
        const float by = static_cast<float>(0.4 + 0.2 * std::sin(2 * M_PI * 50 * t));
        const float bz = 0.5f + noise;
        sample->SetBx(bx);
        sample->SetBy(by);
        sample->SetBz(bz);
        sample->SetB(std::sqrt(bx * bx + by * by + bz * bz));
        sample->SetBBprime(sample->GetB());
        sample->SetdB(0.001f);
        block->AppendResult(sample);
    }
    block->GetBprime().SetX(0.2);
    block->GetBprime().SetY(0.2);
    block->GetBprime().SetZ(0.0);
    return block;
}

}  // namespace

class tst_MeasurePagesQml : public QObject
{
    Q_OBJECT

private:
    struct Page
    {
        explicit Page(bool withInstrument) : bench(withInstrument) {}
        ViewModelBench bench;
        std::unique_ptr<CMeasurementOperationViewModel> viewModel;
        CUtils utils;
        CQmlPageHost host;  // destroyed first: the page never sees its context objects go
        FakeMainViewModel* mainViewModel = nullptr;
    };

    static std::unique_ptr<Page> Open(const QString& file, bool withInstrument = true)
    {
        auto page = std::make_unique<Page>(withInstrument);
        ViewModelBench& bench = page->bench;
        bench.parameters().SetApplyConfiguration(false);
        bench.parameters().SetUnits(CUnits::MILLI_TESLA);
        bench.parameters().SetDisplayUnits(CUnits::MILLI_TESLA);
        bench.parameters().SetBlockSize(200);
        bench.parameters().SetAcquisitionRate(1000.0);
        bench.parameters().SetFrequencyMin(0.0);
        bench.parameters().SetFrequencyMax(500.0);
        bench.parameters().SetApplyConfiguration(true);
        if (file.contains(QLatin1String("Meter"))) {
            page->viewModel = std::make_unique<CMeterOperationViewModel>(&bench.measure, nullptr);
        } else if (file.contains(QLatin1String("Spectrum"))) {
            page->viewModel = std::make_unique<CSpectrumOperationViewModel>(&bench.measure, nullptr);
        } else {
            page->viewModel = std::make_unique<CAcAnalysisOperationViewModel>(&bench.measure, nullptr);
        }
        QQmlContext* context = page->host.Context();
        page->mainViewModel = new FakeMainViewModel(context, context);
        page->mainViewModel->SetMainWindowHeight(800);
        context->setContextProperty(QStringLiteral("MainViewModel"), page->mainViewModel);
        context->setContextProperty(QStringLiteral("Settings"), &bench.settings);
        context->setContextProperty(QStringLiteral("Utils"), &page->utils);
        context->setContextProperty(QStringLiteral("QtVerSix"), false);
        context->setContextProperty(QStringLiteral("ActiveOperation"), &bench.measure);
        context->setContextProperty(QStringLiteral("ActivePageViewModel"), page->viewModel.get());
        page->host.Show(QUrl(QStringLiteral("qrc:/Resources/Pages/") + file), QSize(1300, 800));
        return page;
    }

    static void Deliver(Page& page, int blocks)
    {
        for (int i = 0; i < blocks; ++i) {
            auto block = FieldBlock(i * 200);
            page.bench.manager().AddMeasureBlock(block);
            emit page.bench.measure.NewMeasure(block);
        }
        if (auto* meter = qobject_cast<CMeterOperationViewModel*>(page.viewModel.get())) {
            meter->PresentPendingBlock();
        }
    }

    static QQuickItem* Find(Page& page, const char* name)
    {
        return page.host.Page()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    static bool Shown(Page& page, const char* name)
    {
        QQuickItem* item = Find(page, name);
        return item && item->isVisible();
    }

    /// The series of a chart view with that name, or null.
    static QtCharts::QXYSeries* SeriesNamed(QQuickItem* view, const QString& name)
    {
        const int count = view ? view->property("count").toInt() : 0;
        for (int i = 0; i < count; ++i) {
            QtCharts::QAbstractSeries* series = nullptr;
            QMetaObject::invokeMethod(view, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries*, series), Q_ARG(int, i));
            if (series && series->name() == name) {
                return qobject_cast<QtCharts::QXYSeries*>(series);
            }
        }
        return nullptr;
    }

    /// The texts of the visible text items in and below `item`.
    static QStringList ShownTexts(const QQuickItem* item)
    {
        QStringList texts;
        if (!item->isVisible()) {
            return texts;
        }
        if (item->inherits("QQuickText")) {
            texts << item->property("text").toString();
        }
        const QList<QQuickItem*> children = item->childItems();
        for (const QQuickItem* child : children) {
            texts << ShownTexts(child);
        }
        return texts;
    }

    static void Grab(Page& page, const QString& name)
    {
        QTest::qWait(300);
        QVERIFY(QmlTestSupport::SaveScreenshot(page.host.Window()->grabWindow(), name));
    }

private slots:
    void initTestCase()
    {
        qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
        CLogAxisGridItem::RegisterQmlType();
        QVERIFY(QmlTestSupport::LoadApplicationFonts());
        QmlTestSupport::CollectWarnings();
    }

    void init() { QmlTestSupport::TakeWarnings(); }

    void everyTabLoadsAndDrawsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("tabs");
        // Each tab with the section index it selects.
        QTest::newRow("meter") << "MeterPage.qml"
                               << QStringList{"meterPlotTab:1", "meterTableTab:2", "meterComponentTab:0"};
        QTest::newRow("spectrum") << "SpectrumPage.qml" << QStringList{"spectrumTableTab:1", "spectrumPlotTab:0"};
        QTest::newRow("ac analysis") << "AcAnalysisPage.qml" << QStringList{"acTableTab:1", "acPlotTab:0"};
    }

    void everyTabLoadsAndDrawsWithoutWarnings()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, tabs);
        std::unique_ptr<Page> page = Open(file);
        Deliver(*page, 5);
        const QString stem = file.section('.', 0, 0);
        Grab(*page, QStringLiteral("pages-%1-0.png").arg(stem));
        for (const QString& tab : tabs) {
            const QString name = tab.section(':', 0, 0);
            QmlTestSupport::ClickCentre(Find(*page, qPrintable(name)));
            QCOMPARE(page->viewModel->SectionIndex(), tab.section(':', 1).toInt());
            Deliver(*page, 2);
            QTest::qWait(100);  // the charts' next repaint tick
            Grab(*page, QStringLiteral("pages-%1-%2.png").arg(stem, name));
        }
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A small window shows the parameter boxes in a drawer, built the first time its panel
    // opens and kept afterwards; once built, they answer whether the measurement is valid.
    void smallWindowBuildsTheDrawerBoxesWhenItOpens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("meter") << "MeterPage.qml";
        QTest::newRow("spectrum") << "SpectrumPage.qml";
        QTest::newRow("ac analysis") << "AcAnalysisPage.qml";
    }
    void smallWindowBuildsTheDrawerBoxesWhenItOpens()
    {
        QFETCH(QString, file);
        std::unique_ptr<Page> page = Open(file);
        Deliver(*page, 2);
        QQuickItem* root = page->host.Page();
        const QString box = QStringLiteral("measurementParametersBox");
        QCOMPARE(root->findChildren<QObject*>(box).size(), 1);

        page->mainViewModel->SetSmallWindowSize(true);
        QObject* drawer = root->findChild<QObject*>(QStringLiteral("parametersDrawer"));
        QVERIFY(drawer);
        QTRY_VERIFY(drawer->property("visible").toBool());
        QCOMPARE(drawer->findChildren<QObject*>(box).size(), 0);

        page->mainViewModel->SetParameterMenuExpanded(true);
        QTRY_COMPARE(drawer->findChildren<QObject*>(box).size(), 1);
        auto* boxes =
            drawer->findChild<QObject*>(QStringLiteral("smallParameterBoxes"))->property("item").value<QObject*>();
        QVERIFY(boxes);
        QCOMPARE(root->property("measurementValid").toBool(), boxes->property("measurementValid").toBool());
        Grab(*page, QStringLiteral("pages-%1-small-drawer.png").arg(file.section('.', 0, 0)));
        page->mainViewModel->SetParameterMenuExpanded(false);
        QCOMPARE(drawer->findChildren<QObject*>(box).size(), 1);
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The plot tab clicked while the plot is on show redraws the block on display; it never
    // leaves the plot and the peak table empty.
    void spectrumPlotTabClickedWhileShownKeepsTheSpectrum()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        Deliver(*page, 3);
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CChart2DSpectrumData* chart = vm->SpectrumOperationDatasetViewModel()->FFTChart2DData();
        CFrequencyPeakListData* peaks = vm->SpectrumOperationDatasetViewModel()->TableData();
        QTest::qWait(100);
        const std::size_t bins = chart->GetSpectrum().size();
        const int peakRows = peaks->rowCount();
        const int chartRows = chart->rowCount();
        QVERIFY(bins > 0);
        QVERIFY(peakRows > 0);
        QVERIFY(chartRows > 0);
        for (int click = 0; click < 2; ++click) {
            QmlTestSupport::ClickCentre(Find(*page, "spectrumPlotTab"));
            QTest::qWait(100);
            QCOMPARE(chart->GetSpectrum().size(), bins);
            QCOMPARE(peaks->rowCount(), peakRows);
            QCOMPARE(chart->rowCount(), chartRows);
        }
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A block shown on the plot tab costs the hidden peak table nothing: it holds no rows then,
    // and lists the peaks of the block on display as soon as its tab is chosen.
    void spectrumPeakTableTakesRowsOnlyWhileShown()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        Deliver(*page, 3);
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CFrequencyPeakListData* peaks = vm->SpectrumOperationDatasetViewModel()->TableData();
        QQuickItem* table = Find(*page, "spectrumPeakTable");
        QVERIFY(table);
        QVERIFY(peaks->rowCount() > 0);
        QCOMPARE(table->property("rowCount").toInt(), 0);

        QmlTestSupport::ClickCentre(Find(*page, "spectrumTableTab"));
        QTRY_COMPARE(table->property("rowCount").toInt(), peaks->rowCount());
        // The table writes each number as JavaScript's toPrecision(4) does.
        const double amplitude = peaks->data(peaks->index(0, 0), CFrequencyPeakListData::AmplitudeRole).toDouble();
        QJSEngine js;
        const QString firstAmplitude =
            js.evaluate(QStringLiteral("Number(%1).toPrecision(4)").arg(amplitude, 0, 'g', 17)).toString();
        const std::function<bool(const QQuickItem*, const QString&)> shows = [&](const QQuickItem* item,
                                                                                 const QString& text) {
            if (item->isVisible() && item->property("text").toString() == text) {
                return true;
            }
            const QList<QQuickItem*> children = item->childItems();
            return std::any_of(children.begin(), children.end(),
                               [&](const QQuickItem* child) { return shows(child, text); });
        };
        QTRY_VERIFY2(shows(table, firstAmplitude), qPrintable(firstAmplitude));
        Grab(*page, QStringLiteral("pages-spectrum-table-after-plot.png"));

        QmlTestSupport::ClickCentre(Find(*page, "spectrumPlotTab"));
        QTRY_COMPARE(table->property("rowCount").toInt(), 0);
        Deliver(*page, 1);
        QCOMPARE(table->property("rowCount").toInt(), 0);
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The peak table shows the peaks of each new spectrum, their numbers, amplitudes and
    // frequencies as JavaScript's toPrecision(4) writes them, in one frame per block also when
    // the spectrum has more or fewer peaks than the last one (rows at the end of the list, in
    // view or just below it).
    void spectrumPeakTableShowsEachSpectrumInOneFrame()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CFrequencyPeakListData* peaks = vm->SpectrumOperationDatasetViewModel()->TableData();
        QmlTestSupport::ClickCentre(Find(*page, "spectrumTableTab"));
        QQuickItem* table = Find(*page, "spectrumPeakTable");
        QVERIFY(table);
        // The spectrum the page shows (of B·B') with `tones` lines at 20, 35, 50 ... Hz over
        // the field's own.
        const auto deliver = [&](qint64 startMs, int tones) {
            auto block = FieldBlock(startMs, 1000);
            for (int i = 0; i < block->GetResults().size(); ++i) {
                const double t = startMs / 1000.0 + i / 1000.0;
                double extra = 0.0;
                for (int k = 0; k < tones; ++k) {
                    extra += 0.05 * std::sin(2 * M_PI * (20 + 15 * k) * t);
                }
                CFieldIntensityResult& sample = *block->GetResults()[i];
                sample.SetBBprime(sample.GetB() + static_cast<float>(extra));
            }
            page->bench.manager().AddMeasureBlock(block);
            emit page->bench.measure.NewMeasure(block);
        };
        QJSEngine js;
        const auto expected = [&] {
            QStringList texts;
            for (int row = 0; row < std::min(peaks->rowCount(), 8); ++row) {
                texts << QString::number(row + 1);
                for (int role :
                     {int(CFrequencyPeakListData::AmplitudeRole), int(CFrequencyPeakListData::FrequencyRole)}) {
                    const double value = peaks->data(peaks->index(row, 0), role).toDouble();
                    texts << js.evaluate(QStringLiteral("Number(%1).toPrecision(4)").arg(value, 0, 'g', 17)).toString();
                }
            }
            return texts;
        };
        const auto showsPeaks = [&] {
            QStringList shown = ShownTexts(table);
            for (const QString& text : expected()) {
                if (!shown.removeOne(text)) {
                    qWarning() << "not shown:" << text;
                    return false;
                }
            }
            return true;
        };
        deliver(0, 16);
        QTRY_COMPARE(table->property("rowCount").toInt(), peaks->rowCount());
        int frames = 0;
        connect(page->host.Window(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        QTRY_VERIFY_WITH_TIMEOUT(
            [&frames] {
                frames = 0;
                QTest::qWait(200);
                return frames == 0;
            }(),
            10000);
        QList<int> rows;
        QList<int> framesPerBlock;
        for (int tones : {14, 19, 12, 12, 17}) {
            frames = 0;
            deliver(1000 * (rows.size() + 1), tones);
            QTRY_COMPARE(table->property("rowCount").toInt(), peaks->rowCount());
            QTRY_VERIFY(showsPeaks());
            QTest::qWait(200);
            rows << peaks->rowCount();
            framesPerBlock << frames;
        }
        QVERIFY(std::set<int>(rows.begin(), rows.end()).size() >= 3);
        QCOMPARE(framesPerBlock, QList<int>({1, 1, 1, 1, 1}));
        Grab(*page, QStringLiteral("pages-spectrum-peak-table.png"));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The band table shows each value of the block on display as JavaScript's toPrecision(4)
    // writes it, block after block, the values that change as well as those that stay. Hidden
    // on the plot tab it holds no rows, and shows the block on display when its tab is shown.
    void acBandTableShowsEachBlockAndTakesRowsOnlyWhileShown()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("AcAnalysisPage.qml"));
        page->bench.measure.GetOperationParameters()->GetLimitsParameters()->SetLimitsFilePath(
            QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/three_bands_uT.xml"));
        QVERIFY(page->bench.measure.GetLimitsFile()->GetConverted());
        Deliver(*page, 3);
        auto* vm = qobject_cast<CAcAnalysisOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CFrequencyTableData* bands = vm->AcAnalysisOperationDatasetViewModel()->TableData();
        QQuickItem* table = Find(*page, "frequencyTable");
        QVERIFY(table);
        QCOMPARE(table->property("rowCount").toInt(), 0);

        QJSEngine js;
        const auto expected = [&] {
            QStringList texts;
            for (int row = 0; row < bands->rowCount(); ++row) {
                for (int role = CFrequencyTableData::BRole; role <= CFrequencyTableData::BzRole; ++role) {
                    const double value = bands->data(bands->index(row, 0), role).toDouble();
                    texts << js.evaluate(QStringLiteral("Number(%1).toPrecision(4)").arg(value, 0, 'g', 17)).toString();
                }
            }
            return texts;
        };
        const std::function<void(const QQuickItem*, QStringList&)> collect = [&](const QQuickItem* item,
                                                                                 QStringList& texts) {
            if (!item->isVisible()) {
                return;
            }
            if (item->inherits("QQuickText")) {
                texts << item->property("text").toString();
            }
            const QList<QQuickItem*> children = item->childItems();
            for (const QQuickItem* child : children) {
                collect(child, texts);
            }
        };
        // Every value text as many times as the table holds it.
        const auto showsEveryValue = [&] {
            QStringList shown;
            collect(table, shown);
            for (const QString& text : expected()) {
                if (shown.removeOne(text)) {
                    continue;
                }
                qWarning() << "not shown:" << text;
                return false;
            }
            return true;
        };

        QmlTestSupport::ClickCentre(Find(*page, "acTableTab"));
        QCOMPARE(bands->rowCount(), 3);
        QTRY_COMPARE(table->property("rowCount").toInt(), 3);
        QTRY_VERIFY(showsEveryValue());
        // A block with twice the rotating part: Bx and By change, Bz stays as it was.
        auto block = FieldBlock(600);
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            sample->SetBx(0.3f + 2.0f * (sample->GetBx() - 0.3f));
            sample->SetBy(0.4f + 2.0f * (sample->GetBy() - 0.4f));
        }
        const QStringList before = expected();
        page->bench.manager().AddMeasureBlock(block);
        emit page->bench.measure.NewMeasure(block);
        QVERIFY(expected() != before);
        QTRY_VERIFY(showsEveryValue());
        Grab(*page, QStringLiteral("pages-ac-band-table.png"));

        QmlTestSupport::ClickCentre(Find(*page, "acPlotTab"));
        QTRY_COMPARE(table->property("rowCount").toInt(), 0);
        Deliver(*page, 1);
        QCOMPARE(table->property("rowCount").toInt(), 0);
        QmlTestSupport::ClickCentre(Find(*page, "acTableTab"));
        QTRY_COMPARE(table->property("rowCount").toInt(), 3);
        QTRY_VERIFY(showsEveryValue());
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A band table longer than its view has cells only in the rows in view: the rows below it
    // lay out no texts block after block. Scrolled into view, a row shows the block's values,
    // and those of the blocks after it.
    void acBandTableHasCellsOnlyInTheRowsInView()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString limitsPath = home.filePath(QStringLiteral("thirty_bands.xml"));
        {
            QFile limits(limitsPath);
            QVERIFY(limits.open(QIODevice::WriteOnly | QIODevice::Text));
            QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvaneExposureLimitsFile ver=\"1.0\">\n";
            for (int band = 1; band <= 30; ++band) {
                text += "  <freqRange><upperFreqLimit>" + QByteArray::number(15 * band) +
                        "</upperFreqLimit><freqUnits>Hz</freqUnits><exposureLimitValue>200</exposureLimitValue>"
                        "<valueUnits>" +
                        QStringLiteral("\u00b5T").toUtf8() + "</valueUnits></freqRange>\n";
            }
            text += "</QuorvaneExposureLimitsFile>\n";
            QCOMPARE(limits.write(text), qint64(text.size()));
        }
        std::unique_ptr<Page> page = Open(QStringLiteral("AcAnalysisPage.qml"));
        page->bench.measure.GetOperationParameters()->GetLimitsParameters()->SetLimitsFilePath(limitsPath);
        QVERIFY(page->bench.measure.GetLimitsFile()->GetConverted());
        auto* vm = qobject_cast<CAcAnalysisOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CFrequencyTableData* bands = vm->AcAnalysisOperationDatasetViewModel()->TableData();
        QQuickItem* table = Find(*page, "frequencyTable");
        QVERIFY(table);
        QmlTestSupport::ClickCentre(Find(*page, "acTableTab"));
        Deliver(*page, 2);
        QTRY_COMPARE(table->property("rowCount").toInt(), 30);

        const std::function<void(const QQuickItem*, QStringList&)> collect = [&](const QQuickItem* item,
                                                                                 QStringList& texts) {
            if (item->inherits("QQuickText")) {
                texts << item->property("text").toString();
            }
            const QList<QQuickItem*> children = item->childItems();
            for (const QQuickItem* child : children) {
                collect(child, texts);
            }
        };
        const auto texts = [&] {
            QStringList all;
            collect(table, all);
            return all;
        };
        // The row's band and its five values, as the model writes them.
        const auto rowShown = [&](int row) {
            const QStringList all = texts();
            if (!all.contains(bands->data(bands->index(row, 0), CFrequencyTableData::FrequencyBandRole).toString())) {
                return false;
            }
            for (int role = CFrequencyTableData::BTextRole; role <= CFrequencyTableData::BzTextRole; ++role) {
                if (!all.contains(bands->data(bands->index(row, 0), role).toString())) {
                    return false;
                }
            }
            return true;
        };
        QTRY_VERIFY(rowShown(0));
        // The rows with cells: those whose band text some text item shows.
        const auto rowsWithCells = [&] {
            const QStringList all = texts();
            int rows = 0;
            for (int row = 0; row < bands->rowCount(); ++row) {
                rows +=
                    all.contains(bands->data(bands->index(row, 0), CFrequencyTableData::FrequencyBandRole).toString())
                        ? 1
                        : 0;
            }
            return rows;
        };
        auto* list = table->property("__listView").value<QQuickItem*>();
        QVERIFY(list);
        // A row is as high as the text of its band.
        const QString firstBand = bands->data(bands->index(0, 0), CFrequencyTableData::FrequencyBandRole).toString();
        double rowHeight = 0.0;
        const std::function<void(const QQuickItem*)> findBand = [&](const QQuickItem* item) {
            if (item->inherits("QQuickText") && item->property("text").toString() == firstBand) {
                rowHeight = item->height();
            }
            const QList<QQuickItem*> children = item->childItems();
            for (const QQuickItem* child : children) {
                findBand(child);
            }
        };
        findBand(table);
        QVERIFY(rowHeight > 0.0);
        const int rowsInView = int(std::ceil(list->height() / rowHeight));
        QVERIFY2(rowsInView < 25, qPrintable(QString::number(rowsInView)));
        // Rows kept ready out of view would be made a little later, while the window idles.
        QTest::qWait(1000);
        QVERIFY2(rowsWithCells() <= rowsInView + 1,
                 qPrintable(QStringLiteral("%1 rows with cells, %2 in view").arg(rowsWithCells()).arg(rowsInView)));
        QVERIFY(!rowShown(29));

        QVERIFY(QMetaObject::invokeMethod(table, "positionViewAtRow", Q_ARG(QVariant, 29), Q_ARG(QVariant, 2)));
        QTRY_VERIFY(rowShown(29));
        auto block = FieldBlock(400);
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            sample->SetBz(3.0f * sample->GetBz());
        }
        const QString before = bands->data(bands->index(29, 0), CFrequencyTableData::BzTextRole).toString();
        page->bench.manager().AddMeasureBlock(block);
        emit page->bench.measure.NewMeasure(block);
        QVERIFY(bands->data(bands->index(29, 0), CFrequencyTableData::BzTextRole).toString() != before);
        QTRY_VERIFY(rowShown(29));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The "Table" tab of the Meter page shows the samples of each block on display, row after
    // row, the texts of every visible cell those of the new block's samples; the rows change in
    // place (none removed or inserted while the block size stays), only the rows in view have
    // cells, and a table the user scrolled down stays where it was.
    void meterTableShowsEachBlockInPlace()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        auto* meter = qobject_cast<CMeterOperationViewModel*>(page->viewModel.get());
        QVERIFY(meter);
        CMeasureBlockData* model = meter->MeterOperationDatasetViewModel()->TableData();
        QmlTestSupport::ClickCentre(Find(*page, "meterTableTab"));
        QTRY_VERIFY(Find(*page, "measurementsTable") != nullptr);
        QQuickItem* table = Find(*page, "measurementsTable");
        auto* flickable = table->property("flickableItem").value<QQuickItem*>();
        QVERIFY(flickable);

        // The texts of rows first .. first + 9, as the table writes them.
        const auto expected = [&](int first) {
            QStringList texts;
            for (int row = first; row < first + 10; ++row) {
                const QModelIndex at = model->index(row, 0);
                texts << model->data(at, CMeasureBlockData::TimestampRole).toString();
                for (int role = CMeasureBlockData::BRole; role <= CMeasureBlockData::BzRole; ++role) {
                    texts << page->utils.doubleToString(model->data(at, role).toDouble(), 5);
                }
                texts << QString::number(model->data(at, CMeasureBlockData::TRole).toUInt());
            }
            return texts;
        };
        const auto showsRows = [&](int first) {
            QStringList shown = ShownTexts(table);
            for (const QString& text : expected(first)) {
                if (!shown.removeOne(text)) {
                    qWarning() << "not shown:" << text;
                    return false;
                }
            }
            return true;
        };
        const auto deliver = [&](qint64 startMs) {
            auto block = FieldBlock(startMs);
            for (int i = 0; i < block->GetResults().size(); ++i) {
                block->GetResults()[i]->SetTemperature(static_cast<unsigned>(startMs / 10 + i));
            }
            page->bench.manager().AddMeasureBlock(block);
            emit page->bench.measure.NewMeasure(block);
            meter->PresentPendingBlock();
        };

        deliver(0);
        QTRY_COMPARE(table->property("rowCount").toInt(), 200);
        QTRY_VERIFY(showsRows(0));
        // Only the rows in view (30 pixels each) have cells: rows kept ready beyond the view would
        // read and lay out every block's texts unseen.
        const QStringList timestamps = ShownTexts(table).filter(QStringLiteral("2026.03.01T"));
        QVERIFY2(timestamps.size() <= static_cast<int>(std::ceil(flickable->height() / 30.0)) + 1,
                 qPrintable(QStringLiteral("%1 rows, %2 pixels").arg(timestamps.size()).arg(flickable->height())));
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        for (qint64 startMs : {200, 400}) {
            const QStringList before = expected(0);
            deliver(startMs);
            QVERIFY(expected(0) != before);
            QTRY_VERIFY(showsRows(0));
        }
        QCOMPARE(removed.count() + inserted.count() + reset.count(), 0);
        Grab(*page, QStringLiteral("pages-meter-table.png"));

        // Scrolled down to row 100, the table still shows rows 100 .. 109 after the next block, its
        // scroll bar where it was (rows taken away and put back made the view show the first rows
        // again under a scroll bar left half-way down).
        QMetaObject::invokeMethod(table, "positionViewAtRow", Q_ARG(QVariant, 100), Q_ARG(QVariant, 0));
        QTRY_VERIFY(showsRows(100));
        const double scrolled = flickable->property("contentY").toDouble();
        QVERIFY(scrolled > 0.0);
        deliver(600);
        QTRY_VERIFY(showsRows(100));
        QCOMPARE(flickable->property("contentY").toDouble(), scrolled);
        Grab(*page, QStringLiteral("pages-meter-table-scrolled.png"));

        // A block of another size takes the rows it has.
        auto small = FieldBlock(800, 20);
        page->bench.manager().AddMeasureBlock(small);
        emit page->bench.measure.NewMeasure(small);
        meter->PresentPendingBlock();
        QTRY_COMPARE(table->property("rowCount").toInt(), 20);
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A block with a new amplitude range moves the logarithmic axis once, to the chart model's
    // range, and never hides the chart on its way.
    void spectrumBlockMovesTheAxisOnceAndKeepsTheChartShown()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        Deliver(*page, 1);
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CChart2DSpectrumData* chart = vm->SpectrumOperationDatasetViewModel()->FFTChart2DData();
        QQuickItem* view = Find(*page, "spectrumChartView");
        QVERIFY(view);
        QtCharts::QAbstractSeries* series = nullptr;
        QVERIFY(
            QMetaObject::invokeMethod(view, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries*, series), Q_ARG(int, 0)));
        QVERIFY(series);
        QtCharts::QLogValueAxis* axis = nullptr;
        for (QtCharts::QAbstractAxis* attached : series->attachedAxes()) {
            axis = axis ? axis : qobject_cast<QtCharts::QLogValueAxis*>(attached);
        }
        QVERIFY(axis);
        QTRY_VERIFY(!chart->IsRebuildPending());
        QCOMPARE(axis->min(), chart->GetYmin());
        QCOMPARE(axis->max(), chart->GetYmax());

        QSignalSpy ranges(axis, &QtCharts::QLogValueAxis::rangeChanged);
        QSignalSpy shown(view, &QQuickItem::visibleChanged);
        const double before = chart->GetYmin();
        auto block = FieldBlock(0, 200, 1000.0);
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            sample->SetBBprime(sample->GetBBprime() * 3.0f);
        }
        page->bench.manager().AddMeasureBlock(block);
        emit page->bench.measure.NewMeasure(block);
        QTRY_VERIFY(!chart->IsRebuildPending());
        QTest::qWait(50);
        QVERIFY(chart->GetYmin() != before);
        QCOMPARE(ranges.count(), 1);
        QCOMPARE(axis->min(), chart->GetYmin());
        QCOMPARE(axis->max(), chart->GetYmax());
        QCOMPARE(shown.count(), 0);
        QVERIFY(view->isVisible());
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The spectrum line is drawn with OpenGL, outside the image of the chart's scene; its points
    // keep their discs in the scene (a series of the same points whose pen strokes nothing).
    // While a legend entry is hovered, which dims a series and labels the points of another,
    // the line and its points are drawn in the scene again; a hidden line hides its discs.
    void spectrumLineDrawnWithOpenGLKeepsItsPointDiscs()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        Deliver(*page, 3);
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        CChart2DSpectrumData* chart = vm->SpectrumOperationDatasetViewModel()->FFTChart2DData();
        QQuickItem* view = Find(*page, "spectrumChartView");
        QVERIFY(view);
        QTRY_VERIFY(!chart->IsRebuildPending());
        const auto series = [view](int index) {
            QtCharts::QAbstractSeries* found = nullptr;
            QMetaObject::invokeMethod(view, "series", Q_RETURN_ARG(QtCharts::QAbstractSeries*, found),
                                      Q_ARG(int, index));
            return qobject_cast<QtCharts::QXYSeries*>(found);
        };
        QCOMPARE(view->property("count").toInt(), 2);
        QtCharts::QXYSeries* line = series(0);
        QVERIFY(line);
        QCOMPARE(series(1)->name(), QStringLiteral("Limits"));
        QVERIFY(line->useOpenGL());
        QVERIFY(line->pointsVisible());
        // The discs of the line's points are drawn by an item over the chart.
        QQuickItem* discs = Find(*page, "spectrumDiscs");
        QVERIFY(discs);
        QVERIFY(discs->property("drawsDiscs").toBool());
        QVERIFY(discs->isVisible());
        QCOMPARE(discs->property("series").value<QObject*>(), static_cast<QObject*>(line));
        QCOMPARE(discs->property("radius").toDouble(), line->pen().widthF() * 1.5);
        QVERIFY(line->count() > 0);
        QCOMPARE(line->count(), chart->GetDownsampledSignalLength());
        Grab(*page, QStringLiteral("pages-spectrum-opengl-line.png"));

        auto block = FieldBlock(0, 200, 1000.0);
        for (const QSharedPointer<CFieldIntensityResult>& sample : block->GetResults()) {
            sample->SetBBprime(sample->GetBBprime() * 3.0f);
        }
        const QVector<QPointF> before = line->pointsVector();
        page->bench.manager().AddMeasureBlock(block);
        emit page->bench.measure.NewMeasure(block);
        QTRY_VERIFY(line->pointsVector() != before);
        QVERIFY(discs->isVisible());

        QmlTestSupport::ClickCentre(Find(*page, "spectrumLegendButton"));
        // The legend's entries are the items of a repeater: found through the item tree.
        const std::function<QQuickItem*(QQuickItem*)> findEntry = [&](QQuickItem* item) -> QQuickItem* {
            if (item->objectName() == QLatin1String("spectrumLegendEntry0")) {
                return item;
            }
            for (QQuickItem* child : item->childItems()) {
                if (QQuickItem* found = findEntry(child)) {
                    return found;
                }
            }
            return nullptr;
        };
        QQuickItem* entry = findEntry(page->host.Page());
        QTRY_VERIFY(entry && entry->isVisible());
        const QPoint onEntry = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
        const QPoint onPlot = view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint();
        QTest::mouseMove(page->host.Window(), onEntry);
        QTRY_VERIFY(!line->useOpenGL());
        QVERIFY(line->pointLabelsVisible());
        QVERIFY(!discs->isVisible());
        QCOMPARE(series(1)->opacity(), 0.1);
        Grab(*page, QStringLiteral("pages-spectrum-legend-hovered.png"));
        QTest::mouseMove(page->host.Window(), onPlot);
        QTRY_VERIFY(line->useOpenGL());
        QVERIFY(discs->isVisible());
        QVERIFY(!line->pointLabelsVisible());

        QmlTestSupport::ClickCentre(entry);
        QTest::mouseMove(page->host.Window(), onPlot);
        QTRY_VERIFY(line->useOpenGL());
        QVERIFY(!line->isVisible());
        QVERIFY(!discs->isVisible());
        QmlTestSupport::ClickCentre(entry);
        QTest::mouseMove(page->host.Window(), onPlot);
        QTRY_VERIFY(line->isVisible() && line->useOpenGL());
        QVERIFY(discs->isVisible());
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The discs over the chart give the pixels of the discs the chart draws for a line series
    // with shown points, at each point's place.
    void spectrumDiscsOverTheChartLookAsTheChartsOwn()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        Deliver(*page, 3);
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        QTRY_VERIFY(!vm->SpectrumOperationDatasetViewModel()->FFTChart2DData()->IsRebuildPending());
        QQuickItem* view = Find(*page, "spectrumChartView");
        QQuickItem* discs = Find(*page, "spectrumDiscs");
        QVERIFY(view && discs);
        QTRY_VERIFY(discs->isVisible());
        auto* line = qobject_cast<QtCharts::QXYSeries*>(discs->property("series").value<QObject*>());
        QVERIFY(line && line->count() > 0);
        const double ratio = page->host.Window()->effectiveDevicePixelRatio();
        const QRectF logical = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        const QRect area(QRectF(logical.topLeft() * ratio, logical.size() * ratio).toRect());
        QTest::qWait(300);
        const QImage ours = page->host.Window()->grabWindow().copy(area);

        // The chart's own discs: a series of the same points with no line, as the chart drew
        // them before.
        const QList<QtCharts::QAbstractAxis*> axes = line->attachedAxes();
        QCOMPARE(axes.size(), 2);
        QtCharts::QAbstractSeries* created = nullptr;
        QVERIFY(QMetaObject::invokeMethod(view, "createSeries", Q_RETURN_ARG(QtCharts::QAbstractSeries*, created),
                                          Q_ARG(int, int(QtCharts::QAbstractSeries::SeriesTypeLine)),
                                          Q_ARG(QString, QString()), Q_ARG(QtCharts::QAbstractAxis*, axes[0]),
                                          Q_ARG(QtCharts::QAbstractAxis*, axes[1])));
        auto* markers = qobject_cast<QtCharts::QXYSeries*>(created);
        QVERIFY(markers);
        markers->setColor(line->color());
        QPen pen = line->pen();
        pen.setStyle(Qt::NoPen);
        markers->setPen(pen);
        markers->setPointsVisible(true);
        markers->replace(line->pointsVector());
        discs->setVisible(false);
        QTest::qWait(300);
        const QImage charts = page->host.Window()->grabWindow().copy(area);
        QCOMPARE(ours.size(), charts.size());
        const auto [differing, worst, red] =
            Difference(ours, charts, [](QRgb b) { return qRed(b) > 200 && qGreen(b) < 60; });
        if (differing > 0) {
            QmlTestSupport::SaveScreenshot(ours, QStringLiteral("pages-spectrum-discs-ours.png"));
            QmlTestSupport::SaveScreenshot(charts, QStringLiteral("pages-spectrum-discs-charts.png"));
        }
        QVERIFY2(red > 500, qPrintable(QString::number(red)));
        QVERIFY2(worst <= 8, qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differing).arg(worst)));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The log axis's horizontal grid and minor tick marks are drawn under the chart, not in the
    // chart's image, and give the pixels the chart's own grid and ticks give: for ranges of many decades, a few and
    // one, also at a fractional pixel ratio (ctest runs it again with QT_SCALE_FACTOR=1.25).
    void spectrumGridUnderTheChartLooksAsTheChartsOwn_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("twelve decades") << 2.3e-12 << 0.41;
        QTest::newRow("four decades") << 1.7e-7 << 3.3e-3;
        QTest::newRow("one decade") << 2.2e-4 << 5.1e-3;
        QTest::newRow("within one decade") << 2.5e-4 << 8.5e-4;
    }
    void spectrumGridUnderTheChartLooksAsTheChartsOwn()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        std::unique_ptr<Page> page = Open(QStringLiteral("SpectrumPage.qml"));
        Deliver(*page, 3);
        auto* vm = qobject_cast<CSpectrumOperationViewModel*>(page->viewModel.get());
        QVERIFY(vm);
        QTRY_VERIFY(!vm->SpectrumOperationDatasetViewModel()->FFTChart2DData()->IsRebuildPending());
        QQuickItem* view = Find(*page, "spectrumChartView");
        QQuickItem* grid = Find(*page, "spectrumLogGrid");
        QVERIFY(view && grid);
        QVERIFY(grid->property("drawsGrid").toBool());
        auto* axis = qobject_cast<QtCharts::QLogValueAxis*>(grid->property("axis").value<QObject*>());
        QVERIFY(axis);
        QVERIFY(!axis->isGridLineVisible());
        QVERIFY(!axis->isMinorGridLineVisible());
        QCOMPARE(axis->minorTickCount(), 0);
        QCOMPARE(grid->property("minorTickCount").toInt(), 8);
        axis->setRange(low, high);
        // The window's pixels: at a pixel ratio of its own when QT_SCALE_FACTOR asks for one.
        const double ratio = page->host.Window()->effectiveDevicePixelRatio();
        const QRectF logical = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        const QRect area(QRectF(logical.topLeft() * ratio, logical.size() * ratio).toRect());
        QTest::qWait(300);
        const QImage ours = page->host.Window()->grabWindow().copy(area);

        axis->setGridLineVisible(true);
        axis->setMinorGridLineVisible(true);
        axis->setMinorTickCount(8);
        // The chart lays out new minor ticks when its range moves.
        axis->setRange(low, high * 2.0);
        axis->setRange(low, high);
        grid->setVisible(false);
        QTest::qWait(300);
        const QImage charts = page->host.Window()->grabWindow().copy(area);
        QCOMPARE(ours.size(), charts.size());
        const auto [differing, worst, gridPixels] =
            Difference(ours, charts, [](QRgb b) { return qGray(b) < 250 && qGray(b) > 200; });
        if (differing > 0) {
            QmlTestSupport::SaveScreenshot(
                ours, QStringLiteral("pages-spectrum-grid-ours-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
            QmlTestSupport::SaveScreenshot(
                charts,
                QStringLiteral("pages-spectrum-grid-charts-%1.png").arg(QTest::currentDataTag()).replace(' ', '-'));
        }
        QVERIFY2(gridPixels > 1000, qPrintable(QString::number(gridPixels)));
        // Only the end pixels of a line may differ, by a few levels of 255: there the painter's
        // coverage of the row and along it are not quite a product. A line a tenth of a pixel
        // off, or in the wrong row, differs by more.
        QVERIFY2(worst <= 8, qPrintable(QStringLiteral("%1 pixels differ, by up to %2").arg(differing).arg(worst)));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The uncertainty beside B is shown with the digits of B or more: never "0.00" for an
    // uncertainty the table shows as 0.0001.
    void meterUncertaintyNeverReadsAsZero_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("db");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("uncertaintyText");
        QTest::newRow("mT") << int(CUnits::MILLI_TESLA) << 0.0481f << 0.000097f << "0.0481"
                            << "0.0001";
        QTest::newRow("T") << int(CUnits::TESLA) << 0.0000481f << 0.000000097f << "0.0000"
                           << "0.0000001";
        QTest::newRow("G") << int(CUnits::GAUSS) << 0.481f << 0.00097f << "0.4810"
                           << "0.0010";
        QTest::newRow("uT") << int(CUnits::MICRO_TESLA) << 48.1f << 0.097f << "48.100"
                            << "0.097";
    }

    void meterUncertaintyNeverReadsAsZero()
    {
        QFETCH(int, units);
        QFETCH(float, b);
        QFETCH(float, db);
        QFETCH(QString, valueText);
        QFETCH(QString, uncertaintyText);
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        CMeasurementParameters& parameters = page->bench.parameters();
        parameters.SetDisplayUnits(CUnits::UnitType(units));
        parameters.SetUnits(CUnits::UnitType(units));
        parameters.SetUncertaintyUnits(CUnits::UnitType(units));
        auto block = QSharedPointer<CMeasureBlock>::create();
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC));
        sample->SetB(b);
        sample->SetBz(b);
        sample->SetBBprime(b);
        sample->SetdB(db);
        block->AppendResult(sample);
        page->bench.manager().AddMeasureBlock(block);
        emit page->bench.measure.NewMeasure(block);
        static_cast<CMeterOperationViewModel*>(page->viewModel.get())->PresentPendingBlock();
        QQuickItem* shown = Find(*page, "meterValueB");
        QVERIFY(shown);
        QQuickItem* uncertainty = shown->findChild<QQuickItem*>(QStringLiteral("uncertaintyValue"));
        QVERIFY(uncertainty);
        QTRY_COMPARE(uncertainty->property("text").toString(), uncertaintyText);
        QVERIFY(uncertainty->isVisible());
        const QList<QQuickItem*> texts = shown->findChildren<QQuickItem*>();
        bool valueFound = false;
        for (const QQuickItem* text : texts) {
            valueFound = valueFound || text->property("text").toString() == valueText;
        }
        QVERIFY(valueFound);
        Grab(*page, QStringLiteral("pages-meter-uncertainty-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // The compass follows each block shown, its triangle on the half of the field's sign along
    // the probe axis, as wide as the share of the field along it and as high as its alignment.
    void meterCompassFollowsEachBlock_data()
    {
        QTest::addColumn<float>("bz");
        QTest::addColumn<bool>("leftHalf");
        QTest::newRow("field along the probe axis") << 0.4f << false;
        QTest::newRow("field against the probe axis") << -0.4f << true;
    }
    void meterCompassFollowsEachBlock()
    {
        QFETCH(float, bz);
        QFETCH(bool, leftHalf);
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        auto* meter = static_cast<CMeterOperationViewModel*>(page->viewModel.get());
        const auto show = [&](float x, float z) {
            auto block = QSharedPointer<CMeasureBlock>::create();
            auto sample = QSharedPointer<CFieldIntensityResult>::create();
            sample->SetTimestamp(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC));
            sample->SetBx(x);
            sample->SetBz(z);
            sample->SetB(std::sqrt(x * x + z * z));
            block->AppendResult(sample);
            page->bench.manager().AddMeasureBlock(block);
            emit page->bench.measure.NewMeasure(block);
            meter->PresentPendingBlock();
        };
        show(0.1f, -bz);
        show(0.3f, bz);  // |B| = 0.5: 80 % of it along the axis, 60 % across
        QQuickItem* shown = Find(*page, leftHalf ? "compassLeftHalf" : "compassRightHalf");
        QVERIFY(shown && shown->isVisible());
        QVERIFY(!Shown(*page, leftHalf ? "compassRightHalf" : "compassLeftHalf"));
        QVERIFY(std::fabs(shown->property("tipWidth").toDouble() - 0.8 * shown->width()) < 1e-3);
        QVERIFY(std::fabs(shown->property("baseHeight").toDouble() - 0.4 * shown->height()) < 1e-3);
        Grab(*page, QStringLiteral("pages-meter-compass-%1.png").arg(leftHalf ? "left" : "right"));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Blocks that come while the "2D Plot" tab is hidden are drawn the moment it is shown: the
    // same curve, on the same axes, as on a page whose plot was on show all along, also after the
    // chart let go of the blocks it no longer needed.
    void meterPlotShownLaterDrawsTheSameCurve()
    {
        std::unique_ptr<Page> later = Open(QStringLiteral("MeterPage.qml"));
        std::unique_ptr<Page> allAlong = Open(QStringLiteral("MeterPage.qml"));
        QmlTestSupport::ClickCentre(Find(*allAlong, "meterPlotTab"));
        QCOMPARE(allAlong->viewModel->SectionIndex(), CMeterOperationViewModel::kPlotSection);
        const auto chartOf = [](Page& page) {
            return static_cast<CMeterOperationViewModel*>(page.viewModel.get())
                ->MeterOperationDatasetViewModel()
                ->Chart2DData();
        };
        for (Page* page : {later.get(), allAlong.get()}) {
            page->bench.settings.setMeasurementMaxMeasurementCount(500);
        }
        for (int i = 0; i < 12; ++i) {
            for (Page* page : {later.get(), allAlong.get()}) {
                auto block = FieldBlock(i * 200);
                page->bench.manager().AddMeasureBlock(block);
                emit page->bench.measure.NewMeasure(block);
                static_cast<CMeterOperationViewModel*>(page->viewModel.get())->PresentPendingBlock();
            }
        }
        QCOMPARE(chartOf(*later)->GetMeasureResultCount(), qulonglong(0));
        QCOMPARE(chartOf(*allAlong)->GetMeasureResultCount(), qulonglong(500));

        QmlTestSupport::ClickCentre(Find(*later, "meterPlotTab"));
        QCOMPARE(later->viewModel->SectionIndex(), CMeterOperationViewModel::kPlotSection);
        CChart2DMeterData* drawn = chartOf(*later);
        CChart2DMeterData* reference = chartOf(*allAlong);
        QCOMPARE(drawn->GetMeasureResultCount(), qulonglong(500));
        QTest::qWait(100);  // the charts' next repaint tick
        QCOMPARE(drawn->GetDownsampledSignalLength(), reference->GetDownsampledSignalLength());
        const int rows = reference->GetDownsampledSignalLength();
        QVERIFY(rows > 100);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column <= CChart2DFieldsData::kSeriesCount; ++column) {
                QCOMPARE(drawn->data(drawn->index(row, column)), reference->data(reference->index(row, column)));
            }
        }
        QCOMPARE(drawn->GetXmin(), reference->GetXmin());
        QCOMPARE(drawn->GetXmax(), reference->GetXmax());
        QCOMPARE(drawn->GetYmin(), reference->GetYmin());
        QCOMPARE(drawn->GetYmax(), reference->GetYmax());
        QCOMPARE(drawn->GetXmaxTime(), reference->GetXmaxTime());
        // The view draws those rows: the B curve ends on the newest row.
        for (Page* page : {later.get(), allAlong.get()}) {
            QQuickItem* view = Find(*page, "measurementsChartView");
            QVERIFY(view);
            QtCharts::QXYSeries* line = SeriesNamed(view, QStringLiteral("B"));
            QVERIFY(line);
            QTRY_COMPARE(line->count(), rows);
            const QPointF last = line->at(rows - 1);
            const int lastRow = rows - 1;
            QCOMPARE(last.x(), reference->data(reference->index(lastRow, 0)).toDouble());
            QCOMPARE(last.y(), reference->data(reference->index(lastRow, 1)).toDouble());
        }
        const QImage drawnImage = later->host.Window()->grabWindow();
        const QImage referenceImage = allAlong->host.Window()->grabWindow();
        QVERIFY(QmlTestSupport::SaveScreenshot(drawnImage, QStringLiteral("pages-meter-plot-shown-later.png")));
        QVERIFY(QmlTestSupport::SaveScreenshot(referenceImage, QStringLiteral("pages-meter-plot-all-along.png")));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Each rebuild of the Meter plot reaches every series of the view in one replacement of its
    // points, not one added point at a time (each of which made Qt Charts copy the whole series
    // again for drawing).
    void meterPlotTakesEachRebuildInOneGo()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        QmlTestSupport::ClickCentre(Find(*page, "meterPlotTab"));
        Deliver(*page, 1);
        QQuickItem* view = Find(*page, "measurementsChartView");
        QVERIFY(view);
        auto* meter = static_cast<CMeterOperationViewModel*>(page->viewModel.get());
        CChart2DMeterData* chart = meter->MeterOperationDatasetViewModel()->Chart2DData();
        QtCharts::QXYSeries* line = SeriesNamed(view, QStringLiteral("B"));
        QVERIFY(line);
        QTRY_COMPARE(line->count(), chart->GetDownsampledSignalLength());
        QSignalSpy added(line, &QtCharts::QXYSeries::pointAdded);
        QSignalSpy replaced(line, &QtCharts::QXYSeries::pointsReplaced);
        auto block = FieldBlock(200);
        page->bench.manager().AddMeasureBlock(block);
        emit page->bench.measure.NewMeasure(block);
        meter->PresentPendingBlock();
        chart->UpdatePlot();
        QCOMPARE(added.count(), 0);
        QCOMPARE(replaced.count(), 1);
        const int rows = chart->GetDownsampledSignalLength();
        QVERIFY(rows > 200);
        QCOMPARE(line->count(), rows);
        for (int row = 0; row < rows; row += 37) {
            QCOMPARE(line->at(row).x(), chart->data(chart->index(row, 0)).toDouble());
            QCOMPARE(line->at(row).y(), chart->data(chart->index(row, 1)).toDouble());
        }
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A live block on the "2D Plot" tab changes the window once: the values above the chart, the
    // X slider, the axis and the curve are drawn in one frame (the slider used to take a frame of
    // its own as the block came, and the chart's repaint split from the values another).
    void meterPlotDrawsEachLiveBlockInOneFrame()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        // The dataset keeps one block, as with the big blocks of a fast instrument: its block
        // count stays, and what changes is the block's.
        page->bench.settings.setMeasurementMaxMeasurementCount(200);
        QmlTestSupport::ClickCentre(Find(*page, "meterPlotTab"));
        Deliver(*page, 2);  // the window's first blocks
        auto* meter = static_cast<CMeterOperationViewModel*>(page->viewModel.get());
        CChart2DMeterData* chart = meter->MeterOperationDatasetViewModel()->Chart2DData();
        QtCharts::QXYSeries* line = SeriesNamed(Find(*page, "measurementsChartView"), QStringLiteral("B"));
        QVERIFY(line);
        int frames = 0;
        connect(page->host.Window(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        // The first block's frames and the tab's animation end; then nothing draws without a block.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&frames] {
                frames = 0;
                QTest::qWait(200);
                return frames == 0;
            }(),
            10000);
        QList<int> framesPerBlock;
        for (int i = 2; i < 6; ++i) {
            auto block = FieldBlock(i * 200);
            frames = 0;
            page->bench.manager().AddMeasureBlock(block);
            emit page->bench.measure.NewMeasure(block);
            QTRY_COMPARE(meter->BlocksWaiting(), 0);
            QTRY_COMPARE(line->at(line->count() - 1).y(),
                         chart->data(chart->index(chart->rowCount() - 1, 1)).toDouble());
            QTest::qWait(200);
            QCOMPARE(page->bench.manager().GetNumBlocks(), 1);
            QCOMPARE(chart->GetMeasureResultCount(), qulonglong(200));
            QCOMPARE(meter->BLastBlock(), double(block->GetResults().last()->GetB()));
            framesPerBlock << frames;
        }
        QCOMPARE(framesPerBlock, QList<int>({1, 1, 1, 1}));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void openingAPageChangesNoSetting()
    {
        for (const QString& file : {QStringLiteral("MeterPage.qml"), QStringLiteral("SpectrumPage.qml"),
                                    QStringLiteral("AcAnalysisPage.qml")}) {
            std::unique_ptr<Page> page = Open(file);
            CSignalCounter alarms(page->bench.measure.GetOperationParameters()->GetAlarmParametersMeter());
            const int mode = page->bench.settings.AveragingMode();
            const uint count = page->bench.settings.AveragingCount();
            QTest::qWait(200);
            auto* meter = qobject_cast<CMeterOperationViewModel*>(page->viewModel.get());
            if (meter) {
                QCOMPARE(meter->SelectedModeIndex(), 0);
                QCOMPARE(meter->SelectedProbeAxisIndex(), 2);
            }
            QCOMPARE(page->bench.settings.AveragingMode(), mode);
            QCOMPARE(page->bench.settings.AveragingCount(), count);
            QVERIFY2(alarms.Emitted().isEmpty(), qPrintable(alarms.Emitted().join(',')));
        }
    }

    void actionBarRules_data()
    {
        QTest::addColumn<bool>("instrument");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("shown");

        // Flags: R recording, I idle with data, L loaded, P playing back, H holding, S step mode.
        QTest::newRow("live, running") << true << true << ""
                                       << QStringList{"holdButton", "recordButton", "zeroOffsetButton"};
        QTest::newRow("live, stopped") << true << false << "H"
                                       << QStringList{"resumeButton", "recordButton", "loadButton", "zeroOffsetButton"};
        QTest::newRow("recording") << true << true << "R"
                                   << QStringList{"holdButton", "stopButton", "zeroOffsetButton"};
        QTest::newRow("stopped recording")
            << true << false << "IH" << QStringList{"endButton", "playbackButton", "saveButton"};
        QTest::newRow("loaded file, no instrument")
            << false << false << "ILH" << QStringList{"endButton", "playbackButton"};
        QTest::newRow("loaded file, instrument")
            << true << false << "ILH" << QStringList{"endButton", "playbackButton"};
        QTest::newRow("replay") << true << false << "P" << QStringList{"holdButton", "stopButton"};
        QTest::newRow("replay paused") << true << false << "PH" << QStringList{"resumeButton", "stopButton"};
        QTest::newRow("replay, step mode") << true << false << "PS" << QStringList{"stepButton", "stopButton"};
        QTest::newRow("replay, no instrument") << false << false << "P" << QStringList{"stopButton"};
        QTest::newRow("step mode, no instrument") << false << false << "PS" << QStringList{"stepButton", "stopButton"};
    }

    void actionBarRules()
    {
        QFETCH(bool, instrument);
        QFETCH(bool, running);
        QFETCH(QString, state);
        QFETCH(QStringList, shown);

        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"), instrument);
        CRecordingManagerMeasure& rm = page->bench.manager();
        if (state.contains('I') || state.contains('L') || state.contains('P')) {
            page->bench.manager().AddMeasureBlock(FieldBlock(0));
        }
        page->bench.instrument->SetIsRunning(running);
        rm.SetIsRecording(state.contains('R'));
        rm.SetIsIdleWithData(state.contains('I'));
        rm.SetIsDataLoaded(state.contains('L'));
        rm.SetReplayStepByStep(state.contains('S'));
        rm.SetIsPlayingBack(state.contains('P'));
        rm.SetIsHolding(state.contains('H'));
        QTest::qWait(50);
        const QStringList all = {"resumeButton", "stepButton",     "holdButton", "recordButton", "endButton",
                                 "stopButton",   "playbackButton", "loadButton", "saveButton",   "zeroOffsetButton"};
        QStringList visible;
        for (const QString& name : all) {
            if (Shown(*page, qPrintable(name))) {
                visible << name;
            }
        }
        QCOMPARE(visible, shown);
        // The parameter file's Load waits until nothing is recorded and no recorded or loaded
        // data is held, as the Measurement box does.
        QQuickItem* loadParameters = Find(*page, "loadParametersButton");
        QVERIFY(loadParameters);
        QCOMPARE(loadParameters->isEnabled(),
                 !state.contains('R') && !state.contains('I') && !state.contains('L') && !state.contains('P'));
        if (state.contains('R')) {
            QVERIFY(!Find(*page, "measurementParametersBox")->isEnabled());
        }
    }

    // A recording that has reached the dataset's budget says so, in the record box and in the
    // status bar, with the span it still holds; a new recording starts without the notice.
    void recordingThatDropsItsOldestBlocksSaysWhatItKeeps()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        page->bench.settings.setMeasurementMaxMeasurementCount(1000);  // five blocks of 200 samples
        page->bench.instrument->SetIsRunning(true);
        CRecordingManagerMeasure& rm = page->bench.manager();
        QTRY_VERIFY(Shown(*page, "recordButton"));
        page->viewModel->record();  // what the Record button calls
        QVERIFY(rm.GetIsRecording());
        CQmlPageHost statusBar;
        statusBar.Context()->setContextProperty(QStringLiteral("MainViewModel"), page->mainViewModel);
        statusBar.Context()->setContextProperty(QStringLiteral("ActiveOperation"), &page->bench.measure);
        statusBar.Show(QUrl(QStringLiteral("qrc:/Resources/Widgets/StatusBar.qml")), QSize(1300, 50));
        QQuickItem* spanColumn = statusBar.Page()->findChild<QQuickItem*>(QStringLiteral("recordSpanColumn"));
        QVERIFY(spanColumn);
        QTRY_VERIFY(Shown(*page, "recordBodyComment"));
        Deliver(*page, 5);  // exactly the budget: nothing dropped yet
        QTest::qWait(50);
        QVERIFY(!rm.GetIsDroppingOldest());
        QVERIFY(!Shown(*page, "recordKeptSpan"));
        QVERIFY(!spanColumn->isVisible());

        QVERIFY(QmlTestSupport::TakeWarnings().isEmpty());
        for (int i = 5; i < 12; ++i) {
            auto block = FieldBlock(i * 200);
            rm.AddMeasureBlock(block);
            emit page->bench.measure.NewMeasure(block);
        }
        QCOMPARE(rm.GetNumBlocks(), 5);
        // Logged once, when the first block goes.
        QCOMPARE(QmlTestSupport::TakeWarnings(),
                 QStringList{QStringLiteral("Recording reached its memory budget: only the latest 1.0 s (5 blocks) are "
                                            "kept, older blocks are dropped")});
        QCOMPARE(rm.GetKeptSpan(), QStringLiteral("1.0 s (5 blocks)"));
        QTRY_VERIFY(Shown(*page, "recordKeptSpan"));
        QCOMPARE(Find(*page, "recordKeptSpan")->property("text").toString(),
                 QStringLiteral("Memory budget reached: only the latest 1.0 s (5 blocks) are kept, older blocks are "
                                "dropped."));
        QTRY_VERIFY(spanColumn->isVisible());
        QCOMPARE(spanColumn->property("value").toString(), QStringLiteral("latest 1.0 s (5 blocks) kept"));
        Grab(*page, QStringLiteral("pages-record-kept-span.png"));
        QVERIFY(QmlTestSupport::SaveScreenshot(statusBar.Window()->grabWindow(),
                                               QStringLiteral("status-bar-record-kept-span.png")));

        // A new recording holds everything again until it reaches the budget itself.
        rm.StopRecord();
        rm.ResetRecord();
        QVERIFY(!rm.GetIsDroppingOldest());
        QVERIFY(rm.GetKeptSpan().isEmpty());
        QTRY_VERIFY(!spanColumn->isVisible());
        QTRY_VERIFY(!Shown(*page, "recordKeptSpan"));

        // Live blocks that are not recorded leave the window quietly.
        rm.StopRecord();
        Deliver(*page, 8);
        QVERIFY(!rm.GetIsDroppingOldest());
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // A command whose button gives way moves the keyboard focus to the first button of the new
    // state, shown with its frame: Record is followed by Hold, Stop by End.
    void focusFollowsTheCommands()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        page->bench.instrument->SetIsRunning(true);
        QTRY_VERIFY(Shown(*page, "recordButton"));
        // Limits that hold the page's settings, so that Record is enabled.
        CViewModelInstrument& instrument = *page->bench.instrument;
        for (CBoundedParm* bound :
             {instrument.GetAveragingBound(), instrument.GetBlockSizeBound(),
              instrument.GetQuvexalAcquisitionRateBound(), instrument.GetQuvexalDisplayRateBound(),
              instrument.GetAcquisitionRateBound(), instrument.GetDisplayRateBound()}) {
            bound->SetMin(0.001);
            bound->SetMax(100000);
        }
        page->bench.parameters().SetApplyConfiguration(false);
        page->bench.parameters().SetBlockSize(100);
        page->bench.parameters().SetAveraging(10);
        page->bench.parameters().SetAcquisitionRate(2000.0);
        page->bench.parameters().SetDisplayRate(20.0);
        page->bench.parameters().SetApplyConfiguration(true);
        QQuickWindow* window = page->host.Window();
        QTRY_VERIFY(Find(*page, "recordButton")->isEnabled());
        QmlTestSupport::ClickCentre(Find(*page, "recordButton"));
        QTRY_VERIFY(page->bench.manager().GetIsRecording());
        QTRY_VERIFY(!Shown(*page, "recordButton"));
        QTRY_COMPARE(window->activeFocusItem(), Find(*page, "holdButton"));
        QVERIFY(Find(*page, "holdButton")->property("visualFocus").toBool());
        // By keyboard alone: Tab to Stop, Space.
        for (int i = 0; i < 10 && window->activeFocusItem() != Find(*page, "stopButton"); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        QCOMPARE(window->activeFocusItem(), Find(*page, "stopButton"));
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!page->bench.manager().GetIsRecording());
        QTRY_VERIFY(!Shown(*page, "stopButton"));
        QQuickItem* focus = window->activeFocusItem();
        QVERIFY(focus);
        QVERIFY2(focus->property("visualFocus").toBool(), qPrintable(focus->objectName()));
        QVERIFY2(focus->parentItem() == Find(*page, "stopButton")->parentItem(), qPrintable(focus->objectName()));
    }

    void limitsStaircase_data()
    {
        QTest::addColumn<QString>("bands");
        QTest::addColumn<double>("maxFrequency");
        QTest::addColumn<QString>("points");

        QTest::newRow("three bands, carried on")
            << "[[50,200],[400,100],[3000,27]]" << 5000.0
            << "[[0,200],[50,200],[50,100],[400,100],[400,27],[3000,27],[5000,27]]";
        // A band without a limit draws no step, and the next one starts at its end.
        QTest::newRow("band without limit")
            << "[[50,200],[400,0],[3000,27]]" << -1.0 << "[[0,200],[50,200],[400,27],[3000,27]]";
        // A band whose frequency does not rise is left out: the line never steps backwards.
        QTest::newRow("falling frequency")
            << "[[50,200],[40,100],[400,27]]" << 300.0 << "[[0,200],[50,200],[50,27],[400,27]]";
        QTest::newRow("no bands") << "[]" << 5000.0 << "[]";
    }

    void limitsStaircase()
    {
        QFETCH(QString, bands);
        QFETCH(double, maxFrequency);
        QFETCH(QString, points);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick 2.15\n"
                                         "import \"qrc:/Resources/Controls/Chart2D/ChartFormats.js\" as F\n"
                                         "QtObject { property string points: JSON.stringify(F.staircase(%1, %2));"
                                         " property color green: F.hueColor(Qt, 120) }")
                              .arg(bands)
                              .arg(maxFrequency)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/staircase-test.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("points").toString(), points);
        // Hues go to Qt.hsva on its 0..1 scale: 120 degrees is green.
        const QColor green = object->property("green").value<QColor>();
        QCOMPARE(green.hsvHue(), 120);
    }

    // The busy box is on screen before the zero offset blocks the window: when the instrument
    // is called, a frame showing the box has been drawn; the box goes once the call returns.
    void zeroOffsetShowsTheBusyBoxFirst_data()
    {
        QTest::addColumn<bool>("longPress");
        QTest::newRow("calibration") << false;
        QTest::newRow("factory restore") << true;
    }
    void zeroOffsetShowsTheBusyBoxFirst()
    {
        QFETCH(bool, longPress);
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        QObject* busy = page->host.Page()->findChild<QObject*>(QStringLiteral("zeroOffsetBusyPopup"));
        QVERIFY(busy);
        int framesShowingBusy = 0;
        int framesAtCall = -1;
        bool shownAtCall = false;
        // Counted on this thread (the window's), before the page hears of the same frame; a
        // frame reported after the window is gone is dropped with it.
        connect(page->host.Window(), &QQuickWindow::frameSwapped, page->host.Window(), [&] {
            if (busy->property("visible").toBool()) {
                ++framesShowingBusy;
            }
        });
        page->bench.instrument->onZeroOffset = [&] {
            framesAtCall = framesShowingBusy;
            shownAtCall = busy->property("visible").toBool();
        };
        QmlTestSupport::ClickCentre(Find(*page, "zeroOffsetButton"));
        QQuickItem* start = nullptr;
        QTRY_VERIFY((start = Find(*page, "zeroOffsetStartButton")) != nullptr && start->isVisible() &&
                    start->width() > 0);
        const QPoint centre = start->mapToScene(QPointF(start->width() / 2, start->height() / 2)).toPoint();
        QTest::mousePress(page->host.Window(), Qt::LeftButton, Qt::NoModifier, centre);
        if (longPress) {
            QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300);
        }
        QTest::mouseRelease(page->host.Window(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_VERIFY(framesAtCall >= 0);
        QVERIFY(shownAtCall);
        QVERIFY2(framesAtCall >= 1, qPrintable(QString::number(framesAtCall)));
        QTRY_VERIFY(!busy->property("visible").toBool());
        QTRY_VERIFY(
            !page->host.Page()->findChild<QObject*>(QStringLiteral("zeroOffsetDialog"))->property("visible").toBool());
        page->bench.instrument->onZeroOffset = nullptr;
    }

    void zeroOffsetLongPressRestoresTheFactoryOffsetOnly()
    {
        std::unique_ptr<Page> page = Open(QStringLiteral("MeterPage.qml"));
        QmlTestSupport::ClickCentre(Find(*page, "zeroOffsetButton"));
        QQuickItem* start = nullptr;
        QTRY_VERIFY((start = Find(*page, "zeroOffsetStartButton")) != nullptr && start->isVisible() &&
                    start->width() > 0);
        const QPoint centre = start->mapToScene(QPointF(start->width() / 2, start->height() / 2)).toPoint();
        QTest::mousePress(page->host.Window(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300);
        QTest::mouseRelease(page->host.Window(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_VERIFY(EventLog().contains(QStringLiteral("instrument.factoryZeroOffset")));
        QTest::qWait(100);
        QVERIFY2(EventLog().filter(QStringLiteral("instrument.zeroOffset")).isEmpty(),
                 qPrintable(EventLog().join(',')));

        // A click calibrates, with the check box's choice.
        EventLog().clear();
        QmlTestSupport::ClickCentre(Find(*page, "zeroOffsetButton"));
        QTRY_VERIFY(start->isVisible());
        QmlTestSupport::ClickCentre(start);
        QTRY_VERIFY(EventLog().contains(QStringLiteral("instrument.zeroOffset checked")));
        QVERIFY(!EventLog().contains(QStringLiteral("instrument.factoryZeroOffset")));
    }
};

QTEST_MAIN(tst_MeasurePagesQml)
#include "tst_MeasurePagesQml.moc"
