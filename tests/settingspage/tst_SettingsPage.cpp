// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page of the resource bundle over the real view model, settings object and
// settings file, driven with the mouse and keyboard on a virtual display.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "app/CApplication.h"
#include "app/CDesktopDialogProvider.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/CUtils.h"
#include "presentation/settings/CSettingsPageViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/common/QmlTestSupport.h"
#include "tests/common/TestFiles.h"

namespace {

const QString kAppDir = QStringLiteral("/opt/quvexal/bin");
const QString kRestartBox =
    QStringLiteral("Restart application | Please restart the application to apply the new settings");

using TestFiles::ReadSettingsFile;
using TestFiles::Snapshot;

}  // namespace

class tst_SettingsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CScriptedDialogs> m_dialogs;
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<CUtils> m_utils;
    std::unique_ptr<CSettingsPageViewModel> m_viewModel;
    std::unique_ptr<CQmlPageHost> m_host;

    // Opens the page as the main view model does: view model first, then the QML.
    void OpenPage()
    {
        m_viewModel = std::make_unique<CSettingsPageViewModel>();
        m_host = std::make_unique<CQmlPageHost>();
        QQmlContext* context = m_host->Context();
        context->setContextProperty(QStringLiteral("SettingsPageViewModel"), m_viewModel.get());
        context->setContextProperty(QStringLiteral("ActivePageViewModel"), m_viewModel.get());
        context->setContextProperty(QStringLiteral("Settings"), m_settings.get());
        context->setContextProperty(QStringLiteral("Utils"), m_utils.get());
        CApplication::SetIdentityProperties(context);

        m_host->Show(QUrl(QStringLiteral("qrc:/Resources/Pages/SettingsPage.qml")), QSize(820, 700));
    }

    // Leaves the page as the main view model does: the QML goes first, the view model later.
    void LeavePage()
    {
        m_host.reset();
        m_viewModel.reset();
        QCoreApplication::processEvents();
    }

    QQuickItem* Find(const char* name) const
    {
        QQuickItem* item = m_host->Page()->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item) {
            qWarning("no item %s", name);
        }
        return item;
    }

    // The flickable of the option list.
    QQuickItem* OptionList() const { return Find("settingsPath")->property("contentItem").value<QQuickItem*>(); }

    // Scrolls the option list until the item is in view, then clicks its centre.
    void Click(QQuickItem* item)
    {
        QVERIFY(item);
        QQuickItem* list = OptionList();
        QVERIFY(list);
        if (list->isAncestorOf(item)) {
            auto* content = list->property("contentItem").value<QQuickItem*>();
            const double y = item->mapToItem(content, QPointF(0, item->height() / 2)).y();
            const double range = list->property("contentHeight").toDouble() - list->height();
            list->setProperty("contentY", qBound(0.0, y - list->height() / 2, qMax(0.0, range)));
            QCoreApplication::processEvents();
        }
        QmlTestSupport::ClickCentre(item);
    }

    // Types `text` into a number row and finishes the edit with Return.
    void TypeInto(const char* rowName, const QString& text)
    {
        QQuickItem* row = Find(rowName);
        QVERIFY(row);
        auto* field = row->property("field").value<QQuickItem*>();
        QVERIFY(field);
        auto* textField = field->property("textField").value<QQuickItem*>();
        Click(textField);
        QVERIFY(textField->hasActiveFocus());
        for (const QChar c : text) {
            QTest::keyClick(m_host->Window(), c.toLatin1());
        }
        QTest::keyClick(m_host->Window(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Replaces the text of the focused field by `text` and finishes the edit with Return.
    void Retype(const QString& text)
    {
        QTest::keyClick(m_host->Window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text) {
            QTest::keyClick(m_host->Window(), c.toLatin1());
        }
        QTest::keyClick(m_host->Window(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Whether the item lies wholly in the visible part of the option list (or outside it).
    bool InView(const QQuickItem* item) const
    {
        const QQuickItem* list = OptionList();
        if (!list->isAncestorOf(item)) {
            return true;
        }
        const QRectF shown = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
        return shown.top() >= 0 && shown.bottom() <= list->height();
    }

    // The objectName of the item or of its nearest ancestor that has one.
    static QString NamedAncestor(const QQuickItem* item)
    {
        for (; item; item = item->parentItem()) {
            if (!item->objectName().isEmpty()) {
                return item->objectName();
            }
        }
        return {};
    }

    static QModelIndex FindRow(const QListView* list, const QString& name)
    {
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (index.data().toString() == name) {
                return index;
            }
        }
        return {};
    }

    QQuickItem* CheckBoxOf(const char* name)
    {
        QQuickItem* item = Find(name);
        return item ? item->property("checkBox").value<QQuickItem*>() : nullptr;
    }

    void Grab(const QString& name)
    {
        QTest::qWait(100);
        QVERIFY(QmlTestSupport::SaveScreenshot(m_host->Window()->grabWindow(), name));
    }

    void ScrollTo(double fraction)
    {
        QQuickItem* list = OptionList();
        const double range = list->property("contentHeight").toDouble() - list->height();
        list->setProperty("contentY", qMax(0.0, range * fraction));
    }

private slots:
    void initTestCase() { QVERIFY(QmlTestSupport::PrepareForPages()); }

    void init()
    {
        QFile::remove(CSettings::SettingsFilePath());
        m_dialogs = std::make_unique<CScriptedDialogs>();
        m_settings = std::make_unique<CSettings>(kAppDir);
        m_utils = std::make_unique<CUtils>();
        CSettingsPageViewModel::SetSettings(m_settings.get());
        QmlTestSupport::TakeWarnings();
    }

    void cleanup()
    {
        LeavePage();
        CSettingsPageViewModel::SetSettings(nullptr);
        m_utils.reset();
        m_settings.reset();
        m_dialogs.reset();
        const QStringList warnings = QmlTestSupport::TakeWarnings();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void openingAndLeavingUntouchedChangesNothing_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("first start") << false;
        QTest::newRow("saved non-default settings") << true;
    }

    void openingAndLeavingUntouchedChangesNothing()
    {
        QFETCH(bool, withFile);
        if (withFile) {
            m_settings->setEnableMeterMode(false);
            m_settings->setMeter3DCameraPreset(QtDataVisualization::Q3DCamera::CameraPresetLeftHigh);
            m_settings->setMapping3DCameraPreset(QtDataVisualization::Q3DCamera::CameraPresetDirectlyBelow);
            m_settings->setMapping2DPlotHorizontalAxisType(CSettings::e_HorizAxisIsTime);
            m_settings->setMapping3DZoomLevel(33.5);
            m_settings->setSaveRecordingsAsCsv(true);
            m_settings->setLogMaxHistoryCount(4000000000u);
            m_settings->setMappingMaxMeasurementCount(123456789012ULL);
            QVERIFY(m_settings->WriteSettingsFile());
        }
        const QByteArray fileBefore = ReadSettingsFile();
        const QVariantMap settingsBefore = Snapshot(*m_settings);

        OpenPage();
        QTest::qWait(100);
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
        QCOMPARE(Snapshot(*m_settings), settingsBefore);
        if (withFile) {
            QCOMPARE(Find("meter3DSection")->isVisible(), false);
            QCOMPARE(Find("mapping2DHorizontalAxisComboBox")->property("currentText").toString(),
                     QStringLiteral("Time"));
            auto* lines = Find("logMaxHistoryCountRow")->property("field").value<QObject*>();
            QCOMPARE(lines->property("text").toString(), QStringLiteral("4000000000"));
        }
        LeavePage();

        QCOMPARE(Snapshot(*m_settings), settingsBefore);
        QCOMPARE(ReadSettingsFile(), fileBefore);
        QVERIFY(m_dialogs->messages.isEmpty());
        QVERIFY(m_dialogs->questions.isEmpty());
    }

    void editSaveAndRestoreDefaults()
    {
        OpenPage();
        QCOMPARE(Find("aboutNameText")->property("text").toString(),
                 QStringLiteral("Quorvane Quvexal v" QUVEXAL_VERSION));
        const QString legal = Find("legalText")->property("text").toString();
        QVERIFY2(legal.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())), qPrintable(legal));
        QVERIFY(legal.contains(QLatin1String("GNU Lesser General Public License, version 3")));
        QVERIFY(legal.contains(QLatin1String("sources.debian.org")));
        // Every third-party part is named, and the licence texts it points to ship with the build.
        const QString thirdParty = Find("thirdPartyText")->property("text").toString();
        for (const char* part : {"libcurl", "FFTW", "Oxygen Sans", "Open Sans Light (Apache License 2.0)",
                                 "Oxygen Mono", "\"licenses\""}) {
            QVERIFY2(thirdParty.contains(QLatin1String(part)), part);
        }
        // Eigen serves the tests only; the program neither carries nor links it.
        QVERIFY2(!thirdParty.contains(QLatin1String("Eigen")), qPrintable(thirdParty));
        for (const char* licence : {"LICENSE", "LICENSE-Oxygen.txt", "LICENSE-OpenSans.txt"}) {
            QVERIFY2(QFileInfo(QStringLiteral(QUVEXAL_BIN_DIR "/licenses/") + QLatin1String(licence)).size() > 1000,
                     licence);
        }
        Grab(QStringLiteral("settings-page-top.png"));

        // The CSV box: in force at once, and the page is unsaved.
        Click(CheckBoxOf("saveRecordingsAsCsvCheckBox"));
        QCOMPARE(m_settings->SaveRecordingsAsCsv(), true);
        QCOMPARE(m_viewModel->HasUnsavedParameter(), true);

        // "Lines in log" typed: in force at once.
        TypeInto("logMaxHistoryCountRow", QStringLiteral("500"));
        QCOMPARE(m_viewModel->LogMaxHistoryCount(), 500u);
        QCOMPARE(m_settings->LogMaxHistoryCount(), 500u);

        // A folder chosen in the dialog: in force, shown in its short form, the full path as tool tip.
        const QString longFolder = QStringLiteral("/mnt/field data/") + QString(70, 'f') + QStringLiteral("/probes");
        QQuickItem* selector = Find("instrumentParameterPathSelector");
        m_dialogs->fileAnswers = QStringList{longFolder};
        Click(Find("instrumentParameterPathSelectorButton"));
        QCOMPARE(m_dialogs->fileDialogs.size(), 1);
        QCOMPARE(m_dialogs->fileDialogs.first().kind, QStringLiteral("folder"));
        QCOMPARE(m_dialogs->fileDialogs.first().caption, QStringLiteral("Location of instrument parameters"));
        QCOMPARE(m_settings->InstrumentParameterPath(), longFolder);
        QCOMPARE(selector->property("value").toString(), CSettingsPageViewModel::ShortenPath(longFolder));
        QVERIFY(selector->property("value").toString().startsWith(QLatin1String(".../")));
        QCOMPARE(selector->property("tooltipText").toString(), longFolder);

        // Unticking "Meter" hides its plot options at once.
        QVERIFY(Find("meter3DSection")->isVisible());
        Click(CheckBoxOf("enableMeterModeCheckBox"));
        QCOMPARE(m_settings->EnableMeterMode(), false);
        QVERIFY(!Find("meter3DSection")->isVisible());

        // A zoom typed with a decimal comma reaches the settings.
        TypeInto("mapping3DZoomLevelRow", QStringLiteral("72,5"));
        QCOMPARE(m_settings->Mapping3DZoomLevel(), 72.5);
        ScrollTo(0.55);
        Grab(QStringLiteral("settings-page-edited.png"));
        ScrollTo(1.0);
        Grab(QStringLiteral("settings-page-about.png"));

        QVERIFY(!QFile::exists(CSettings::SettingsFilePath()));
        Click(Find("saveButton"));
        QCOMPARE(m_dialogs->MessageLines(), QStringList{kRestartBox});
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
        {
            CSettings fromFile(kAppDir);
            QCOMPARE(fromFile.SaveRecordingsAsCsv(), true);
            QCOMPARE(fromFile.LogMaxHistoryCount(), 500u);
            QCOMPARE(fromFile.EnableMeterMode(), false);
            QCOMPARE(fromFile.Mapping3DZoomLevel(), 72.5);
            QCOMPARE(fromFile.InstrumentParameterPath(), longFolder);
        }

        // Restore defaults answered with Cancel: nothing changes.
        const QByteArray saved = ReadSettingsFile();
        m_dialogs->answer = false;
        Click(Find("restoreDefaultsButton"));
        QCOMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(ReadSettingsFile(), saved);
        QCOMPARE(m_settings->LogMaxHistoryCount(), 500u);
        QCOMPARE(m_dialogs->messages.size(), 1);

        // With OK: the defaults are shown, in force and in the file.
        m_dialogs->answer = true;
        Click(Find("restoreDefaultsButton"));
        QCOMPARE(m_dialogs->questions.size(), 2);
        QCOMPARE(m_dialogs->MessageLines(), (QStringList{kRestartBox, kRestartBox}));
        QCOMPARE(m_settings->LogMaxHistoryCount(), 200u);
        QCOMPARE(m_settings->EnableMeterMode(), true);
        QTRY_VERIFY(Find("meter3DSection")->isVisible());
        QCOMPARE(Find("logMaxHistoryCountRow")->property("field").value<QObject*>()->property("text"),
                 QVariant(QStringLiteral("200")));
        QCOMPARE(CheckBoxOf("enableMeterModeCheckBox")->property("checked").toBool(), true);
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
        CSettings fromFile(kAppDir);
        QCOMPARE(fromFile.LogMaxHistoryCount(), 200u);
        QCOMPARE(fromFile.EnableMeterMode(), true);
    }

    void refusedEditStaysRedUntilTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");    // the text shown in red while the field has focus
        QTest::addColumn<QString>("stored");  // the field's text for the value in force

        const QString digits60 = QStringLiteral("123456789012345678901234567890123456789012345678901234567890");
        QTest::newRow("count below the minimum") << "logMaxHistoryCountRow"
                                                 << "-5"
                                                 << "-5"
                                                 << "200";
        QTest::newRow("count beyond 32 bits") << "logMaxHistoryCountRow"
                                              << "4294967296"
                                              << "4294967296"
                                              << "200";
        QTest::newRow("count infinite") << "measurementMaxMeasurementCountRow"
                                        << "inf"
                                        << "inf"
                                        << "120000";
        QTest::newRow("count of 60 digits") << "mappingMaxMeasurementCountRow" << digits60 << digits60 << "1000000";
        QTest::newRow("zoom of 60 digits") << "mapping3DZoomLevelRow" << digits60 << digits60 << "90.000";
        // A number the field can show is written back in its own form.
        QTest::newRow("zoom below the minimum") << "meter3DZoomLevelRow"
                                                << "-1"
                                                << "-1.0000"
                                                << "90.000";
    }

    void refusedEditStaysRedUntilTheFieldIsLeft()
    {
        QFETCH(QString, row);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, stored);

        OpenPage();
        const QVariantMap before = Snapshot(*m_settings);
        QObject* field = Find(qPrintable(row))->property("field").value<QObject*>();
        auto* textField = field->property("textField").value<QQuickItem*>();
        QCOMPARE(field->property("text").toString(), stored);

        // Kept as typed and in red while the field has focus; nothing is written.
        TypeInto(qPrintable(row), typed);
        QVERIFY(textField->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), kept);
        QCOMPARE(textField->property("color").value<QColor>(), QColor(Qt::red));
        QCOMPARE(Snapshot(*m_settings), before);
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
        Grab(QStringLiteral("settings-page-refused-%1.png")
                 .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));

        // Corrected: written, shown in the normal colour.
        Retype(QStringLiteral("70"));
        QVERIFY(Snapshot(*m_settings) != before);
        QVERIFY(textField->property("color").value<QColor>() != QColor(Qt::red));
        const QString corrected = field->property("text").toString();
        QVERIFY2(corrected.startsWith(QLatin1String("70")), qPrintable(corrected));

        // Refused again, then left with Tab: the value in force comes back.
        const QVariantMap correctedSettings = Snapshot(*m_settings);
        Retype(typed);
        QCOMPARE(field->property("text").toString(), kept);
        QTest::keyClick(m_host->Window(), Qt::Key_Tab);
        QVERIFY(!textField->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), corrected);
        QVERIFY(textField->property("color").value<QColor>() != QColor(Qt::red));
        QCOMPARE(Snapshot(*m_settings), correctedSettings);
    }

    // The real folder dialog of the desktop, used with the mouse and the keyboard.
    void folderChosenInTheDialog_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("single click and Choose") << false;
        QTest::newRow("full path typed and Enter") << true;
    }

    void folderChosenInTheDialog()
    {
        QFETCH(bool, typed);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString current = root.filePath(QStringLiteral("probes"));
        const QString wanted = current + QStringLiteral("/site survey");
        QVERIFY(QDir().mkpath(wanted));
        QVERIFY(QDir().mkpath(current + QStringLiteral("/archive")));
        m_settings->setInstrumentParameterPath(current);
        QVERIFY(m_settings->WriteSettingsFile());
        OpenPage();
        QCOMPARE(m_viewModel->InstrumentParameterPath(), current);

        CDesktopDialogProvider desktop;
        CDialogProvider* previous = CDialogProvider::SetInstance(&desktop);
        QString openedIn;
        bool sawDialog = false;
        // Acts once the dialog is up, inside its modal loop.
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || sawDialog) {
                return;
            }
            poll.stop();
            sawDialog = true;
            openedIn = dialog->directory().absolutePath();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            if (typed) {
                edit->setFocus();
                QTest::keyClicks(edit, wanted);
                QTest::qWait(300);  // the completer has looked at the folder and shows its list
                QmlTestSupport::SaveScreenshot(dialog->grab().toImage(), QStringLiteral("folder-dialog-typed.png"));
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
                QVERIFY(list);
                // The folder is listed once the file system model has read it.
                QModelIndex entry;
                QTRY_VERIFY((entry = FindRow(list, QStringLiteral("site survey"))).isValid());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(entry).center());
                QmlTestSupport::SaveScreenshot(dialog->grab().toImage(), QStringLiteral("folder-dialog-clicked.png"));
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QVERIFY(buttons);
                QPushButton* choose = buttons->button(QDialogButtonBox::Open);
                QVERIFY(choose && choose->isEnabled());
                QTest::mouseClick(choose, Qt::LeftButton);
            }
        });
        // A dialog still open would block the test; the checks below then fail.
        QTimer guard;
        guard.setInterval(10000);
        connect(&guard, &QTimer::timeout, this, [] {
            if (QWidget* open = QApplication::activeModalWidget()) {
                open->close();
            }
        });
        poll.start();
        guard.start();
        Click(Find("instrumentParameterPathSelectorButton"));
        poll.stop();
        guard.stop();
        CDialogProvider::SetInstance(previous);
        // Without a window manager the X server may refuse a focus change to the dialog while it
        // is being unmapped; that error comes from the virtual display, anything else counts.
        QStringList warnings = QmlTestSupport::TakeWarnings();
        warnings.erase(std::remove_if(warnings.begin(), warnings.end(),
                                      [](const QString& warning) {
                                          return warning.startsWith(QLatin1String("QXcbConnection: XCB error"));
                                      }),
                       warnings.end());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));

        QVERIFY(sawDialog);
        QCOMPARE(openedIn, current);
        QCOMPARE(m_viewModel->InstrumentParameterPath(), wanted);
        QCOMPARE(m_settings->InstrumentParameterPath(), wanted);
        QCOMPARE(Find("instrumentParameterPathSelector")->property("value").toString(), wanted);
        // Nothing of the dialog stays on the screen, its completion list included.
        QTest::qWait(100);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY2(!widget->isVisible(), widget->metaObject()->className());
        }
        Grab(QStringLiteral("settings-page-folder-chosen.png"));
    }

    // A folder that no longer exists opens the dialog in the nearest folder above it.
    void folderDialogStartsInTheNearestExistingFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        m_settings->setDefaultStoragePath(root.filePath(QStringLiteral("gone/deeper")));
        QVERIFY(m_settings->WriteSettingsFile());
        OpenPage();
        Click(Find("defaultStoragePathSelectorButton"));
        QCOMPARE(m_dialogs->fileDialogs.size(), 1);
        QCOMPARE(m_dialogs->fileDialogs.first().path, root.path());
        QCOMPARE(m_dialogs->fileDialogs.first().caption, QStringLiteral("Default storage location"));
        // Cancelled: nothing changes.
        QCOMPARE(m_settings->DefaultStoragePath(), root.filePath(QStringLiteral("gone/deeper")));
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
    }

    // Tab alone reaches every control of the page in order, and the option list follows the
    // focus, so Space never toggles a box out of sight.
    void tabReachesEveryControlInView()
    {
        OpenPage();
        QQuickWindow* window = m_host->Window();
        const QStringList expected = {"instrumentParameterPathSelectorButton",
                                      "defaultStoragePathSelectorButton",
                                      "saveRecordingsAsCsvCheckBox",
                                      "checkForNewVersionCheckBox",
                                      "logMaxHistoryCountRow",
                                      "mappingMaxMeasurementCountRow",
                                      "measurementMaxMeasurementCountRow",
                                      "enableMeterModeCheckBox",
                                      "enableSpectrumModeCheckBox",
                                      "enableAcAnalysisModeCheckBox",
                                      "enableMappingModeCheckBox",
                                      "meter3DCameraPresetComboBox",
                                      "meter3DZoomLevelRow",
                                      "meter3DOrthoProjectionCheckBox",
                                      "mapping2DHorizontalAxisComboBox",
                                      "mapping3DCameraPresetComboBox",
                                      "mapping3DZoomLevelRow",
                                      "mapping3DOrthoProjectionCheckBox",
                                      "restoreDefaultsButton",
                                      "saveButton"};
        QStringList reached;
        for (int i = 0; i < 2 * expected.size() && reached.size() < expected.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem* focus = window->activeFocusItem();
            QVERIFY(focus);
            const QString name = NamedAncestor(focus);
            if (!reached.isEmpty() && reached.last() == name) {
                continue;
            }
            reached << name;
            QVERIFY2(InView(focus), qPrintable(name + QStringLiteral(" out of sight")));
            if (name == QLatin1String("mapping3DZoomLevelRow")) {
                Grab(QStringLiteral("settings-page-tab-zoom.png"));
            }
        }
        QCOMPARE(reached, expected);

        // Back to the last check box: in view, and Space toggles it.
        QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(NamedAncestor(window->activeFocusItem()), QStringLiteral("mapping3DOrthoProjectionCheckBox"));
        const bool ortho = m_settings->Mapping3DOrthoProjection();
        QTest::keyClick(window, Qt::Key_Space);
        QCOMPARE(m_settings->Mapping3DOrthoProjection(), !ortho);
        QVERIFY(InView(window->activeFocusItem()));
        Grab(QStringLiteral("settings-page-tab-ortho.png"));

        // And up to the first folder button again: the list scrolls back.
        for (int i = 0; i < 20 && NamedAncestor(window->activeFocusItem()) !=
                                      QLatin1String("instrumentParameterPathSelectorButton");
             ++i) {
            QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
        }
        QCOMPARE(NamedAncestor(window->activeFocusItem()), QStringLiteral("instrumentParameterPathSelectorButton"));
        QVERIFY(InView(window->activeFocusItem()));
        // The button shows that it has the focus.
        QVERIFY(window->activeFocusItem()->findChild<QQuickItem*>(QStringLiteral("focusFrame"))->isVisible());
    }

    void comboBoxWritesTheCameraPreset()
    {
        QVERIFY(m_settings->WriteSettingsFile());
        OpenPage();
        QQuickItem* combo = Find("meter3DCameraPresetComboBox");
        QCOMPARE(combo->property("currentText").toString(), QStringLiteral("Isometric Right"));
        auto* box = combo->property("comboBox").value<QQuickItem*>();
        QVERIFY(box);
        // The arrow keys choose the next preset, as a user would.
        Click(box);
        QTest::keyClick(m_host->Window(), Qt::Key_Escape);  // closes the list the click opened
        QTest::keyClick(m_host->Window(), Qt::Key_Down);
        QCOMPARE(static_cast<int>(m_settings->Meter3DCameraPreset()), 15);
        QCOMPARE(combo->property("currentText").toString(), QStringLiteral("Isometric Right High"));
        QCOMPARE(m_viewModel->HasUnsavedParameter(), true);

        // Reading the file back brings the combo box back with the settings.
        m_viewModel->restore();
        QCOMPARE(static_cast<int>(m_settings->Meter3DCameraPreset()), 14);
        QCOMPARE(combo->property("currentText").toString(), QStringLiteral("Isometric Right"));
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
    }
};

int main(int argc, char* argv[])
{
    // The folder dialogs of the page fall back to widgets where the platform has none.
    QApplication app(argc, argv);
    tst_SettingsPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SettingsPage.moc"
