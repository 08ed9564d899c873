// SPDX-License-Identifier: GPL-3.0-or-later
// Deeply nested XML fed to every reader that builds a DOM tree from outside input, the way
// the user reaches it: "Load params." on a page, the operation's own parameter file at
// activation, the versions file of the start-up check. A depth the DOM parser would not
// survive is refused with the reader's message before it is parsed, and nothing changes.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/version/CVersionChecker.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/mappingvm/MappingBench.h"

namespace {

// The mapping operation's default averaging, and the value the files below carry.
constexpr int kDefaultAveraging = 100;
constexpr int kFileAveraging = 37;

/// `depth` levels of elements in all, the innermost `levels` of them anonymous nesting.
QByteArray Nested(int levels)
{
    QByteArray text;
    text.reserve(levels * 8);
    for (int i = 0; i < levels; ++i) {
        text += "<n>";
    }
    for (int i = 0; i < levels; ++i) {
        text += "</n>";
    }
    return text;
}

/// A parameter file of `depth` levels that would set the averaging if it were read.
QByteArray ParameterFile(int depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPERATION_PARAMETERS><MEASUREMENT_PARAMETERS><Averaging>" +
           QByteArray::number(kFileAveraging) + "</Averaging></MEASUREMENT_PARAMETERS><EXTRA>" + Nested(depth - 2) +
           "</EXTRA></OPERATION_PARAMETERS>\n";
}

/// A versions file of `depth` levels offering a newer version.
QByteArray VersionsFile(int depth)
{
    return "<Root><Header><Version>1.0</Version></Header><Products><Quvexal><Software>9.0</Software></Quvexal>"
           "</Products><Extra>" +
           Nested(depth - 2) + "</Extra></Root>";
}

bool WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

struct CCaptured
{
    static QStringList& Warnings()
    {
        static QStringList warnings;
        return warnings;
    }
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg) {
            Warnings() << text;
        }
    }
    CCaptured() : previous(qInstallMessageHandler(&Handler)) { Warnings().clear(); }
    ~CCaptured() { qInstallMessageHandler(previous); }
    QtMessageHandler previous;
};

}  // namespace

class tst_DeepXml : public QObject
{
    Q_OBJECT
private slots:
    void init() { QDir(ApplicationConstants::AppDataFolder).removeRecursively(); }

    void readers_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        for (const char* reader : {"Load params.", "own file at activation", "versions file"}) {
            QTest::addRow("%s, depth 100", reader) << reader << 100 << true;
            QTest::addRow("%s, depth 256", reader) << reader << 256 << true;
            QTest::addRow("%s, depth 257", reader) << reader << 257 << false;
            QTest::addRow("%s, depth 10000", reader) << reader << 10000 << false;
            QTest::addRow("%s, depth 30000", reader) << reader << 30000 << false;
        }
        // 3.5 MB of nesting, just below the size a parameter file may have.
        QTest::newRow("Load params., depth 500000") << "Load params." << 500000 << false;
    }
    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString refusal = QStringLiteral("The elements are nested deeper than 256 levels");

        if (reader == QLatin1String("versions file")) {
            const QString path = dir.filePath(QStringLiteral("Versions.xml"));
            QVERIFY(WriteAll(path, VersionsFile(depth)));
            CVersionChecker checker(QStringLiteral("Quvexal"), QStringLiteral("1.2.4"),
                                    QUrl::fromLocalFile(path).toString());
            QSignalSpy offered(&checker, &CVersionChecker::NewVersionAvailable);
            QSignalSpy finished(&checker, &CVersionChecker::Finished);
            CCaptured captured;
            checker.Check();
            QVERIFY(finished.wait(10000));
            QCOMPARE(offered.size(), accepted ? 1 : 0);
            if (!accepted) {
                QCOMPARE(CCaptured::Warnings().size(), 1);
                QVERIFY2(CCaptured::Warnings().first().startsWith(QLatin1String("VersionChecker: Cannot parse XML.")),
                         qPrintable(CCaptured::Warnings().first()));
            }
            return;
        }

        if (reader == QLatin1String("own file at activation")) {
            QVERIFY(QDir().mkpath(ApplicationConstants::AppDataFolder));
            QVERIFY(WriteAll(
                QDir(ApplicationConstants::AppDataFolder).filePath(QStringLiteral("QuvexalMappingSettings.xml")),
                ParameterFile(depth)));
            CCaptured captured;
            MappingBench bench;  // activates the mapping operation, which reads its file
            QCOMPARE(bench.mapping().MeasurementParameters()->GetAveraging(),
                     accepted ? kFileAveraging : kDefaultAveraging);
            if (!accepted) {
                QVERIFY2(CCaptured::Warnings().filter(refusal).size() == 1,
                         qPrintable(CCaptured::Warnings().join('\n')));
            }
            return;
        }

        // "Load params." on the Mapping page, which also looks into the file for its unit.
        const QString path = dir.filePath(QStringLiteral("params.xml"));
        QVERIFY(WriteAll(path, ParameterFile(depth)));
        MappingBench bench;
        CMeasurementParameters* parameters = bench.mapping().MeasurementParameters();
        QCOMPARE(parameters->GetAveraging(), kDefaultAveraging);
        CScriptedDialogs dialogs;
        dialogs.fileAnswers = QStringList{path};
        CMappingOperationViewModel vm(&bench.mapping(), nullptr);
        CCaptured captured;
        vm.loadParameters();
        QCOMPARE(parameters->GetAveraging(), accepted ? kFileAveraging : kDefaultAveraging);
        if (accepted) {
            QCOMPARE(dialogs.MessageLines(), QStringList());
        } else {
            QCOMPARE(dialogs.MessageLines(),
                     QStringList(QStringLiteral("Could not load file | ") + path + QLatin1Char('\n') + refusal));
            QVERIFY2(
                CCaptured::Warnings().filter(QStringLiteral("Cannot parse XML file. Error : ") + refusal).size() == 1,
                qPrintable(CCaptured::Warnings().join('\n')));
        }
    }
};

QTEST_GUILESS_MAIN(tst_DeepXml)
#include "tst_DeepXml.moc"
