// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages in bin/help: every page the program opens is there, holds the shared pieces it
// is made of, has no include marker left and links only to pages that exist.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kHelpDir = QStringLiteral(QUVEXAL_BIN_DIR "/help");
const QString kSourceDir = QStringLiteral(QUVEXAL_HELP_SOURCE_DIR);
// Only the start of the marker, so it matches whichever part name follows it.
const QString kIncludeMarker = QStringLiteral("<!--#include");

// A file that cannot be opened and an empty one both come back as an empty string, so callers test
// for empty text to find a missing page or part.
QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// A part as it appears in a page: without its licence line and its last line end.
QString PartText(const QString& part)
{
    QString text = ReadText(kSourceDir + QStringLiteral("/parts/") + part + QStringLiteral(".html"));
    // Without the multiline option the caret matches only at the start of the text, so one leading
    // comment line goes and later comments stay. The class that shuts out the hash sign keeps a
    // first line that is itself an include marker.
    text.remove(QRegularExpression(QStringLiteral("^<!--[^#][^\n]*-->\n")));
    // One line end at most is taken off; a part that closes with a blank line keeps the other one.
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace

// The tests compare files already on disk, the built pages in kHelpDir and their sources in
// kSourceDir, so the help pages have to be built before they run.
class tst_HelpPages : public QObject
{
    Q_OBJECT

private slots:
    // The parts column adds up by kind of page: the frame is in all of the rows, the meter,
    // spectrum and AC analysis pages add the measurement commands, and the mapping pages add two
    // parts of their own. A page missing from this table is still covered by
    // everySourcePageIsBuilt().
    void pageHoldsItsParts_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("heading");

        const QStringList frame{QStringLiteral("nav"), QStringLiteral("footer")};
        const QStringList measuring = frame + QStringList{QStringLiteral("measurement_commands")};
        const QStringList mapping =
            frame + QStringList{QStringLiteral("mapping_commands"), QStringLiteral("running_a_mapping")};
        QTest::newRow("connection") << "connection" << frame << "Instrument selection";
        QTest::newRow("settings") << "settings" << frame << "Main settings";
        QTest::newRow("meter component") << "meter_component" << measuring << "Meter: components";
        QTest::newRow("meter plot") << "meter_plot" << measuring << "Meter: 2-D plot";
        QTest::newRow("meter table") << "meter_table" << measuring << "Meter: table";
        QTest::newRow("spectrum plot") << "spectrum_plot" << measuring << "Spectrum: FFT plot";
        QTest::newRow("spectrum table") << "spectrum_table" << measuring << "Spectrum: peaks table";
        QTest::newRow("ac analysis plot") << "ac_analysis_plot" << measuring << "AC analysis: 2-D plot";
        QTest::newRow("ac analysis table") << "ac_analysis_table" << measuring << "AC analysis: frequency table";
        QTest::newRow("mapping numeric") << "mapping_numeric" << mapping << "Mapping: numeric view";
        QTest::newRow("mapping plot") << "mapping_plot" << mapping << "Mapping: 2-D plot";
        QTest::newRow("mapping table") << "mapping_table" << mapping << "Mapping: table";
        QTest::newRow("mapping vector") << "mapping_vector" << mapping << "Mapping: 3-D vectors";
    }

    void pageHoldsItsParts()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, parts);
        QFETCH(QString, heading);

        const QString text = ReadText(kHelpDir + QLatin1Char('/') + page + QStringLiteral(".html"));
        QVERIFY2(!text.isEmpty(), qPrintable(page + QStringLiteral(".html is missing from ") + kHelpDir));
        // The heading has to match the table to the letter in both places, so renaming a page
        // means changing its title, its h1 and its row here.
        QVERIFY(text.contains(QStringLiteral("<title>Quvexal help: ") + heading + QStringLiteral("</title>")));
        QVERIFY(text.contains(QStringLiteral("<h1>") + heading + QStringLiteral("</h1>")));
        // Trimming allows for a final line end, while a page cut off before its end still fails.
        QVERIFY(text.trimmed().endsWith(QStringLiteral("</html>")));
        QVERIFY2(!text.contains(kIncludeMarker), "an include marker was left in the page");
        for (const QString& part : parts) {
            const QString partText = PartText(part);
            // This has to come before the contains() check: an empty string is contained in every
            // text, so a part that could not be read would pass as present.
            QVERIFY2(!partText.isEmpty(), qPrintable(QStringLiteral("no part ") + part));
            QVERIFY2(text.contains(partText), qPrintable(page + QStringLiteral(" lacks the part ") + part));
            // A part included twice in a page would satisfy contains(), so the count is checked
            // too.
            QCOMPARE(text.count(partText), 1);
        }
    }

    // Goes from the sources to the built pages, so a new source page is checked without a row in
    // the table above. A built page whose source is gone is not noticed here.
    void everySourcePageIsBuilt()
    {
        const QStringList sources =
            QDir(kSourceDir + QStringLiteral("/pages")).entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(!sources.isEmpty());
        for (const QString& page : sources) {
            const QString built = ReadText(kHelpDir + QLatin1Char('/') + page);
            QVERIFY2(!built.isEmpty(), qPrintable(page + QStringLiteral(" was not built")));
            QVERIFY2(!built.contains(kIncludeMarker), qPrintable(page + QStringLiteral(" keeps an include marker")));
        }
        QVERIFY(QFile::exists(kHelpDir + QStringLiteral("/help.css")));
    }

    void linksReachExistingPages()
    {
        // The capture ends at the closing quote or at a hash sign: settings.html#units gives
        // settings.html, and a link that is only an anchor does not match, as at least one
        // character is needed before the hash. Whether the anchor exists in the target page is not
        // checked.
        const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
        for (const QString& page : QDir(kHelpDir).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            auto matches = link.globalMatch(ReadText(kHelpDir + QLatin1Char('/') + page));
            while (matches.hasNext()) {
                const QString target = matches.next().captured(1);
                // The target is taken as a path relative to the help folder, so style sheet links
                // are checked as well, and a web address in an href would count as a missing file.
                QVERIFY2(QFile::exists(kHelpDir + QLatin1Char('/') + target),
                         qPrintable(page + QStringLiteral(" links to the missing ") + target));
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_HelpPages)
#include "tst_HelpPages.moc"
