// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

#include "RecordingTestUtils.h"
#include "app/shell/seams/CClock.h"
#include "app/shell/settings/CSettings.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CRecordText.h"
#include "engine/files/CXMLResultsSerializer.h"
#include "types/parameters/CMeasurementParameters.h"

using namespace RecordingTest;

namespace {
// Holds markup characters, double quotes and a non-ASCII letter, so a round trip gives this text
// back only if both the XML escaping and the UTF-8 encoding work.
const QString kMicroComment = QStringLiteral("probe <&> at 5 \u00B5T; \"quoted\"");

// A failed write comes back as an empty array, so the caller's startsWith and contains checks fail
// without a separate flag. The bytes are returned by value and outlive the local buffer.
QByteArray Write(CXMLResultsSerializer& serializer, CDataSetMeasurement& dataset)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!serializer.WriteMeasurement(&dataset, &buffer)) {
        return {};
    }
    return buffer.data();
}

// The serializer is passed in rather than created here, so that the caller can ask it for
// GetLastError() after a false result. setData() has to come before open(), because QBuffer
// ignores it on an open buffer.
bool ReadMeasurement(CXMLResultsSerializer& serializer, const QByteArray& bytes, CDataSetMeasurement& dataset)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return serializer.ReadMeasurement(&buffer, &dataset);
}

bool ReadMapping(CXMLResultsSerializer& serializer, const QByteArray& bytes, CDataSetMapping& dataset)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return serializer.ReadMapping(&buffer, &dataset);
}

QByteArray Record(const QByteArray& datasetType, const QByteArray& blocks, const QByteArray& datasetVersion = "1.2",
                  const QByteArray& headings = "<headings colsep=\";\">Timestamp;B;B.B';Bx;By;Bz;Temp;dB</headings>")
{
    return "<?xml version=\"1.0\"?><QuorvaneXmlRecord ver=\"1.0\"><body type=\"tQRD_BODY_QUVEXAL\" ver=\"1.1\">"
           "<dataset type=\"" +
           datasetType + "\" ver=\"" + datasetVersion + "\">" + headings +
           "<parameters>Units=T Range=1 AutoRange=0 TriggerMode=Continuous AcqRate=10 DispRate=1 Avg=1 FreqMin=0 "
           "FreqMax=5 Bins=5 BlockSize=10</parameters>" +
           blocks + "</dataset></body></QuorvaneXmlRecord>";
}

// One sample in the order of Record's default headings. The values 1 to 7 are all different, so a
// shifted column shows up at once: Bz must read as 5, Temp as 6 and dB as 7.
const QByteArray kRow = "2026.03.14T12:00:00.000000000;1;2;3;4;5;6;7";
}  // namespace

// Checks the XML record writer and reader from both sides: datasets are written to memory,
// compared with expected byte fragments and read back, while hand-made documents probe damaged and
// unusual input. Alongside that, the CRecordText helpers are held against the reference text of
// QString::number and of the blocks themselves. Tests with a _data partner run once per row of its
// table. The tests share the settings object and the fixed clock, both set up in initTestCase;
// serializers and datasets are created afresh in each test, so no error text or block carries
// over.
class tst_CXMLResultsSerializer : public QObject
{
    Q_OBJECT

    CSettings* m_settings = nullptr;
    // The moment is fixed so that the written date can be compared as literal text:
    // measurementRoundTrip expects 2026.12.18T19:30:05.
    CFixedClock m_clock{QDateTime(QDate(2026, 12, 18), QTime(19, 30, 5))};

private slots:
    void initTestCase()
    {
        m_settings = new CSettings(QCoreApplication::applicationDirPath(), this);
        CClock::SetInstance(&m_clock);
    }
    // Takes the pointer to m_clock out of the global seam before the test object, and the clock
    // with it, is destroyed.
    void cleanupTestCase() { CClock::SetInstance(nullptr); }

