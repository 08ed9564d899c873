// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <memory>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"
#include "tests/common/CScriptedDialogs.h"

namespace {

// Tests the helpers of CUtils: number formatting, texts for alarm states, axes, units and
// triggers, the quit question, file access and the application constants. One CUtils instance
// serves the whole run, while the scripted dialogs are replaced around each test, so recorded
// questions and messages start empty. Dialog tests set an answer or provoke an error, call CUtils
// and then read what was recorded. The formatting tests compare complete strings, blanks included,
// because alignment is part of the result.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

class tst_CUtils : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and also before each data row.
    void init() { m_dialogs = std::make_unique<CScriptedDialogs>(); }
    // Destroying the object here keeps two of them from overlapping: an assignment in init alone
    // would build the new one before deleting the old.
    void cleanup() { m_dialogs.reset(); }

    void doubleToString_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("significant");
        QTest::addColumn<bool>("padding");
        QTest::addColumn<QString>("expected");
        // Decimals are the significant digits minus the integer digits, with the leading 0 counted
        // as one: 5 - 1 = 4 here, 5 - 2 = 3 for 12.345 and 5 - 3 = 2 for 123.456.
        QTest::newRow("below one keeps s-1 decimals") << 0.123456 << 5 << false << "0.1235";
        QTest::newRow("two integer digits") << 12.345 << 5 << false << "12.345";
        QTest::newRow("three integer digits round to nearest") << 123.456 << 5 << false << "123.46";
        // The subtraction would leave one decimal, but with four integer digits the fraction is
        // dropped without rounding, so 1234.9 does not become 1235.
        QTest::newRow("four integer digits are rounded down, not up") << 1234.9 << 5 << false << "1234";
        QTest::newRow("negative keeps its digits") << -12.3 << 5 << false << "-12.300";
        // The floor of -9.5 is -10, which has two digits, so 5 - 2 = 3 decimals remain. A positive
        // value with one integer digit gets four.
        QTest::newRow("negative integer part counted from the floor") << -9.5 << 5 << false << "-9.500";
        QTest::newRow("between minus one and zero") << -0.5 << 5 << false << "-0.5000";
        QTest::newRow("NaN") << kNaN << 5 << false << "nan";
        // The minus sign takes the place of one blank, so both signs give eight characters and
        // columns line up.
        QTest::newRow("padding, positive: two blanks") << 3.14159 << 5 << true << "  3.1416";
        QTest::newRow("padding, negative: one blank") << -3.14159 << 5 << true << " -3.1416";
        QTest::newRow("negative count means default 5") << 3.14159 << -1 << false << "3.1416";
        // Fewer digits asked than the integer part holds: no negative precision reaches Qt,
        // which would otherwise write six decimals.
        QTest::newRow("zero digits below one") << 0.4 << 0 << false << "0";
        // 2 - 3 would be -1 decimals; the count stops at 0 and gives "123".
        QTest::newRow("two digits for three integer digits") << 123.456 << 2 << false << "123";
        // With six decimals the text already has eight characters, the width of the padded rows
        // above.
        QTest::newRow("padding with seven digits adds nothing") << 1.5 << 7 << true << "1.500000";
        // A tiny negative reading is shown as the zero it rounds to, aligned as a positive one.
        QTest::newRow("tiny negative rounds to zero") << -0.00001 << 5 << false << "0.0000";
        QTest::newRow("tiny negative, padded as zero") << -0.00004 << 5 << true << "  0.0000";
        QTest::newRow("negative zero") << -0.0 << 5 << false << "0.0000";
        QTest::newRow("tiny negative, zero digits") << -0.3 << 1 << false << "0";
        // The sign depends on the rounded text, not on the value: at four decimals -0.00004
        // becomes zero and loses its minus, while -0.00006 becomes -0.0001 and keeps it.
        QTest::newRow("small negative that still shows") << -0.00006 << 5 << false << "-0.0001";
    }
    void doubleToString()
    {
        QFETCH(double, value);
        QFETCH(int, significant);
        QFETCH(bool, padding);
        QFETCH(QString, expected);
        QCOMPARE(m_utils.doubleToString(value, significant, padding), expected);
    }

    void doubleToStringDefaultsThroughTheMetaObject()
    {
        // QML calls the one- and two-argument forms; they must stay separate invokables.
        QString result;
        // The call goes by name and argument list, as from QML, and returns false if no invokable
        // takes a single double.
        QVERIFY(QMetaObject::invokeMethod(&m_utils, "doubleToString", Q_RETURN_ARG(QString, result),
                                          Q_ARG(double, 12.345)));
        QCOMPARE(result, QStringLiteral("12.345"));
        // Three digits minus two integer digits leave one decimal, so "12.3" shows that the second
        // argument arrived.
        QVERIFY(QMetaObject::invokeMethod(&m_utils, "doubleToString", Q_RETURN_ARG(QString, result),
                                          Q_ARG(double, 12.345), Q_ARG(int, 3)));
        QCOMPARE(result, QStringLiteral("12.3"));
    }

    void doubleToStringPointAlignment_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // The result is twelve characters wide with the point in the eighth column: six blanks and
        // "0" here, four blanks and "123" in the next row.
        QTest::newRow("below one") << 0.5 << "      0.5000";
        QTest::newRow("three integer digits") << 123.456 << "    123.5   ";
        // Rounding adds an integer digit, but the six blanks still fit a one-digit number, so the
        // point moves one column to the right.
        QTest::newRow("rounding up shifts the point") << 9.99996 << "      10.000";
        QTest::newRow("negative below one") << -0.5 << "     -0.5000";
        // There is no point to align, yet its column stays reserved: two blanks and five digits
        // fill the seven places before it, and blanks fill the rest.
        QTest::newRow("four integer digits alone") << 12345.6 << "  12345     ";
        // Fourteen digits exceed the width of twelve; the number is neither cut nor padded.
        QTest::newRow("longer than the width") << 12345678901234.5 << "12345678901234";
        QTest::newRow("tiny negative rounds to zero") << -0.00001 << "      0.0000";
        QTest::newRow("negative zero") << -0.0 << "      0.0000";
    }
    void doubleToStringPointAlignment()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(m_utils.doubleToStringPointAlignment(value), expected);
    }

    void intToString_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("below one million keeps its digits") << 999999.0 << "999999";
        // This is the behaviour of the 'g' format with six significant digits: 999999 still fits,
        // a seventh integer digit forces an exponent.
        QTest::newRow("one million switches to exponent") << 1e6 << "1e+06";
    }
    void intToString()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(m_utils.intToString(value), expected);
    }

    void alarmTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parsed");
        QTest::newRow("off") << 1 << "Off" << 1;
        QTest::newRow("notification") << 2 << "Notification" << 2;
        QTest::newRow("audio") << 3 << "Audio" << 3;
        QTest::newRow("flag") << 4 << "Flag Notification" << 4;
        // The way back is not symmetric: 0 gives an empty text, and an empty text parses to 1,
        // which is Off. Hence the separate parsed column.
        QTest::newRow("out of range has no text") << 0 << "" << 1;
    }
    void alarmTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(int, parsed);
        QCOMPARE(CUtils::AlarmStateToString(static_cast<CAlarm::AlarmState>(state)), text);
        QCOMPARE(static_cast<int>(CUtils::AlarmStateFromString(text)), parsed);
    }
    void alarmFromUnknownTextIsOff()
    {
        // Texts must match exactly, including case and the blank in "Flag Notification"; a miss
        // gives Off.
        QCOMPARE(CUtils::AlarmStateFromString(QStringLiteral("audio")), CAlarm::Off);
        QCOMPARE(CUtils::AlarmStateFromString(QStringLiteral("FlagNotification")), CAlarm::Off);
    }

    void axisTexts_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("text");
        // Only the plain text is parsed back. The display text differs for BBprime, with a middle
        // dot, and for dB, with an epsilon.
        QTest::addColumn<QString>("display");
        QTest::newRow("B") << 1 << "B"
                           << "B";
        QTest::newRow("BBprime") << 2 << "B.B'" << QString::fromUtf8("B\u00B7B'");
        QTest::newRow("Bx") << 3 << "Bx"
                            << "Bx";
        QTest::newRow("By") << 4 << "By"
                            << "By";
        QTest::newRow("Bz") << 5 << "Bz"
                            << "Bz";
        QTest::newRow("dB") << 6 << "dB" << QString::fromUtf8("\u03B5(B)");
        QTest::newRow("out of range") << 7 << ""
                                      << "";
    }
    void axisTexts()
    {
        QFETCH(int, axis);
        QFETCH(QString, text);
        QFETCH(QString, display);
        const auto type = static_cast<CAxis::AxisType>(axis);
        QCOMPARE(CUtils::AxisTypeToString(type), text);
        QCOMPARE(CUtils::AxisTypeToDisplayString(type), display);
        // An empty text would parse to dB, which is 6 and not the 7 of the last row, so that row
        // skips the way back.
        if (!text.isEmpty()) {
            QCOMPARE(CUtils::AxisTypeFromString(text), type);
        }
    }
    void axisFromUnknownTextIsDb()
    {
        // The fallback for axes is dB, not the first value as it is for alarm states.
        QCOMPARE(CUtils::AxisTypeFromString(QStringLiteral("bx")), CAxis::dB);
        QCOMPARE(CUtils::AxisTypeFromString(QString()), CAxis::dB);
    }

    void unitAndTriggerTexts()
    {
        QCOMPARE(m_utils.getUnitText(3), QString::fromUtf8("\u00B5T"));
        // 17 gives one blank and 0 an empty text; the wrapper must keep that difference.
        QCOMPARE(m_utils.getUnitText(17), QStringLiteral(" "));
        QCOMPARE(m_utils.getUnitText(0), QString());
        QCOMPARE(m_utils.getTriggerText(4), QStringLiteral("External"));
        QCOMPARE(m_utils.getTriggerText(5), QString());
    }

    void questionAnswersThroughTheProvider()
    {
        // The answer has to be set before the call, because the question is answered during it.
        m_dialogs->answer = true;
        QVERIFY(CUtils::ConfirmQuitPage());
        m_dialogs->answer = false;
        QVERIFY(!CUtils::ConfirmQuitPage());
        QCOMPARE(m_dialogs->questions.last().Line(),
                 QStringLiteral("Are you sure you want to quit the current page ? | "
                                "All unsaved settings will be lost"));
    }

    void fileRoundTripKeepsUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.txt"));
        // The non-ASCII characters would be damaged if saving and loading used different
        // encodings.
        const QString text = QString::fromUtf8("B = 12 \u00B5T\n\u03B5(B)");
        m_utils.saveFile(path, text);
        QCOMPARE(m_utils.loadFile(path), text);
        // File errors are reported through dialogs, so empty records are the sign that both steps
        // succeeded.
        QVERIFY(m_dialogs->questions.isEmpty() && m_dialogs->messages.isEmpty());
        QCOMPARE(m_utils.fileNameFromPath(path), QStringLiteral("note.txt"));
    }

    void fileErrorsShowTheBox()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.txt"));
        // An empty result could also come from an empty file; only the message shows that loading
        // failed.
        QCOMPARE(m_utils.loadFile(missing), QString());
        // value() returns an empty string when the entry is absent, so a missing message fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(m_dialogs->MessageLines().value(0),
                 QStringLiteral("Could not load file | Could not open file ") + missing);

        // Saving does not create missing folders, so this path cannot be opened.
        const QString intoNowhere = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
        m_utils.saveFile(intoNowhere, QStringLiteral("x"));
        // Index 1 relies on the order of the calls: the load error above already holds index 0.
        QCOMPARE(m_dialogs->MessageLines().value(1),
                 QStringLiteral("Could not save file | Could not open file ") + intoNowhere);
    }

    void appDataFolderHasNoOrganisationFolder()
    {
        // Taken before main, so it is the per-user data root + "/Quvexal", never
        // ".../Quorvane/Quvexal".
        const QString home = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        // The variable must be in the environment when the test starts; setting it in init would
        // come too late for a constant built before main.
        QVERIFY(!home.isEmpty());
        QCOMPARE(ApplicationConstants::AppDataFolder, home + QStringLiteral("/Quvexal"));
        // The version macro must expand to a string literal, as it is joined to the text before it
        // at compile time.
        QCOMPARE(ApplicationConstants::FullAppName, QStringLiteral("Quvexal v" QUVEXAL_VERSION));
    }

private:
    CUtils m_utils;
    std::unique_ptr<CScriptedDialogs> m_dialogs;
};

// This creates a QCoreApplication without a GUI, so the dialog tests depend on the scripted
// answers.
QTEST_GUILESS_MAIN(tst_CUtils)
#include "tst_CUtils.moc"
