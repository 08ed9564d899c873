// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

#include "app/shell/logging/CLogFilterProxyModel.h"
#include "app/shell/logging/CLogMessageList.h"
#include "app/shell/logging/CLogger.h"
#include "app/shell/seams/CClock.h"

namespace {

// Drives the logger from a raw Qt message to its outputs: the log file, the message list and the
// last-messages text. A fixed clock makes the time in each line predictable, so whole lines can be
// compared; init() installs it and cleanup() takes it out again. Write() is checked through the
// file alone, while HandleMessage() also feeds the attached sinks. The later tests cover a message
// from a second thread, whose list entry waits for the event loop, and a message raised while
// another is still being handled.
const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::LocalTime);
// Has to be kept in step with kNow. The milliseconds are padded to three digits, so 89 becomes
// 089.
const QString kNowText = QStringLiteral("2026-03-04T05:06:07.089");

// A file that cannot be opened gives an empty list, the same result as an empty file.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The newline that ends the last line leaves an empty piece: "a\n" splits into "a" and "". An
    // empty file splits into a single empty string, so it too ends up as an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Stands in for the main view model: owns the list, the filter and the last-messages text
// with its comparing setter.
struct CSinkOwner
{
    CLogMessageList list{[] { return qint64(200); }};
    // Declared after the list it reads from, so it is destroyed first.
    CLogFilterProxyModel filter;
    QString lastMessages;
    int lastMessagesChanges = 0;

    CSinkOwner() { filter.setSourceModel(&list); }

    // The callback keeps the this pointer, so the owner has to stay alive and in place for as long
    // as messages are handled.
    void Attach(CLogger& logger)
    {
        logger.Attach(&list, &filter, [this](const QString& line) {
            if (line != lastMessages) {
                lastMessages = line;
                ++lastMessagesChanges;
            }
        });
    }
};

}  // namespace

class tst_CLogger : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so the clock is put back in
    // place for all of them.
    void init()
    {
        QVERIFY(m_dir.isValid());
        CClock::SetInstance(&m_clock);
    }
    void cleanup() { CClock::SetInstance(nullptr); }

    void routesMessage_data();
    void routesMessage();
    void writesLineFormat_data();
    void writesLineFormat();
    void startsFreshFileAndCreatesFolder();
    void sameLineTwiceChangesLastMessagesOnce();
    void handsOtherThreadsOverToGuiThread();
    void messageRaisedWhileHandlingDoesNotReenter();

private:
    // One folder serves the whole run. Rows do not see each other's lines because a new CLogger
    // starts with an empty file, which startsFreshFileAndCreatesFolder() checks.
    QTemporaryDir m_dir;
    // sameLineTwiceChangesLastMessagesOnce() moves this clock by 1 ms and it is not set back, so a
    // test that runs later must not compare with kNowText.
    CFixedClock m_clock{kNow};
};

void tst_CLogger::routesMessage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fileWord");  // empty: nothing reaches the file
    QTest::addColumn<int>("listLevel");     // -1: nothing reaches the list
    QTest::addColumn<bool>("becomesLast");  // with the default minimum level WARNING

    QTest::newRow("debug") << int(QtDebugMsg) << "d"
                           << "DEBUG" << int(CLogMessage::DEBUG) << false;
    QTest::newRow("info") << int(QtInfoMsg) << "i"
                          << "INFO" << int(CLogMessage::INFO) << false;
    QTest::newRow("warning") << int(QtWarningMsg) << "w"
                             << "WARN" << int(CLogMessage::WARNING) << true;
    QTest::newRow("critical") << int(QtCriticalMsg) << "c"
                              << "CRIT" << int(CLogMessage::CRITICAL) << true;
    // A dropped warning reaches neither the file nor the list. The next two rows do the same for
    // the other dropped texts.
    QTest::newRow("warning Ignored NaN dropped") << int(QtWarningMsg) << "x Ignored NaN y"
                                                 << "" << -1 << false;
    QTest::newRow("warning obtain clipboard dropped")
        << int(QtWarningMsg) << "QXcbClipboard: Unable to obtain clipboard."
        << "" << -1 << false;
    QTest::newRow("warning Logarithms of zero dropped") << int(QtWarningMsg) << "Logarithms of zero are undefined"
                                                        << "" << -1 << false;
    QTest::newRow("drop is case-sensitive") << int(QtWarningMsg) << "ignored nan"
                                            << "WARN" << int(CLogMessage::WARNING) << true;
    // The text alone is not enough for a drop: the same words at debug or critical level are kept.
    QTest::newRow("debug Ignored NaN kept") << int(QtDebugMsg) << "Ignored NaN"
                                            << "DEBUG" << int(CLogMessage::DEBUG) << false;
    QTest::newRow("critical Ignored NaN kept") << int(QtCriticalMsg) << "Ignored NaN"
                                               << "CRIT" << int(CLogMessage::CRITICAL) << true;
    // The file keeps the real level word WARN, while the list entry is lowered to DEBUG. That puts
    // it under the default minimum, so the filter hides it and the last-messages text stays empty.
    QTest::newRow("QML warning qrc: listed as debug")
        << int(QtWarningMsg) << "qrc:/Resources/MainWindow.qml:12: ReferenceError"
        << "WARN" << int(CLogMessage::DEBUG) << false;
    QTest::newRow("QML warning QQuick listed as debug") << int(QtWarningMsg) << "QQuickItem: cannot grab"
                                                        << "WARN" << int(CLogMessage::DEBUG) << false;
    QTest::newRow("QML warning qml listed as debug") << int(QtWarningMsg) << "file.qml:3 oops"
                                                     << "WARN" << int(CLogMessage::DEBUG) << false;
    QTest::newRow("critical with qrc: stays critical") << int(QtCriticalMsg) << "qrc:/x"
                                                       << "CRIT" << int(CLogMessage::CRITICAL) << true;
}