    // The fast formatter must give the very texts of QString::number and of the block.
    void numberTextMatchesQt()
    {
        // A fixed seed gives the same numbers in each run, so a mismatch can be reproduced.
        QRandomGenerator generator(7);
        // Picked around the points where the 'g' format with six digits changes shape: 123456
        // stays plain while 1234567 becomes 1.23457e+06, 0.000123457 stays plain while 1.23457e-05
        // keeps its exponent, and 999999.5 rounds up into 1e+06. Signed zero, the infinities and
        // values far outside the float range are included too.
        QList<double> values = {0.0,      -0.0,    1.0,     0.000123457, 1.23457e-05, 123456, 1234567,
                                999999.5, 1e100,   -1e-300, 0.1,         100000,      1e-5,   123.456789,
                                qInf(),   -qInf(), 65535,   3.0e38,      1.0f / 3.0f};
        for (int i = 0; i < 20000; ++i) {
            // The upper bound is exclusive, so the exponent runs from -12 to 11. Subtracting 0.5
            // from a number in [0, 1) gives both signs.
            const double magnitude = std::pow(10.0, generator.bounded(-12, 12));
            values << (generator.generateDouble() - 0.5) * magnitude << double(float(generator.generateDouble()));
        }
        // Exactly half-way at the sixth digit: Qt rounds away from zero, not to even.
        values << 123456.5 << 12345.25 << -1234.625 << 100.0625 << -999999.5 << 0.000123455078125;
        for (int i = 0; i < 20000; ++i) {
            // A numerator below 2^24 over a power of two is exact in a double and also in a float,
            // so a half-way case found here is still half-way on the float path below.
            const double candidate = double(generator.bounded(1, 1 << 24)) / double(1 << generator.bounded(1, 12));
            // Seventeen digits show such a fraction exactly. From one upwards, seven digits ending
            // in 5 mean a tie at the sixth: 1234.625 gives "1234625" and is kept, while 308.625
            // gives only six digits and is dropped.
            const QString exact = QString::number(candidate, 'g', 17).remove(QLatin1Char('.'));
            if (exact.endsWith(QLatin1Char('5')) && exact.size() == 7) {
                values << candidate << -candidate;
            }
        }
        for (double value : values) {
            QCOMPARE(CRecordText::Number(value), QString::number(value, 'g', 6));
            // Samples are floats and take their own path.
            const float single = float(value);
            QString text;
            // Narrowing happens before both texts are made, so the expected text is that of the
            // float's own value and not of the original double. 1e100 reaches this path as
            // infinity and -1e-300 as negative zero.
            CRecordText::AppendNumber(text, single);
            QCOMPARE(text, QString::number(double(single), 'g', 6));
        }
        // Literal results pin the rounding direction independently of QString::number: rounding
        // half to even would give 123456 and 12345.2 here.
        QCOMPARE(CRecordText::Number(123456.5), QStringLiteral("123457"));
        QCOMPARE(CRecordText::Number(12345.25), QStringLiteral("12345.3"));
        QCOMPARE(CRecordText::Number(-1234.625), QStringLiteral("-1234.63"));
        QCOMPARE(CRecordText::Number(100.0625), QStringLiteral("100.063"));
        QCOMPARE(CRecordText::Number(qQNaN()), QStringLiteral("nan"));
        // The sign of a NaN must not reach the text.
        QCOMPARE(CRecordText::Number(-qQNaN()), QStringLiteral("nan"));
    }

    // The block's ToString() is the reference, and BlockRows has to reproduce it character by
    // character. The samples are bent into edge cases first: tiny and whole-millisecond
    // nanoseconds, a NaN, the largest and smallest 16-bit temperature, an invalid timestamp and
    // rounding ties.
    void blockRowsMatchBlockText()
    {
        auto block = MakeBlock(Noon(), 5, 250);
        block->GetResults()[1]->SetNanoseconds(7);
        block->GetResults()[2]->SetNanoseconds(5000000);
        block->GetResults()[3]->SetdB(qQNaN());
        block->GetResults()[3]->SetTemperature(65535);
        block->GetResults()[4]->SetTemperature(0);
        block->GetResults()[4]->SetTimestamp(QDateTime());
        block->GetResults()[0]->SetB(12345.25f);  // ties at the sixth digit
        block->GetResults()[0]->SetBx(-1234.625f);
        block->GetResults()[0]->SetBz(100.0625f);
        // Makes sure the reference itself holds the tie rounded up. Without it, two texts that are
        // wrong in the same way would still compare equal.
        QVERIFY(block->ToString(QStringLiteral(";")).contains(QStringLiteral(";12345.3;")));
        // The second separator is three characters long, so code that assumes a single character
        // would fail.
        for (const QString& separator : {QStringLiteral(";"), QStringLiteral(" | ")}) {
            QCOMPARE(CRecordText::BlockRows(*block, separator), block->ToString(separator));
        }
        // A block without samples gives an empty text, with no stray separator or line feed.
        QCOMPARE(CRecordText::BlockRows(CMeasureBlock(), QStringLiteral(";")), QString());
    }

