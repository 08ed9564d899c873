// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBuffer>
#include <QDir>
#include <QtTest>

#include "app/shell/settings/CSettings.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CXMLResultsSerializer.h"

// Replays the fuzzing corpus (seeds and the inputs that once failed) through the reader.
class tst_RecordReaderCorpus : public QObject
{
    Q_OBJECT
private slots:
    // One row for each corpus file, named after the file, so a failing input can be run again on
    // its own by that name.
    void corpus_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(QStringLiteral(QUVEXAL_FUZZ_CORPUS_DIR));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        // entryList() also gives an empty list for a missing folder, so a wrong corpus path fails
        // here.
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            QTest::newRow(qPrintable(file)) << dir.filePath(file);
        }
    }
    // Whatever kind of record the file holds, it goes through both readers. Either may accept it;
    // a refusal has to leave no block behind and give a reason.
    void corpus()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        CSettings settings(QCoreApplication::applicationDirPath());
        CXMLResultsSerializer serializer;
        CDataSetMeasurement measurement(&settings);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (!serializer.ReadMeasurement(&buffer, &measurement)) {
            QCOMPARE(measurement.BlockCount(), 0);
            QVERIFY(!serializer.GetLastError().isEmpty());
        }
        CDataSetMapping mapping(&settings);
        // The first read leaves the buffer wherever it stopped, so the second reader needs it
        // rewound.
        buffer.seek(0);
        if (!serializer.ReadMapping(&buffer, &mapping)) {
            QCOMPARE(mapping.BlockCount(), 0);
            QVERIFY(!serializer.GetLastError().isEmpty());
        }
        // No event loop runs inside the slot, so objects given to deleteLater() are deleted here,
        // before the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_GUILESS_MAIN(tst_RecordReaderCorpus)
#include "tst_RecordReaderCorpus.moc"
