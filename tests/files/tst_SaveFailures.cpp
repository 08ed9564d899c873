// SPDX-License-Identifier: GPL-3.0-or-later
// "Save" on the Meter page with CSV copies on, into folders where it fails: the record and its
// copy never disagree, the earlier pair stays as it was, the data stays unsaved and a box names
// the file that failed and why.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "presentation/meter/CMeterOperationViewModel.h"
#include "tests/common/CFileSizeLimit.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/measurepages/MeasurePageBench.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A block of `count` samples, 10 ms apart.
QSharedPointer<CMeasureBlock> Block(int count, qint64 startMs)
{
    QList<qint64> times;
    for (int i = 0; i < count; ++i) {
        times << startMs + 10 * i;
    }
    return MakeBlock(times);
}

}  // namespace

class tst_SaveFailures : public QObject
{
    Q_OBJECT
private slots:
    void failedSaveKeepsThePair_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("failing");  // "record", "csv" or "" for a save that works
        QTest::newRow("writable folder") << "writable"
                                         << "";
        QTest::newRow("read-only folder") << "read-only"
                                          << "record";
        QTest::newRow("vanished folder") << "vanished"
                                         << "record";
        QTest::newRow("disk full at the record") << "full at record"
                                                 << "record";
        QTest::newRow("disk full at the CSV copy") << "full at csv"
                                                   << "csv";
    }
    void failedSaveKeepsThePair()
    {
        QFETCH(QString, place);
        QFETCH(QString, failing);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QString folder = home.filePath(QStringLiteral("records"));
        QVERIFY(QDir().mkpath(folder));

        ViewModelBench bench;
        bench.settings.setSaveRecordingsAsCsv(true);
        CRecordingManagerMeasure& manager = bench.manager();
        CMeterOperationViewModel vm(&bench.measure, nullptr);
        CScriptedDialogs dialogs;

        // An earlier save: the pair that a failure must leave as it is.
        manager.ResetRecord();
        for (int i = 0; i < 20; ++i) {
            manager.AddMeasureBlock(Block(100, i * 1000));
        }
        manager.GetDataSet()->SetComment(QStringLiteral("earlier save"));
        const QString record = folder + QStringLiteral("/run_measurement.qrd.xml");
        const QString csv = folder + QStringLiteral("/run_measurement.qrd.csv");
        dialogs.fileAnswers << record;
        vm.save();
        QCOMPARE(dialogs.MessageLines(), QStringList());
        QVERIFY(!manager.GetHasUnsavedData());
        const QByteArray earlierRecord = ReadAll(record);
        const QByteArray earlierCsv = ReadAll(csv);
        QVERIFY(earlierRecord.contains("earlier save"));
        QVERIFY(earlierCsv.contains("earlier save"));
        // The copy is the smaller file, which lets a size limit fall between the two.
        QVERIFY(earlierCsv.size() < earlierRecord.size());

        // New data, saved under the same name.
        manager.ResetRecord();
        for (int i = 0; i < 20; ++i) {
            manager.AddMeasureBlock(Block(100, 100000 + i * 1000));
        }
        manager.GetDataSet()->SetComment(QStringLiteral("later save"));
        QVERIFY(manager.GetHasUnsavedData());

        std::unique_ptr<CFileSizeLimit> limit;
        if (place == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
                // Permissions do not stop the superuser; this folder stops everybody.
                folder = QStringLiteral("/sys");
            }
        } else if (place == QLatin1String("vanished")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (place == QLatin1String("full at record")) {
            limit = std::make_unique<CFileSizeLimit>((earlierCsv.size() + earlierRecord.size()) / 2);
        } else if (place == QLatin1String("full at csv")) {
            limit = std::make_unique<CFileSizeLimit>(earlierCsv.size() / 2);
        }
        QVERIFY(!limit || limit->ok());
        const QString laterRecord = folder + QStringLiteral("/run_measurement.qrd.xml");
        const QString laterCsv = folder + QStringLiteral("/run_measurement.qrd.csv");
        dialogs.fileAnswers << laterRecord;
        vm.save();
        limit.reset();
        const QString earlierFolder = home.filePath(QStringLiteral("records"));
        QFile::setPermissions(earlierFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        if (failing.isEmpty()) {
            QCOMPARE(dialogs.MessageLines(), QStringList());
            QVERIFY(!manager.GetHasUnsavedData());
            QVERIFY(ReadAll(record).contains("later save"));
            QVERIFY(ReadAll(csv).contains("later save"));
            return;
        }
        // The box names the file that failed and the system's reason.
        QCOMPARE(dialogs.messages.size(), 1);
        const CScriptedDialogs::Box& box = dialogs.messages.first();
        QCOMPARE(box.icon, CDialogProvider::Icon::Critical);
        QCOMPARE(box.text, QStringLiteral("Could not save file"));
        const QString failedPath = failing == QLatin1String("csv") ? laterCsv : laterRecord;
        QVERIFY2(box.informativeText.startsWith(failedPath + QLatin1Char('\n')), qPrintable(box.informativeText));
        QVERIFY2(box.informativeText.size() > failedPath.size() + 1, qPrintable(box.informativeText));
        QVERIFY(manager.GetHasUnsavedData());
        // The earlier pair is untouched (or, where the folder went, nothing came back).
        if (place == QLatin1String("vanished")) {
            QVERIFY(!QFile::exists(record));
            QVERIFY(!QFile::exists(csv));
        } else {
            QCOMPARE(ReadAll(record), earlierRecord);
            QCOMPARE(ReadAll(csv), earlierCsv);
        }
        // No temporary file is left behind.
        if (QFileInfo(earlierFolder).isDir()) {
            QCOMPARE(QDir(earlierFolder).entryList(QDir::Files),
                     QStringList({"run_measurement.qrd.csv", "run_measurement.qrd.xml"}));
        }
    }
};

QTEST_GUILESS_MAIN(tst_SaveFailures)
#include "tst_SaveFailures.moc"