    // Writes two blocks, checks fragments of the raw bytes, then reads them into a second dataset
    // and compares the two. The byte checks matter because a writer and reader sharing the same
    // mistake would still agree with each other.
    void measurementRoundTrip()
    {
        CDataSetMeasurement dataset(m_settings);
        CMeasurementParameters parameters;
        parameters.SetApplyConfiguration(false);
        parameters.SetTriggerMode(CTrigger::TIMER);
        parameters.SetUnits(CUnits::MICRO_TESLA);
        parameters.SetAcquisitionRate(2000);
        parameters.SetDisplayRate(4);
        parameters.SetBlockSize(500);
        parameters.SetAveraging(3);
        dataset.SetMeasurementParameters(&parameters);
        dataset.SetComment(kMicroComment);
        dataset.SetInstrumentName(QStringLiteral("QMT-3A <0123> & co"));
        auto first = MakeBlock(Noon(), 3, 500, QStringLiteral("first <&>"));
        // 7 ns lies far below a millisecond and 5000000 ns is exactly 5 ms, so both the zero
        // padding in the text and the way back into the timestamp are exercised.
        first->GetResults()[0]->SetNanoseconds(7);
        first->GetResults()[1]->SetNanoseconds(5000000);
        first->GetResults()[1]->SetdB(qQNaN());
        first->GetResults()[0]->SetTemperature(0);
        first->GetResults()[2]->SetTemperature(65535);
        dataset.AddMeasureBlock(first);
        dataset.AddMeasureBlock(MakeBlock(Noon().addSecs(2), 2, 1, QStringLiteral("\u00B5")));

        CXMLResultsSerializer serializer;
        const QByteArray bytes = Write(serializer, dataset);
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(bytes.contains("<dateTime8601>2026.12.18T19:30:05</dateTime8601>"));
        QVERIFY(bytes.contains("<src>Quvexal v" QUVEXAL_VERSION "</src>"));
        // C2 B5 is the UTF-8 form of the micro sign, so this also proves the encoding that the XML
        // declaration promises.
        QVERIFY(bytes.contains("Units=\xC2\xB5T Range=0 AutoRange=0 TriggerMode=Timer AcqRate=2000 DispRate=4 Avg=3"));
        // The fraction always takes nine digits here: 7 is padded to 000000007, and 5000000 to
        // 005000000 in the next check.
        QVERIFY(bytes.contains("2026.03.14T12:00:00.000000007;"));
        QVERIFY(bytes.contains("2026.03.14T12:00:00.005000000;"));

        CDataSetMeasurement loaded(m_settings);
        QVERIFY2(ReadMeasurement(serializer, bytes, loaded), qPrintable(serializer.GetLastError()));
        QVERIFY(serializer.GetLastError().isEmpty());
        QCOMPARE(loaded.GetComment(), kMicroComment);
        QCOMPARE(loaded.GetInstrumentName(), dataset.GetInstrumentName());
        QCOMPARE(loaded.GetDate(), QStringLiteral("2026.12.18T19:30:05"));
        // Three samples from the first block plus two from the second.
        QCOMPARE(loaded.GetResultsCount(), 5ull);
        QCOMPARE(loaded.BlockCount(), 2);
        QVERIFY(loaded.GetMeasurementParameters());
        QCOMPARE(loaded.GetMeasurementParameters()->ToString(" "), parameters.ToString(" "));
        QCOMPARE(loaded.GetMeasurementParameters()->GetDisplayUnits(), CUnits::MICRO_TESLA);
        QCOMPARE(loaded.GetMeasurementParameters()->parent(), &loaded);  // owned, not leaked
        for (int b = 0; b < 2; ++b) {
            const auto& original = *dataset.GetMeasureBlocks()[b];
            const auto& read = *loaded.GetMeasureBlocks()[b];
            QCOMPARE(read.GetComment(), original.GetComment());
            // Comparing the row texts lets a NaN match a NaN, which a plain == on the numbers
            // would not.
            QCOMPARE(read.ToString(";"), original.ToString(";"));
            for (int i = 0; i < read.GetResults().size(); ++i) {
                const auto& a = *original.GetResults()[i];
                const auto& r = *read.GetResults()[i];
                // The file keeps whole seconds; the fraction comes back from the nanoseconds.
                const QDateTime second(a.GetTimestamp().date(),
                                       QTime(a.GetTimestamp().time().hour(), a.GetTimestamp().time().minute(),
                                             a.GetTimestamp().time().second()));
                // Integer division drops what is below a millisecond: 5000000 ns adds 5 ms to the
                // whole second, while 7 ns adds nothing and survives only in GetNanoseconds().
                QCOMPARE(r.GetTimestamp(), second.addMSecs(qint64(a.GetNanoseconds() / 1000000)));
                QCOMPARE(r.GetNanoseconds(), a.GetNanoseconds());
                // Holds for the samples with an ordinary dB as well, not just for the one written
                // as NaN.
                QVERIFY(std::isnan(r.GetdBConverted()));
            }
        }
        QVERIFY(std::isnan(loaded.GetMeasureBlocks()[0]->GetResults()[1]->GetdB()));
    }

