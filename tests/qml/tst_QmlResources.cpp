// SPDX-License-Identifier: GPL-3.0-or-later
// Loads every QML file of the resource bundle with fake context objects and fails on any QML
// warning; drives the main window, the log dialog, the new-version dialog and the number field.

#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QtTest>

#include "app/shell/logging/CLogMessage.h"
#include "app/shell/settings/CSettings.h"
#include "tests/common/QmlTestSupport.h"
#include "tests/qml/FakeContext.h"
#include "types/core/CUnits.h"

namespace {
// Sends one key click per character through the window, so the text reaches whichever item has the
// focus and runs its key handling, unlike setting the text property. toLatin1() turns a character
// outside Latin-1 into 0, so pass only Latin-1 text.
void TypeText(QWindow* window, const QString& text)
{
    for (const QChar c : text) QTest::keyClick(window, c.toLatin1());
}

// Searches the whole QObject tree below root by objectName, not by QML id. The result is null when
// nothing has that name, and also when the named object is not a QQuickItem; such objects are
// looked up with findChild<QObject*> instead.
QQuickItem* FindItem(QObject* root, const char* name)
{
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}
}  // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around every data
// row, with a slot named X_data supplying the rows of X. Each row therefore gets its own engine,
// view model and settings. Create() turns a URL into a live object under that engine, and the
// tests drive it through properties, clicks and keys, then compare what the fakes recorded. QML
// warnings gather in QmlTestSupport until TakeWarnings() fetches them, so a test that ends with
// that check fails on warnings raised anywhere in its body.
class tst_QmlResources : public QObject
{
    Q_OBJECT

private:
    // The raw pointers below are set anew by CreateEngine() for each row and must not be used once
    // cleanup() has destroyed the engine. Objects a test creates from QML have to go before the
    // engine too, which holds because the tests keep them in local scoped pointers.
    QScopedPointer<QQmlEngine> m_engine;
    FakeMainViewModel* m_mainViewModel = nullptr;
    CSettings* m_settings = nullptr;
    FakeUtils* m_utils = nullptr;

    // Builds a new engine and publishes every name the QML files expect as a property of the root
    // context. This has to be complete before any component is created: a binding that reads an
    // undefined name raises a ReferenceError warning, and the warning checks would fail. A QML
    // file that starts using a new context name needs an entry here.
    void CreateEngine()
    {
        m_engine.reset(new QQmlEngine);
        QQmlContext* context = m_engine->rootContext();
        m_mainViewModel = new FakeMainViewModel(context, m_engine.data());
        // The real settings object with its defaults (the test's home holds no settings file).
        m_settings = new CSettings(QStringLiteral(QUVEXAL_BIN_DIR), m_engine.data());
        m_utils = new FakeUtils;
        // Making the engine the parent ties the object's life to it, so m_engine.reset() deletes
        // it as well.
        m_utils->setParent(m_engine.data());
        context->setContextProperty(QStringLiteral("QtVerSix"), false);
        context->setContextProperty(QStringLiteral("QtVersion"), QString::fromLatin1(qVersion()));
        context->setContextProperty(QStringLiteral("OrganizationName"), QStringLiteral("Quorvane"));
        context->setContextProperty(QStringLiteral("OrganizationWebsite"),
                                    QStringLiteral("https://www.quorvane.example"));
        context->setContextProperty(QStringLiteral("OrganizationEmail"), QStringLiteral("support@quorvane.example"));
        context->setContextProperty(QStringLiteral("OrganizationLogo"),
                                    QStringLiteral("qrc:///Resources/Images/Quorvane.svg"));
        context->setContextProperty(QStringLiteral("AppName"), QStringLiteral("Quvexal"));
        context->setContextProperty(QStringLiteral("Version"), QStringLiteral(QUVEXAL_VERSION));
        // newVersionDialogSkipsVersion() expects this value in the dialog's text and again in the
        // list of ignored versions, so change them together.
        context->setContextProperty(QStringLiteral("NewVersion"), QStringLiteral("1.3.0"));
        context->setContextProperty(QStringLiteral("SoftwareUpdateWebsite"),
                                    QStringLiteral("https://www.quorvane.example/resources/downloads/"));
        context->setContextProperty(QStringLiteral("Utils"), m_utils);
        context->setContextProperty(QStringLiteral("Settings"), m_settings);
        context->setContextProperty(QStringLiteral("SettingsPageViewModel"),
                                    new FakeSettingsPageViewModel(m_engine.data()));
        context->setContextProperty(QStringLiteral("MainViewModel"), m_mainViewModel);
        // These names are defined as null rather than left out, so QML can test them for null
        // without a ReferenceError. Code in the pages that reads a member of one of them without
        // such a test shows up as a warning.
        context->setContextProperty(QStringLiteral("InstrumentSupervisor"), nullptr);
        context->setContextProperty(QStringLiteral("ActiveOperation"), nullptr);
        context->setContextProperty(QStringLiteral("debug"), nullptr);
        context->setContextProperty(QStringLiteral("UiProbeActive"), false);
        // The main window test expects the instrument selection page as its first page. The
        // recorded calls are cleared afterwards, so a test can compare the list with exactly the
        // clicks it made itself.
        m_mainViewModel->displayInstrumentSelectionPage();
        m_mainViewModel->calls.clear();
    }

