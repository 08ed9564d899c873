// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "types/core/CTrigger.h"

// Checks that trigger modes and their texts map onto each other in both directions. Each _data
// slot fills a table, and the slot of the same name runs once per row. Modes travel as int, so
// values without a text, such as 0 and 5, can be rows too.
class tst_CTrigger : public QObject
{
    Q_OBJECT
private slots:
    void modeToText_data();
    void modeToText();
    void textToMode_data();
    void textToMode();
};

void tst_CTrigger::modeToText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("continuous") << int(CTrigger::CONTINUOUS) << QStringLiteral("Continuous");
    QTest::newRow("immediate") << int(CTrigger::IMMEDIATE) << QStringLiteral("Immediate");
    QTest::newRow("timer") << int(CTrigger::TIMER) << QStringLiteral("Timer");
    QTest::newRow("external") << int(CTrigger::EXTERNAL) << QStringLiteral("External");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("5") << 5 << QString();
}

void tst_CTrigger::modeToText()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    const QString actual = CTrigger::GetTriggerText(static_cast<CTrigger::TriggerMode>(mode));
    QCOMPARE(actual, text);
    // Rows without a text have no way back: an empty text parses to CONTINUOUS, so 5 would return
    // as another mode.
    if (!text.isEmpty()) {
        QCOMPARE(int(CTrigger::GetTriggerFromText(actual)), mode);
    }
}

void tst_CTrigger::textToMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("Timer") << QStringLiteral("Timer") << int(CTrigger::TIMER);
    QTest::newRow("External") << QStringLiteral("External") << int(CTrigger::EXTERNAL);
    // Unlike a unit, a trigger text always yields a valid mode.
    QTest::newRow("empty") << QString() << int(CTrigger::CONTINUOUS);
    QTest::newRow("lower case") << QStringLiteral("continuous") << int(CTrigger::CONTINUOUS);
    // This row proves that matching is case-sensitive: "timer" falls back to CONTINUOUS instead of
    // giving TIMER. For "continuous" the match and the fallback would look the same.
    QTest::newRow("lower-case timer") << QStringLiteral("timer") << int(CTrigger::CONTINUOUS);
    QTest::newRow("unknown") << QStringLiteral("Manual") << int(CTrigger::CONTINUOUS);
}

void tst_CTrigger::textToMode()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QCOMPARE(int(CTrigger::GetTriggerFromText(text)), mode);
}

QTEST_GUILESS_MAIN(tst_CTrigger)
#include "tst_CTrigger.moc"
