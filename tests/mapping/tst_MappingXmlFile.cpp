// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/mapping/CMapperPositionSourceMappingFile.h"
#include "tests/common/CScriptedDialogs.h"

namespace {

// The informative texts expected in the message box. The first is followed by a reason on a new
// line, the second stands alone.
const QString kCannotRead = QStringLiteral("Cannot read the file");
const QString kNotValid = QStringLiteral("The file is not a valid Quorvane XML mapping file");

// QUVEXAL_TEST_DATA_DIR has to be defined by the build as a string literal, since it is joined to
// "/mapping/" at compile time.
QString Fixture(const QString& name) { return QStringLiteral(QUVEXAL_TEST_DATA_DIR "/mapping/") + name; }

QByteArray MappingFile(const QByteArray& points, const char* version = "1.0")
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvaneMappingFile ver=\"") + version + "\">\n" +
           points + "</QuorvaneMappingFile>\n";
}

// Exactly one line with its line break, so each copy moves what follows down by one. Its X of 1
// and Z of 3 are the maxima faultyFile expects when one point is kept.
const QByteArray kGoodPoint = "<point><X>1</X><Y>2</Y><Z>3</Z><Roll>0</Roll><Pitch>0</Pitch><Yaw>0</Yaw></point>\n";

}  // namespace

// Files are loaded either through the position source or directly through MappingXmlFile, and the
// results are read from its flags, ranges and point lists. A CScriptedDialogs object is created
// before each load, so that a message box ends up in its `messages` list where the test can count
// it.
class tst_MappingXmlFile : public QObject
{
    Q_OBJECT

private slots:
    void threePointsThenEnd()
    {
        CScriptedDialogs dialogs;
        CMapperPositionSourceMappingFile source;
        MappingXmlFile* file = source.GetMappingFile();
        QSignalSpy loaded(file, &MappingXmlFile::Loaded);
        QSignalSpy fileLoaded(file, &MappingXmlFile::FileLoadedChanged);
        file->SetFilePath(Fixture(QStringLiteral("three_points.xml")));
        source.loadMappingFile();

        QCOMPARE(loaded.count(), 1);
        QCOMPARE(fileLoaded.count(), 1);
        QVERIFY(file->GetFileLoaded());
        QVERIFY(!file->GetFileError());
        QCOMPARE(dialogs.messages.size(), 0);
        // The ranges start at 0 and are only widened.
        QCOMPARE(file->GetPositionXMin(), 0.0);
        QCOMPARE(file->GetPositionXMax(), 20.0);
        QCOMPARE(file->GetPositionYMin(), -2.5);
        // All three points have Y -2.5, so this 0 is the range's starting value and not a
        // coordinate from the file.
        QCOMPARE(file->GetPositionYMax(), 0.0);
        QCOMPARE(file->GetPositionZMin(), 0.0);
        QCOMPARE(file->GetPositionZMax(), 5.0);

        CPosition position;
        COrientation orientation;
        const double expectedX[3] = {10, 15, 20};  // the X inside an unknown child is skipped
        // The second pass shows that Reset goes back to the first point without loading the file
        // again.
        for (int pass = 0; pass < 2; ++pass) {
            for (double x : expectedX) {
                QVERIFY(source.GetNextPosition(position, orientation));
                QCOMPARE(position.GetX(), x);
                QCOMPARE(position.GetY(), -2.5);
                QCOMPARE(position.GetZ(), 5.0);
            }
            QCOMPARE(orientation.GetPitch(), 45.0);
            QCOMPARE(orientation.GetYaw(), 90.0);
            QVERIFY(!source.GetNextPosition(position, orientation));
            source.Reset();
        }
    }

    // A value a point leaves out is the previous point's (0 before the first point).
    void missingValuesCarryOver()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("points.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(
            MappingFile("<point><X>1</X><Z>1</Z><Yaw>90</Yaw></point>\n"
                        "<point><Z>2</Z></point>\n"
                        "<point><X>3</X><Pitch>-10</Pitch></point>\n"));
        // Closing flushes QFile's buffer; without it Load could read an empty or partial file.
        out.close();

