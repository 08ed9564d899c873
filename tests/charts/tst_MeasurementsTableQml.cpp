// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement table QML on the real table model, in its Meter and Mapping forms: it loads
// without warnings, shows the model's rows and the unit titles, shares the spare width among
// the shown columns, and follows the model when rows come and go.

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/shell/utils/CUtils.h"
#include "presentation/tables/CMeasureBlockData.h"
#include "tests/charts/ChartBench.h"
#include "tests/common/QmlTestSupport.h"
#include "types/core/CUnits.h"

using namespace ChartBench;

namespace {

// Each test fills a CMeasureBlockData model, shows the table in a CQmlPageHost and sets the page's
// properties from C++. ShownTitles then reads the live table back through Column, so the checks
// see the titles and widths that QML worked out. The bench, utils and model are declared before
// the host and so outlive it, which keeps the QML from holding pointers to destroyed objects.
// Warnings are taken once after the preparation and again at the end of each test, so that a test
// answers for its own.
const QUrl kTableUrl(QStringLiteral("qrc:/Resources/Controls/MeasurementsTable/MeasurementsTable.qml"));

// The search goes by objectName through all descendants and gives null when nothing matches, so
// callers verify the result before using it.
QQuickItem* TableOf(const CQmlPageHost& host)
{
    return host.Page()->findChild<QQuickItem*>(QStringLiteral("measurementsTable"));
}

// A QML function takes and returns QVariant when called through the meta-object system. If the
// call fails, `column` stays invalid and the result is null.
QObject* Column(QQuickItem* table, int index)
{
    QVariant column;
    QMetaObject::invokeMethod(table, "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, index));
    return column.value<QObject*>();
}

/// Titles and total width of the shown columns.
QStringList ShownTitles(QQuickItem* table, double* width)
{
    QStringList titles;
    *width = 0.0;
    const int count = table->property("columnCount").toInt();
    // The index runs over hidden columns too, so visibility has to be checked for each one.
    // `width` is reset on every call, which lets a polling check call this repeatedly with the
    // same variable.
    for (int i = 0; i < count; ++i) {
        QObject* column = Column(table, i);
        if (column && column->property("visible").toBool()) {
            titles << column->property("title").toString();
            *width += column->property("width").toDouble();
        }
    }
    return titles;
}

}  // namespace

class tst_MeasurementsTableQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(QmlTestSupport::PrepareForPages());
        QmlTestSupport::TakeWarnings();
    }

    void meterTable()
    {
        Bench bench;
        CUtils utils;
        CRecordingManagerMeasure* manager = bench.measure.GetRecordingManager();
        CMeasureBlockData model(manager->GetDataSet(), manager);
        auto block = MakeBlock({0.012345f, 0.0125f, 0.0126f, 0.0121f, 0.0124f}, 3.0, 0.2);
        for (const auto& sample : block->GetResults()) {
            sample->SetdBConverted(0.5f);
            sample->SetTemperature(771);
        }
        model.SetMeasureBlock(block);

        CQmlPageHost host;
        host.Context()->setContextProperty(QStringLiteral("Utils"), &utils);
        host.Context()->setContextProperty(QStringLiteral("ActiveOperation"), &bench.measure);
        host.Show(kTableUrl, QSize(1100, 400));
        QQuickItem* page = host.Page();
        // The type is spelled out because fromValue would otherwise wrap a CMeasureBlockData
        // pointer instead of the plain QObject pointer. The model stays owned by this function.
        page->setProperty("model", QVariant::fromValue<QObject*>(&model));
        // The two units reach the titles checked below: MILLI_TESLA gives "[mT]" for the field
        // columns and MICRO_TESLA gives "[µT]" for the uncertainty.
        page->setProperty("unit", static_cast<int>(CUnits::MILLI_TESLA));
        page->setProperty("uncertaintyUnit", static_cast<int>(CUnits::MICRO_TESLA));
        page->setProperty("isCommentVisible", true);
        page->setProperty("comment", QStringLiteral("Probe held at the reference point"));
        QQuickItem* table = TableOf(host);
        QVERIFY(table);
        // The block was made from five field values, hence five rows.
        QTRY_COMPARE(table->property("rowCount").toInt(), 5);

        double width = 0.0;
        const QStringList titles = ShownTitles(table, &width);
        QCOMPARE(titles, (QStringList{"Timestamp", "B [mT]", QString::fromUtf8("ε(B) [µT]"),
                                      QString::fromUtf8("B·B' [mT]"), "Bx [mT]", "By [mT]", "Bz [mT]", "T [ADC]"}));
        // The spare width is shared among the shown columns once the timer has run.
        QTRY_VERIFY(ShownTitles(table, &width).size() == 8 && width > 180 + 7 * 60 + 100);
        // The shared width must not push the columns past the table's edge.
        QVERIFY(width <= table->width());
        QCoreApplication::processEvents();
        QVERIFY(QmlTestSupport::SaveScreenshot(host.Window()->grabWindow(), QStringLiteral("MeterTable.png")));

        // Clearing happens while the table is on show, and the warnings are taken afterwards, so
        // complaints raised by vanishing rows count as well.
        model.Clear();
        QTRY_COMPARE(table->property("rowCount").toInt(), 0);
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void mappingTable()
    {
        Bench bench;
        CUtils utils;
        CRecordingManagerMapping* manager = bench.mapping.GetRecordingManager();
        CDataSetMapping* dataset = manager->GetDataSet();
        CMeasureBlockData model(dataset, manager);
        for (int b = 0; b < 3; ++b) {
            // The factors make the rows differ: for b = 2 the arguments are 3.0, -4.5 and 12.0,
            // and the roll is 24.69, while b = 0 leaves zeros.
            auto block = MappingBlock(4, b, 0.1, 1.5 * b, -2.25 * b, 10.0 + b, 0.5f * b);
            block->GetOrientation().SetRoll(12.345 * b);
            dataset->AddMeasureBlock(block);
            model.SetMeasureBlockMapping(block);
        }

        CQmlPageHost host;
        host.Context()->setContextProperty(QStringLiteral("Utils"), &utils);
        host.Context()->setContextProperty(QStringLiteral("ActiveOperation"), &bench.mapping);
        host.Show(kTableUrl, QSize(1400, 300));
        QQuickItem* page = host.Page();
        page->setProperty("model", QVariant::fromValue<QObject*>(&model));
        page->setProperty("unit", static_cast<int>(CUnits::TESLA));
        page->setProperty("uncertaintyUnit", static_cast<int>(CUnits::MILLI_TESLA));
        page->setProperty("isPositionVisible", true);
        page->setProperty("bxLabel", QStringLiteral("Bx'"));
        page->setProperty("byLabel", QStringLiteral("By'"));
        page->setProperty("bzLabel", QStringLiteral("Bz'"));
        QQuickItem* table = TableOf(host);
        QVERIFY(table);
        // Here each block makes one row, so three blocks give three.
        QTRY_COMPARE(table->property("rowCount").toInt(), 3);
        double width = 0.0;
        const QStringList titles = ShownTitles(table, &width);
        QCOMPARE(titles.size(), 14);
        QCOMPARE(titles.mid(1, 6), (QStringList{"X", "Y", "Z", "Roll", "Pitch", "Yaw"}));
        // Bx is at index 4 in the Meter form; the six position columns after the timestamp move it
        // to 10. The title joins the label set above with the unit.
        QCOMPARE(titles.at(10), QStringLiteral("Bx' [T]"));
        // The bound is 180 + 330 + 420 + 100 = 1030, inside the 1400 wide window.
        QTRY_VERIFY(ShownTitles(table, &width).size() == 14 && width > 180 + 6 * 55 + 7 * 60 + 100);
        QCoreApplication::processEvents();
        QVERIFY(QmlTestSupport::SaveScreenshot(host.Window()->grabWindow(), QStringLiteral("MappingTable.png")));
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

QTEST_MAIN(tst_MeasurementsTableQml)
#include "tst_MeasurementsTableQml.moc"