void tst_CLogger::routesMessage()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, fileWord);
    QFETCH(int, listLevel);
    QFETCH(bool, becomesLast);

    CLogger logger(m_dir.path());
    CSinkOwner owner;
    owner.Attach(logger);
    QAbstractItemModelTester tester(&owner.list, QAbstractItemModelTester::FailureReportingMode::QtTest);

    logger.HandleMessage(QtMsgType(type), QMessageLogContext(), text);

    const QStringList lines = ReadLines(logger.FilePath());
    if (fileWord.isEmpty()) {
        QCOMPARE(lines, QStringList());
    } else {
        // The three-argument arg() fills the placeholders in one pass, so a %1 inside the message
        // text would not be replaced in turn.
        QCOMPARE(lines, QStringList(QStringLiteral("[%1] %2 - %3 (:0, )").arg(fileWord, kNowText, text)));
    }
    if (listLevel < 0) {
        QCOMPARE(owner.list.rowCount(), 0);
    } else {
        QCOMPARE(owner.list.rowCount(), 1);
        const QModelIndex index = owner.list.index(0);
        QCOMPARE(index.data(CLogMessageList::LevelRole).toInt(), listLevel);
        QCOMPARE(index.data(CLogMessageList::MessageRole).toString(), text);
        QCOMPARE(index.data(CLogMessageList::TimestampRole).toString(), kNowText);
        QCOMPARE(owner.filter.rowCount(), listLevel >= CLogMessage::WARNING ? 1 : 0);
    }
    // qMax() keeps the -1 of a dropped message from being cast to a level. The word is not used in
    // that case, since becomesLast is false.
    const QString word = CLogger::LevelWord(CLogMessage::eLevel(qMax(listLevel, 0)));
    QCOMPARE(owner.lastMessages, becomesLast ? QStringLiteral("[%1] %2 - %3\n").arg(word, kNowText, text) : QString());

    // Lowering the filter to Debug makes the QML engine's warnings visible.
    owner.filter.setMinLevel(CLogMessage::DEBUG);
    QCOMPARE(owner.filter.rowCount(), listLevel < 0 ? 0 : 1);
}

void tst_CLogger::writesLineFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("expected");

    QTest::newRow("with context") << "hello" << QByteArray("src/a.cpp") << 42 << QByteArray("void f()")
                                  << "[INFO] " + kNowText + " - hello (src/a.cpp:42, void f())";
    // Filling the line with chained arg() calls would replace the %1 and %2 of the message itself.
    QTest::newRow("placeholders in the text stay literal")
        << "100% of %1 and %2" << QByteArray("b.cpp") << 7 << QByteArray("g")
        << "[INFO] " + kNowText + " - 100% of %1 and %2 (b.cpp:7, g)";
    QTest::newRow("release build, no context")
        << "x" << QByteArray() << 0 << QByteArray() << "[INFO] " + kNowText + " - x (:0, )";
    // µ and ° take two bytes each in UTF-8. ReadLines() decodes UTF-8, so the row passes just when
    // the logger writes that encoding.
    QTest::newRow("non-ASCII text") << QStringLiteral("Bz = 3 µT, 20 °C") << QByteArray() << 0 << QByteArray()
                                    << "[INFO] " + kNowText + QStringLiteral(" - Bz = 3 µT, 20 °C (:0, )");
}

void tst_CLogger::writesLineFormat()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, function);
    QFETCH(QString, expected);

    CLogger logger(m_dir.path());
    // Empty arrays become null pointers, as in a context built without source information. The
    // context stores the raw pointers, so the arrays must outlive it.
    const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line,
                                     function.isEmpty() ? nullptr : function.constData(), "default");
    logger.Write(QtInfoMsg, context, text);
    QCOMPARE(ReadLines(logger.FilePath()), QStringList(expected));
}

