// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "app/shell/logging/CLogFilterProxyModel.h"
#include "app/shell/logging/CLogMessageList.h"

namespace {

// Checks the log message list and the filter proxy on top of it by adding hand-made entries and
// reading the rows back as text. The entries share one fixed timestamp, so expected values can be
// written out in full. The read-back helper accepts any item model, which lets the same comparison
// serve the list and the proxy. The list asks a callback for its cap, so a test can change the
// limit while the list is in use. Several tests attach Qt's model tester, which fails the case
// when the change signals and the rows disagree.
QSharedPointer<CLogMessage> Entry(const QString& text, CLogMessage::eLevel level = CLogMessage::WARNING)
{
    auto entry = QSharedPointer<CLogMessage>::create();
    entry->setLevel(level);
    entry->setMessage(text);
    entry->setTimestamp(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
    return entry;
}

QStringList Messages(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.index(row, 0).data(CLogMessageList::MessageRole).toString();
    }
    return texts;
}

}  // namespace

class tst_CLogMessageList : public QObject
{
    Q_OBJECT

private slots:
    void capsHistory_data();
    void capsHistory();
    void loweringTheCapKeepsTheLength();
    void exposesRoles();
    void filtersByTextAndLevel_data();
    void filtersByTextAndLevel();
    void minLevelSignalsOnlyOnChange();
};

void tst_CLogMessageList::capsHistory_data()
{
    QTest::addColumn<qint64>("maxCount");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("expected");

    // Two entries stay under the cap of 3; the next row adds m0 to m3, one too many, so m0 goes.
    QTest::newRow("below the cap") << qint64(3) << 2 << QStringList{"m0", "m1"};
    QTest::newRow("at the cap the oldest goes") << qint64(3) << 4 << QStringList{"m1", "m2", "m3"};
    QTest::newRow("cap 0 keeps only the newest") << qint64(0) << 3 << QStringList{"m2"};
    QTest::newRow("negative cap keeps only the newest") << qint64(-5) << 2 << QStringList{"m1"};
    // 4294967295 is 2^32 - 1. Squeezed into a 32-bit int it would become -1 and act like the
    // negative cap above, leaving m2 alone.
    QTest::newRow("cap above the int range") << qint64(4294967295LL) << 3 << QStringList{"m0", "m1", "m2"};
}

void tst_CLogMessageList::capsHistory()
{
    QFETCH(qint64, maxCount);
    QFETCH(int, added);
    QFETCH(QStringList, expected);

    CLogMessageList list([maxCount] { return maxCount; });
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < added; ++i) {
        list.AddMessage(Entry(QStringLiteral("m%1").arg(i)));
    }
    QCOMPARE(Messages(list), expected);
}

void tst_CLogMessageList::loweringTheCapKeepsTheLength()
{
    qint64 maxCount = 200;
    // Captured by reference, so the later assignment to maxCount reaches the list through the
    // callback.
    CLogMessageList list([&maxCount] { return maxCount; });
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int i = 0; i < 200; ++i) {
        list.AddMessage(Entry(QStringLiteral("m%1").arg(i)));
    }
    // The spies start when the list is full and therefore count just the message that goes over
    // the cap.
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    list.AddMessage(Entry(QStringLiteral("m200")));
    QCOMPARE(list.rowCount(), 200);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(inserted.count(), 1);
    // Argument 1 is the first affected row. It is 199 because the removal comes first and leaves
    // rows 0 to 198; inserting before removing would report 200.
    QCOMPARE(inserted.first().at(1).toInt(), 199);
    QCOMPARE(Messages(list).first(), QStringLiteral("m1"));

    maxCount = 10;
    // With 200 rows and a cap of 10, trimming to the cap would drop 191 rows. The list instead
    // trades one row for one.
    list.AddMessage(Entry(QStringLiteral("m201")));
    QCOMPARE(list.rowCount(), 200);
    QCOMPARE(Messages(list).last(), QStringLiteral("m201"));
}

