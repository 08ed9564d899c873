// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/main/CMainViewModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QQmlContext>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>
#include <exception>

#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/CUtils.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "presentation/connection/CConnectionPageViewModel.h"
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "presentation/meter/CMeterOperationViewModel.h"
#include "presentation/spectrum/CSpectrumOperationViewModel.h"
#include "presentation/settings/CSettingsPageViewModel.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CMapperPlugin.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

// Switches the pages of the main window and keeps its status texts in step with the active
// instrument. A switch first asks about unsaved settings and about the running operation; after
// that it releases the old page, changes the operation, builds the new view model, publishes it to
// QML and names the page file last. One page view model is held at a time, and it is owned here.
// Losing the instrument leads to the instrument-selection page, but through the event loop and
// after any switch still in progress. Closing asks the same questions, then tells the plug-ins.
const QString kNoInstrument = QStringLiteral("--");
const QString kConnectionPageName = QStringLiteral("Connection");
const QString kSettingsPageName = QStringLiteral("Settings");

// QML reads the objects under exactly these names. The arrays live as long as the program, which
// matters because the name of the current page's own property is remembered from one switch to the
// next.
const char kActiveOperationProperty[] = "ActiveOperation";
const char kActivePageViewModelProperty[] = "ActivePageViewModel";
const char kConnectionPageViewModelProperty[] = "ConnectionPageViewModel";
const char kSettingsPageViewModelProperty[] = "SettingsPageViewModel";

/// Plug-ins are outside code: whatever they throw at a close request must not stop the close.
template <typename Call>
void CallPlugin(Call&& call, const char* what)
{
    // Catches C++ exceptions only; a plug-in that crashes still takes the program down.
    try {
        call();
    } catch (const std::exception& error) {
        qWarning().noquote() << what << "failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << what << "failed";
    }
}

// Used unless `SetUrlOpener` puts another one in its place. A result of false makes `displayHelp`
// show an error box.
bool OpenWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

// Why the desktop could not hand a file to a browser. On Linux Qt opens files through xdg-open
// and tells only its log when that is missing.
QString OpenFailureReason()
{
    // Elsewhere there is no launcher to look for, so the general text is used. On Linux the
    // missing launcher is told apart from one that is present but failed.
    if (QSysInfo::kernelType() != QLatin1String("linux")) {
        return CMainViewModel::tr("the desktop could not open it.");
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        return CMainViewModel::tr("no browser launcher is installed (xdg-open, in the Debian package xdg-utils).");
    }
    return CMainViewModel::tr("the browser launcher xdg-open could not be started.");
}

}  // namespace

// The log list gets a function, not a number, so it can ask for the current history limit whenever
// it needs it; without settings the limit is 0. `settings` is captured as a plain pointer and must
// outlive the list.
CMainViewModel::CMainViewModel(CSettings* settings, QQmlContext* rootContext, COperationsManager* operationsManager,
                               CInstrumentSupervisor* supervisor, QObject* parent)
    : QObject(parent),
      m_logMessageList([settings]() { return settings ? static_cast<qint64>(settings->LogMaxHistoryCount()) : 0; }),
      m_settings(settings),
      m_rootContext(rootContext),
      m_operationsManager(operationsManager),
      m_supervisor(supervisor),
      m_urlOpener(&OpenWithDesktop)
{
    // QML and QVariant reach both through pointer properties.
    qRegisterMetaType<CPageViewModel*>("CPageViewModel*");
    qRegisterMetaType<CInstrument*>("CInstrument*");
    // QML reaches everything else through this name. With no context given, publishing does
    // nothing.
    SetContextProperty("MainViewModel", this);
    // Defined from the start, so QML that reads it before the first operation page finds null.
    SetContextProperty(kActiveOperationProperty, nullptr);
    // The settings pages this view model creates edit the application's settings.
    if (m_settings) {
        // The settings page view model is built without arguments, so its settings have to be in
        // place before that page is first opened.
        CSettingsPageViewModel::SetSettings(m_settings);
    }
    if (m_supervisor) {
        connect(m_supervisor, &CInstrumentSupervisor::HasActiveInstrumentChanged, this,
                &CMainViewModel::OnHasActiveInstrumentChanged);
    }
    // Shown until the supervisor reports an active instrument.
    setInstrumentModel(kNoInstrument);
    setInstrumentSerialNumber(kNoInstrument);
    setInstrumentStatus(kNoInstrument);
    m_logFilterProxy.setSourceModel(&m_logMessageList);
}

