#include <QtTest>
class tst_CChart2DAcAnalysisData : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(tst_CChart2DAcAnalysisData)
#include "tst_CChart2DAcAnalysisData.moc"