    // Creates a component of the bundle; items are shown in a window of their own.
    QObject* Create(const QString& url, QScopedPointer<QQuickWindow>& host)
    {
        // A local URL (qrc or file) is compiled within the constructor, so isError() is already
        // meaningful on the next line; a network URL would still be loading there. The component
        // may go at the end of this function, since the created object does not depend on it and
        // belongs to the caller.
        QQmlComponent component(m_engine.data(), QUrl(url));
        if (component.isError()) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        QObject* object = component.create();
        if (!object) return nullptr;
        // An item needs a window to be drawn and to receive events. When the root object is itself
        // a window, host stays empty, which is why such callers pass a pointer named unused.
        // setParentItem() sets only the visual parent, not the owner: host and object are released
        // separately, and callers declare host first so that the object is destroyed before it.
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            host.reset(new QQuickWindow);
            host->resize(800, 600);
            item->setParentItem(host->contentItem());
            host->show();
        }
        return object;
    }

    // Returns null if the file fails to load or its root is not a QQuickWindow; otherwise the
    // caller owns the window. A window that does not become active causes only a message here, so
    // checks of layout can still go on, while checks that depend on keyboard focus fail where they
    // are made.
    QQuickWindow* CreateMainWindow()
    {
        QScopedPointer<QQuickWindow> unused;
        auto* window = qobject_cast<QQuickWindow*>(Create(QStringLiteral("qrc:/Resources/MainWindow.qml"), unused));
        if (window) {
            window->requestActivate();
            if (!QTest::qWaitForWindowActive(window)) qWarning("main window not active");
        }
        return window;
    }

    // The wait gives bindings, polishing and short animations time to settle before the picture is
    // taken. A QVERIFY that fails in here marks the test as failed but returns only from Grab(),
    // so the calling test carries on.
    static void Grab(QQuickWindow* window, const QString& name)
    {
        QCoreApplication::processEvents();
        QTest::qWait(150);
        QVERIFY(QmlTestSupport::SaveScreenshot(window->grabWindow(), name));
    }

    static void Click(QQuickItem* item) { QmlTestSupport::ClickCentre(item); }

