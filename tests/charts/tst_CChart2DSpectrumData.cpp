#include <QtTest>
class tst_CChart2DSpectrumData : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(tst_CChart2DSpectrumData)
#include "tst_CChart2DSpectrumData.moc"
