// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QtTest>

#include "RecordingTestUtils.h"
#include "app/shell/seams/CClock.h"
#include "app/shell/settings/CSettings.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CCSVResultsSerializer.h"
#include "types/parameters/CMeasurementParameters.h"

using namespace RecordingTest;

// Writes datasets into a memory buffer and compares the text line by line, so a change of order,
// separator, number format or blank line shows up here. The "Timestamp" line comes from CClock,
// which is why a fixed clock is installed before the first test.
class tst_CCSVResultsSerializer : public QObject
{
    Q_OBJECT

    CSettings* m_settings = nullptr;
    CFixedClock m_clock{QDateTime(QDate(2026, 12, 18), QTime(19, 30, 5))};

    // Empty parts are kept, so blank lines count and the final line feed adds one empty string at
    // the end.
    static QStringList Lines(const QByteArray& bytes) { return QString::fromUtf8(bytes).split(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        m_settings = new CSettings(QCoreApplication::applicationDirPath(), this);
        CClock::SetInstance(&m_clock);
    }
    // CClock was given a pointer to a member of this object, so it is taken back before the object
    // goes.
    void cleanupTestCase() { CClock::SetInstance(nullptr); }

    void measurementGoldenLines()
    {
        CDataSetMeasurement dataset(m_settings);
        // The separator, quotes and a line break in one text: the field is expected in quotes,
        // with inner quotes doubled and the line break kept.
        dataset.SetComment(QStringLiteral("5 \u00B5T; near \"coil\"\nsecond line"));
        dataset.SetInstrumentName(QStringLiteral("QMT-3A 0123"));
        // No parameters set: the writer still gives the complete default text.
        dataset.AddMeasureBlock(MakeBlock(Noon(), 2, 500));
        dataset.AddMeasureBlock(QSharedPointer<CMeasureBlock>::create());
        CCSVResultsSerializer serializer;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(serializer.WriteMeasurement(&dataset, &buffer));
        // The second sample's date-time is 12:00:00.500, yet its line ends in .001000000: the
        // fraction is taken from the nanoseconds, not from the date-time's milliseconds.
        const QStringList expected = {
            "Source;Quvexal v" QUVEXAL_VERSION,
            "Timestamp;2026.12.18T19:30:05",
            "Description;Magnetic Field Measurement File, Quorvane",
            "",
            "Type;tQRD_BODY_QUVEXAL",
            "Version;1.0",
            QStringLiteral("Comment;\"5 \u00B5T; near \"\"coil\"\"\nsecond line\""),
            "Instrument;QMT-3A 0123",
            "",
            "Parameters;Units= ;Range=0;AutoRange=0;TriggerMode=Immediate;AcqRate=0;DispRate=1;Avg=1;FreqMin=0;"
            "FreqMax=0;Bins=0;BlockSize=1",
            "",
            "Timestamp;B;B.B';Bx;By;Bz;Temp;dB",
            "2026.03.14T12:00:00.000000000;0.001;0.002;0.0005;-0.00025;0.000125;25;0.001",
            "2026.03.14T12:00:00.001000000;0.002;0.004;0.001;-0.0005;0.00025;25;0.001",
            "",  // the empty block
            "",  // closing empty line
            "",  // after the last line feed
        };
        QCOMPARE(QString::fromUtf8(buffer.data()), expected.join(QLatin1Char('\n')));
        QVERIFY(buffer.data().contains("5 \xC2\xB5T"));  // UTF-8 whatever the locale
    }

    void mappingGroupsPerBlock()
    {
        CDataSetMapping dataset(m_settings);
        for (int i = 0; i < 2; ++i) {
            auto block = MakeBlock<CMeasureBlockMapping>(Noon(), 3);
            block->GetPosition().SetX(i);
            block->GetPosition().SetY(i == 0 ? 0.5 : 12345.25);  // a tie: rounds away from zero
            block->GetPosition().SetZ(-1);
            // Small enough for the exponent form, expected as 1e-07.
            block->GetOrientation().SetYaw(1e-7);
            dataset.AddMeasureBlock(block);
        }
        CCSVResultsSerializer serializer;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(serializer.WriteMapping(&dataset, &buffer));
        const QStringList lines = Lines(buffer.data());
        QCOMPARE(lines.at(2), QStringLiteral("Description;Magnetic Field Mapping File, Quorvane"));
        QCOMPARE(lines.size(), 11 + 2 * 7 + 1);
        QCOMPARE(lines.at(11), QStringLiteral("Position (x y z);0;0.5;-1"));
        QCOMPARE(lines.at(12), QStringLiteral("Orientation (roll pitch yaw);0;0;1e-07"));
        QCOMPARE(lines.at(13), QStringLiteral("Timestamp;B;B.B';Bx;By;Bz;Temp;dB"));
        QCOMPARE(lines.at(17), QString());
        // Six significant digits: 12345.25 becomes 12345.3, where rounding a tie to even would
        // give 12345.2.
        QCOMPARE(lines.at(18), QStringLiteral("Position (x y z);1;12345.3;-1"));
    }

    void emptyAndUnsupported()
    {
        CDataSetMeasurement measurement(m_settings);
        CDataSetMapping mapping(m_settings);
        CCSVResultsSerializer serializer;
        QBuffer buffer;
        // Open both ways, so the refusals below cannot come from the buffer's mode.
        buffer.open(QIODevice::ReadWrite);
        QVERIFY(!serializer.WriteMeasurement(&measurement, &buffer));
        QVERIFY(!serializer.WriteMapping(&mapping, &buffer));
        QVERIFY(!serializer.ReadMeasurement(&buffer, &measurement));
        QVERIFY(!serializer.ReadMapping(&buffer, &mapping));
        // A refused write must not leave even the heading behind.
        QCOMPARE(buffer.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_CCSVResultsSerializer)
#include "tst_CCSVResultsSerializer.moc"