        CScriptedDialogs dialogs;
        MappingXmlFile file;
        file.SetFilePath(path);
        file.Load();
        QVERIFY(file.GetFileLoaded());
        QVERIFY(!file.GetFileError());
        QCOMPARE(dialogs.messages.size(), 0);
        // The second point gives only Z, so X 1 comes from the first. The third gives X 3 and
        // takes Z 2 from the second. Y is never given and stays 0.
        const double expected[3][3] = {{1, 0, 1}, {1, 0, 2}, {3, 0, 2}};
        QCOMPARE(file.Positions().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(file.Positions().at(i).GetX(), expected[i][0]);
            QCOMPARE(file.Positions().at(i).GetY(), expected[i][1]);
            QCOMPARE(file.Positions().at(i).GetZ(), expected[i][2]);
            QCOMPARE(file.Orientations().at(i).GetYaw(), 90.0);
            QCOMPARE(file.Orientations().at(i).GetRoll(), 0.0);
        }
        QCOMPARE(file.Orientations().at(1).GetPitch(), 0.0);
        // A pitch first given in the third point applies from there on; the second point keeps 0.
        QCOMPARE(file.Orientations().at(2).GetPitch(), -10.0);
        QCOMPARE(file.GetPositionXMax(), 3.0);
        QCOMPARE(file.GetPositionZMax(), 2.0);
    }

    void shippedExampleGrid()
    {
        CScriptedDialogs dialogs;
        MappingXmlFile file;
        // The environment variable must be set for the test run. Unset, it yields an empty string
        // and the path would start at /mapping.
        file.SetFilePath(qEnvironmentVariable("QUVEXAL_EXAMPLES_DIR") + QStringLiteral("/mapping/grid-3x3x2.xml"));
        file.Load();
        QVERIFY(file.GetFileLoaded());
        QCOMPARE(file.Positions().size(), 18);
        QCOMPARE(file.GetPositionXMax(), 100.0);
        QCOMPARE(file.GetPositionYMax(), 100.0);
        QCOMPARE(file.GetPositionZMax(), 25.0);
        QCOMPARE(dialogs.messages.size(), 0);
    }

    void faultyFile_data()
    {
        QTest::addColumn<QByteArray>("content");  // "@missing" stands for no file at all
        // The number of complete points read before the fault.
        QTest::addColumn<int>("keptPoints");
        QTest::addColumn<QString>("informativeText");  // empty: no message box
        QTest::addColumn<QString>("logged");           // the reader's error, as logged

        // The second point leaves out its angles, which is allowed, so it counts as a good point.
        const QByteArray twoPoints = kGoodPoint + "<point><X>4</X><Y>5</Y><Z>6</Z></point>\n";
        QTest::newRow("file does not exist")
            << QByteArray("@missing") << 0 << kCannotRead + QStringLiteral("\nThe file does not exist") << QString();
        QTest::newRow("version 1.1") << MappingFile(kGoodPoint, "1.1") << 0 << kNotValid << "Incorrect file (line 2)";
        QTest::newRow("root of another format")
            << QByteArray("<QuorvaneExposureLimitsFile ver=\"1.0\">" + kGoodPoint + "</QuorvaneExposureLimitsFile>")
            << 0 << kNotValid << "Incorrect file (line 1)";
        QTest::newRow("foreign element after two good points")
            << MappingFile(twoPoints + "<freqRange/>\n" + kGoodPoint) << 2 << kNotValid << "Incorrect file (line 5)";
        // The X value ends in the letter O, not a zero. The whole point is dropped, including its
        // valid Y and Z.
        QTest::newRow("X is not a number after two good points")
            << MappingFile(twoPoints + "<point><X>1O</X><Y>0</Y><Z>0</Z></point>\n") << 2 << kNotValid
            << "Incorrect file (line 5: X is not a number)";
        QTest::newRow("infinite Z") << MappingFile("<point><X>1</X><Y>0</Y>\n<Z>inf</Z></point>\n") << 0 << kNotValid
                                    << "Incorrect file (line 4: Z is not a number)";
        // The root's end tag is replaced by a point that breaks off inside Y. That point is not
        // kept, although its X is complete, so only the first one counts.
        QTest::newRow("truncated after a good point")
            << MappingFile(kGoodPoint).replace("</QuorvaneMappingFile>\n", "<point><X>1</X><Y>2") << 1 << kNotValid
            << "Premature end of document.";
        // Gives the same reader error as the truncated file, but is logged without a message box.
        QTest::newRow("empty file") << QByteArray() << 0 << QString() << "Premature end of document.";
    }

    // A fault keeps the points read before it; loading ends with `Loaded` in every case, and a
    // later good file loads normally.
    void faultyFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, keptPoints);
        QFETCH(QString, informativeText);
        QFETCH(QString, logged);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("points.xml"));
        if (content != "@missing") {
            // `out` goes out of scope at the end of this block, which closes the file and flushes
            // it before the load below.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }

        CScriptedDialogs dialogs;
        CMapperPositionSourceMappingFile source;
        MappingXmlFile* file = source.GetMappingFile();
        // A good file is loaded first, so that points, ranges or flags left over from it would
        // show up after the faulty load.
        file->SetFilePath(Fixture(QStringLiteral("three_points.xml")));
        source.loadMappingFile();
        QVERIFY(file->GetFileLoaded());
        // Created after the first load, so it counts only the `Loaded` signal of the faulty one.
        QSignalSpy loaded(file, &MappingXmlFile::Loaded);

        file->SetFilePath(path);
        if (!logged.isEmpty()) {
            // This form of ignoreMessage compares the whole text, so the path must be the same
            // string that was given to SetFilePath. The missing file expects no log entry, only a
            // message box.
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Error: Failed to parse file : ") + path +
                                                        QStringLiteral(" : ") + logged));
        }
        source.loadMappingFile();

        QCOMPARE(loaded.count(), 1);
        QVERIFY(file->GetFileError());
        QVERIFY(!file->GetFileLoaded());
        QCOMPARE(file->Positions().size(), keptPoints);
        QCOMPARE(file->Orientations().size(), keptPoints);
        // The ranges are those of the kept points only.
        QCOMPARE(file->GetPositionXMax(), keptPoints == 2 ? 4.0 : keptPoints == 1 ? 1.0 : 0.0);
        QCOMPARE(file->GetPositionZMax(), keptPoints == 2 ? 6.0 : keptPoints == 1 ? 3.0 : 0.0);
        CPosition position;
        COrientation orientation;
        source.Reset();
        // Exactly the kept points can be read after a fault, and the next call has to report the
        // end.
        for (int i = 0; i < keptPoints; ++i) {
            QVERIFY(source.GetNextPosition(position, orientation));
        }
        QVERIFY(!source.GetNextPosition(position, orientation));
        if (informativeText.isEmpty()) {
            QCOMPARE(dialogs.messages.size(), 0);
        } else {
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages.at(0).icon, CDialogProvider::Icon::Critical);
            QCOMPARE(dialogs.messages.at(0).text, QStringLiteral("Could not load file"));
            QCOMPARE(dialogs.messages.at(0).informativeText, informativeText);
        }

        file->SetFilePath(Fixture(QStringLiteral("three_points.xml")));
        source.loadMappingFile();
        QVERIFY(!file->GetFileError());
        QVERIFY(file->GetFileLoaded());
        // Three and not keptPoints + 3: a load replaces the earlier points, and a good one also
        // clears the error flag.
        QCOMPARE(file->Positions().size(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_MappingXmlFile)
#include "tst_MappingXmlFile.moc"