void tst_CLogger::startsFreshFileAndCreatesFolder()
{
    // Neither of the two folder levels exists yet, so the logger has to create the whole path.
    const QString folder = m_dir.filePath(QStringLiteral("first-run/Quvexal"));
    {
        // The inner scope closes this logger before a second one opens the same file.
        CLogger logger(folder);
        QVERIFY(logger.IsFileOpen());
        QCOMPARE(logger.FilePath(), folder + QStringLiteral("/Quvexal.log"));
        logger.Write(QtDebugMsg, QMessageLogContext(), QStringLiteral("first run"));
        QCOMPARE(ReadLines(logger.FilePath()).size(), 1);
    }
    CLogger logger(folder);
    logger.Write(QtDebugMsg, QMessageLogContext(), QStringLiteral("second run"));
    const QStringList lines = ReadLines(logger.FilePath());
    // One line means that the second logger emptied the file; appending would give two.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QLatin1String("second run")));
}

void tst_CLogger::sameLineTwiceChangesLastMessagesOnce()
{
    CLogger logger(m_dir.path());
    CSinkOwner owner;
    owner.Attach(logger);

    logger.HandleMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("probe lost"));
    // The clock has not moved, so both formatted lines are equal. The list takes both entries, but
    // the text changes once.
    logger.HandleMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("probe lost"));
    QCOMPARE(owner.list.rowCount(), 2);
    QCOMPARE(owner.lastMessagesChanges, 1);

    // One millisecond turns .089 into .090, which is enough to make the line a new one.
    m_clock.Set(kNow.addMSecs(1));
    logger.HandleMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("probe lost"));
    QCOMPARE(owner.lastMessagesChanges, 2);
    QVERIFY(owner.lastMessages.contains(QLatin1String("05:06:07.090")));
}

void tst_CLogger::handsOtherThreadsOverToGuiThread()
{
    CLogger logger(m_dir.path());
    CSinkOwner owner;
    owner.Attach(logger);
    QThread* insertThread = nullptr;
    connect(&owner.list, &QAbstractItemModel::rowsInserted, this,
            [&insertThread] { insertThread = QThread::currentThread(); });

    std::unique_ptr<QThread> worker(QThread::create([&logger] {
        logger.HandleMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("from the plug-in thread"));
    }));
    worker->start();
    // wait() blocks this thread without running its event loop, so nothing queued for it can be
    // delivered before the checks below.
    QVERIFY(worker->wait(5000));

    // The file line is written on the logging thread; the list waits for the event loop.
    QCOMPARE(ReadLines(logger.FilePath()).size(), 1);
    QCOMPARE(owner.list.rowCount(), 0);
    QVERIFY(owner.lastMessages.isEmpty());

    // This macro runs the event loop while it waits, which lets the queued entry arrive.
    QTRY_COMPARE(owner.list.rowCount(), 1);
    QCOMPARE(insertThread, QThread::currentThread());
    QCOMPARE(owner.list.index(0).data(CLogMessageList::MessageRole).toString(),
             QStringLiteral("from the plug-in thread"));
    QVERIFY(owner.lastMessages.startsWith(QLatin1String("[WARN] ")));
    // The entry is a thread-bound object too, and it must belong to the thread that uses the list.
    QCOMPARE(owner.list.At(0)->thread(), QThread::currentThread());
}

namespace {
// A Qt message handler is a plain function pointer and cannot capture anything, so the logger is
// passed through this global. It has to be set before the handler is installed.
CLogger* g_installedLogger = nullptr;
void ForwardToLogger(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_installedLogger->HandleMessage(type, context, message);
}
}  // namespace

void tst_CLogger::messageRaisedWhileHandlingDoesNotReenter()
{
    CLogger logger(m_dir.path());
    CLogMessageList list([] { return qint64(200); });
    // A sink that logs itself, as a QML binding warning raised by the list update would.
    logger.Attach(&list, nullptr, [](const QString&) { qWarning("raised inside the handler"); });
    g_installedLogger = &logger;
    const QtMessageHandler previous = qInstallMessageHandler(&ForwardToLogger);
    qWarning("outer");
    // Restored before the checks, so that messages from the test framework no longer go through
    // this logger.
    qInstallMessageHandler(previous);

    // The warning raised by the sink reached neither the list nor the file: "outer" is the single
    // row and the single line.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(ReadLines(logger.FilePath()).size(), 1);
    QVERIFY(ReadLines(logger.FilePath()).first().contains(QLatin1String("outer")));

    // Called directly, without Qt's own guard, the logger still refuses to re-enter.
    logger.Attach(&list, nullptr, [&logger](const QString&) {
        logger.HandleMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("again"));
    });
    logger.HandleMessage(QtWarningMsg, QMessageLogContext(), QStringLiteral("direct"));
    // One row from "outer" plus one from "direct". The nested "again" would have added a third.
    QCOMPARE(list.rowCount(), 2);
}

QTEST_GUILESS_MAIN(tst_CLogger)
#include "tst_CLogger.moc"
