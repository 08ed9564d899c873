// SPDX-License-Identifier: GPL-3.0-or-later
// Page switching of the main view model with the real operations and a scripted question box:
// the switch matrix, the order in which a switch changes things, the deferred release of the
// old page view model, the loss of the active instrument, the close permission, the help
// pages and the skipped software version.

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/instruments/CInstrumentsList.h"
#include "engine/operations/COperationsManager.h"
#include "presentation/connection/CConnectionPageViewModel.h"
#include "presentation/main/CMainViewModel.h"
#include "tests/common/CFakeInstrument.h"
#include "tests/common/CFakeInstrumentListProvider.h"
#include "tests/common/CScriptedDialogs.h"
#include "types/plugins/CMapperPlugin.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

// Builds a fresh main view model for each case, on real settings, operations and supervisor, with
// a fake instrument provider and dialogs whose answers are set in advance. A case shows a page,
// may give it something to lose, then switches, closes or unplugs, and compares the questions
// asked, the active operation and the QML context properties. Old page view models end through
// deferred deletion, which the tests trigger themselves by sending the posted delete events.
// Reactions that the view model queues, such as the page change after a lost instrument, are
// awaited with a running event loop.
const QString kPageQuestion = QStringLiteral("Are you sure you want to quit the current page ?");
const QString kOperationQuestion = QStringLiteral("Are you sure you want to quit the current operation?");

// Pages of one group share an operation. Moving within Measure keeps a run going without a
// question, while leaving the group with a run or unsaved data asks first. None marks pages that
// have no operation.
enum class Group
{
    Measure,
    Mapping,
    None
};

struct Page
{
    // Has to equal the Name() of the page's view model, since the tests compare the two and look
    // pages up by it.
    const char* name;
    // The exact LoaderSource() value expected while the page is shown.
    const char* file;
    void (CMainViewModel::*show)();
    Group group;
};

// pageSwitchMatrix_data() pairs each entry with each entry, itself included, so a row added here
// brings its own switch cases.
const Page kPages[] = {
    {"MeterOperation", "Pages/MeterPage.qml", &CMainViewModel::displayMeterPage, Group::Measure},
    {"SpectrumOperation", "Pages/SpectrumPage.qml", &CMainViewModel::displaySpectrumPage, Group::Measure},
    {"AcAnalysisOperation", "Pages/AcAnalysisPage.qml", &CMainViewModel::displayAcAnalysisPage, Group::Measure},
    {"MappingOperation", "Pages/MappingPage.qml", &CMainViewModel::displayMappingPage, Group::Mapping},
    {"Connection", "Pages/InstrumentSelectionPage.qml", &CMainViewModel::displayInstrumentSelectionPage, Group::None},
    {"Settings", "Pages/SettingsPage.qml", &CMainViewModel::displaySettingsPage, Group::None},
};

// Returns a reference into the static table, so it stays valid for the whole run. A name that is
// not in the table ends the program, because qFatal() does not return.
const Page& PageNamed(const QString& name)
{
    for (const Page& page : kPages) {
        if (name == QLatin1String(page.name)) {
            return page;
        }
    }
    qFatal("unknown page");
}

class CTestMapper final : public CMapperPlugin
{
public:
    int closeRequests = 0;
    bool throws = false;
    void Start() override {}
    void Stop() override {}
    CPosition GetPosition() override { return CPosition(nullptr); }
    COrientation GetOrientation() override { return COrientation(nullptr); }
    void OnCloseRequested() override
    {
        // Counted before the throw, so a failing request still shows up in the count.
        ++closeRequests;
        if (throws) {
            throw std::runtime_error("axis controller gone");
        }
    }
};

class CTestTrigger final : public CTriggerPlugin
{
public:
    int closeRequests = 0;
    void Start() override {}
    void Stop() override {}
    void OnCloseRequested() override { ++closeRequests; }
};

}  // namespace

