// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStandardPaths>
#include <QtTest>

// Proves the test harness keeps tests away from the real user's folders.
class tst_Skeleton : public QObject
{
    Q_OBJECT
private slots:
    void homeIsPrivate()
    {
        const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
        QVERIFY(home.contains(QStringLiteral("test-home")));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(home));
    }
};

QTEST_GUILESS_MAIN(tst_Skeleton)
#include "tst_Skeleton.moc"