CMainViewModel::~CMainViewModel()
{
    // First of all, so no status change reaches a half-destroyed object.
    StopFollowingInstrumentStatus();
    // Normally the engine, and with it the context, is gone already; if not, QML must not keep
    // a pointer to the page view model deleted here.
    if (m_activePageViewModel) {
        SetContextProperty(kActivePageViewModelProperty, nullptr);
        if (m_pageContextProperty) {
            SetContextProperty(m_pageContextProperty, nullptr);
        }
    }
    // Deleted at once, since the event loop that `deleteLater` needs may not run again at
    // shutdown. Without a page this deletes null, which does nothing.
    delete m_activePageViewModel.data();
    // Withdrawn only while they are still the ones set here, so settings that somebody else has
    // set since stay in place.
    if (m_settings && CSettingsPageViewModel::GetSettings() == m_settings) {
        CSettingsPageViewModel::SetSettings(nullptr);
    }
}

// ---- page switching ------------------------------------------------------------------------

void CMainViewModel::displayMeterPage()
{
    DisplayOperationPage(
        m_operationsManager ? m_operationsManager->GetOperationMeasure() : nullptr,
        [](COperation* operation, QQmlContext* context) { return new CMeterOperationViewModel(operation, context); },
        QStringLiteral("Pages/MeterPage.qml"));
}

// Works on the same measuring operation as the meter page; only the view model and the page file
// differ.
void CMainViewModel::displaySpectrumPage()
{
    DisplayOperationPage(
        m_operationsManager ? m_operationsManager->GetOperationMeasure() : nullptr,
        [](COperation* operation, QQmlContext* context) { return new CSpectrumOperationViewModel(operation, context); },
        QStringLiteral("Pages/SpectrumPage.qml"));
}

void CMainViewModel::displayAcAnalysisPage()
{
    DisplayOperationPage(
        m_operationsManager ? m_operationsManager->GetOperationMeasure() : nullptr,
        [](COperation* operation, QQmlContext* context) {
            return new CAcAnalysisOperationViewModel(operation, context);
        },
        QStringLiteral("Pages/AcAnalysisPage.qml"));
}

void CMainViewModel::displayMappingPage()
{
    DisplayOperationPage(
        m_operationsManager ? m_operationsManager->GetOperationMapping() : nullptr,
        [](COperation* operation, QQmlContext* context) {
            // The cast gives null if the operation is not a mapping one.
            return new CMappingOperationViewModel(qobject_cast<COperationMapping*>(operation), context);
        },
        QStringLiteral("Pages/MappingPage.qml"));
}

void CMainViewModel::displayInstrumentSelectionPage()
{
    DisplayNonOperationPage(
        kConnectionPageName, kConnectionPageViewModelProperty,
        [this]() { return new CConnectionPageViewModel(m_supervisor); },
        QStringLiteral("Pages/InstrumentSelectionPage.qml"));
}

// Takes no supervisor: this view model finds its settings through the static pointer set in the
// constructor.
void CMainViewModel::displaySettingsPage()
{
    DisplayNonOperationPage(
        kSettingsPageName, kSettingsPageViewModelProperty, []() { return new CSettingsPageViewModel(); },
        QStringLiteral("Pages/SettingsPage.qml"));
}