private slots:
    void initTestCase()
    {
        QVERIFY(QmlTestSupport::PrepareForPages());
        // Type registration is global to the process and outlives the engines, so once is enough,
        // but it must come before the first component that imports the module. QML can then read
        // the enum values of CLogMessage, while trying to create one gives the message passed
        // here.
        qmlRegisterUncreatableType<CLogMessage>("Quvexal.CLogMessage", 1, 0, "LogMessageLevel",
                                                QStringLiteral("Cannot create LogMessageLevel in QML"));
        QmlTestSupport::TakeWarnings();
    }

    // The locale is process-wide and some tests switch it to German, so it is put back before
    // every row; otherwise the result of a test would depend on the one before it and on the
    // machine's own locale. The last line drops whatever the setup raised, so that it is not
    // charged to the test.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CreateEngine();
        QmlTestSupport::TakeWarnings();
    }

    // Objects released with deleteLater() are not destroyed by a plain processEvents() call, so
    // their DeferredDelete events are sent explicitly. Without that they would live on into the
    // next row and could raise their warnings there.
    void cleanup()
    {
        m_engine.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The rows come from the bundle itself, so a QML file added to the resources is tested without
    // a change here.
    void everyFileLoadsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("url");
        QDirIterator it(QStringLiteral(":/Resources"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) files << it.next();
        // Sorting gives the rows the same order on every run, whatever order the iterator
        // delivers.
        files.sort();
        // Without this check a missing or nearly empty bundle would give few rows or none, and
        // nothing would be left to fail.
        QVERIFY(files.size() > 20);
        // The iterator returns paths such as ":/Resources/MainWindow.qml". Dropping two characters
        // gives the row name "Resources/MainWindow.qml", and putting "qrc" in front gives the URL
        // "qrc:/Resources/MainWindow.qml" that the engine loads.
        for (const QString& file : qAsConst(files))
            QTest::newRow(qPrintable(file.mid(2))) << QStringLiteral("qrc") + file;
    }

    // Takes the warnings twice: once after the object has lived for 50 ms, which covers its first
    // bindings and short timers, and once after it is gone, because bindings can run again while
    // the objects they read are being torn down. The second message list therefore points to
    // teardown and not to loading.
    void everyFileLoadsWithoutWarnings()
    {
        QFETCH(QString, url);
        QScopedPointer<QQuickWindow> host;
        QScopedPointer<QObject> object(Create(url, host));
        QVERIFY2(object, qPrintable(url));
        QTest::qWait(50);
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        // The object goes before its host window, and the deferred deletions are carried out at
        // once, so that all warnings of the teardown are in before the second TakeWarnings().
        object.reset();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList late = QmlTestSupport::TakeWarnings();
        QVERIFY2(late.isEmpty(), qPrintable(late.join(QLatin1Char('\n'))));
    }

    // Every case runs under an English and a German default locale with the same expectations:
    // both comma and point are read as the decimal mark, and the shown text always uses a point.
    // Where editDone is false, the input column holds a filler of -1.0 that the test does not
    // compare.
    void valueFieldParsing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("integerField");
        QTest::addColumn<int>("precision");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editDone");
        QTest::addColumn<double>("input");
        QTest::addColumn<QString>("finalText");
        QTest::addColumn<bool>("rangeValid");

        for (const QString& locale : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
            const QByteArray l = locale.toLatin1();
            QTest::newRow(l + " comma") << locale << false << 3 << 2.0 << "2.000"
                                        << "1,5" << true << 1.5 << "1.500" << true;
            QTest::newRow(l + " point") << locale << false << 3 << 2.0 << "2.000"
                                        << "1.5" << true << 1.5 << "1.500" << true;
            // The number handed on is the rounded one the user sees, not the one typed: at one
            // decimal, 0.26 becomes 0.3 both as text and as valueInput.
            QTest::newRow(l + " rounded as shown") << locale << false << 1 << 2.0 << "2.0"
                                                   << "0.26" << true << 0.3 << "0.3" << true;
            // With a precision of -1 the field goes by significant digits instead of decimals.
            // Five are kept here: 3,14159 becomes 3.1416, while 12.345 has just five and is shown
            // whole.
            QTest::newRow(l + " significant digits") << locale << false << -1 << 12.345 << "12.345"
                                                     << "3,14159" << true << 3.1416 << "3.1416" << true;
            // Text that is no number reports no edit, and the field goes back to showing its
            // value, 4.25. The empty row below expects the same.
            QTest::newRow(l + " not a number") << locale << false << 2 << 4.25 << "4.25"
                                               << "abc" << false << -1.0 << "4.25" << true;
            QTest::newRow(l + " empty") << locale << false << 2 << 4.25 << "4.25"
                                        << "" << false << -1.0 << "4.25" << true;
            // Being readable and being in range are separate results: -1 is a finished edit that
            // is formatted to "-1.00" and handed on, but rangeValid turns false. Zero behaves the
            // same way in the next row, so the lower limit itself is excluded.
            QTest::newRow(l + " out of range") << locale << false << 2 << 4.25 << "4.25"
                                               << "-1" << true << -1.0 << "-1.00" << false;
            QTest::newRow(l + " zero out of range") << locale << false << 2 << 4.25 << "4.25"
                                                    << "0" << true << 0.0 << "0.00" << false;
            // An integer field does not apply the five-digit rule of precision -1: all seven
            // digits of 1234567 survive, without group separators.
            QTest::newRow(l + " exact integer") << locale << true << -1 << 1000000.0 << "1000000"
                                                << "1234567" << true << 1234567.0 << "1234567" << true;
            // A fraction typed into an integer field is rounded, not refused: 7,6 gives 8.
            QTest::newRow(l + " integer rounds") << locale << true << -1 << 10.0 << "10"
                                                 << "7,6" << true << 8.0 << "8" << true;
        }
    }

    void valueFieldParsing()
    {
        QFETCH(QString, locale);
        QFETCH(bool, integerField);
        QFETCH(int, precision);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(bool, editDone);
        QFETCH(double, input);
        QFETCH(QString, finalText);
        QFETCH(bool, rangeValid);

        // The default locale has to be in place before the field is created, so that everything
        // the field sets up at creation already uses it.
        QLocale::setDefault(QLocale(locale));
        QScopedPointer<QQuickWindow> host;
        QScopedPointer<QObject> field(Create(QStringLiteral("qrc:/Resources/Controls/ZLCValueField.qml"), host));
        QVERIFY(field);
        // Kind and precision are set before the value, so the text compared below was formed under
        // the row's own settings. The first two comparisons fix the starting state: the value
        // formatted and in range.
        field->setProperty("integerValueField", integerField);
        field->setProperty("precision", precision);
        field->setProperty("value", value);
        QCOMPARE(field->property("text").toString(), shown);
        QCOMPARE(field->property("rangeValid").toBool(), true);

        // Setting the text and calling finishEdit() checks the parsing alone, without window focus
        // or key events; valueFieldTypedByKeyboard() covers the way through real keys.
        field->setProperty("text", typed);
        QVERIFY(QMetaObject::invokeMethod(field.data(), "finishEdit"));
        QCOMPARE(field->property("valueEditDone").toBool(), editDone);
        // For these rows formatValid must equal editDone, since the only refused texts are ones
        // that cannot be read as a number. A readable number that is refused for its size keeps
        // formatValid true, as the next test shows.
        QCOMPARE(field->property("formatValid").toBool(), editDone);
        QCOMPARE(field->property("text").toString(), finalText);
        if (editDone) {
            QCOMPARE(field->property("valueInput").toDouble(), input);
            QCOMPARE(field->property("rangeValid").toBool(), rangeValid);
            // With a readable format, valid depends on the range alone.
            QCOMPARE(field->property("valid").toBool(), rangeValid);
        }
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings while editing");
    }

    // What the field cannot show exactly is never reported; a field without focus shows its
    // value again at once (with focus, see the settings page test).
    void valueFieldRefusesWhatItCannotHold_data()
    {
        QTest::addColumn<bool>("integerField");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reported");

        // "inf" is accepted as a number by common conversions to double, so the field has to
        // refuse it separately.
        QTest::newRow("infinity") << false << 2 << "inf" << false;
        QTest::newRow("60 digits") << false << -1 << "123456789012345678901234567890123456789012345678901234567890"
                                   << false;
        // The limit is 15 integer digits, the number of decimal digits a double is sure to keep.
        // This row has 16 and is refused; 999999999999999 in the next row has 15 and passes.
        QTest::newRow("16 integer digits") << false << 2 << "1234567890123456" << false;
        QTest::newRow("15 integer digits") << false << 0 << "999999999999999" << true;
        // The same limit from its other side for integer fields: 1000000000000000 is just one more
        // than the largest accepted number, 999999999999999.
        QTest::newRow("whole number of 16 digits") << true << -1 << "1000000000000000" << false;
        QTest::newRow("whole number of 15 digits") << true << -1 << "999999999999999" << true;
    }

    // Each row starts from the value 4.0 and types a number that is either reported unchanged or
    // refused as a whole. Nothing in between is allowed, such as a shortened or rounded number.
    void valueFieldRefusesWhatItCannotHold()
    {
        QFETCH(bool, integerField);
        QFETCH(int, precision);
        QFETCH(QString, typed);
        QFETCH(bool, reported);

        QScopedPointer<QQuickWindow> host;
        QScopedPointer<QObject> field(Create(QStringLiteral("qrc:/Resources/Controls/ZLCValueField.qml"), host));
        QVERIFY(field);
        field->setProperty("integerValueField", integerField);
        field->setProperty("precision", precision);
        field->setProperty("value", 4.0);
        // The text for 4.0 differs with the row's precision, so it is read from the field rather
        // than written into the table.
        const QString shown = field->property("text").toString();
        field->setProperty("text", typed);
        QVERIFY(QMetaObject::invokeMethod(field.data(), "finishEdit"));
        QCOMPARE(field->property("valueEditDone").toBool(), reported);
        // A refused number was still readable, so formatValid stays true in both cases, unlike for
        // "abc" in the parsing test.
        QCOMPARE(field->property("formatValid").toBool(), true);
        if (reported) {
            // The accepted rows have no fraction and show no decimals, so the text must come back
            // character for character as typed.
            QCOMPARE(field->property("text").toString(), typed);
            QCOMPARE(field->property("valueInput").toDouble(), typed.toDouble());
        } else {
            QCOMPARE(field->property("text").toString(), shown);
            // With the old value back in the field, the range is judged by 4.0 again and not by
            // the refused number.
            QCOMPARE(field->property("rangeValid").toBool(), true);
        }
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings while editing");
    }

    void valueFieldTypedByKeyboard()
    {
        // In German the point is a group separator, so a plain locale conversion could read "1.5"
        // as 15. The test expects 1.5.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QScopedPointer<QQuickWindow> host;
        QScopedPointer<QObject> field(Create(QStringLiteral("qrc:/Resources/Controls/ZLCValueField.qml"), host));
        QVERIFY(field);
        // Focus and key events reach the items only once the window is exposed and active, so both
        // are awaited before the click.
        QVERIFY(QTest::qWaitForWindowExposed(host.data()));
        host->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(host.data()));
        field->setProperty("precision", 2);
        field->setProperty("value", 12.5);
        auto* textField = qvariant_cast<QQuickItem*>(field->property("textField"));
        QVERIFY(textField);
        Click(textField);
        QVERIFY(textField->hasActiveFocus());
        // Focus selects everything, so typing replaces the text.
        TypeText(host.data(), QStringLiteral("1.5"));
        // Return is what ends the edit here; the test never calls finishEdit() itself. The text is
        // then reformatted to the two decimals set above, "1.50".
        QTest::keyClick(host.data(), Qt::Key_Return);
        QCOMPARE(field->property("valueEditDone").toBool(), true);
        QCOMPARE(field->property("valueInput").toDouble(), 1.5);
        QCOMPARE(field->property("text").toString(), QStringLiteral("1.50"));
    }

    // Every face the pages draw text with gives the micro sign the descender of a Greek mu,
    // so that "µT" is never read as "uT".
    void microSignHasItsDescender_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::newRow("letters, regular") << QStringLiteral("QVN Oxygen") << int(QFont::Normal);
        QTest::newRow("letters, bold") << QStringLiteral("QVN Oxygen") << int(QFont::Bold);
        QTest::newRow("letters, light") << QStringLiteral("QVN Oxygen") << int(QFont::Light);
        QTest::newRow("numbers") << QStringLiteral("Oxygen Mono") << int(QFont::Normal);
    }

    // Draws "u" and the micro sign with the same face and compares the ink under the baseline.
    // Both glyphs look alike above it, so only a descender makes the difference.
    void microSignHasItsDescender()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFont font(family);
        font.setWeight(weight);
        // A size in pixels does not depend on the display's resolution, so the pixel counts below
        // mean the same on every machine.
        font.setPixelSize(64);
        // The family may carry its foundry ("QVN Oxygen [newt]"): its light face comes from another.
        QVERIFY2(QFontInfo(font).family().startsWith(family), qPrintable(QFontInfo(font).family()));
        // Font matching silently falls back to a near face when the wanted one is missing. Without
        // this check the light and bold rows could pass by drawing the regular face.
        QCOMPARE(QFontInfo(font).weight(), weight);
        // Dark pixels of one character drawn on a white square, counted below its baseline.
        const auto inkBelowBaseline = [&font](const QString& text) {
            constexpr int kBaseline = 90;
            QImage image(160, 160, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(20, kBaseline, text);
            painter.end();
            int ink = 0;
            // Counting starts three rows below the baseline, at row 93 of 160, which leaves out
            // the slight overshoot of round letters and the soft edge of antialiasing. Only pixels
            // darker than mid grey count.
            for (int y = kBaseline + 3; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
                }
            }
            return ink;
        };
        // The control measurement: "u" must leave nothing in the counted area, which shows that
        // the ink found for the micro sign comes from its descender.
        QCOMPARE(inkBelowBaseline(QStringLiteral("u")), 0);
        QVERIFY2(inkBelowBaseline(QStringLiteral("\u00B5")) >= 10,
                 qPrintable(QString::number(inkBelowBaseline(QStringLiteral("\u00B5")))));
        // The unit text must begin with U+00B5, the character just drawn. The Greek letter mu,
        // U+03BC, looks the same but is another glyph, which this test has not examined.
        QCOMPARE(CUnits::GetUnitText(CUnits::MICRO_TESLA).at(0), QChar(0x00B5));
    }

    void commonControls()
    {
        QScopedPointer<QQuickWindow> host;
        // The gallery is a QML file of the test directory, loaded by file URL rather than from the
        // bundle. Its root object hands out the controls through properties, which child() reads
        // by name; an unknown name gives null.
        QScopedPointer<QObject> gallery(
            Create(QUrl::fromLocalFile(QStringLiteral(QUVEXAL_QML_TEST_DIR "/ControlsGallery.qml")).toString(), host));
        QVERIFY(gallery);
        host->resize(900, 560);
        QVERIFY(QTest::qWaitForWindowExposed(host.data()));
        auto child = [&](const char* name) { return qvariant_cast<QObject*>(gallery->property(name)); };

        // Combo boxes over maps show "first"; plain lists show their entries.
        QCOMPARE(child("unitCombo")->property("currentText").toString(), QStringLiteral("0.1"));
        QCOMPARE(child("unitCombo")->property("count").toInt(), 3);
        QCOMPARE(child("plainCombo")->property("currentText").toString(), QStringLiteral("mT"));

        // Table values: fixed decimals without group separators, the utility formats, " --" for none.
        QCOMPARE(child("tableValue")->property("text").toString(), QStringLiteral("1234.57"));
        // The expected text comes from the same fake the QML sees as Utils, so this checks that
        // the control uses that format, not what the format looks like.
        QCOMPARE(child("alignedValue")->property("text").toString(), m_utils->doubleToStringPointAlignment(0.5));
        QCOMPARE(child("significantValue")->property("text").toString(), QStringLiteral("12.35"));
        QCOMPARE(child("emptyValue")->property("text").toString(), QStringLiteral(" --"));

        // Button texts are shown whole at the default size, not cut off with an ellipsis.
        for (const char* name : {"longActionButton", "longTextButton"}) {
            // The text items inside a button have no known names, so they are recognised by having
            // a "truncated" property. The checked flag keeps the test from passing when a button
            // contains no such item at all.
            const QList<QQuickItem*> texts = child(name)->findChildren<QQuickItem*>();
            bool checked = false;
            for (const QQuickItem* text : texts) {
                if (text->property("truncated").isValid()) {
                    QVERIFY2(!text->property("truncated").toBool(), name);
                    checked = true;
                }
            }
            QVERIFY2(checked, name);
        }

        // A click on the label toggles the check box.
        QObject* checkBox = child("checkBox");
        QCOMPARE(checkBox->property("checked").toBool(), false);
        // The label is reached by position, as the first child of the check box's first child.
        // Rearranging the control's inner items requires a change here.
        auto* label = qobject_cast<QQuickItem*>(checkBox)->childItems().first()->childItems().first();
        Click(label);
        QCOMPARE(checkBox->property("checked").toBool(), true);

        // The selectors hand back local paths, escapes decoded.
        // The folder dialog opens in the folder set; a cancelled one changes nothing.
        QObject* folder = child("folderSelector");
        QCOMPARE(folder->property("path").toString(), QStringLiteral("-"));
        // The signal is declared in QML and has no C++ member to point to, so the string form with
        // SIGNAL() is needed.
        QSignalSpy chosen(folder, SIGNAL(folderChosen(QString)));
        auto* folderButton = qvariant_cast<QQuickItem*>(folder->property("button"));
        Click(folderButton);
        // The request is recorded as title and starting folder. No answer has been set at this
        // point, which stands for a cancelled dialog: the path stays "-" and folderChosen is not
        // emitted.
        QCOMPARE(m_utils->folderRequests,
                 QStringList{QStringLiteral("Default storage location | /home/field/Documents")});
        QCOMPARE(folder->property("path").toString(), QStringLiteral("-"));
        QCOMPARE(chosen.count(), 0);
        // With an answer set, the same click now acts as an accepted dialog and must emit
        // folderChosen exactly once, with the path as its argument.
        m_utils->folderAnswer = QStringLiteral("/home/field/Field data");
        Click(folderButton);
        QCOMPARE(folder->property("path").toString(), QStringLiteral("/home/field/Field data"));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("/home/field/Field data"));
        QObject* file = child("fileSelector");
        QObject* fileDialog = qvariant_cast<QObject*>(file->property("dialog"));
        QCOMPARE(fileDialog->property("title").toString(), QStringLiteral("Select a limits file"));
        QCOMPARE(fileDialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("XML format (*.xml)")});
        // No file dialog is opened: the test sets its file and raises its accepted signal, which
        // runs the selector's handler. The URL carries the space in "ICNIRP 2010.xml" as %20, and
        // both filePath and fileName must have it back as a space.
        QVERIFY(
            fileDialog->setProperty("file", QUrl::fromLocalFile(QStringLiteral("/home/field/limits/ICNIRP 2010.xml"))));
        QVERIFY(QMetaObject::invokeMethod(fileDialog, "accepted"));
        QCOMPARE(file->property("filePath").toString(), QStringLiteral("/home/field/limits/ICNIRP 2010.xml"));
        QCOMPARE(file->property("fileName").toString(), QStringLiteral("ICNIRP 2010.xml"));

        Grab(host.data(), QStringLiteral("controls.png"));
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings in the controls");
    }

    void mainWindowLayoutAndMenus()
    {
        QScopedPointer<QQuickWindow> window(CreateMainWindow());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Quorvane Quvexal v" QUVEXAL_VERSION));
        QCOMPARE(window->minimumSize(), QSize(954, 698));
        // The test display (1920 x 1080) has room for the larger first size.
        QTRY_COMPARE(window->size(), QSize(1094, 838));
        // The view model must learn the size the window really took, and 1094 pixels of width
        // count as the large layout.
        QCOMPARE(m_mainViewModel->GetMainWindowHeight(), 838.0);
        QCOMPARE(m_mainViewModel->GetSmallWindowSize(), false);

        auto* loader = FindItem(window.data(), "pageLoader");
        QVERIFY(loader);
        QTRY_COMPARE(loader->property("status").toInt(), 1);  // Loader.Ready
        QVERIFY(loader->property("source").toString().endsWith(
            QLatin1String("Resources/Pages/InstrumentSelectionPage.qml")));
        Grab(window.data(), QStringLiteral("main-window.png"));

        // The large menu switches pages and marks the current one.
        auto* spectrum = FindItem(window.data(), "spectrumMenuButton");
        Click(spectrum);
        QCOMPARE(m_mainViewModel->calls, QStringList{QStringLiteral("SpectrumOperation")});
        QTRY_VERIFY(loader->property("source").toString().endsWith(QLatin1String("Pages/SpectrumPage.qml")));
        QTRY_COMPARE(spectrum->property("isCurrentPage").toBool(), true);
        // A click on the entry of the page already shown must not call the view model again, so
        // the number of calls stays at one.
        Click(spectrum);
        QCOMPARE(m_mainViewModel->calls.size(), 1);
        Click(FindItem(window.data(), "settingsButton"));
        Click(FindItem(window.data(), "helpButton"));
        Click(FindItem(window.data(), "instrumentSelectionButton"));
        QCOMPARE(m_mainViewModel->calls, (QStringList{QStringLiteral("SpectrumOperation"), QStringLiteral("Settings"),
                                                      QStringLiteral("help"), QStringLiteral("Connection")}));

        // A disabled mode disappears from the menu.
        auto* mapping = FindItem(window.data(), "mappingMenuButton");
        QVERIFY(mapping->isVisible());
        // The menu entry must follow the setting at once, with no event loop in between. The
        // setting stays off for the rest of the test, which is why the drawer's mapping entry is
        // expected to be hidden further down.
        m_settings->setEnableMappingMode(false);
        QVERIFY(!mapping->isVisible());

        // Narrow windows take the drawer layout, wide ones go back.
        window->resize(1000, 838);
        QTRY_COMPARE(m_mainViewModel->GetSmallWindowSize(), true);
        QTRY_VERIFY(!FindItem(window.data(), "mainMenu")->isVisible());
        // The drawer is looked up as a plain QObject because popups of Qt Quick Controls are not
        // items, and FindItem() would return null for them.
        auto* drawer = window->findChild<QObject*>(QStringLiteral("smallMenuDrawer"));
        QVERIFY(drawer);
        QTRY_COMPARE(drawer->property("visible").toBool(), true);
        QVERIFY(!FindItem(window.data(), "smallMappingMenuButton")->isVisible());
        // The page keeps the closed menu's width free on both sides.
        QTRY_COMPARE(loader->mapToScene(QPointF(0, 0)).x(), 1.0 + 60 + 10);
        // Worked out, the page starts at x = 71 (1 + 60 + 10) and is 858 wide (1000 - 2 - 140), so
        // the same 71 pixels stay free on the right.
        QCOMPARE(loader->width(), 1000.0 - 2 - 2 * (60 + 10));
        Grab(window.data(), QStringLiteral("main-window-small.png"));
        Click(FindItem(window.data(), "smallMenuToggle"));
        QCOMPARE(m_mainViewModel->GetPageMenuExpanded(), true);
        Grab(window.data(), QStringLiteral("main-window-small-expanded.png"));
        // Choosing an entry both switches the mode and folds the menu in again.
        Click(FindItem(window.data(), "smallMeterMenuButton"));
        QCOMPARE(m_mainViewModel->calls.last(), QStringLiteral("MeterOperation"));
        QCOMPARE(m_mainViewModel->GetPageMenuExpanded(), false);
        window->resize(1025, 838);
        QTRY_COMPARE(m_mainViewModel->GetSmallWindowSize(), false);
        QTRY_VERIFY(FindItem(window.data(), "mainMenu")->isVisible());

        // The window closes only when the view model allows it.
        window->close();
        QCOMPARE(m_mainViewModel->exitRequests, 1);
        QVERIFY(window->isVisible());
        m_mainViewModel->allowExit = true;
        window->close();
        QCOMPARE(m_mainViewModel->exitRequests, 2);
        QVERIFY(!window->isVisible());
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings in the main window");
    }

    void statusBarAndLogDialog()
    {
        m_mainViewModel->SetInstrumentModel(QStringLiteral("QVX-3A"));
        m_mainViewModel->SetInstrumentSerialNumber(QStringLiteral("0042-1187"));
        m_mainViewModel->SetInstrumentStatus(QStringLiteral("Connected"));
        m_mainViewModel->SetLastLogMessages(QStringLiteral("Warning: probe temperature above 60 °C"));
        // The lowest level lets every message through, so the counts further down depend on the
        // text filter alone.
        m_mainViewModel->m_proxy.SetMinLevel(0);
        m_mainViewModel->m_list.Add(0, QStringLiteral("CApplication::CApplication() // thread QThread(0x5581)"));
        m_mainViewModel->m_list.Add(
            1, QStringLiteral("Opening contextual help : file:///opt/quvexal/help/connection.html"));
        m_mainViewModel->m_list.Add(2, QStringLiteral("Warning: probe temperature above 60 °C"));
        m_mainViewModel->m_list.Add(
            3, QStringLiteral(
                   "Could not read the limits file /home/field/limits/ICNIRP-2010.xml: the root element is not LIMITS, "
                   "so no exposure limit is shown until another file is chosen"));
        m_mainViewModel->m_list.Add(4, QStringLiteral("Fatal: driver stopped answering"));
        // Adds "Block 1 received" to "Block 30 received" with levels 0, 1 and 2 in turn. Together
        // with the five messages above, the list holds more than it can show at once, which gives
        // the check for its end a meaning, and the numbers make the filter's result countable.
        for (int i = 0; i < 30; ++i) m_mainViewModel->m_list.Add(i % 3, QStringLiteral("Block %1 received").arg(i + 1));

        QScopedPointer<QQuickWindow> window(CreateMainWindow());
        QVERIFY(window);
        QTRY_COMPARE(window->size(), QSize(1094, 838));
        QObject* dialog = window->findChild<QObject*>(QStringLiteral("logDialog"));
        QVERIFY(dialog);
        Click(FindItem(window.data(), "openLogButton"));
        QTRY_COMPARE(dialog->property("opened").toBool(), true);
        QCOMPARE(dialog->property("width").toDouble(), 800.0);
        QCOMPARE(dialog->property("height").toDouble(), 500.0);
        auto* list = FindItem(window.data(), "logList");
        QVERIFY(list);
        // The dialog must open scrolled to the end, where the latest messages are.
        QTRY_COMPARE(list->property("atYEnd").toBool(), true);
        Grab(window.data(), QStringLiteral("log-dialog.png"));

        auto* search = FindItem(window.data(), "logSearchField");
        Click(search);
        TypeText(window.data(), QStringLiteral("BLOCK 2"));
        QCOMPARE(m_mainViewModel->m_proxy.m_filter, QStringLiteral("BLOCK 2"));
        // The filter is applied once per key, and "BLOCK 2" has seven characters including the
        // space. Any further call, for instance on opening the dialog, would break this count.
        QCOMPARE(m_mainViewModel->m_proxy.filterCalls, 7);
        // The match ignores case, as the messages say "Block". "Block 12" is not among them,
        // because the 2 has to follow the space directly: one match for 2 and ten for 20 to 29
        // make 11.
        QCOMPARE(list->property("count").toInt(), 11);  // "Block 2", "Block 20" .. "Block 29"
        Grab(window.data(), QStringLiteral("log-dialog-filtered.png"));

        QObject* levelCombo = window->findChild<QObject*>(QStringLiteral("logLevelCombo"));
        QVERIFY(levelCombo);
        QCOMPARE(levelCombo->property("currentIndex").toInt(), 0);
        // The level is changed in the proxy and not in the combo box, so this checks that the box
        // follows its model. Its index equals the level, 0 before and 3 after.
        m_mainViewModel->m_proxy.SetMinLevel(3);
        QCOMPARE(levelCombo->property("currentIndex").toInt(), 3);

        QTest::keyClick(window.data(), Qt::Key_Escape);
        QTRY_COMPARE(dialog->property("visible").toBool(), false);
        m_mainViewModel->allowExit = true;
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings in the log dialog");
    }

    // Tab reaches the page menu, the page's tabs and the buttons of the settings and status
    // bars, and each shows that it has the focus.
    void keyboardReachesAndMarksEveryButton()
    {
        QScopedPointer<QQuickWindow> window(CreateMainWindow());
        QVERIFY(window);
        QTRY_COMPARE(window->size(), QSize(1094, 838));
        // The page is loaded apart from the window; without this wait the walk could begin before
        // its tabs exist.
        QTRY_VERIFY(FindItem(window.data(), "instrumentTab"));
        QStringList marked;
        // Forty steps are meant to lead through the whole focus chain, so adding many controls may
        // call for more. Items without a focusFrame are passed over, but a frame that exists must
        // be visible while its item has the focus.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(window.data(), Qt::Key_Tab);
            QQuickItem* focus = window->activeFocusItem();
            QVERIFY(focus);
            if (auto* frame = focus->findChild<QQuickItem*>(QStringLiteral("focusFrame"))) {
                QVERIFY2(frame->isVisible(), qPrintable(focus->objectName()));
                if (!marked.contains(focus->objectName())) {
                    marked << focus->objectName();
                }
            }
            if (focus->objectName() == QLatin1String("instrumentTab")) {
                Grab(window.data(), QStringLiteral("main-window-tab-focus.png"));
            }
        }
        // Names the buttons that must have been met. On failure the message lists those that were,
        // which shows where the chain breaks off.
        for (const char* name :
             {"meterMenuButton", "spectrumMenuButton", "acAnalysisMenuButton", "mappingMenuButton", "instrumentTab",
              "serialSettingsTab", "settingsButton", "helpButton", "instrumentSelectionButton", "openLogButton"}) {
            QVERIFY2(marked.contains(QLatin1String(name)), qPrintable(marked.join(QLatin1String(", "))));
        }
        // Space presses the focused button, as a click would.
        while (window->activeFocusItem()->objectName() != QLatin1String("helpButton")) {
            QTest::keyClick(window.data(), Qt::Key_Tab);
        }
        QTest::keyClick(window.data(), Qt::Key_Space);
        QCOMPARE(m_mainViewModel->calls.last(), QStringLiteral("help"));
        // A click does not leave a focus mark.
        Click(FindItem(window.data(), "spectrumMenuButton"));
        QTRY_VERIFY(!FindItem(window.data(), "spectrumMenuButton")
                         ->findChild<QQuickItem*>(QStringLiteral("focusFrame"))
                         ->isVisible());
        m_mainViewModel->allowExit = true;
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings while walking by keyboard");
    }

    // A page just shown takes the keyboard focus on its first control and shows it, whether it
    // came with the window or from the menu.
    void pageSwitchFocusesThePage()
    {
        QScopedPointer<QQuickWindow> window(CreateMainWindow());
        QVERIFY(window);
        auto* loader = FindItem(window.data(), "pageLoader");
        QVERIFY(loader);
        // Gives the name of the focused item if it lies within the current page and shows its
        // focus, otherwise an empty string. "(unnamed)" keeps a focused item without objectName
        // apart from that failure. The page is read from the loader on every call, because
        // switching pages replaces the item.
        const auto focusInPage = [&]() -> QString {
            QQuickItem* page = qvariant_cast<QQuickItem*>(loader->property("item"));
            QQuickItem* focus = window->activeFocusItem();
            if (page == nullptr || focus == nullptr || !focus->property("visualFocus").toBool()) {
                return QString();
            }
            // Walks up the visual parents, since the focused control may be nested at any depth
            // inside the page.
            for (QQuickItem* item = focus; item; item = item->parentItem()) {
                if (item == page) {
                    return focus->objectName().isEmpty() ? QStringLiteral("(unnamed)") : focus->objectName();
                }
            }
            return QString();
        };
        QTRY_VERIFY(!focusInPage().isEmpty());
        Click(FindItem(window.data(), "spectrumMenuButton"));
        // Waiting for the new source first matters: the old page still has the focus right after
        // the click and could satisfy the next check.
        QTRY_VERIFY(loader->property("source").toString().endsWith(QLatin1String("Pages/SpectrumPage.qml")));
        QTRY_VERIFY(!focusInPage().isEmpty());
        // The click may have given the menu button the focus, so the new page must have taken it
        // over.
        QVERIFY(!FindItem(window.data(), "spectrumMenuButton")->hasActiveFocus());
        m_mainViewModel->allowExit = true;
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings while switching pages");
    }

    void statusBarInfoFollowsTheWindowWidth()
    {
        QScopedPointer<QQuickWindow> window(CreateMainWindow());
        QVERIFY(window);
        QTRY_COMPARE(window->size(), QSize(1094, 838));
        auto* column = FindItem(window.data(), "infoColumn");
        QVERIFY(column);
        auto* info = qvariant_cast<QQuickItem*>(column->property("valueItem"));
        QVERIFY(info);

        // The logger ends every line with a line break; a short line still shows whole.
        m_mainViewModel->SetLastLogMessages(
            QStringLiteral("[WARN] 2026-12-19T05:40:02.114 - Probe QS24-01187 too warm\n"));
        // A line break at the end must not count as a second line, which would make a short
        // message appear cut off.
        QTRY_COMPARE(info->property("truncated").toBool(), false);
        QCOMPARE(info->property("lineCount").toInt(), 1);
        Grab(window.data(), QStringLiteral("status-bar-short.png"));

        // A long line is cut at the column's width, and shows more once the window grows.
        const QString longLine = QStringLiteral(
            "[WARN] 2026-12-19T05:40:02.114 - The limits file /home/field/limits/site-survey.xml names "
            "a band above the instrument's range; the band is left out\n");
        m_mainViewModel->SetLastLogMessages(longLine);
        QTRY_COMPARE(info->property("truncated").toBool(), true);
        // The width is kept for comparison. The window grows by 806 pixels, from 1094 to 1900, and
        // the column must receive more than 500 of them.
        const double narrow = info->width();
        window->resize(1900, 838);
        QTRY_VERIFY(info->width() > narrow + 500);
        QTRY_COMPARE(info->property("truncated").toBool(), false);
        // Not being truncated is not enough, as text could also run past its item; the drawn width
        // must stay within the column.
        QVERIFY(info->property("contentWidth").toDouble() <= info->width());
        Grab(window.data(), QStringLiteral("status-bar-wide.png"));
        // Going back to the first size must cut the line again, so the width has to follow the
        // window in both directions.
        window->resize(1094, 838);
        QTRY_COMPARE(info->property("truncated").toBool(), true);
        QVERIFY(info->property("contentWidth").toDouble() <= info->width());
        m_mainViewModel->allowExit = true;
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings in the status bar");
    }

    void newVersionDialogSkipsVersion()
    {
        QScopedPointer<QQuickWindow> unused;
        // The root of this file is a window, so Create() leaves the host empty. The QPointer does
        // not own the dialog; it turns null if the dialog is destroyed while the test is still
        // using it.
        QPointer<QQuickWindow> dialog(qobject_cast<QQuickWindow*>(
            Create(QStringLiteral("qrc:/Resources/Widgets/NewSoftwareVersionDialog.qml"), unused)));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        QCOMPARE(dialog->title(), QStringLiteral("Software update available"));
        QCOMPARE(dialog->width(), 400);
        QVERIFY(dialog->flags() & Qt::Dialog);
        QCOMPARE(FindItem(dialog.data(), "versionText")->property("text").toString(),
                 QStringLiteral("The new version 1.3.0 of this software is available."));
        // Only the visible part of the link is compared, from the ">" that ends the opening tag:
        // the bare host name, without the scheme and path of SoftwareUpdateWebsite.
        QVERIFY(FindItem(dialog.data(), "websiteText")
                    ->property("text")
                    .toString()
                    .contains(QLatin1String(">www.quorvane.example</a> to get the latest version.")));
        Grab(dialog.data(), QStringLiteral("new-version-dialog.png"));
        Click(FindItem(dialog.data(), "skipVersionButton"));
        // Skipping must hand over the offered version, the NewVersion of the context, and then
        // close the dialog.
        QCOMPARE(m_mainViewModel->ignoredVersions, QStringList{QStringLiteral("1.3.0")});
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "warnings in the new-version dialog");
    }
};

// Supplies main() with the application object that windows and fonts need, then runs the slots of
// the class. The moc file is included below because a class with Q_OBJECT defined in a .cpp file
// needs its generated code in the same translation unit.
QTEST_MAIN(tst_QmlResources)
#include "tst_QmlResources.moc"
