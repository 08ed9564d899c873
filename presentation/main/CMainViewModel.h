// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/shell/logging/CLogFilterProxyModel.h"
#include "app/shell/logging/CLogMessageList.h"
#include "presentation/main/CPageViewModel.h"
#include "types/plugins/CInstrument.h"

class CInstrumentSupervisor;
class COperation;
class COperationsManager;
class CSettings;
class QQmlContext;

/// The view model of the main window: page switching, the status-bar texts of the active
/// instrument, the log list with its filter and the newest log line, the close permission, the
/// contextual help and the skipped software version.
///
/// A page switch asks first (unsaved settings of the page, then data or a run of the active
/// operation) and changes nothing when the user declines. Otherwise, in this order: the page
/// loader unloads the page (`LoaderSourceChanging` true), the old page view model is
/// disconnected and scheduled for deferred deletion, the operation is switched, the new page
/// view model is created and published, and the loader loads the new page file. Exactly one
/// page view model is current at a time, plus the ones waiting for deferred deletion. GUI
/// thread only.
class CMainViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString               LoaderSource           READ LoaderSource           WRITE setLoaderSource           NOTIFY LoaderSourceChanged)
    Q_PROPERTY(bool                  LoaderSourceChanging   READ LoaderSourceChanging   WRITE setLoaderSourceChanging   NOTIFY LoaderSourceChangingChanged)
    Q_PROPERTY(CPageViewModel*       pActivePageViewModel   READ pActivePageViewModel   WRITE setpActivePageViewModel   NOTIFY pActivePageViewModelChanged)
    Q_PROPERTY(double                MainWindowHeight       READ MainWindowHeight       WRITE setMainWindowHeight       NOTIFY MainWindowHeightChanged)
    Q_PROPERTY(bool                  SmallWindowSize        READ SmallWindowSize        WRITE setSmallWindowSize        NOTIFY SmallWindowSizeChanged)
    Q_PROPERTY(bool                  PageMenuExpanded       READ PageMenuExpanded       WRITE setPageMenuExpanded       NOTIFY PageMenuExpandedChanged)
    Q_PROPERTY(bool                  ParameterMenuExpanded  READ ParameterMenuExpanded  WRITE setParameterMenuExpanded  NOTIFY ParameterMenuExpandedChanged)
    Q_PROPERTY(QString               InstrumentModel        READ InstrumentModel        WRITE setInstrumentModel        NOTIFY InstrumentModelChanged)
    Q_PROPERTY(QString               InstrumentSerialNumber READ InstrumentSerialNumber WRITE setInstrumentSerialNumber NOTIFY InstrumentSerialNumberChanged)
    Q_PROPERTY(QString               InstrumentStatus       READ InstrumentStatus       WRITE setInstrumentStatus       NOTIFY InstrumentStatusChanged)
    Q_PROPERTY(CInstrument*          CurrentInstrument      READ CurrentInstrument      WRITE setCurrentInstrument      NOTIFY CurrentInstrumentChanged)
    Q_PROPERTY(QString               LastLogMessages        READ LastLogMessages        WRITE setLastLogMessages        NOTIFY LastLogMessagesChanged)
    Q_PROPERTY(CLogMessageList*      LogMessageList         READ LogMessageList         CONSTANT)
    Q_PROPERTY(CLogFilterProxyModel* LogMessageProxy        READ LogMessageProxy        CONSTANT)
    // clang-format on

public:
    /// Opens an address with the desktop's default handler; false when that failed.
    using UrlOpener = std::function<bool(const QUrl&)>;

    /// Sets the root-context property "MainViewModel" to itself. None of the pointers is
    /// owned; all outlive the view model (the root context may die first, with its engine).
    CMainViewModel(CSettings* settings, QQmlContext* rootContext, COperationsManager* operationsManager,
                   CInstrumentSupervisor* supervisor, QObject* parent = nullptr);
    ~CMainViewModel() override;

    QString LoaderSource() const { return m_loaderSource; }
    bool LoaderSourceChanging() const { return m_loaderSourceChanging; }
    CPageViewModel* pActivePageViewModel() const { return m_activePageViewModel.data(); }
    double MainWindowHeight() const { return m_mainWindowHeight; }
    bool SmallWindowSize() const { return m_smallWindowSize; }
    bool PageMenuExpanded() const { return m_pageMenuExpanded; }
    bool ParameterMenuExpanded() const { return m_parameterMenuExpanded; }
    QString InstrumentModel() const { return m_instrumentModel; }
    QString InstrumentSerialNumber() const { return m_instrumentSerialNumber; }
    QString InstrumentStatus() const { return m_instrumentStatus; }
    /// The instrument whose status is followed; null once that object is gone.
    CInstrument* CurrentInstrument() const { return m_currentInstrument.data(); }
    QString LastLogMessages() const { return m_lastLogMessages; }
    CLogMessageList* LogMessageList() { return &m_logMessageList; }
    CLogFilterProxyModel* LogMessageProxy() { return &m_logFilterProxy; }

    void setLoaderSource(const QString& value);
    void setLoaderSourceChanging(bool value);
    void setpActivePageViewModel(CPageViewModel* value);
    /// Written by the main window; emits on every write.
    void setMainWindowHeight(double value);
    void setSmallWindowSize(bool value);
    void setPageMenuExpanded(bool value);
    void setParameterMenuExpanded(bool value);
    void setInstrumentModel(const QString& value);
    void setInstrumentSerialNumber(const QString& value);
    void setInstrumentStatus(const QString& value);
    void setCurrentInstrument(CInstrument* value);
    void setLastLogMessages(const QString& value);

    /// Leaves the active operation (it saves its parameter file); called at quit.
    void DeactivateOperation();

    /// Replaces the desktop's handler used by `displayHelp`; an empty function restores it.
    void SetUrlOpener(UrlOpener opener);

    /// Stores a skipped software version and writes the settings file.
    Q_INVOKABLE void ignoreSoftwareUpdate(const QString& version);

