// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CApplication.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFontDatabase>
#include <QMenu>
#include <QQmlContext>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <QtQml>
#include <atomic>
#include <exception>

#include "app/quick/CLogAxisGridItem.h"
#include "app/shell/logging/CLogMessage.h"
#include "app/shell/seams/CDialogProvider.h"
#include "app/shell/seams/CNotifier.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/version/CVersionChecker.h"
#include "types/core/CUnits.h"
#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"

namespace {

constexpr int kFirstInstrumentListWaitMs = 2000;

// Installing a null handler restores Qt's default one and returns the handler in place, so
// the saved handler is the one Qt had before main.
const QtMessageHandler g_previousHandler = qInstallMessageHandler(nullptr);

std::atomic<CApplication*> g_instance{nullptr};
std::atomic<bool> g_quitting{false};
std::atomic<bool> g_constructing{false};
// Handlers running on any thread; the destructor waits for them before members go away.
std::atomic<int> g_handlersRunning{0};

}  // namespace

QString CApplication::ApplicationDirPath;
QString CApplication::VersionsFileUrlOverride;

void CApplication::SetHighDpiAttributes()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
}

void CApplication::ChooseRenderLoop()
{
    if (!qEnvironmentVariableIsSet("QSG_RENDER_LOOP")) {
        qputenv("QSG_RENDER_LOOP", "basic");
    }
}

CApplication* CApplication::Instance()
{
    CApplication* application = g_instance.load();
    if (application || g_quitting.load() || g_constructing.load()) {
        return application;
    }
    // Built once, on the GUI thread, where every member must live.
    const QCoreApplication* qtApplication = QCoreApplication::instance();
    if (!qtApplication || QThread::currentThread() != qtApplication->thread()) {
        return nullptr;
    }
    g_constructing = true;
    application = new CApplication();
    g_instance = application;
    g_constructing = false;
    return application;
}

void CApplication::StaticMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
    }
    ++g_handlersRunning;
    if (CApplication* application = g_instance.load()) {
        application->messageHandler(type, context, message);
    }
    --g_handlersRunning;
}

CApplication::CApplication()
    : QObject(nullptr),
      m_settings(ApplicationDirPath, nullptr),
      m_pluginsManager(&m_settings, this),
      m_engine(std::make_unique<QQmlApplicationEngine>()),
      m_instrumentSupervisor(&m_settings, this),
      m_operationsManager(&m_settings, &m_pluginsManager, &m_instrumentSupervisor, this),
      m_mainViewModel(&m_settings, m_engine->rootContext(), &m_operationsManager, &m_instrumentSupervisor, this),
      m_loggingCategory("Quvexal.CApplication"),
      m_logger(ApplicationConstants::AppDataFolder, this)
{
    qDebug() << "CApplication::CApplication() // thread " << thread();

    m_logger.Attach(m_mainViewModel.LogMessageList(), m_mainViewModel.LogMessageProxy(),
                    [this](const QString& line) { m_mainViewModel.setLastLogMessages(line); });

    BuildTray();
    CDialogProvider::SetInstance(&m_dialogProvider);
    m_notifier = std::make_unique<CTrayNotifier>(m_trayIcon);
    CNotifier::SetInstance(m_notifier.get());
}

CApplication::~CApplication()
{
    g_quitting = true;
    if (g_instance.load() == this) {
        g_instance = nullptr;
    }
    // A handler that read the pointer just before it was cleared may still be writing.
    while (g_handlersRunning.load() > 0) {
        QThread::yieldCurrentThread();
    }
    if (&CDialogProvider::Instance() == &m_dialogProvider) {
        CDialogProvider::SetInstance(nullptr);
    }
    if (&CNotifier::Instance() == m_notifier.get()) {
        CNotifier::SetInstance(nullptr);
    }

    delete m_versionChecker;
    m_versionChecker = nullptr;
    qDebug() << "CApplication destructor";

    // The QML engine, and with it every window and QML object, goes first: no binding may
    // run on the view models, the supervisor or the settings once they are being destroyed.
    m_engine.reset();
    delete m_trayMenu;
}

