// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "app/shell/logging/CLogFilterProxyModel.h"
#include "app/shell/logging/CLogMessageList.h"

class CInstrumentSupervisor;
class COperationsManager;
class CSettings;
class QQmlContext;

/// The view model of the main window: page switching, the status-bar texts, the log list
/// with its filter and the newest log line.
///
/// Start-up form: it publishes itself as "MainViewModel", points the page loader at the
/// first page and holds the log list; the page view models join later.
class CMainViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString               LoaderSource           READ LoaderSource           WRITE setLoaderSource           NOTIFY LoaderSourceChanged)
    Q_PROPERTY(bool                  LoaderSourceChanging   READ LoaderSourceChanging   WRITE setLoaderSourceChanging   NOTIFY LoaderSourceChangingChanged)
    Q_PROPERTY(double                MainWindowHeight       READ MainWindowHeight       WRITE setMainWindowHeight       NOTIFY MainWindowHeightChanged)
    Q_PROPERTY(bool                  SmallWindowSize        READ SmallWindowSize        WRITE setSmallWindowSize        NOTIFY SmallWindowSizeChanged)
    Q_PROPERTY(bool                  PageMenuExpanded       READ PageMenuExpanded       WRITE setPageMenuExpanded       NOTIFY PageMenuExpandedChanged)
    Q_PROPERTY(bool                  ParameterMenuExpanded  READ ParameterMenuExpanded  WRITE setParameterMenuExpanded  NOTIFY ParameterMenuExpandedChanged)
    Q_PROPERTY(QString               InstrumentModel        READ InstrumentModel        WRITE setInstrumentModel        NOTIFY InstrumentModelChanged)
    Q_PROPERTY(QString               InstrumentSerialNumber READ InstrumentSerialNumber WRITE setInstrumentSerialNumber NOTIFY InstrumentSerialNumberChanged)
    Q_PROPERTY(QString               InstrumentStatus       READ InstrumentStatus       WRITE setInstrumentStatus       NOTIFY InstrumentStatusChanged)
    Q_PROPERTY(QString               LastLogMessages        READ LastLogMessages        WRITE setLastLogMessages        NOTIFY LastLogMessagesChanged)
    Q_PROPERTY(CLogMessageList*      LogMessageList         READ LogMessageList         CONSTANT)
    Q_PROPERTY(CLogFilterProxyModel* LogMessageProxy        READ LogMessageProxy        CONSTANT)
    // clang-format on

public:
    /// Sets the root-context property "MainViewModel" to itself. None of the pointers is
    /// owned; all outlive the view model.
    CMainViewModel(CSettings* settings, QQmlContext* rootContext, COperationsManager* operationsManager,
                   CInstrumentSupervisor* supervisor, QObject* parent = nullptr);
    ~CMainViewModel() override;

    QString LoaderSource() const { return m_loaderSource; }
    bool LoaderSourceChanging() const { return m_loaderSourceChanging; }
    double MainWindowHeight() const { return m_mainWindowHeight; }
    bool SmallWindowSize() const { return m_smallWindowSize; }
    bool PageMenuExpanded() const { return m_pageMenuExpanded; }
    bool ParameterMenuExpanded() const { return m_parameterMenuExpanded; }
    QString InstrumentModel() const { return m_instrumentModel; }
    QString InstrumentSerialNumber() const { return m_instrumentSerialNumber; }
    QString InstrumentStatus() const { return m_instrumentStatus; }
    QString LastLogMessages() const { return m_lastLogMessages; }
    CLogMessageList* LogMessageList() { return &m_logMessageList; }
    CLogFilterProxyModel* LogMessageProxy() { return &m_logFilterProxy; }

    void setLoaderSource(const QString& value);
    void setLoaderSourceChanging(bool value);
    /// Written by the main window; emits on every write.
    void setMainWindowHeight(double value);
    void setSmallWindowSize(bool value);
    void setPageMenuExpanded(bool value);
    void setParameterMenuExpanded(bool value);
    void setInstrumentModel(const QString& value);
    void setInstrumentSerialNumber(const QString& value);
    void setInstrumentStatus(const QString& value);
    void setLastLogMessages(const QString& value);

    /// Leaves the active operation (it saves its parameter file); called at quit.
    void DeactivateOperation();

    /// Stores a skipped software version and writes the settings file.
    Q_INVOKABLE void ignoreSoftwareUpdate(const QString& version);

signals:
    void LoaderSourceChanged(QString value);
    void LoaderSourceChangingChanged(bool value);
    void MainWindowHeightChanged(double value);
    void SmallWindowSizeChanged(bool value);
    void PageMenuExpandedChanged(bool value);
    void ParameterMenuExpandedChanged(bool value);
    void InstrumentModelChanged(QString value);
    void InstrumentSerialNumberChanged(QString value);
    void InstrumentStatusChanged(QString value);
    void LastLogMessagesChanged(QString value);

public slots:
    void displayMeterPage();
    void displaySpectrumPage();
    void displayAcAnalysisPage();
    void displayMappingPage();
    void displayInstrumentSelectionPage();
    void displaySettingsPage();
    void displayHelp();
    /// Whether the main window may close.
    bool exitApplicationAllowed();

private:
    void ShowPage(const QString& file);

    CLogMessageList m_logMessageList;
    CLogFilterProxyModel m_logFilterProxy;
    CSettings* m_settings = nullptr;
    QQmlContext* m_rootContext = nullptr;
    COperationsManager* m_operationsManager = nullptr;
    CInstrumentSupervisor* m_supervisor = nullptr;

    QString m_loaderSource;
    bool m_loaderSourceChanging = false;
    double m_mainWindowHeight = 0;  ///< pixels, as the main window last reported
    bool m_smallWindowSize = false;
    bool m_pageMenuExpanded = false;
    bool m_parameterMenuExpanded = false;
    QString m_instrumentModel;
    QString m_instrumentSerialNumber;
    QString m_instrumentStatus;
    QString m_lastLogMessages;
};