// Until both questions are answered with yes nothing has changed, so a refusal leaves page and
// operation as they were. There is no test for the page already shown: choosing it again builds a
// new view model.
void CMainViewModel::DisplayOperationPage(COperation* operation, const OperationPageFactory& createPage,
                                          const QString& file)
{
    if (!m_operationsManager || !operation) {
        return;
    }
    // Set before the first question, because a modal dialog runs its own event loop in which a
    // queued instrument loss can arrive. It holds until the function returns, whichever way that
    // happens.
    const SwitchGuard guard(this);
    if (!ConfirmLeavingPageSettings()) {
        return;
    }
    if (!m_operationsManager->ConfirmOperationChange(operation)) {
        return;
    }

    // The loader drops the page first, so no binding of it reads the objects that change below.
    setLoaderSourceChanging(true);
    // The old view model has to be cut off before the operation changes, or it would react to the
    // change.
    ReleaseCurrentPage();
    m_operationsManager->SetActiveOperation(operation);
    // Read back from the manager, so the page and QML work on the object that really is active.
    COperation* active = m_operationsManager->GetActiveOperation();
    SetContextProperty(kActiveOperationProperty, active);

    CPageViewModel* page = createPage(active, m_rootContext.data());
    m_activePageViewModel = page;
    // Activated before QML can see it, so the page finds it ready.
    page->OnPageActivated();
    SetContextProperty(kActivePageViewModelProperty, page);

    // Comes after the context properties, which the page reads while it loads. For the same file
    // the setter emits nothing, and then only the changing flag goes to true and back.
    setLoaderSource(file);
    setLoaderSourceChanging(false);
}

// Shows a page that has no operation behind it, so the active operation is cleared.
// `contextProperty` is kept after the call and must stay valid until the page is released.
void CMainViewModel::DisplayNonOperationPage(const QString& name, const char* contextProperty,
                                             const PageFactory& createPage, const QString& file)
{
    // Already open: its view model and unsaved edits stay, and no question is asked.
    if (m_activePageViewModel && m_activePageViewModel->Name() == name) {
        return;
    }
    const SwitchGuard guard(this);
    if (!ConfirmLeavingPageSettings()) {
        return;
    }
    // Null stands for a change to no operation at all.
    if (m_operationsManager && !m_operationsManager->ConfirmOperationChange(nullptr)) {
        return;
    }

    setLoaderSourceChanging(true);
    ReleaseCurrentPage();
    if (m_operationsManager) {
        m_operationsManager->ClearActiveOperation();
    }

    CPageViewModel* page = createPage();
    m_activePageViewModel = page;
    page->OnPageActivated();
    SetContextProperty(kActivePageViewModelProperty, page);
    // Published under a second name that belongs to this page alone; it is remembered so that
    // `ReleaseCurrentPage` can set it back to null.
    SetContextProperty(contextProperty, page);
    m_pageContextProperty = contextProperty;

    setLoaderSource(file);
    setLoaderSourceChanging(false);
}

// Counts instead of setting a flag, since a switch can start inside the dialog of another one.
CMainViewModel::SwitchGuard::SwitchGuard(CMainViewModel* owner) : m_owner(owner) { ++m_owner->m_switchDepth; }

CMainViewModel::SwitchGuard::~SwitchGuard()
{
    // Only the outermost switch restarts a waiting one. If the instrument is lost during a
    // question at depth 1, the switch is noted as waiting; when the depth falls to 0 it is queued
    // and runs once the stack has unwound.
    if (--m_owner->m_switchDepth == 0 && m_owner->m_instrumentLossSwitchWaiting) {
        m_owner->m_instrumentLossSwitchWaiting = false;
        QTimer::singleShot(0, m_owner, &CMainViewModel::SwitchAfterInstrumentLoss);
    }
}