void CApplication::BuildTray()
{
    m_quitAction = new QAction(tr("&Quit"), this);
    connect(m_quitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    m_trayMenu = new QMenu();
    m_trayMenu->addAction(m_quitAction);
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setIcon(QIcon(ApplicationConstants::TrayIconFile));
    m_trayIcon->setToolTip(ApplicationConstants::AppName);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon->setVisible(true);
    } else {
        // Headless machines and some desktops have no tray: the program runs all the same,
        // quits through its window, and alarm notices go to the log.
        qInfo() << "No system tray available: alarm notices are written to the log";
    }
}

void CApplication::Initialize()
{
    qInstallMessageHandler(&CApplication::StaticMessageHandler);

    m_pluginsManager.LoadPlugins();
    // Counted from here, so a provider that reports while it is being registered still ends
    // the start-up wait.
    connect(&m_instrumentSupervisor, &CInstrumentSupervisor::AvailableInstrumentUpdated, this,
            [this]() { m_firstListReported = true; });
    StartInstrumentPlugins();
    LoadFonts();
    RegisterQmlTypes();
    SetContextProperties();
    WaitForFirstInstrumentList();
    ConnectDefaultInstrument();

    if (m_instrumentSupervisor.GetHasActiveInstrument()) {
        m_mainViewModel.displayMeterPage();
    } else {
        m_mainViewModel.displayInstrumentSelectionPage();
    }

    m_engine->load(QUrl(QStringLiteral("qrc:/Resources/MainWindow.qml")));
    // The QML warnings above this line say why a window is missing; this one says that it is.
    if (m_engine->rootObjects().isEmpty()) {
        qWarning() << "The main window could not be loaded";
    } else {
        qInfo() << "Main window loaded";
    }
    // The settings were read before the log existed; told now, it is also the status bar's
    // line when the window comes up.
    if (!m_settings.ReadProblem().isEmpty()) {
        qWarning().noquote() << m_settings.ReadProblem();
    }

    const QString versionsUrl =
        VersionsFileUrlOverride.isEmpty() ? ApplicationConstants::VersionsFileUrl : VersionsFileUrlOverride;
    m_versionChecker =
        new CVersionChecker(ApplicationConstants::AppName, ApplicationConstants::Version, versionsUrl, this);
    connect(m_versionChecker, &CVersionChecker::NewVersionAvailable, this, &CApplication::OnNewVersionAvailable);
    if (m_settings.CheckForNewVersion()) {
        // Returns at once: the answer is awaited on the event loop while the window is in use.
        m_versionChecker->Check();
    }
}

void CApplication::StartInstrumentPlugins()
{
    for (CInstrumentPlugin* plugin : m_pluginsManager.GetInstrumentPlugins()) {
        if (!plugin) {
            continue;
        }
        // A driver that throws is logged and left out; the others still start.
        try {
            plugin->Start();
            CInstrumentListProvider* provider = plugin->GetInstrumentListProvider();
            if (provider) {
                m_instrumentSupervisor.AddInstrumentListProvider(provider);
            } else {
                qWarning() << "Instrument plugin" << plugin->metaObject()->className() << "has no instrument list";
            }
        } catch (const std::exception& error) {
            qWarning() << "Instrument plugin failed to start:" << error.what();
        } catch (...) {
            qWarning() << "Instrument plugin failed to start";
        }
    }
}

void CApplication::LoadFonts()
{
    struct Font
    {
        const char* file;
        const char* message;
    };
    static const Font kFonts[] = {
        {":/Resources/Fonts/QVN-Oxygen-Regular.ttf", "Load font Oxygen. ID :"},
        {":/Resources/Fonts/QVN-Oxygen-Bold.ttf", "Load font Oxygen Bold. ID :"},
        {":/Resources/Fonts/QVN-Oxygen-Light.ttf", "Load font Oxygen Light. ID :"},
        {":/Resources/Fonts/OxygenMono-Regular.ttf", "Load font Oxygen Mono Regular. ID :"},
    };
    for (const Font& font : kFonts) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(font.file));
        if (id < 0) {
            qWarning() << font.message << id;
        } else {
            QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).debug(m_loggingCategory) << font.message << id;
        }
    }
}

void CApplication::RegisterQmlTypes()
{
    qmlRegisterType<CUnits>("Quvexal.CUnit", 1, 0, "Unit");
    CLogAxisGridItem::RegisterQmlType();
    qmlRegisterUncreatableType<CLogMessage>("Quvexal.CLogMessage", 1, 0, "LogMessageLevel",
                                            QStringLiteral("Cannot create LogMessageLevel in QML"));
}