signals:
    void LoaderSourceChanged(QString value);
    void LoaderSourceChangingChanged(bool value);
    void pActivePageViewModelChanged(CPageViewModel* value);
    void MainWindowHeightChanged(double value);
    void SmallWindowSizeChanged(bool value);
    void PageMenuExpandedChanged(bool value);
    void ParameterMenuExpandedChanged(bool value);
    void InstrumentModelChanged(QString value);
    void InstrumentSerialNumberChanged(QString value);
    void InstrumentStatusChanged(QString value);
    void CurrentInstrumentChanged(CInstrument* value);
    void LastLogMessagesChanged(QString value);

public slots:
    void displayMeterPage();
    void displaySpectrumPage();
    void displayAcAnalysisPage();
    void displayMappingPage();
    void displayInstrumentSelectionPage();
    void displaySettingsPage();
    /// Opens the help page of the current page (and section) in the desktop's browser.
    void displayHelp();
    /// Whether the main window may close; asks what leaving the page would ask.
    bool exitApplicationAllowed();

private slots:
    void OnHasActiveInstrumentChanged();
    void OnInstrumentStatusChanged(QString status);

private:
    /// Builds the view model of an operation page for the active operation.
    using OperationPageFactory = std::function<CPageViewModel*(COperation* operation, QQmlContext* context)>;
    /// Builds the view model of the instrument-selection or settings page.
    using PageFactory = std::function<CPageViewModel*()>;

    /// Marks a page switch in progress (its questions run nested event loops).
    class SwitchGuard
    {
    public:
        explicit SwitchGuard(CMainViewModel* owner);
        ~SwitchGuard();
        SwitchGuard(const SwitchGuard&) = delete;
        SwitchGuard& operator=(const SwitchGuard&) = delete;

    private:
        CMainViewModel* m_owner;
    };

    void DisplayOperationPage(COperation* operation, const OperationPageFactory& createPage, const QString& file);
    /// The instrument-selection and the settings page: no operation is active while they show.
    void DisplayNonOperationPage(const QString& name, const char* contextProperty, const PageFactory& createPage,
                                 const QString& file);
    /// Whether the user lets the current page's unsaved settings go (true when there are none).
    bool ConfirmLeavingPageSettings() const;
    /// Disconnects the current page view model, schedules it for deletion and clears the context
    /// properties that name it.
    void ReleaseCurrentPage();
    void SetContextProperty(const char* name, QObject* value);
    void FollowInstrumentStatus(CInstrument* instrument);
    void StopFollowingInstrumentStatus();
    void SwitchAfterInstrumentLoss();
    void NotifyPluginsOfCloseRequest(bool closeAllowed);

    CLogMessageList m_logMessageList;
    CLogFilterProxyModel m_logFilterProxy;
    CSettings* m_settings = nullptr;
    QPointer<QQmlContext> m_rootContext;
    COperationsManager* m_operationsManager = nullptr;
    CInstrumentSupervisor* m_supervisor = nullptr;

    QString m_loaderSource;
    bool m_loaderSourceChanging = false;
    QPointer<CPageViewModel> m_activePageViewModel;
    /// The context property besides "ActivePageViewModel" that names the current page view
    /// model ("ConnectionPageViewModel" or "SettingsPageViewModel"), or null.
    const char* m_pageContextProperty = nullptr;
    double m_mainWindowHeight = 0;  ///< pixels, as the main window last reported
    bool m_smallWindowSize = false;
    bool m_pageMenuExpanded = false;
    bool m_parameterMenuExpanded = false;
    QString m_instrumentModel;
    QString m_instrumentSerialNumber;
    QString m_instrumentStatus;
    QPointer<CInstrument> m_currentInstrument;
    QMetaObject::Connection m_statusConnection;
    QString m_lastLogMessages;
    bool m_instrumentLossSwitchQueued = false;   ///< the switch to the instrument-selection page is queued
    bool m_instrumentLossSwitchWaiting = false;  ///< it ran during another switch and waits for its end
    int m_switchDepth = 0;
    UrlOpener m_urlOpener;
};