bool CMainViewModel::ConfirmLeavingPageSettings() const
{
    if (!m_activePageViewModel || !m_activePageViewModel->HasUnsavedParameter()) {
        return true;
    }
    const QString name = m_activePageViewModel->Name();
    // Operation pages are let through here; their question comes from `ConfirmOperationChange`.
    // The comparison relies on the two view models naming themselves exactly like the constants.
    if (name != kConnectionPageName && name != kSettingsPageName) {
        return true;
    }
    return CUtils::ConfirmQuitPage();
}

void CMainViewModel::ReleaseCurrentPage()
{
    // The member is cleared before anything else, so code reached from here no longer finds the
    // old page.
    CPageViewModel* old = m_activePageViewModel.data();
    m_activePageViewModel.clear();
    // A property naming a page view model must not outlive it: QML reading it later would
    // reach a deleted object.
    if (m_pageContextProperty) {
        SetContextProperty(m_pageContextProperty, nullptr);
        m_pageContextProperty = nullptr;
    }
    if (!old) {
        return;
    }
    // Every page, not only the operation pages, is cut off from the objects it listens to
    // here: the operation is stopped and reset next, and a view model whose page is gone must
    // not react to that while it waits for deletion.
    old->DisconnectAll();
    // Deferred, as the call may come from a handler of that very page; it is deleted when control
    // is back in the event loop.
    old->deleteLater();
}

void CMainViewModel::SetContextProperty(const char* name, QObject* value)
{
    if (m_rootContext) {
        m_rootContext->setContextProperty(QString::fromLatin1(name), value);
    }
}

// ---- close, help, version ------------------------------------------------------------------

bool CMainViewModel::exitApplicationAllowed()
{
    // A refusal here skips the question about the operation.
    bool allowed = ConfirmLeavingPageSettings();
    if (allowed && m_operationsManager) {
        allowed = m_operationsManager->ConfirmOperationChange(nullptr);
    }
    // Called for a refused close too, as the plug-ins are not all treated alike in that case.
    NotifyPluginsOfCloseRequest(allowed);
    return allowed;
}

// The selected mapper hears of a close only when it goes ahead, the trigger plug-in of every
// request. A plug-in that is not selected is null and is skipped.
void CMainViewModel::NotifyPluginsOfCloseRequest(bool closeAllowed)
{
    if (!m_operationsManager) {
        return;
    }
    if (closeAllowed) {
        if (CMapperPlugin* mapper =
                m_operationsManager->GetOperationMapping()->GetMappingParameters()->GetSelectedMapper()) {
            CallPlugin([mapper]() { mapper->OnCloseRequested(); }, "Mapper plugin close request");
        }
    }
    if (CTriggerPlugin* trigger =
            m_operationsManager->GetOperationMeasure()->MeasurementParameters()->GetTriggerPlugin()) {
        CallPlugin([trigger]() { trigger->OnCloseRequested(); }, "Trigger plugin close request");
    }
}

void CMainViewModel::displayHelp()
{
    // In a macOS bundle the program lies in Contents/MacOS and the help in Contents/Resources,
    // hence the step up.
    const QString folder = QSysInfo::kernelType() == QLatin1String("darwin") ? QStringLiteral("../Resources/help")
                                                                             : QStringLiteral("help");
    const QString pageName = m_activePageViewModel ? m_activePageViewModel->GetHelpPageName() : QString();
    const QUrl base = QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
    // Resolving replaces the last part of the program's path: /opt/app/prog with the page
    // "connection" gives /opt/app/help/connection.html. The working directory plays no part.
    const QUrl address = base.resolved(QUrl(folder + QLatin1Char('/') + pageName + QStringLiteral(".html")));

    qInfo().noquote() << "Opening contextual help :" << address.toString();
    // A missing file is caught here: some desktops report success for any address they hand
    // to a browser, which would then show its own error page.
    if (pageName.isEmpty() || !QFileInfo::exists(address.toLocalFile())) {
        CUtils::ShowErrorBox(tr("Could not open help"), tr("Could not find file : ") + address.toString());
        return;
    }
    if (!m_urlOpener(address)) {
        // Both values go into one `arg` call, so a "%2" inside the path is not taken for the
        // second placeholder.
        CUtils::ShowErrorBox(tr("Could not open help"), tr("The help page %1 exists, but it could not be opened in a "
                                                           "browser: %2")
                                                            .arg(address.toLocalFile(), OpenFailureReason()));
    }
}

