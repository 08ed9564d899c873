// SPDX-License-Identifier: GPL-3.0-or-later
// The program's real message boxes on the virtual display: at least 200 x 200, and each line
// of their texts on one line unless it is longer than the box may grow.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/CDesktopDialogProvider.h"
#include "app/CFittedMessageBox.h"
#include "tests/common/QmlTestSupport.h"

namespace {

// Figures taken while a box is open, since the tests check them only after it has closed. Left
// unfilled, the size stays invalid and fails the 200 x 200 check.
struct CShownBox
{
    QSize size;
    int textLines = 0;
    int informativeLines = 0;
    // In pixels, 0 when the box has no informative label.
    int informativeWidth = 0;
};

/// The lines the label's text takes at the label's width.
int Lines(const QLabel* label)
{
    // findChild gives null for a label the box does not have, which counts as no lines.
    if (!label) {
        return 0;
    }
    const QFontMetrics metrics = label->fontMetrics();
    // Lays the text out again with word wrap at the label's inner width. The height of 100000 is
    // only a bound large enough not to limit the result.
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 100000), Qt::TextWordWrap, label->text());
    // Rounded because the height need not be an exact multiple of the line spacing: 34 pixels at a
    // spacing of 18 give 1.89, so 2 lines.
    return qRound(double(needed.height()) / metrics.lineSpacing());
}

/// Runs `open` (which shows a modal box) and measures the box while it is open; it is closed
/// with its default button, as Enter would.
CShownBox Measure(const std::function<void()>& open, const QString& screenshot)
{
    CShownBox shown;
    // Queued before open(), which blocks until the box closes; the timer then fires inside the
    // box's own event loop. The captured locals outlive the callback because open() returns only
    // after the click at its end.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Lets pending show and layout events run, so that the size read next is the settled one.
        QTest::qWait(50);
        shown.size = box->size();
        // The labels are found by the object names QMessageBox gives them. The informative label
        // exists only when such a text was set, hence the null check below.
        shown.textLines = Lines(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        shown.informativeLines = Lines(informative);
        shown.informativeWidth = informative ? informative->width() : 0;
        QmlTestSupport::SaveScreenshot(box->grab().toImage(), screenshot);
        // Ends the box's event loop and lets open() return, so everything read from the box has to
        // come before it.
        box->defaultButton()->click();
    });
    open();
    return shown;
}

}  // namespace

// Each test shows a box through the real dialog provider inside Measure, then compares the
// recorded figures.
class tst_CFittedMessageBox : public QObject
{
    Q_OBJECT

private slots:
    // The last column is the expected number of lines, counting only the line breaks in the text
    // itself.
    void boxesFitTheirTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("informativeText");
        QTest::addColumn<int>("informativeLines");

        QTest::newRow("restart") << "information"
                                 << "Restart application"
                                 << "Please restart the application to apply the new settings" << 1;
        // A long path with no line break, which the box must grow wide enough to hold on one line.
        QTest::newRow("help error") << "error"
                                    << "Could not open help"
                                    << "Could not find file : file:///opt/quvexal/share/help/connection.html" << 1;
        QTest::newRow("question") << "question"
                                  << "Are you sure you want to quit the current page ?"
                                  << "All unsaved settings will be lost" << 1;
        // One line break gives two lines; if either part wrapped as well, the count would be 3 and
        // the row would fail.
        QTest::newRow("two lines") << "information"
                                   << "Could not load file"
                                   << "The file is not a valid Quorvane XML limits file\n/home/field/limits/site.xml"
                                   << 2;
    }

    void boxesFitTheirTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, informativeText);
        QFETCH(int, informativeLines);

        CDesktopDialogProvider provider;
        // The row's name becomes part of the screenshot's name: "help error" is saved as
        // message-box-help-error.png.
        const CShownBox shown = Measure(
            [&] {
                if (kind == QLatin1String("question")) {
                    // Measure clicks the default button, so the answer has to be false.
                    QCOMPARE(provider.Question(text, informativeText), false);  // Cancel is the default
                } else {
                    provider.Message(kind == QLatin1String("error") ? CDialogProvider::Icon::Critical
                                                                    : CDialogProvider::Icon::Information,
                                     text, informativeText);
                }
            },
            QStringLiteral("message-box-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        QVERIFY2(shown.size.width() >= 200 && shown.size.height() >= 200,
                 qPrintable(QStringLiteral("%1 x %2").arg(shown.size.width()).arg(shown.size.height())));
        // The main text has to stay on one line in each row, whatever the informative text needs.
        QCOMPARE(shown.textLines, 1);
        QCOMPARE(shown.informativeLines, informativeLines);
    }

    // The opposite case: six copies of a 57-character sentence, 342 characters without a line
    // break, so a second line can only come from wrapping.
    void longTextWrapsWithinTheLimit()
    {
        const QString sentence = QStringLiteral("The recording could not be written to the chosen folder. ");
        CDesktopDialogProvider provider;
        const CShownBox shown = Measure(
            [&] {
                provider.Message(CDialogProvider::Icon::Critical, QStringLiteral("Could not save file"),
                                 sentence.repeated(6));
            },
            QStringLiteral("message-box-long.png"));
        // The limit depends on the width available on the screen, so it is computed here for the
        // display the test runs on.
        const int limit =
            CFittedMessageBox::TextWidthLimit(QGuiApplication::primaryScreen()->availableGeometry().width());
        // One pixel of tolerance for rounding.
        QVERIFY2(shown.informativeWidth <= limit + 1, qPrintable(QString::number(shown.informativeWidth)));
        QVERIFY(shown.informativeLines >= 2);
        // The limit applies to the text alone; the 200 pixels leave room for what surrounds it,
        // such as the icon and margins.
        QVERIFY(shown.size.width() <= limit + 200);
    }
};

// Message boxes are widgets and need a QApplication first. qExec returns the number of failed
// tests, so the exit code is 0 only when none failed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tst_CFittedMessageBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CFittedMessageBox.moc"