    // Follows the same path as measurementRoundTrip, with a position and orientation for each
    // block. The coordinates have at most six significant digits, so the written text loses
    // nothing and the values can be compared after reading.
    void mappingRoundTrip()
    {
        CDataSetMapping dataset(m_settings);
        for (int i = 0; i < 3; ++i) {
            auto block = MakeBlock<CMeasureBlockMapping>(Noon().addSecs(i), 2);
            // X runs 0, 1.5, 3 and the yaw 0, 1, 2, so blocks that are swapped or lost are
            // noticed. The literal checks below match the last block, where i is 2.
            block->GetPosition().SetX(1.5 * i);
            block->GetPosition().SetY(-2.25);
            block->GetPosition().SetZ(1e-7);
            block->GetOrientation().SetRoll(90);
            block->GetOrientation().SetPitch(-45.5);
            block->GetOrientation().SetYaw(i);
            dataset.AddMeasureBlock(block);
        }
        CXMLResultsSerializer serializer;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(serializer.WriteMapping(&dataset, &buffer));
        QVERIFY(buffer.data().contains("<position unit=\"\">3;-2.25;1e-07</position>"));
        QVERIFY(buffer.data().contains("<orientation unit=\"degree\">90;-45.5;2</orientation>"));

        // Ties at the sixth digit round away from zero, as the block's own text does.
        CDataSetMapping ties(m_settings);
        // Kept in a dataset of its own because these values do not survive six digits: 123456.5 is
        // written as 123457. Only the bytes are checked, and the read below uses the first buffer.
        auto tie = MakeBlock<CMeasureBlockMapping>(Noon(), 1);
        tie->GetPosition().SetX(123456.5);
        tie->GetPosition().SetY(12345.25);
        tie->GetPosition().SetZ(-1234.625);
        tie->GetOrientation().SetRoll(100.0625);
        tie->GetResults()[0]->SetB(12345.25f);
        ties.AddMeasureBlock(tie);
        QBuffer tieBuffer;
        tieBuffer.open(QIODevice::WriteOnly);
        QVERIFY(serializer.WriteMapping(&ties, &tieBuffer));
        QVERIFY(tieBuffer.data().contains("<position unit=\"\">123457;12345.3;-1234.63</position>"));
        QVERIFY(tieBuffer.data().contains("<orientation unit=\"degree\">100.063;0;0</orientation>"));
        // Ties the rows in the file to the block's own text. Its B of 12345.25 is a rounding tie
        // as well.
        QVERIFY(tieBuffer.data().contains(tie->ToString(QStringLiteral(";")).toLatin1()));

        CDataSetMapping loaded(m_settings);
        QVERIFY2(ReadMapping(serializer, buffer.data(), loaded), qPrintable(serializer.GetLastError()));
        QCOMPARE(loaded.BlockCount(), 3);
        // The expected count is 3, one per block, although MakeBlock was given 2 for each of them;
        // measurementRoundTrip expects 3 + 2 for its two blocks.
        QCOMPARE(loaded.GetResultsCount(), 3ull);
        for (int i = 0; i < 3; ++i) {
            const auto& read = *loaded.GetMeasureBlocks()[i];
            QCOMPARE(read.GetPosition().GetX(), 1.5 * i);
            QCOMPARE(read.GetPosition().GetZ(), 1e-7);
            QCOMPARE(read.GetOrientation().GetPitch(), -45.5);
            QCOMPARE(read.GetOrientation().GetYaw(), double(i));
            QCOMPARE(read.ToString(";"), dataset.GetMeasureBlocks()[i]->ToString(";"));
        }
    }

