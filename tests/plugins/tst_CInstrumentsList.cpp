// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "engine/instruments/CInstrumentsList.h"
#include "tests/common/CFakeInstrument.h"
#include "tests/common/CFakeInstrumentListProvider.h"

namespace {
/// Makes indexes the view would never make, to see that the model refuses them.
class CProbedList : public CInstrumentsList
{
public:
    // createIndex() is protected in Qt's model class and checks no bounds, so a subclass can build
    // an index with any row, such as one past the end.
    QModelIndex RawIndex(int row) const { return createIndex(row, 0); }
};
}  // namespace

class tst_CInstrumentsList : public QObject
{
    Q_OBJECT

private slots:
    void rolesReadTheInstrumentAtEachCall()
    {
        CInstrumentsList list;
        // Attached while the list is still empty, so the tester also follows both insertions and
        // the reset; a broken model rule then fails this test.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

        auto usb = QSharedPointer<CFakeInstrument>::create(QStringLiteral("QS24-01187"), QStringLiteral("QMT-3A"));
        usb->SetRessourceName(QStringLiteral("USB0::1"));
        usb->SetInterface(CInstrumentInterface::USB);
        auto serial = QSharedPointer<CFakeInstrument>::create(QStringLiteral("QF23-00452"), QStringLiteral("QMF-1"));
        serial->SetInterface(CInstrumentInterface::Serial);
        list.AddInstrument(usb);
        list.AddInstrument(serial);

        // The list is flat: an instrument used as parent has no rows of its own.
        QCOMPARE(list.rowCount(list.index(0)), 0);
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(inserted.count(), 2);
        // The arguments of rowsInserted are parent, first and last; the second insertion gives 1
        // and 1.
        QCOMPARE(inserted.at(1).at(1).toInt(), 1);  // appended at the old row count
        QCOMPARE(inserted.at(1).at(2).toInt(), 1);

        const QHash<int, QByteArray> roles = list.roleNames();
        QCOMPARE(roles.size(), 3);
        // QHash::key() returns 0 for a name it does not find, so the comparisons below also catch
        // a missing role.
        const int label = roles.key("DisplayLabel");
        const int ressource = roles.key("RessourceName");
        const int interface = roles.key("Interface");
        QCOMPARE(label, 257);
        QCOMPARE(ressource, 258);
        QCOMPARE(interface, 259);

        QCOMPARE(list.data(list.index(0), label).toString(), QStringLiteral("QMT-3A - QS24-01187"));
        QCOMPARE(list.data(list.index(0), ressource).toString(), QStringLiteral("USB0::1"));
        // The interface is read as its number, 4 for Serial.
        QCOMPARE(list.data(list.index(1), interface).toInt(), 4);
        QVERIFY(!list.data(list.index(0), Qt::DisplayRole).isValid());
        // 260 is the first number after the three roles.
        QVERIFY(!list.data(list.index(0), 260).isValid());

        // Not watched: a renamed instrument shows its new name at the next read.
        usb->SetName(QStringLiteral("Bench probe"));
        QCOMPARE(list.data(list.index(0), label).toString(), QStringLiteral("Bench probe - QS24-01187"));

        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        list.Clear();
        // Emptying the list is announced as one reset, however many rows it held.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.rowCount(), 0);
    }

    void rowsOutsideTheListAreInvalid_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("row -1") << -1;
        // With one instrument in the list, row 1 is the first row past the end.
        QTest::newRow("row = count") << 1;
    }
    void rowsOutsideTheListAreInvalid()
    {
        QFETCH(int, row);
        CProbedList list;
        list.AddInstrument(QSharedPointer<CFakeInstrument>::create(QStringLiteral("A-1")));
        // Row 0 must answer, so that an invalid result below can only come from the row and not
        // from the role.
        QVERIFY(list.data(list.RawIndex(0), 257).isValid());
        QVERIFY(!list.data(list.RawIndex(row), 257).isValid());
    }
};

QTEST_GUILESS_MAIN(tst_CInstrumentsList)
#include "tst_CInstrumentsList.moc"
