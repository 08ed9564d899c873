#include <QtTest>
class tst_CMeasureBlockData : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(tst_CMeasureBlockData)
#include "tst_CMeasureBlockData.moc"
