// SPDX-License-Identifier: GPL-3.0-or-later
// A record loaded on the Meter page and saved again, with its CSV copy, in time zones with and
// without daylight saving: every time stamp comes back exactly as the file had it, also those
// no clock shows (the hour skipped in spring, 29 February of a common year, 24:00:00, a leap
// second), and no row is ever written without its date.
#include <time.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "presentation/meter/CMeterOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/measurepages/MeasurePageBench.h"

namespace {

QByteArray Record(const QStringList& stamps)
{
    QStringList rows;
    for (const QString& stamp : stamps) {
        rows << stamp + QStringLiteral(";1;0;1;0;0;20;0.01");
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorvaneXmlRecord ver=\"1.0\">\n"
           "<header><src>Quvexal v1.2.4</src><dateTime8601>2026.03.29T10:00:00</dateTime8601>"
           "<descr>Magnetic Field Measurement File, Quorvane</descr></header>\n"
           "<body type=\"tQRD_BODY_QUVEXAL\" ver=\"1.1\"><comment>stamps</comment><instrument>bench</instrument>\n"
           "<dataset type=\"tQRD_DATASET_QUVEXAL_MEASUREMENT\" ver=\"1.2\">\n"
           "<headings colsep=\";\">Timestamp;B;BBprime;Bx;By;Bz;Temperature;dB</headings>\n"
           "<parameters>Units=mT Range=1 AutoRange=0 TriggerMode=Continuous AcqRate=20 DispRate=10 Avg=10 "
           "FreqMin=0 FreqMax=10 Bins=1 BlockSize=1</parameters>\n"
           "<measurements><comment>block</comment><flux>" +
           rows.join(QLatin1Char('\n')).toUtf8() + "</flux></measurements>\n</dataset></body></QuorvaneXmlRecord>\n";
}

/// The first field of every sample row in `text`, in order.
QStringList Stamps(const QString& text)
{
    static const QRegularExpression kRow(QStringLiteral("^([^;<>\\n]*);-?[0-9.e+-]+;"),
                                         QRegularExpression::MultilineOption);
    QStringList stamps;
    for (auto it = kRow.globalMatch(text); it.hasNext();) {
        stamps << it.next().captured(1).trimmed();
    }
    return stamps;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class tst_TimestampRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        qunsetenv("TZ");
        tzset();
    }

    void writtenBackAsRead_data()
    {
        QTest::addColumn<QString>("zone");
        for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
            QTest::newRow(zone) << zone;
        }
    }
    void writtenBackAsRead()
    {
        QFETCH(QString, zone);
        qputenv("TZ", zone.toLatin1());
        tzset();
        // As the file has them, and as each must be written: the fraction always nine digits.
        const QList<QPair<QString, QString>> stamps = {
            {"2026.03.29T01:59:59.999999999", "2026.03.29T01:59:59.999999999"},
            {"2026.03.29T02:00:00.000000001", "2026.03.29T02:00:00.000000001"},  // skipped in Berlin
            {"2026.03.29T02:30:00.5", "2026.03.29T02:30:00.500000000"},
            {"2026.03.29T03:00:00.000000000", "2026.03.29T03:00:00.000000000"},
            {"2026.03.08T02:15:00.25", "2026.03.08T02:15:00.250000000"},         // skipped in New York
            {"2026.10.25T02:30:00.000000002", "2026.10.25T02:30:00.000000002"},  // twice in Berlin
            {"2026.02.29T12:00:00.000000003", "2026.02.29T12:00:00.000000003"},  // no such day
            {"2026.03.01T24:00:00.000000004", "2026.03.01T24:00:00.000000004"},
            {"2026.12.31T23:59:60.5", "2026.12.31T23:59:60.500000000"},  // a leap second
        };
        QStringList read;
        QStringList expected;
        for (const auto& stamp : stamps) {
            read << stamp.first;
            expected << stamp.second;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString source = dir.filePath(QStringLiteral("source_measurement.qrd.xml"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Record(read));
        }

        ViewModelBench bench;
        bench.settings.setSaveRecordingsAsCsv(true);
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        CScriptedDialogs dialogs;
        const QString copy = dir.filePath(QStringLiteral("copy_measurement.qrd.xml"));
        dialogs.fileAnswers << source << copy;
        vm.load();
        QCOMPARE(bench.dataSet().BlockCount(), 1);
        vm.save();
        QCOMPARE(dialogs.MessageLines(), QStringList());

        const QString record = ReadText(copy);
        QCOMPARE(Stamps(record.mid(record.indexOf(QLatin1String("<flux>")) + 6)), expected);
        QCOMPARE(Stamps(ReadText(dir.filePath(QStringLiteral("copy_measurement.qrd.csv")))), expected);

        // And once more from the copy: nothing drifts.
        const QString again = dir.filePath(QStringLiteral("again_measurement.qrd.xml"));
        dialogs.fileAnswers << copy << again;
        vm.load();
        vm.save();
        const QString twice = ReadText(again);
        QCOMPARE(Stamps(twice.mid(twice.indexOf(QLatin1String("<flux>")) + 6)), expected);
    }
};

QTEST_GUILESS_MAIN(tst_TimestampRoundTrip)
#include "tst_TimestampRoundTrip.moc"