void CApplication::SetIdentityProperties(QQmlContext* context)
{
    context->setContextProperty(QStringLiteral("QtVerSix"), false);
    context->setContextProperty(QStringLiteral("QtVersion"), QString::fromLatin1(qVersion()));
    context->setContextProperty(QStringLiteral("OrganizationName"), ApplicationConstants::OrganizationName);
    context->setContextProperty(QStringLiteral("OrganizationWebsite"), ApplicationConstants::OrganizationWebsite);
    context->setContextProperty(QStringLiteral("OrganizationEmail"), ApplicationConstants::OrganizationEmail);
    context->setContextProperty(QStringLiteral("OrganizationLogo"), ApplicationConstants::OrganizationLogo);
    context->setContextProperty(QStringLiteral("AppName"), ApplicationConstants::AppName);
    context->setContextProperty(QStringLiteral("Version"), ApplicationConstants::Version);
    context->setContextProperty(QStringLiteral("SoftwareUpdateWebsite"), ApplicationConstants::SoftwareUpdateWebsite);
}

void CApplication::SetContextProperties()
{
    QQmlContext* context = m_engine->rootContext();
    SetIdentityProperties(context);
    context->setContextProperty(QStringLiteral("InstrumentSupervisor"), &m_instrumentSupervisor);
    // Owned by the application, which outlives the engine; QML must never take it over.
    auto* utils = new CUtils(this);
    QQmlEngine::setObjectOwnership(utils, QQmlEngine::CppOwnership);
    context->setContextProperty(QStringLiteral("Utils"), utils);
    context->setContextProperty(QStringLiteral("Settings"), &m_settings);
    context->setContextProperty(QStringLiteral("debug"), QVariant::fromValue<QObject*>(nullptr));
    // The window probe of the end-to-end tests (Widgets/UiProbe.qml): only the test harness
    // sets this variable; the program has no command-line options.
    context->setContextProperty(QStringLiteral("UiProbeActive"),
                                qEnvironmentVariable("QUVEXAL_UI_PROBE") == QLatin1String("1"));
    // How often the probe reports, in ms (QUVEXAL_UI_PROBE_INTERVAL_MS; 100 when unset or out of
    // range): the load benchmarks slow it down so that its own walks weigh little in what they measure.
    bool intervalValid = false;
    const int interval = qEnvironmentVariableIntValue("QUVEXAL_UI_PROBE_INTERVAL_MS", &intervalValid);
    context->setContextProperty(QStringLiteral("UiProbeInterval"),
                                intervalValid && interval >= 20 && interval <= 60000 ? interval : 100);
}

void CApplication::WaitForFirstInstrumentList()
{
    if (m_firstListReported) {
        return;
    }
    QEventLoop loop;
    connect(&m_instrumentSupervisor, &CInstrumentSupervisor::AvailableInstrumentUpdated, &loop, &QEventLoop::quit);
    QTimer::singleShot(kFirstInstrumentListWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void CApplication::ConnectDefaultInstrument()
{
    const QSharedPointer<CInstrument> instrument = m_instrumentSupervisor.GetDefaultInstrument();
    if (instrument) {
        m_instrumentSupervisor.SetActiveInstrument(instrument);
    }
}

void CApplication::OnNewVersionAvailable(QString newVersion)
{
    if (newVersion == m_settings.IgnoreSpecificVersion()) {
        return;
    }
    m_engine->rootContext()->setContextProperty(QStringLiteral("NewVersion"), newVersion);
    m_engine->load(QUrl(QStringLiteral("qrc:/Resources/Widgets/NewSoftwareVersionDialog.qml")));
}

void CApplication::onAboutToQuit()
{
    qDebug() << "CApplication terminate";
    m_mainViewModel.DeactivateOperation();
    m_pluginsManager.UnloadPlugins();

    CNotifier::SetInstance(nullptr);
    if (m_trayIcon) {
        m_trayIcon->hide();
        m_trayIcon->deleteLater();
    }
    if (m_trayMenu) {
        m_trayMenu->deleteLater();
    }
    if (m_quitAction) {
        m_quitAction->deleteLater();
    }

    deleteLater();
    g_quitting = true;
    g_instance = nullptr;
    qDebug() << "CApplication terminated";
}

void CApplication::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    m_logger.HandleMessage(type, context, message);
}