// An empty function brings back the default, so `displayHelp` can call the opener without a test.
void CMainViewModel::SetUrlOpener(UrlOpener opener) { m_urlOpener = opener ? std::move(opener) : &OpenWithDesktop; }

void CMainViewModel::ignoreSoftwareUpdate(const QString& version)
{
    if (m_settings) {
        m_settings->setIgnoreSpecificVersion(version);
        // Written at once, so the choice survives even if the program does not end normally.
        m_settings->WriteSettingsFile();
    }
}

// Asks nothing and leaves the page in place, unlike the page switches.
void CMainViewModel::DeactivateOperation()
{
    if (m_operationsManager) {
        m_operationsManager->ClearActiveOperation();
    }
}

// ---- active instrument ---------------------------------------------------------------------

void CMainViewModel::OnHasActiveInstrumentChanged()
{
    if (!m_supervisor) {
        return;
    }
    if (!m_supervisor->GetHasActiveInstrument()) {
        setInstrumentModel(kNoInstrument);
        setInstrumentSerialNumber(kNoInstrument);
        setInstrumentStatus(kNoInstrument);
        // A late status from the lost instrument would otherwise overwrite the placeholder just
        // set.
        StopFollowingInstrumentStatus();
        // The loss is often reported from inside the supervisor's list refresh. Switching there
        // would ask modal questions and build the instrument-selection page, which refreshes
        // the list again, in the middle of the refresh; so the page changes once it returned.
        if (!m_instrumentLossSwitchQueued) {
            // Several losses in a row lead to one switch, as the flag stays set until that switch
            // runs.
            m_instrumentLossSwitchQueued = true;
            QTimer::singleShot(0, this, &CMainViewModel::SwitchAfterInstrumentLoss);
        }
        return;
    }

    // The strong reference keeps the instrument alive while its texts are read, even if a slot
    // called on the way drops it elsewhere.
    const QSharedPointer<CInstrument> instrument = m_supervisor->GetInstrument().toStrongRef();
    if (!instrument) {
        return;
    }
    setCurrentInstrument(instrument.data());
    setInstrumentModel(instrument->GetModel());
    setInstrumentSerialNumber(instrument->GetSerialNumber());
    setInstrumentStatus(instrument->GetStatusString());
    FollowInstrumentStatus(instrument.data());
}

void CMainViewModel::SwitchAfterInstrumentLoss()
{
    // A switch still waiting for the user's answer (a nested modal loop runs this) finishes
    // first; the guard queues this one again when it ends.
    if (m_switchDepth > 0) {
        // The queued flag stays set meanwhile, so another loss does not start a second timer.
        m_instrumentLossSwitchWaiting = true;
        return;
    }
    // Cleared before the page opens, because its questions run an event loop in which a new loss
    // must be able to queue again.
    m_instrumentLossSwitchQueued = false;
    // Connected again meanwhile: the page the user is on stays.
    if (m_supervisor && m_supervisor->GetHasActiveInstrument()) {
        return;
    }
    // Goes the normal way, so the user may still refuse to leave the current page.
    displayInstrumentSelectionPage();
}

void CMainViewModel::OnInstrumentStatusChanged(QString status) { setInstrumentStatus(status); }

