// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/main/CMainViewModel.h"

#include <QQmlContext>

#include "app/shell/settings/CSettings.h"
#include "engine/operations/COperationsManager.h"

namespace {

const QString kNoInstrument = QStringLiteral("--");

}  // namespace

CMainViewModel::CMainViewModel(CSettings* settings, QQmlContext* rootContext, COperationsManager* operationsManager,
                               CInstrumentSupervisor* supervisor, QObject* parent)
    : QObject(parent),
      m_logMessageList([settings]() { return settings ? static_cast<qint64>(settings->LogMaxHistoryCount()) : 0; }),
      m_settings(settings),
      m_rootContext(rootContext),
      m_operationsManager(operationsManager),
      m_supervisor(supervisor)
{
    if (m_rootContext) {
        m_rootContext->setContextProperty(QStringLiteral("MainViewModel"), this);
    }
    setInstrumentModel(kNoInstrument);
    setInstrumentSerialNumber(kNoInstrument);
    setInstrumentStatus(kNoInstrument);
    m_logFilterProxy.setSourceModel(&m_logMessageList);
}

CMainViewModel::~CMainViewModel() = default;

void CMainViewModel::setLoaderSource(const QString& value)
{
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

void CMainViewModel::setMainWindowHeight(double value)
{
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

void CMainViewModel::setLastLogMessages(const QString& value)
{
    if (m_lastLogMessages == value) {
        return;
    }
    m_lastLogMessages = value;
    emit LastLogMessagesChanged(m_lastLogMessages);
}

void CMainViewModel::DeactivateOperation()
{
    if (m_operationsManager) {
        m_operationsManager->ClearActiveOperation();
    }
}

void CMainViewModel::ignoreSoftwareUpdate(const QString& version)
{
    if (m_settings) {
        m_settings->setIgnoreSpecificVersion(version);
        m_settings->WriteSettingsFile();
    }
}

void CMainViewModel::displayMeterPage() { ShowPage(QStringLiteral("Pages/MeterPage.qml")); }

void CMainViewModel::displayInstrumentSelectionPage() { ShowPage(QStringLiteral("Pages/InstrumentSelectionPage.qml")); }

bool CMainViewModel::exitApplicationAllowed() { return true; }

void CMainViewModel::ShowPage(const QString& file)
{
    // The loader unloads the old page before anything it binds to changes.
    setLoaderSourceChanging(true);
    setLoaderSource(file);
    setLoaderSourceChanging(false);
}

void CMainViewModel::displaySpectrumPage() { ShowPage(QStringLiteral("Pages/SpectrumPage.qml")); }

void CMainViewModel::displayAcAnalysisPage() { ShowPage(QStringLiteral("Pages/AcAnalysisPage.qml")); }

void CMainViewModel::displayMappingPage() { ShowPage(QStringLiteral("Pages/MappingPage.qml")); }

void CMainViewModel::displaySettingsPage() { ShowPage(QStringLiteral("Pages/SettingsPage.qml")); }

void CMainViewModel::displayHelp() {}