class tst_CMainViewModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    // From here on the members are declared in the order init() creates them, and cleanup()
    // releases them in reverse. Later objects are built with raw pointers to earlier ones, so both
    // orders matter.
    std::unique_ptr<CScriptedDialogs> m_dialogs;
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<CPluginsManager> m_plugins;
    std::unique_ptr<CFakeInstrumentListProvider> m_provider;
    std::unique_ptr<CInstrumentSupervisor> m_supervisor;
    std::unique_ptr<COperationsManager> m_operations;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<CMainViewModel> m_main;

    // Gives null for a property that holds null and also for one that was not set at all. Where
    // the difference matters, a test has to ask contextProperty() itself, as startsEmpty() does.
    QObject* ContextObject(const char* name) const
    {
        return m_engine->rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>();
    }
    // Returns an empty string when no page is shown, so callers can compare without a null check.
    QString CurrentName() const
    {
        return m_main->pActivePageViewModel() ? m_main->pActivePageViewModel()->Name() : QString();
    }
    // Null for Group::None is the expected value, not a failure: on those pages
    // GetActiveOperation() has to be null as well.
    COperation* OperationOf(Group group) const
    {
        switch (group) {
            case Group::Measure:
                return m_operations->GetOperationMeasure();
            case Group::Mapping:
                return m_operations->GetOperationMapping();
            case Group::None:
                break;
        }
        return nullptr;
    }
    // Calls the display method stored in the table through its member pointer, the same way a menu
    // click would call it by name.
    void Show(const Page& page) { (m_main.get()->*page.show)(); }
    /// Runs the deferred deletions, as the event loop would after the click.
    static void ReturnToEventLoop() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The provider's list holds the shared pointer, and the signal announces the new entry. The
    // raw pointer returned is valid just as long as someone still holds the instrument, so it must
    // not be used after the list is cleared.
    CFakeInstrument* AddInstrument(const QString& name, const QString& serialNumber)
    {
        auto instrument = QSharedPointer<CFakeInstrument>::create(serialNumber, name);
        m_provider->instruments.append(instrument);
        emit m_provider->InstrumentListUpdated();
        return instrument.data();
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        // Each case starts from the defaults, whatever an earlier run left in the test home.
        QFile::remove(CSettings::SettingsFilePath());
        // No constructor below receives this object, so it is put in place before anything that
        // might ask a question.
        m_dialogs = std::make_unique<CScriptedDialogs>();
        m_settings = std::make_unique<CSettings>(QCoreApplication::applicationDirPath());
        // Points the instrument parameters at the temporary folder, away from the default place.
        m_settings->setInstrumentParameterPath(m_folder.path());
        m_plugins = std::make_unique<CPluginsManager>(m_settings.get());
        m_provider = std::make_unique<CFakeInstrumentListProvider>();
        m_supervisor = std::make_unique<CInstrumentSupervisor>(m_settings.get());
        m_supervisor->AddInstrumentListProvider(m_provider.get());
        m_operations = std::make_unique<COperationsManager>(m_settings.get(), m_plugins.get(), m_supervisor.get());
        m_engine = std::make_unique<QQmlEngine>();
        m_main = std::make_unique<CMainViewModel>(m_settings.get(), m_engine->rootContext(), m_operations.get(),
                                                  m_supervisor.get());
    }
    void cleanup()
    {
        // Goes first because it holds raw pointers to the settings, the operations, the supervisor
        // and the engine's root context.
        m_main.reset();
        // Page view models that still wait for deletion are released here, while the objects they
        // were made with exist.
        ReturnToEventLoop();
        m_engine.reset();
        m_operations.reset();
        m_supervisor.reset();
        m_provider.reset();
        m_plugins.reset();
        m_settings.reset();
        m_dialogs.reset();
    }

    void startsEmpty()
    {
        QCOMPARE(ContextObject("MainViewModel"), m_main.get());
        // An unset name would raise a ReferenceError in QML, whereas a null value can be tested
        // there. The property therefore has to exist before the first operation does.
        QVERIFY(m_engine->rootContext()->contextProperty(QStringLiteral("ActiveOperation")).isValid());
        QCOMPARE(ContextObject("ActiveOperation"), nullptr);
        QCOMPARE(m_main->InstrumentModel(), QStringLiteral("--"));
        QCOMPARE(m_main->InstrumentSerialNumber(), QStringLiteral("--"));
        QCOMPARE(m_main->InstrumentStatus(), QStringLiteral("--"));
        QVERIFY(!m_main->pActivePageViewModel());
        // The proxy has to be connected to the list from the start, or the log view would stay
        // empty.
        QCOMPARE(m_main->LogMessageProxy()->sourceModel(), m_main->LogMessageList());
    }

    void destructionClearsThePageProperties()
    {
        m_main->displayInstrumentSelectionPage();
        QPointer<CPageViewModel> page = m_main->pActivePageViewModel();
        m_main.reset();
        // No posted events are run in between, so the page has to go together with the main view
        // model and not through a deferred deletion.
        QVERIFY(!page);
        // The engine outlives the view model here, so a property left set would hand QML a pointer
        // to a deleted page.
        QCOMPARE(ContextObject("ActivePageViewModel"), nullptr);
        QCOMPARE(ContextObject("ConnectionPageViewModel"), nullptr);
    }

    // Works out the expected questions and outcome from the page groups instead of listing them.
    // The six pages give 134 rows: 17 from each of the two pages without an operation, 24 from
    // each measure page and 28 from the mapping page.
    void pageSwitchMatrix_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("state");  // "", "unsaved settings", "run", "unsaved data"
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("switched");

        for (const Page& from : kPages) {
            // The empty state means that there is nothing to lose. It applies to every page; the
            // other states depend on whether the page has an operation.
            QStringList states = {QString()};
            if (from.group == Group::None) {
                states << QStringLiteral("unsaved settings");
            } else {
                states << QStringLiteral("run") << QStringLiteral("unsaved data");
            }
            for (const Page& to : kPages) {
                for (const QString& state : qAsConst(states)) {
                    // Showing the same page again does nothing for Connection and Settings. For
                    // pages with an operation it counts as a switch, so Meter to Meter is expected
                    // to build a new view model.
                    const bool samePage = from.group == Group::None && qstrcmp(from.name, to.name) == 0;
                    QStringList questions;
                    if (!samePage && state == QLatin1String("unsaved settings")) {
                        questions << kPageQuestion;
                    } else if (!state.isEmpty() && from.group != Group::None && from.group != to.group) {
                        // Meter to Spectrum during a run stays in Measure and asks nothing. Meter
                        // to Mapping or to Settings leaves the group and asks.
                        questions << kOperationQuestion;
                    }
                    for (const bool answer : {true, false}) {
                        if (questions.isEmpty() && !answer) {
                            continue;  // nothing is asked, so the answer does not matter
                        }
                        const QString tag = QStringLiteral("%1 -> %2%3%4")
                                                .arg(QLatin1String(from.name), QLatin1String(to.name),
                                                     state.isEmpty() ? QString() : QStringLiteral(", ") + state,
                                                     questions.isEmpty() ? QString()
                                                     : answer            ? QStringLiteral(", OK")
                                                                         : QStringLiteral(", Cancel"));
                        // Rows without a question carry the answer true, so they switch unless the
                        // page is the same. With a question, the answer decides.
                        QTest::newRow(qPrintable(tag)) << QString::fromLatin1(from.name) << QString::fromLatin1(to.name)
                                                       << state << answer << questions << (!samePage && answer);
                    }
                }
            }
        }
    }

    void pageSwitchMatrix()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, state);
        QFETCH(bool, answer);
        QFETCH(QStringList, questions);
        QFETCH(bool, switched);
        const Page& source = PageNamed(from);
        const Page& target = PageNamed(to);

        // The source page is shown before any state is set, so this first switch cannot ask
        // anything.
        Show(source);
        QCOMPARE(CurrentName(), from);
        ReturnToEventLoop();
        // A QPointer turns null when its object is deleted, which lets the end of the case tell a
        // released page from a living one.
        QPointer<CPageViewModel> old = m_main->pActivePageViewModel();
        COperation* oldOperation = m_operations->GetActiveOperation();
        if (state == QLatin1String("unsaved settings")) {
            old->setHasUnsavedParameter(true);
        } else if (state == QLatin1String("run")) {
            oldOperation->SetSessionInProgress(true);
        } else if (state == QLatin1String("unsaved data")) {
            // Both operations keep their unsaved flag in their own recording manager, so the
            // concrete type is needed. This state is used for pages with an operation, so a failed
            // first cast means mapping.
            if (auto* measure = qobject_cast<COperationMeasure*>(oldOperation)) {
                measure->GetRecordingManager()->SetHasUnsavedData(true);
            } else {
                qobject_cast<COperationMapping*>(oldOperation)->GetRecordingManager()->SetHasUnsavedData(true);
            }
        }
        // One answer is enough, since no row expects more than one question. Rows without a
        // question leave it unused.
        m_dialogs->answers = {answer};
        // Created after the source page is up, so it counts just the signals of the switch under
        // test.
        QSignalSpy changing(m_main.get(), &CMainViewModel::LoaderSourceChangingChanged);

        Show(target);

        QCOMPARE(m_dialogs->QuestionTexts(), questions);
        QCOMPARE(m_main->LoaderSourceChanging(), false);
        if (!switched) {
            // A refused or needless switch must not even begin unloading: no signal, and the same
            // view model, source and operation as before.
            QCOMPARE(changing.count(), 0);
            QCOMPARE(m_main->pActivePageViewModel(), old.data());
            QCOMPARE(m_main->LoaderSource(), QString::fromLatin1(source.file));
            QCOMPARE(m_operations->GetActiveOperation(), oldOperation);
            QCOMPARE(ContextObject("ActivePageViewModel"), old.data());
            return;
        }

        CPageViewModel* current = m_main->pActivePageViewModel();
        QVERIFY(current);
        // The old object is still alive here, so its address cannot have been reused and the
        // comparison is reliable, even for Meter to Meter.
        QVERIFY(current != old);
        QCOMPARE(current->Name(), to);
        // One signal when unloading starts and one when loading may start.
        QCOMPARE(changing.count(), 2);
        QCOMPARE(m_main->LoaderSource(), QString::fromLatin1(target.file));
        QCOMPARE(ContextObject("ActivePageViewModel"), current);
        QCOMPARE(m_operations->GetActiveOperation(), OperationOf(target.group));
        if (target.group != Group::None) {
            QCOMPARE(ContextObject("ActiveOperation"), OperationOf(target.group));
        }
        // The page-specific names point at the page shown, or at nothing.
        QCOMPARE(ContextObject("ConnectionPageViewModel"), to == QLatin1String("Connection") ? current : nullptr);
        QCOMPARE(ContextObject("SettingsPageViewModel"), to == QLatin1String("Settings") ? current : nullptr);
        // Between the three measure pages the run goes on.
        if (state == QLatin1String("run") && source.group == target.group) {
            QCOMPARE(oldOperation->GetSessionInProgress(), true);
        }

        // The old page view model is released only once control is back in the event loop.
        QVERIFY(old);
        // Deletion at once would pull the object away from a click handler that may still be
        // running in the old page.
        ReturnToEventLoop();
        QVERIFY(!old);
        QCOMPARE(m_main->pActivePageViewModel(), current);
    }

    void switchChangesThingsInOrder()
    {
        // Gives the selection page one connected instrument, which the check on its list near the
        // end relies on.
        AddInstrument(QStringLiteral("QVX Lab"), QStringLiteral("A100"));
        m_main->displayInstrumentSelectionPage();
        QPointer<CPageViewModel> connection = m_main->pActivePageViewModel();

        // State as seen from inside the signal. The handler runs directly during the emission, so
        // it catches values that would be overwritten by the time the display method returns.
        struct Snapshot
        {
            bool changing;
            QObject* page;
            QObject* connectionProperty;
            COperation* operation;
            QString source;
        };
        QVector<Snapshot> snapshots;
        connect(m_main.get(), &CMainViewModel::LoaderSourceChangingChanged, this, [&](bool changing) {
            snapshots.append({changing, ContextObject("ActivePageViewModel"), ContextObject("ConnectionPageViewModel"),
                              m_operations->GetActiveOperation(), m_main->LoaderSource()});
        });
        m_main->displayMappingPage();

        QCOMPARE(snapshots.size(), 2);
        // Unloading starts while everything the page binds to is still as it was ...
        QCOMPARE(snapshots[0].changing, true);
        QCOMPARE(snapshots[0].page, connection.data());
        QCOMPARE(snapshots[0].connectionProperty, connection.data());
        QCOMPARE(snapshots[0].operation, nullptr);
        QCOMPARE(snapshots[0].source, QStringLiteral("Pages/InstrumentSelectionPage.qml"));
        // ... and loading starts when everything is in place.
        QCOMPARE(snapshots[1].changing, false);
        QCOMPARE(snapshots[1].page, m_main->pActivePageViewModel());
        // The selection page's own property is already cleared at this point, so the new page
        // cannot bind to the view model that is going away.
        QCOMPARE(snapshots[1].connectionProperty, nullptr);
        QCOMPARE(snapshots[1].operation, m_operations->GetOperationMapping());
        QCOMPARE(snapshots[1].source, QStringLiteral("Pages/MappingPage.qml"));

        // The released instrument-selection view model no longer follows the supervisor while it
        // waits for deletion.
        QVERIFY(connection);
        // The cast is valid because this page was opened with displayInstrumentSelectionPage().
        // The list is fetched while the view model still waits for its deletion.
        auto* list = static_cast<CConnectionPageViewModel*>(connection.data())->ConnectedInstruments();
        AddInstrument(QStringLiteral("QVX Field"), QStringLiteral("B200"));
        // The provider now has two instruments, but the list still shows the one it knew before
        // the switch. A 2 would mean that the old page still reacts to the supervisor.
        QCOMPARE(list->rowCount(), 1);
        ReturnToEventLoop();
        QVERIFY(!connection);
    }

    // The help name depends on the page and, for pages with sections, on the section number. An
    // empty helpName stands for a section that has no help.
    void helpFollowsThePageAndSection_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("helpName");

        QTest::newRow("connection") << "Connection" << 0 << "connection";
        QTest::newRow("settings") << "Settings" << 0 << "settings";
        QTest::newRow("meter plot") << "MeterOperation" << 1 << "meter_plot";
        QTest::newRow("spectrum table") << "SpectrumOperation" << 1 << "spectrum_table";
        QTest::newRow("ac analysis plot") << "AcAnalysisOperation" << 0 << "ac_analysis_plot";
        QTest::newRow("mapping vectors") << "MappingOperation" << 3 << "mapping_vector";
        // The empty name leads to the path "help/.html", and the message box is expected to report
        // that path like any other missing file.
        QTest::newRow("section without help") << "SpectrumOperation" << 2 << "";
    }

    void helpFollowsThePageAndSection()
    {
        QFETCH(QString, page);
        QFETCH(int, section);
        QFETCH(QString, helpName);

        Show(PageNamed(page));
        // Set by name, so no cast to the concrete page type is needed. On an object without such a
        // property Qt just adds a dynamic one, so pages without sections can take the same path.
        m_main->pActivePageViewModel()->setProperty("SectionIndex", section);
        QList<QUrl> opened;
        // Replaces the desktop call, so no browser starts. Returning true reports that the address
        // was accepted.
        m_main->SetUrlOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        const QDir helpFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
        const QString file = helpFolder.filePath(helpName + QStringLiteral(".html"));
        const QUrl expected = QUrl::fromLocalFile(file);

        // The page is missing: the user is told where it was looked for.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Opening contextual help : ") + expected.toString()));
        m_main->displayHelp();
        QVERIFY(opened.isEmpty());
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Could not open help"));
        QCOMPARE(m_dialogs->messages[0].informativeText,
                 QStringLiteral("Could not find file : ") + expected.toString());
        // With no help page for the section there is nothing to install, so the second half does
        // not apply.
        if (helpName.isEmpty()) {
            return;
        }

        // Installed beside the program: handed to the desktop.
        QVERIFY(helpFolder.mkpath(QStringLiteral(".")));
        {
            // The inner scope closes the file and writes out its content before the help is
            // requested.
            QFile page(file);
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<html></html>");
        }
        // Besides hiding the message, this demands it: the case fails if the text is not logged.
        // One call covers one message, so the second request needs its own.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Opening contextual help : ") + expected.toString()));
        m_main->displayHelp();
        // Removed before the checks, because a failing QCOMPARE leaves the function at once. A
        // file left behind would break the missing-file half of a later run.
        QFile::remove(file);
        QCOMPARE(opened, QList<QUrl>{expected});
        // Still the one box from the first request: a page that opens adds none.
        QCOMPARE(m_dialogs->messages.size(), 1);
    }

    // The page is there but no browser takes it: the box says so and why, not that the file
    // is missing.
    void helpPageThatNoBrowserOpens_data()
    {
        QTest::addColumn<bool>("launcherInstalled");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no xdg-open") << false
                                     << "no browser launcher is installed (xdg-open, in the Debian package xdg-utils).";
        QTest::newRow("xdg-open fails") << true << "the browser launcher xdg-open could not be started.";
    }

    void helpPageThatNoBrowserOpens()
    {
        QFETCH(bool, launcherInstalled);
        QFETCH(QString, reason);

        // Serves as the whole program search path, so the row alone decides whether a launcher can
        // be found.
        QTemporaryDir path;
        QVERIFY(path.isValid());
        if (launcherInstalled) {
            QFile launcher(path.filePath(QStringLiteral("xdg-open")));
            QVERIFY(launcher.open(QIODevice::WriteOnly));
            // A launcher that exists and can be run, but reports failure.
            launcher.write("#!/bin/sh\nexit 1\n");
            launcher.close();
            // Without the execute bit the file would not count as a program; the shell also has to
            // read it.
            QVERIFY(launcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // Only this folder is searched for programs, until the end of the case.
        struct PathRestorer
        {
            // Read when the restorer is created, which has to happen before PATH is replaced
            // below.
            QByteArray path = qgetenv("PATH");
            // A destructor also runs when a failed check returns early, so the following cases get
            // the real path back.
            ~PathRestorer() { qputenv("PATH", path); }
        } restorer;
        qputenv("PATH", path.path().toLocal8Bit());

        // The Settings page has a single fixed help name, so no section has to be chosen.
        Show(PageNamed(QStringLiteral("Settings")));
        const QDir helpFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
        QVERIFY(helpFolder.mkpath(QStringLiteral(".")));
        const QString file = helpFolder.filePath(QStringLiteral("settings.html"));
        {
            QFile page(file);
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<html></html>");
        }
        // The address is refused, which takes the view model to its failure message although the
        // file exists.
        m_main->SetUrlOpener([](const QUrl&) { return false; });
        QTest::ignoreMessage(
            QtInfoMsg, qPrintable(QStringLiteral("Opening contextual help : ") + QUrl::fromLocalFile(file).toString()));
        m_main->displayHelp();
        // Removed before the checks, which may return early; the help cases that expect a missing
        // page would find it otherwise.
        QFile::remove(file);

        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("Could not open help"));
        QCOMPARE(
            m_dialogs->messages[0].informativeText,
            QStringLiteral("The help page %1 exists, but it could not be opened in a browser: %2").arg(file, reason));
    }

    void instrumentStatusAndLoss()
    {
        // The raw pointer is used up to the moment the provider's list is cleared, and not after
        // that.
        CFakeInstrument* instrument = AddInstrument(QStringLiteral("QVX Lab"), QStringLiteral("A100"));
        instrument->SetModel(QStringLiteral("QVX-3A"));
        m_supervisor->SetActiveInstrument(m_supervisor->GetAvailableInstruments().first());
        QCOMPARE(m_main->InstrumentModel(), QStringLiteral("QVX-3A"));
        QCOMPARE(m_main->InstrumentSerialNumber(), QStringLiteral("A100"));
        QCOMPARE(m_main->InstrumentStatus(), QStringLiteral("Connected"));
        QCOMPARE(m_main->CurrentInstrument(), instrument);
        // The status text has to follow the instrument while it is connected, not just when it
        // becomes active.
        instrument->SetStatusString(QStringLiteral("Measuring"));
        QCOMPARE(m_main->InstrumentStatus(), QStringLiteral("Measuring"));

        m_main->displayMeterPage();
        // A run in progress is what makes the later page change ask a question.
        m_operations->GetActiveOperation()->SetSessionInProgress(true);

        // The instrument is unplugged; the supervisor notices it inside its list refresh.
        bool inRefresh = false;
        QStringList questionsInRefresh;
        // Notes a question that appears while the list refresh is still on the stack. A modal box
        // there would run an event loop inside the supervisor's own update.
        m_dialogs->onQuestion = [&]() {
            if (inRefresh) {
                questionsInRefresh << QStringLiteral("asked");
            }
        };
        QSignalSpy sources(m_main.get(), &CMainViewModel::LoaderSourceChanged);
        // A weak pointer does not keep the instrument alive, so it shows whether anyone else does.
        QWeakPointer<CInstrument> gone = m_provider->instruments.first();
        m_provider->instruments.clear();
        // The signal is handled before emit returns, so the flag covers exactly the refresh.
        inRefresh = true;
        emit m_provider->InstrumentListUpdated();
        inRefresh = false;
        // The last owner has let go: neither the supervisor nor the view model may hold on to an
        // unplugged instrument.
        QVERIFY(gone.isNull());

        // The status bar says so at once; the page changes after the refresh has returned.
        QCOMPARE(m_main->InstrumentModel(), QStringLiteral("--"));
        QCOMPARE(m_main->InstrumentSerialNumber(), QStringLiteral("--"));
        QCOMPARE(m_main->InstrumentStatus(), QStringLiteral("--"));
        // No page change yet, as the switch is queued and this code has not gone back to the event
        // loop.
        QCOMPARE(sources.count(), 0);
        QCOMPARE(CurrentName(), QStringLiteral("MeterOperation"));

        // The run would be lost: Cancel keeps the Meter page.
        m_dialogs->answers = {false};
        QTRY_COMPARE(m_dialogs->questions.size(), 1);
        QCOMPARE(m_dialogs->questions.first().text, kOperationQuestion);
        QVERIFY(questionsInRefresh.isEmpty());
        QCOMPARE(CurrentName(), QStringLiteral("MeterOperation"));
        // Cancel keeps the page and the run, but the instrument stays gone.
        QCOMPARE(m_main->InstrumentStatus(), QStringLiteral("--"));
        QCOMPARE(m_provider->maxDepth, 1);
    }

    void instrumentLossWithoutQuestionShowsTheSelectionPage()
    {
        AddInstrument(QStringLiteral("QVX Lab"), QStringLiteral("A100"));
        m_supervisor->SetActiveInstrument(m_supervisor->GetAvailableInstruments().first());
        m_main->displaySpectrumPage();
        // Earlier steps have read the list too, so the checks below compare with this starting
        // value.
        const int readsBefore = m_provider->reads;

        m_provider->instruments.clear();
        emit m_provider->InstrumentListUpdated();
        QCOMPARE(m_provider->reads, readsBefore + 1);
        // The old page is still shown straight after the refresh; the switch waits for the event
        // loop.
        QCOMPARE(CurrentName(), QStringLiteral("SpectrumOperation"));

        // Nothing would be lost here, so the queued switch goes through without asking.
        QTRY_COMPARE(CurrentName(), QStringLiteral("Connection"));
        QVERIFY(m_dialogs->questions.isEmpty());
        QCOMPARE(m_operations->GetActiveOperation(), nullptr);
        // The new page asked for its own fresh list, after the first refresh had finished.
        QCOMPARE(m_provider->reads, readsBefore + 2);
        QCOMPARE(m_provider->maxDepth, 1);
    }

    void instrumentLossDuringAQuestionWaitsForTheAnswer()
    {
        AddInstrument(QStringLiteral("QVX Lab"), QStringLiteral("A100"));
        m_supervisor->SetActiveInstrument(m_supervisor->GetAvailableInstruments().first());
        m_main->displayMeterPage();
        m_operations->GetActiveOperation()->SetSessionInProgress(true);

        // The user is asked about leaving for the Mapping page; while the box is open the
        // instrument goes away and the event loop of the box runs the queued switch.
        int questionsBefore = 0;
        m_dialogs->onQuestion = [&]() {
            // The callback runs for the second question too. Without this condition it would
            // report the loss again and overwrite questionsBefore.
            if (m_dialogs->questions.size() == 1) {
                m_provider->instruments.clear();
                emit m_provider->InstrumentListUpdated();
                // Plays the part of the event loop that a real modal box runs, which gives the
                // queued switch its chance to come too early.
                QCoreApplication::processEvents();
                // Still 1 if the queued switch held back; a 2 would mean a second box on top of
                // the open one.
                questionsBefore = m_dialogs->questions.size();
            }
        };
        // The first answer refuses the move to Mapping, the second accepts leaving because of the
        // lost instrument.
        m_dialogs->answers = {false, true};
        m_main->displayMappingPage();
        QCOMPARE(questionsBefore, 1);
        // The refused move leaves the Meter page up, and the loss has not been acted on before the
        // first answer was in.
        QCOMPARE(CurrentName(), QStringLiteral("MeterOperation"));

        // Then the loss is dealt with: the run question, OK, the selection page.
        QTRY_COMPARE(CurrentName(), QStringLiteral("Connection"));
        // The text is the same both times because in both cases the Meter run would be lost.
        QCOMPARE(m_dialogs->QuestionTexts(), (QStringList{kOperationQuestion, kOperationQuestion}));
    }

    void statusOfADestroyedInstrumentIsNoLongerFollowed()
    {
        // The test keeps its own reference, so the instrument outlives its removal from the list.
        // In instrumentStatusAndLoss() it goes during the refresh instead.
        auto instrument = QSharedPointer<CFakeInstrument>::create(QStringLiteral("A100"), QStringLiteral("QVX Lab"));
        m_provider->instruments.append(instrument);
        emit m_provider->InstrumentListUpdated();
        m_supervisor->SetActiveInstrument(instrument);
        m_provider->instruments.clear();
        emit m_provider->InstrumentListUpdated();
        QPointer<CInstrument> watched = instrument.data();
        instrument.reset();
        // Releasing the test's reference must destroy the object, so nothing else still holds one.
        QVERIFY(!watched);
        QVERIFY(!m_main->CurrentInstrument());
        // Reading the status after the destruction must give the placeholder and not touch the old
        // object.
        QCOMPARE(m_main->InstrumentStatus(), QStringLiteral("--"));
    }

    // A close asks the same questions as leaving the page: the operation question for a run, the
    // page question for unsaved settings.
    void exitApplicationAllowed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("allowed");

        QTest::newRow("meter, nothing to lose") << "MeterOperation"
                                                << "" << true << QStringList() << true;
        QTest::newRow("selection page, nothing to lose") << "Connection"
                                                         << "" << true << QStringList() << true;
        QTest::newRow("mapping run, OK") << "MappingOperation"
                                         << "run" << true << QStringList{kOperationQuestion} << true;
        QTest::newRow("mapping run, Cancel") << "MappingOperation"
                                             << "run" << false << QStringList{kOperationQuestion} << false;
        QTest::newRow("unsaved selection, Cancel")
            << "Connection"
            << "unsaved settings" << false << QStringList{kPageQuestion} << false;
        QTest::newRow("unsaved selection, OK") << "Connection"
                                               << "unsaved settings" << true << QStringList{kPageQuestion} << true;
        QTest::newRow("unsaved settings, Cancel") << "Settings"
                                                  << "unsaved settings" << false << QStringList{kPageQuestion} << false;
    }

    void exitApplicationAllowed()
    {
        QFETCH(QString, page);
        QFETCH(QString, state);
        QFETCH(bool, answer);
        QFETCH(QStringList, questions);
        QFETCH(bool, allowed);

        Show(PageNamed(page));
        CTestMapper mapper;
        CTestTrigger trigger;
        // Both plug-ins are set whatever page is shown, because a close concerns the mapper and
        // the trigger even when their operation is not active.
        m_operations->GetOperationMapping()->GetMappingParameters()->SetSelectedMapper(&mapper);
        m_operations->GetOperationMeasure()->MeasurementParameters()->SetTriggerPlugin(&trigger);
        if (state == QLatin1String("run")) {
            m_operations->GetActiveOperation()->SetSessionInProgress(true);
        } else if (state == QLatin1String("unsaved settings")) {
            m_main->pActivePageViewModel()->setHasUnsavedParameter(true);
        }
        // Rows without questions leave the answer unused.
        m_dialogs->answers = {answer};

        QCOMPARE(m_main->exitApplicationAllowed(), allowed);
        QCOMPARE(m_dialogs->QuestionTexts(), questions);
        // The mapper is told to close just when the close is granted, while the trigger is told
        // once either way. For "mapping run, Cancel" the counts are 0 and 1.
        QCOMPARE(mapper.closeRequests, allowed ? 1 : 0);
        QCOMPARE(trigger.closeRequests, 1);
        // Nothing changes while the window stays.
        QCOMPARE(CurrentName(), page);
        // The trigger is a local object, so the measurement parameters have to let go of it before
        // the function ends.
        m_operations->GetOperationMeasure()->MeasurementParameters()->SetTriggerPlugin(nullptr);
    }

    void throwingMapperDoesNotStopTheClose()
    {
        // The Meter page is active while the failing mapper belongs to the mapping operation, so
        // the request does not depend on the page shown.
        m_main->displayMeterPage();
        CTestMapper mapper;
        mapper.throws = true;
        m_operations->GetOperationMapping()->GetMappingParameters()->SetSelectedMapper(&mapper);
        // The logged text joins a fixed part with the what() of the exception, so the reason is
        // not lost when the exception is caught.
        QTest::ignoreMessage(QtWarningMsg, "Mapper plugin close request failed: axis controller gone");
        // A plug-in that fails must not keep the user from closing the program.
        QCOMPARE(m_main->exitApplicationAllowed(), true);
        QCOMPARE(mapper.closeRequests, 1);
    }

    void ignoreSoftwareUpdateAlwaysWritesTheSettings()
    {
        // Separates a change of the value from the writing of the file, which the second call
        // below needs.
        QSignalSpy changed(m_settings.get(), &CSettings::IgnoreSpecificVersionChanged);
        m_main->ignoreSoftwareUpdate(QStringLiteral("1.3.0"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(QFile::exists(CSettings::SettingsFilePath()));
        // Deleted so that its return can come from nothing but the second call.
        QVERIFY(QFile::remove(CSettings::SettingsFilePath()));
        m_main->ignoreSoftwareUpdate(QStringLiteral("1.3.0"));
        // The same version again is no change, so there is no second signal, yet the file has to
        // be back.
        QCOMPARE(changed.count(), 1);
        QVERIFY(QFile::exists(CSettings::SettingsFilePath()));
        // A second settings object has to read the file, which shows that the version was stored
        // and not just kept in memory.
        CSettings reread(QCoreApplication::applicationDirPath());
        QCOMPARE(reread.IgnoreSpecificVersion(), QStringLiteral("1.3.0"));
    }
};

// Starts a core application without a GUI, which is enough for the event loop, the QML engine and
// applicationDirPath(). The scripted dialogs take the place of real windows.
QTEST_GUILESS_MAIN(tst_CMainViewModel)
#include "tst_CMainViewModel.moc"