void CMainViewModel::FollowInstrumentStatus(CInstrument* instrument)
{
    // Leaves one connection at most. Without this, a reconnected instrument would report twice,
    // and a former one would mix its status into the new one's.
    StopFollowingInstrumentStatus();
    m_statusConnection =
        connect(instrument, &CInstrument::StatusStringChanged, this, &CMainViewModel::OnInstrumentStatusChanged);
}

void CMainViewModel::StopFollowingInstrumentStatus()
{
    // Through the connection handle, which stays valid when the instrument itself is gone.
    if (m_statusConnection) {
        disconnect(m_statusConnection);
    }
    // An empty handle makes the next call do nothing, so the destructor can call this in any
    // state.
    m_statusConnection = {};
}

// ---- properties ----------------------------------------------------------------------------

void CMainViewModel::setLoaderSource(const QString& value)
{
    // Like most setters below, an unchanged value ends here without a signal, so QML does not
    // evaluate its bindings again.
    if (m_loaderSource == value) {
        return;
    }
    m_loaderSource = value;
    emit LoaderSourceChanged(m_loaderSource);
}

void CMainViewModel::setLoaderSourceChanging(bool value)
{
    if (m_loaderSourceChanging == value) {
        return;
    }
    m_loaderSourceChanging = value;
    emit LoaderSourceChangingChanged(m_loaderSourceChanging);
}

// Sets the pointer and nothing more: the former page is neither disconnected nor deleted, and the
// context properties stay as they are. The page switches do not come through here.
void CMainViewModel::setpActivePageViewModel(CPageViewModel* value)
{
    if (m_activePageViewModel == value) {
        return;
    }
    m_activePageViewModel = value;
    emit pActivePageViewModelChanged(m_activePageViewModel.data());
}

void CMainViewModel::setMainWindowHeight(double value)
{
    // Has no test for an equal value, so each call emits, even when the height is the same.
    m_mainWindowHeight = value;
    emit MainWindowHeightChanged(m_mainWindowHeight);
}

void CMainViewModel::setSmallWindowSize(bool value)
{
    if (m_smallWindowSize == value) {
        return;
    }
    m_smallWindowSize = value;
    emit SmallWindowSizeChanged(m_smallWindowSize);
}

void CMainViewModel::setPageMenuExpanded(bool value)
{
    if (m_pageMenuExpanded == value) {
        return;
    }
    m_pageMenuExpanded = value;
    emit PageMenuExpandedChanged(m_pageMenuExpanded);
}

void CMainViewModel::setParameterMenuExpanded(bool value)
{
    if (m_parameterMenuExpanded == value) {
        return;
    }
    m_parameterMenuExpanded = value;
    emit ParameterMenuExpandedChanged(m_parameterMenuExpanded);
}

void CMainViewModel::setInstrumentModel(const QString& value)
{
    if (m_instrumentModel == value) {
        return;
    }
    m_instrumentModel = value;
    emit InstrumentModelChanged(m_instrumentModel);
}

void CMainViewModel::setInstrumentSerialNumber(const QString& value)
{
    if (m_instrumentSerialNumber == value) {
        return;
    }
    m_instrumentSerialNumber = value;
    emit InstrumentSerialNumberChanged(m_instrumentSerialNumber);
}

void CMainViewModel::setInstrumentStatus(const QString& value)
{
    if (m_instrumentStatus == value) {
        return;
    }
    m_instrumentStatus = value;
    emit InstrumentStatusChanged(m_instrumentStatus);
}

void CMainViewModel::setCurrentInstrument(CInstrument* value)
{
    // Compares the pointers: the same instrument object connected again gives no signal, whatever
    // has changed inside it.
    if (m_currentInstrument == value) {
        return;
    }
    m_currentInstrument = value;
    emit CurrentInstrumentChanged(m_currentInstrument.data());
}

void CMainViewModel::setLastLogMessages(const QString& value)
{
    if (m_lastLogMessages == value) {
        return;
    }
    m_lastLogMessages = value;
    emit LastLogMessagesChanged(m_lastLogMessages);
}
