// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "engine/mapping/CMapperPositionSourceMappingFile.h"
#include "tests/common/CScriptedDialogs.h"

namespace {

const QString kCannotRead = QStringLiteral("Cannot read the file");
const QString kNotValid = QStringLiteral("The file is not a valid Quorvane XML mapping file");

QString Fixture(const QString& name) { return QStringLiteral(QUVEXAL_TEST_DATA_DIR "/mapping/") + name; }

QByteArray MappingFile(const QByteArray& points, const char* version = "1.0")
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvaneMappingFile ver=\"") + version + "\">\n" +
           points + "</QuorvaneMappingFile>\n";
}

const QByteArray kGoodPoint = "<point><X>1</X><Y>2</Y><Z>3</Z><Roll>0</Roll><Pitch>0</Pitch><Yaw>0</Yaw></point>\n";

}  // namespace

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
        QCOMPARE(file->GetPositionYMax(), 0.0);
        QCOMPARE(file->GetPositionZMin(), 0.0);
        QCOMPARE(file->GetPositionZMax(), 5.0);

        CPosition position;
        COrientation orientation;
        const double expectedX[3] = {10, 15, 20};  // the X inside an unknown child is skipped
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

    // A missing angle is 0 for that point, never the previous point's value.
    void eachPointStartsFromNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("points.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(
            MappingFile("<point><X>1</X><Y>1</Y><Z>1</Z><Yaw>90</Yaw></point>\n"
                        "<point><Z>2</Z><Y>2</Y><X>2</X></point>\n"));
        out.close();

        MappingXmlFile file;
        file.SetFilePath(path);
        file.Load();
        QVERIFY(file.GetFileLoaded());
        QCOMPARE(file.Positions().size(), 2);
        QCOMPARE(file.Orientations().at(0).GetYaw(), 90.0);
        QCOMPARE(file.Orientations().at(1).GetYaw(), 0.0);
    }

    void shippedExampleGrid()
    {
        CScriptedDialogs dialogs;
        MappingXmlFile file;
        file.SetFilePath(qEnvironmentVariable("QUVEXAL_EXAMPLES_DIR") + QStringLiteral("/mapping/grid-3x3x2.xml"));
        file.Load();
        QVERIFY(file.GetFileLoaded());
        QCOMPARE(file.Positions().size(), 18);
        QCOMPARE(file.GetPositionXMax(), 100.0);
        QCOMPARE(file.GetPositionYMax(), 100.0);
        QCOMPARE(file.GetPositionZMax(), 25.0);
        QCOMPARE(dialogs.messages.size(), 0);
    }

    void rejectedFile_data()
    {
        QTest::addColumn<QByteArray>("content");  // "@missing" stands for no file at all
        QTest::addColumn<QString>("informativeText");

        QTest::newRow("file does not exist") << QByteArray("@missing") << kCannotRead;
        QTest::newRow("version 1.1") << MappingFile(kGoodPoint, "1.1") << kNotValid;
        QTest::newRow("root of another format")
            << QByteArray("<QuorvaneExposureLimitsFile ver=\"1.0\">" + kGoodPoint + "</QuorvaneExposureLimitsFile>")
            << kNotValid;
        QTest::newRow("foreign element after a good point: no point kept")
            << MappingFile(kGoodPoint + "<freqRange/>\n" + kGoodPoint) << kNotValid;
        QTest::newRow("X is not a number, not 0")
            << MappingFile(kGoodPoint + "<point><X>1O</X><Y>0</Y><Z>0</Z></point>") << kNotValid;
        QTest::newRow("point without Z") << MappingFile(kGoodPoint + "<point><X>1</X><Y>0</Y></point>") << kNotValid;
        QTest::newRow("truncated") << MappingFile(kGoodPoint + kGoodPoint).left(150) << kNotValid;
        QTest::newRow("empty file") << QByteArray() << kNotValid;
    }

    // A file that fails anywhere leaves no point: a mapper must never be sent through half a
    // file. Loading ends with `Loaded` in every case, and a later good file loads normally.
    void rejectedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, informativeText);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("points.xml"));
        if (content != "@missing") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }

        CScriptedDialogs dialogs;
        CMapperPositionSourceMappingFile source;
        MappingXmlFile* file = source.GetMappingFile();
        file->SetFilePath(Fixture(QStringLiteral("three_points.xml")));
        source.loadMappingFile();
        QVERIFY(file->GetFileLoaded());
        QSignalSpy loaded(file, &MappingXmlFile::Loaded);

        file->SetFilePath(path);
        source.loadMappingFile();

        QCOMPARE(loaded.count(), 1);
        QVERIFY(file->GetFileError());
        QVERIFY(!file->GetFileLoaded());
        QVERIFY(file->Positions().isEmpty());
        QVERIFY(file->Orientations().isEmpty());
        QCOMPARE(file->GetPositionXMax(), 0.0);
        QCOMPARE(file->GetPositionYMin(), 0.0);
        QCOMPARE(file->GetPositionZMax(), 0.0);
        CPosition position;
        COrientation orientation;
        source.Reset();
        QVERIFY(!source.GetNextPosition(position, orientation));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.at(0).icon, CDialogProvider::Icon::Critical);
        QCOMPARE(dialogs.messages.at(0).text, QStringLiteral("Could not load file"));
        QCOMPARE(dialogs.messages.at(0).informativeText, informativeText);

        file->SetFilePath(Fixture(QStringLiteral("three_points.xml")));
        source.loadMappingFile();
        QVERIFY(!file->GetFileError());
        QVERIFY(file->GetFileLoaded());
        QCOMPARE(file->Positions().size(), 3);
    }
};

QTEST_GUILESS_MAIN(tst_MappingXmlFile)
#include "tst_MappingXmlFile.moc"