void tst_CLogMessageList::exposesRoles()
{
    CLogMessageList list([] { return qint64(10); });
    list.AddMessage(Entry(QStringLiteral("text"), CLogMessage::CRITICAL));
    list.AddMessage(nullptr);  // ignored
    QCOMPARE(list.rowCount(), 1);

    const QHash<int, QByteArray> roles = list.roleNames();
    // The role numbers are written out, so renumbering the enum fails here.
    QCOMPARE(roles.value(1), QByteArray("timestamp"));
    QCOMPARE(roles.value(2), QByteArray("level"));
    QCOMPARE(roles.value(3), QByteArray("message"));

    const QModelIndex index = list.index(0);
    QCOMPARE(index.data(1).toString(), QStringLiteral("2026-01-02T03:04:05.006"));
    QCOMPARE(index.data(2).toInt(), 3);
    QCOMPARE(index.data(3).toString(), QStringLiteral("text"));
    QVERIFY(!index.data(Qt::DisplayRole).isValid());
    // Row 1 lies past the single row, so index(1) is invalid and data() has to answer with an
    // invalid variant.
    QVERIFY(!list.data(list.index(1), 3).isValid());
}

void tst_CLogMessageList::filtersByTextAndLevel_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("minLevel");
    QTest::addColumn<QStringList>("expected");

    const QStringList all{"Debug probe", "Info PROBE", "Warning Probe", "Critical other", "Fatal [x]"};
    QTest::newRow("default minimum is Warning")
        << "" << 2 << QStringList{"Warning Probe", "Critical other", "Fatal [x]"};
    QTest::newRow("Debug shows everything") << "" << 0 << all;
    QTest::newRow("lower-case filter matches any case")
        << "probe" << 0 << QStringList{"Debug probe", "Info PROBE", "Warning Probe"};
    QTest::newRow("text and level together") << "probe" << 1 << QStringList{"Info PROBE", "Warning Probe"};
    QTest::newRow("no pattern syntax") << "[x]" << 0 << QStringList{"Fatal [x]"};
    QTest::newRow("Fatal only") << "" << 4 << QStringList{"Fatal [x]"};
}

void tst_CLogMessageList::filtersByTextAndLevel()
{
    QFETCH(QString, filter);
    QFETCH(int, minLevel);
    QFETCH(QStringList, expected);

    CLogMessageList list([] { return qint64(100); });
    CLogFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The entries go in before the filter is set, so both setters must re-evaluate rows that are
    // already there.
    list.AddMessage(Entry(QStringLiteral("Debug probe"), CLogMessage::DEBUG));
    list.AddMessage(Entry(QStringLiteral("Info PROBE"), CLogMessage::INFO));
    list.AddMessage(Entry(QStringLiteral("Warning Probe"), CLogMessage::WARNING));
    list.AddMessage(Entry(QStringLiteral("Critical other"), CLogMessage::CRITICAL));
    list.AddMessage(Entry(QStringLiteral("Fatal [x]"), CLogMessage::FATAL));

    QCOMPARE(proxy.MinLevel(), 2);
    proxy.setFilterString(filter);
    proxy.setMinLevel(minLevel);
    QCOMPARE(Messages(proxy), expected);

    // A new entry passes through the same filter.
    list.AddMessage(Entry(QStringLiteral("Fatal probe"), CLogMessage::FATAL));
    // The entry is FATAL, level 4, and clears each minimum in the table. The text alone decides:
    // "" and "probe" admit it, "[x]" does not.
    QCOMPARE(Messages(proxy).contains(QStringLiteral("Fatal probe")), filter.isEmpty() || filter == "probe");
}

void tst_CLogMessageList::minLevelSignalsOnlyOnChange()
{
    CLogFilterProxyModel proxy;
    QSignalSpy spy(&proxy, &CLogFilterProxyModel::MinLevelChanged);
    // A spy that failed to connect would also count 0 and let the next check pass for the wrong
    // reason.
    QVERIFY(spy.isValid());
    // 2 is already the default minimum, so this call changes nothing and must stay silent.
    proxy.setMinLevel(2);
    QCOMPARE(spy.count(), 0);
    proxy.setMinLevel(0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), 0);
}

QTEST_GUILESS_MAIN(tst_CLogMessageList)
#include "tst_CLogMessageList.moc"
