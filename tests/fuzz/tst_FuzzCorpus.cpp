// SPDX-License-Identifier: GPL-3.0-or-later
// Replays every fuzzing corpus (seeds and the inputs that once broke a reader) through the real
// readers and compares each reading with the outcome written for it in corpus/<reader>.expected:
//
//     <file> | <reading> | ok   | <what was read>
//     <file> | <reading> | fail | <what is left> | <the start of the error text>
//
// Paths in the texts read "<scratch>" (the probes' folder) and "<appdata>" (the per-user data
// folder). Every input needs its lines and every line its input. With QUVEXAL_FUZZ_PRINT=1 the
// test prints the lines it sees, to start the expectations of new inputs from (check them!).
#include <QDir>
#include <QFile>
#include <QtTest>

#include "app/shell/utils/ApplicationConstants.h"
#include "probes/FuzzSupport.h"
#include "probes/ReaderProbes.h"

namespace {

// Tests each reader in two ways: one slot matches the names in its corpus folder against its
// expectations file, the other runs its probe on a single input and checks every outcome against
// the line for that reading. The expectations are parsed afresh for each test row into a map keyed
// by file and then by reading. Outcome texts are normalised before they are printed or compared,
// so that folder names and line breaks fit the one-line format. Faults reported by a probe fail
// the row before its expectations are consulted.
struct Expected
{
    bool ok = false;
    QString summary;
    QString error;
};

/// file -> reading -> outcome
using Expectations = QMap<QString, QMap<QString, Expected>>;

// The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
const QString kCorpus = QStringLiteral(QUVEXAL_FUZZ_CORPUS_DIR);

// Stops at the first bad line and describes it in the problem text. Entries read before it stay in
// the map, so callers must check the result before using the map.
bool ReadExpectations(const QString& reader, Expectations& expectations, QString& problem)
{
    QFile file(kCorpus + QLatin1Char('/') + reader + QStringLiteral(".expected"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problem = file.fileName() + QStringLiteral(" is missing");
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // Every bar separates fields, so a summary or error text containing one yields too many
        // fields and the line is rejected.
        QStringList fields = line.split(QLatin1Char('|'));
        for (QString& field : fields) {
            field = field.trimmed();
        }
        // value() returns an empty text for a missing field, so a line with too few fields is
        // rejected below instead of being read out of range.
        const bool ok = fields.value(2) == QLatin1String("ok");
        // Empty fields count too: an ok line with nothing to summarise still needs its third bar
        // to reach four fields.
        if (fields.size() != (ok ? 4 : 5) || (!ok && fields.value(2) != QLatin1String("fail"))) {
            problem = QStringLiteral("%1:%2: not an outcome line").arg(file.fileName()).arg(lineNumber);
            return false;
        }
        // A repeated pair of file and reading replaces the earlier line.
        expectations[fields[0]][fields[1]] = Expected{ok, fields[3], ok ? QString() : fields[4]};
    }
    return true;
}

QString Normalised(QString text)
{
    // The scratch folder goes first, so that its path is still found whole should it lie inside
    // the data folder.
    text.replace(FuzzSupport::ScratchFolder(), QStringLiteral("<scratch>"));
    text.replace(ApplicationConstants::AppDataFolder, QStringLiteral("<appdata>"));
    // A line break becomes a backslash and an n, because an expectation has to fit on one line.
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

}  // namespace

class tst_FuzzCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { FuzzSupport::EnsureApplication(); }

    /// Each corpus and its expectations name the same inputs.
    void expectationsMatchTheCorpus_data()
    {
        QTest::addColumn<QString>("reader");
        for (const ReaderProbes::Reader& reader : ReaderProbes::Readers()) {
            QTest::newRow(reader.name) << QString::fromLatin1(reader.name);
        }
    }
    void expectationsMatchTheCorpus()
    {
        QFETCH(QString, reader);
        Expectations expectations;
        QString problem;
        QVERIFY2(ReadExpectations(reader, expectations, problem), qPrintable(problem));
        const QStringList files = QDir(kCorpus + QLatin1Char('/') + reader).entryList(QDir::Files, QDir::Name);
        QVERIFY2(files.size() >= 3, "a corpus needs its seeds");
        for (const QString& file : files) {
            QVERIFY2(expectations.contains(file), qPrintable(file + QStringLiteral(" has no expected outcome")));
        }
        // The other direction needs its own check: the corpus slot takes its rows from the folder,
        // so a line whose input was removed would never be used there.
        for (const QString& file : expectations.keys()) {
            QVERIFY2(files.contains(file), qPrintable(file + QStringLiteral(" is expected but not in the corpus")));
        }
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("file");
        for (const ReaderProbes::Reader& reader : ReaderProbes::Readers()) {
            const QString name = QString::fromLatin1(reader.name);
            // Rows come from the folder's contents at run time, so a new input becomes a test
            // without any change here.
            for (const QString& file : QDir(kCorpus + QLatin1Char('/') + name).entryList(QDir::Files, QDir::Name)) {
                QTest::newRow(qPrintable(name + QLatin1Char('/') + file)) << name << file;
            }
        }
    }
    void corpus()
    {
        QFETCH(QString, reader);
        QFETCH(QString, file);
        Expectations expectations;
        QString problem;
        QVERIFY2(ReadExpectations(reader, expectations, problem), qPrintable(problem));
        QFile input(kCorpus + QLatin1Char('/') + reader + QLatin1Char('/') + file);
        QVERIFY(input.open(QIODevice::ReadOnly));

        // The lookup can't return null, because the row's name was taken from the same table. The
        // description is requested since the summary is compared below.
        const QList<ReaderProbes::Outcome> outcomes = ReaderProbes::FindReader(reader)->probe(input.readAll(), true);
        const bool print = qEnvironmentVariableIntValue("QUVEXAL_FUZZ_PRINT") != 0;
        // Printing has its own loop ahead of the checks, because a failed check leaves the slot at
        // once and would hide the lines of later readings.
        for (const ReaderProbes::Outcome& outcome : outcomes) {
            if (print) {
                const QString summary = Normalised(outcome.summary).trimmed();
                qInfo().noquote() << file + QStringLiteral(" | ") + outcome.reading +
                                         (outcome.ok ? QStringLiteral(" | ok | ") + summary
                                                     : QStringLiteral(" | fail | ") + summary + QStringLiteral(" | ") +
                                                           Normalised(outcome.error).trimmed());
            }
        }
        for (const ReaderProbes::Outcome& outcome : outcomes) {
            // Trimmed like the fields of the expectations file, so that spaces at the ends make no
            // difference.
            const QString summary = Normalised(outcome.summary).trimmed();
            const QString error = Normalised(outcome.error).trimmed();
            QVERIFY2(outcome.faults.isEmpty(),
                     qPrintable(outcome.reading + QStringLiteral(": ") + outcome.faults.join(QStringLiteral("; "))));
            QVERIFY2(expectations.value(file).contains(outcome.reading),
                     qPrintable(QStringLiteral("no expected outcome for the reading as ") + outcome.reading));
            const Expected expected = expectations.value(file).value(outcome.reading);
            // On a mismatch the message says "reads" for an unexpected success and gives the
            // reader's error for an unexpected failure.
            QVERIFY2(outcome.ok == expected.ok, qPrintable(outcome.reading + QStringLiteral(": ") +
                                                           (outcome.ok ? QStringLiteral("reads") : error)));
            // The summary must match in full even for a failure, where it tells what the reader
            // left behind.
            QCOMPARE(summary, expected.summary);
            if (!outcome.ok) {
                QVERIFY2(!error.isEmpty(), "a failure must say why");
                // Only the start has to match, so an expectation can leave out the variable end of
                // a message. An empty expected text matches any error.
                QVERIFY2(error.startsWith(expected.error), qPrintable(error));
            }
        }
        // Catches expected readings that the probe never produced: one outcome against two lines
        // for the file fails here, although the outcome itself matched.
        QCOMPARE(outcomes.size(), expectations.value(file).size());
    }
};

QTEST_GUILESS_MAIN(tst_FuzzCorpus)
#include "tst_FuzzCorpus.moc"