    // Both writers must refuse before touching the device. They share one buffer, so a size of 0
    // shows that neither left even an XML declaration behind.
    void emptyDatasetWritesNothing()
    {
        CDataSetMeasurement measurement(m_settings);
        CDataSetMapping mapping(m_settings);
        CXMLResultsSerializer serializer;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!serializer.WriteMeasurement(&measurement, &buffer));
        QVERIFY(!serializer.WriteMapping(&mapping, &buffer));
        QCOMPARE(buffer.size(), 0);
    }

    // Each row holds a document, the dataset kind to read it as, and the start of the expected
    // error. Many texts stop right after "column ", which pins the line but leaves the exact
    // column open.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("mapping");
        QTest::addColumn<QString>("error");
        // This block is valid, so a row that uses it fails only through its one deliberate defect.
        const QByteArray goodBlock = "<measurements><flux>" + kRow + "</flux></measurements>";
        QTest::newRow("empty file") << QByteArray() << false << "The file is empty";
        // Damaged before the first element: the stream reader's own text, not "empty".
        QTest::newRow("only a declaration")
            << QByteArray("<?xml version=\"1.0\"?>") << false << "Premature end of document. (line 1, column ";
        QTest::newRow("only blanks") << QByteArray(" \n ") << false << "Premature end of document. (line ";
        QTest::newRow("cut inside the declaration")
            << QByteArray("<?xml vers") << false << "Premature end of document. (line 1, column ";
        QTest::newRow("cut inside the root tag") << QByteArray("<?xml version=\"1.0\"?>\n<QuorvaneXmlRec") << false
                                                 << "Premature end of document. (line 2, column ";
        // C3 opens a two-byte UTF-8 sequence, but 28 is an ordinary "(" and cannot continue it.
        QTest::newRow("invalid UTF-8 early")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Quorvane\xC3\x28XmlRecord ver=\"1.0\"/>")
            << false << "Encountered incorrectly encoded content. (line ";
        // Anything after the root that is not well-formed fails the read.
        const QByteArray root = "<QuorvaneXmlRecord ver=\"1.0\"></QuorvaneXmlRecord>";
        QTest::newRow("an element after the root") << root + "<QuorvaneXmlRecord ver=\"1.0\"/>" << false
                                                   << "Extra content at end of document. (line 1, column ";
        QTest::newRow("a second end tag after the root")
            << root + "</QuorvaneXmlRecord>" << false
            << "Expected '?', '!', or '[a-zA-Z]', but got '/'. (line 1, column ";
        QTest::newRow("unterminated comment after the root")
            << root + "\n<!-- cut" << true << "Premature end of document. (line 2, column ";
        QTest::newRow("wrong root") << QByteArray("<Other ver=\"1.0\"/>") << false
                                    << "The file is not a valid Quorvane XML measurement file";
        QTest::newRow("wrong root, mapping")
            << QByteArray("<Other ver=\"1.0\"/>") << true << "The file is not a valid Quorvane XML mapping file";
        QTest::newRow("root version 2.0") << QByteArray("<QuorvaneXmlRecord ver=\"2.0\"/>") << false
                                          << "The file is not a valid Quorvane XML measurement file";
        QTest::newRow("body version 1.0")
            << QByteArray(
                   "<QuorvaneXmlRecord ver=\"1.0\"><body type=\"tQRD_BODY_QUVEXAL\" ver=\"1.0\"/>"
                   "</QuorvaneXmlRecord>")
            << false << "The Quorvane XML record file body is not supported. (read body v1.0).";
        // Versions 1.1 and 1.2 are read by other tests here; 1.3 has to be refused, and the
        // message quotes the version found.
        QTest::newRow("dataset version 1.3") << Record("tQRD_DATASET_QUVEXAL_MEASUREMENT", goodBlock, "1.3") << false
                                             << "The measurement dataset type is not supported. (read body v1.3).";
        QTest::newRow("mapping file read as measurement")
            << Record("tQRD_DATASET_QUVEXAL_MAPPING", goodBlock) << false
            << "The file does not contain a dataset of type tQRD_DATASET_QUVEXAL_MEASUREMENT";
        QTest::newRow("measurement file read as mapping")
            << Record("tQRD_DATASET_QUVEXAL_MEASUREMENT", goodBlock) << true
            << "The file does not contain a dataset of type tQRD_DATASET_QUVEXAL_MAPPING";
        QTest::newRow("position with two parts")
            << Record("tQRD_DATASET_QUVEXAL_MAPPING",
                      "<measurements><position unit=\"\">1;2</position><flux>" + kRow + "</flux></measurements>")
            << true << "The file holds a malformed position (line 1)";
        QTest::newRow("orientation with four parts")
            << Record("tQRD_DATASET_QUVEXAL_MAPPING",
                      "<measurements><orientation unit=\"degree\">1;2;3;4</orientation></measurements>")
            << true << "The file holds a malformed orientation (line 1)";
        QByteArray truncated = Record("tQRD_DATASET_QUVEXAL_MEASUREMENT", goodBlock + goodBlock);
        // The end tags of dataset, body and root take 37 bytes, so cutting 40 also removes "ts>"
        // from the second measurements end tag. By then the first block is complete, which makes
        // this row a real test that no finished block remains after a failure.
        truncated.chop(40);
        QTest::newRow("truncated XML") << truncated << false << "Premature end of document. (line 1, column ";
        QTest::newRow("mismatched tag") << Record("tQRD_DATASET_QUVEXAL_MEASUREMENT",
                                                  "<measurements><flux>" + kRow + "</comment></measurements>")
                                        << false << "Opening and ending tag mismatch. (line 1, column ";
    }
    // The mapping column chooses both the dataset class and the read method. The dataset lives
    // only inside its branch, so the block count is copied out before it goes.
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, mapping);
        QFETCH(QString, error);
        CXMLResultsSerializer serializer;
        // Both start values would fail the checks below, so a pass can only come from what the
        // read did.
        bool ok = true;
        int blocks = -1;
        if (mapping) {
            CDataSetMapping dataset(m_settings);
            ok = ReadMapping(serializer, bytes, dataset);
            blocks = dataset.BlockCount();
        } else {
            CDataSetMeasurement dataset(m_settings);
            ok = ReadMeasurement(serializer, bytes, dataset);
            blocks = dataset.BlockCount();
        }
        QVERIFY(!ok);
        // Compared as a prefix, because the rows leave out the end of the longer messages.
        QVERIFY2(serializer.GetLastError().startsWith(error), qPrintable(serializer.GetLastError()));
        QCOMPARE(blocks, 0);  // nothing partial stays behind
    }

    // The first read fails on empty input and leaves an error text. The second, with the same
    // serializer and dataset, succeeds on a bare root with no blocks, and the old text must be
    // gone.
    void lastErrorClearedByNextRead()
    {
        CXMLResultsSerializer serializer;
        CDataSetMeasurement dataset(m_settings);
        QVERIFY(!ReadMeasurement(serializer, QByteArray(), dataset));
        QVERIFY(!serializer.GetLastError().isEmpty());
        QVERIFY(ReadMeasurement(serializer, "<QuorvaneXmlRecord ver=\"1.0\"/>", dataset));
        QVERIFY(serializer.GetLastError().isEmpty());
        QCOMPARE(dataset.BlockCount(), 0);
    }

    // Reads a stored file instead of a built one, to keep the older 1.1 layout readable. The
    // expected values come from that file, so the two have to be changed together.
    void versionOneOneFileWithSevenColumns()
    {
        QFile file(QStringLiteral(QUVEXAL_TEST_DATA_DIR "/recording/v11_seven_columns.qrd.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        CXMLResultsSerializer serializer;
        CDataSetMeasurement dataset(m_settings);
        QVERIFY2(serializer.ReadMeasurement(&file, &dataset), qPrintable(serializer.GetLastError()));
        QCOMPARE(serializer.GetDatasetVersion(), QStringLiteral("1.1"));
        QCOMPARE(dataset.BlockCount(), 2);
        QCOMPARE(dataset.GetResultsCount(), 3ull);
        QCOMPARE(dataset.GetDate(), QStringLiteral("2024.05.06T07:08:09"));
        const auto& first = *dataset.GetMeasureBlocks()[0];
        QCOMPARE(first.GetComment(), QStringLiteral("first"));
        QCOMPARE(first.GetResults().size(), 2);
        QCOMPARE(first.GetResults()[0]->GetNanoseconds(), 7ull);
        QCOMPARE(first.GetResults()[1]->GetTimestamp().time(), QTime(7, 8, 9, 500));
        QCOMPARE(first.GetResults()[1]->GetBz(), 5.5f);
        QCOMPARE(first.GetResults()[1]->GetTemperature(), quint16(22));
        // The missing dB must come back as NaN; a 0 would look like a real reading.
        QVERIFY(std::isnan(first.GetResults()[1]->GetdB()));
        QCOMPARE(dataset.GetMeasureBlocks()[1]->GetResults()[0]->GetB(), 6.0f);
        // "Units=" with the one-blank unit text must not shift the later fields.
        const CMeasurementParameters* parameters = dataset.GetMeasurementParameters();
        QCOMPARE(parameters->GetUnits(), CUnits::UNKNOWN);
        QCOMPARE(parameters->GetUncertaintyUnits(), CUnits::PERCENT);
        QCOMPARE(parameters->GetRange(), 0.1f);
        QVERIFY(parameters->GetAutoRange());
        QCOMPARE(parameters->GetTriggerMode(), CTrigger::TIMER);
        QCOMPARE(parameters->GetAcquisitionRate(), 200.0);
        QCOMPARE(parameters->GetDisplayRate(), 2.0);
        QCOMPARE(parameters->GetAveraging(), 4);
        QCOMPARE(parameters->GetFrequencyMax(), 100.0);
        QCOMPARE(parameters->GetNumberOfBins(), 50.0);
        QCOMPARE(parameters->GetBlockSize(), 100);
    }

    // These documents are unusual but must be read without an error. The two numbers are the
    // blocks and samples expected afterwards.
    void toleratedOddities_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("samples");
        QTest::newRow("no headings: ';' is the separator")
            << Record("tQRD_DATASET_QUVEXAL_MEASUREMENT", "<measurements><flux>" + kRow + "</flux></measurements>",
                      "1.2", "")
            << 1 << 1;
        // The block itself still counts, so an empty flux gives one block with no samples.
        QTest::newRow("empty flux gives no sample")
            << Record("tQRD_DATASET_QUVEXAL_MEASUREMENT", "<measurements><flux></flux></measurements>") << 1 << 0;
        QTest::newRow("trailing line feed starts no sample")
            << Record("tQRD_DATASET_QUVEXAL_MEASUREMENT",
                      "<measurements><flux>" + kRow + "\n" + kRow + "\n</flux></measurements>")
            << 1 << 2;
        QTest::newRow("comment and blanks after the root")
            << QByteArray("<QuorvaneXmlRecord ver=\"1.0\"/>\n<!-- written by hand -->\n  \n") << 0 << 0;
        QTest::newRow("body of another type is skipped")
            << QByteArray("<QuorvaneXmlRecord ver=\"1.0\"><body type=\"other\"><dataset/></body></QuorvaneXmlRecord>")
            << 0 << 0;
        // The inserted text closes Record's dataset and opens another, whose end tag is then
        // supplied by Record. One block with one sample and one with two add up to 2 blocks and 3
        // samples.
        QTest::newRow("two datasets append")
            << QByteArray(Record("tQRD_DATASET_QUVEXAL_MEASUREMENT",
                                 "<measurements><flux>" + kRow +
                                     "</flux></measurements></dataset><dataset "
                                     "type=\"tQRD_DATASET_QUVEXAL_MEASUREMENT\" ver=\"1.2\"><measurements><flux>" +
                                     kRow + "\n" + kRow + "</flux></measurements>"))
            << 2 << 3;
    }
    void toleratedOddities()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, blocks);
        QFETCH(int, samples);
        CXMLResultsSerializer serializer;
        CDataSetMeasurement dataset(m_settings);
        QVERIFY2(ReadMeasurement(serializer, bytes, dataset), qPrintable(serializer.GetLastError()));
        QCOMPARE(dataset.BlockCount(), blocks);
        QCOMPARE(dataset.GetResultsCount(), qulonglong(samples));
        // Rows without samples have nothing at index 0. For the others, the last three fields of
        // kRow show that the columns were split at the right places.
        if (blocks > 0 && samples > 0) {
            const auto& sample = *dataset.GetMeasureBlocks()[0]->GetResults()[0];
            QCOMPARE(sample.GetBz(), 5.0f);
            QCOMPARE(sample.GetTemperature(), quint16(6));
            QCOMPARE(sample.GetdB(), 7.0f);
        }
    }

    // The fraction is read as nanoseconds with nine digits: "5" is padded to 500000000, and
    // anything after the ninth digit is cut, not rounded.
    void oddTimestampFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint64>("nanoseconds");
        QTest::newRow("canonical") << "2026.03.14T12:00:00.123456789" << true << 123456789ull;
        QTest::newRow("short fraction padded") << "2026.03.14T12:00:00.5" << true << 500000000ull;
        QTest::newRow("long fraction cut") << "2026.03.14T12:00:00.1234567891234" << true << 123456789ull;
        QTest::newRow("no fraction") << "2026.03.14T12:00:00" << true << 0ull;
        QTest::newRow("no T") << "2026.03.14" << false << 0ull;
        // An invalid date does not discard the fraction: the timestamp is invalid, yet the
        // nanoseconds are still 1.
        QTest::newRow("bad month") << "2026.13.14T12:00:00.000000001" << false << 1ull;
        QTest::newRow("garbage") << "x" << false << 0ull;
        QTest::newRow("empty") << "" << false << 0ull;
    }
    void oddTimestampFields()
    {
        QFETCH(QString, field);
        QFETCH(bool, valid);
        QFETCH(quint64, nanoseconds);
        CRecordText::TimestampParser parser;
        QDateTime timestamp;
        // Starts at a value that no row expects, so Parse() has to set it even for empty or
        // unusable fields.
        quint64 ns = 99;
        parser.Parse(field, timestamp, ns);
        QCOMPARE(timestamp.isValid(), valid);
        QCOMPARE(ns, nanoseconds);
        if (valid) {
            // The valid rows share the same date and second, so only the milliseconds differ:
            // 123456789 ns gives 123 ms and 500000000 ns gives 500 ms.
            QCOMPARE(timestamp, QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)).addMSecs(qint64(ns / 1000000)));
        }
    }
};

// Supplies a main() with a QCoreApplication, which initTestCase needs for applicationDirPath(),
// and works without a display. Because the Q_OBJECT class is declared in this source file, its moc
// output has to be included below.
QTEST_GUILESS_MAIN(tst_CXMLResultsSerializer)
#include "tst_CXMLResultsSerializer.moc"
