// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QString>
#include <memory>

#include "app/CDesktopDialogProvider.h"
#include "app/CTrayNotifier.h"
#include "app/shell/logging/CLogger.h"
#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationsManager.h"
#include "presentation/main/CMainViewModel.h"

class CVersionChecker;
class QAction;
class QMenu;
class QQmlContext;
class QSystemTrayIcon;

/// The application object: creates and owns every long-lived object, installs the message
/// handler, loads the plug-ins, prepares the QML engine, chooses the first page, shows the
/// tray icon and, at quit, stops the active operation and the plug-ins in order.
///
/// A singleton built by the first `Instance()` on the GUI thread. After `onAboutToQuit` the
/// pointer is null for good and `Instance()` never builds a second object; the pointer may
/// be read from any thread (the message handler runs on whatever thread logs).
class CApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CSettings* Settings READ Settings CONSTANT)

public:
    /// The folder of the executable; stored by main before the object exists.
    static QString ApplicationDirPath;
    /// Test seam: an address of the versions file in place of the built-in one (empty: the
    /// built-in one). Nothing outside the process can set it.
    static QString VersionsFileUrlOverride;

    /// High-DPI policy; must run before the QApplication exists.
    static void SetHighDpiAttributes();
    /// Draws the windows on the GUI thread (the scene graph's basic render loop) unless the user
    /// chose a render loop (QSG_RENDER_LOOP); must run before the first window exists. The 3-D
    /// views make a context of their own current on the window at every frame; under the
    /// threaded loop the window then went on presenting a buffer of its former size after a
    /// resize, and the page was drawn shifted by the height change until the next resize.
    static void ChooseRenderLoop();
    /// The singleton, built on the first call (from the GUI thread). Null after quit, and
    /// for calls from other threads before it exists.
    static CApplication* Instance();
    /// The function installed as Qt's message handler: Qt's default handler first, then the
    /// log file and the log list while the application object lives.
    static void StaticMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    /// Sets the context properties that tell the program's identity (Qt version, maker, name,
    /// version, update site) on `context`: the ones the about and settings pages show.
    static void SetIdentityProperties(QQmlContext* context);

    ~CApplication() override;

    /// The second start-up step, called once by main right after Instance().
    void Initialize();
    /// Registers the four application fonts with the font database.
    void LoadFonts();

    CSettings& GetSettings() { return m_settings; }
    CSettings* Settings() { return &m_settings; }
    /// Null once the tray icon has been scheduled for deletion at quit.
    QSystemTrayIcon* GetTrayIcon() const { return m_trayIcon; }
    QQmlApplicationEngine* GetEngine() const { return m_engine.get(); }
    /// The start-up version check; null before Initialize().
    CVersionChecker* GetVersionChecker() const { return m_versionChecker; }

public slots:
    void onAboutToQuit();
    void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

private slots:
    void OnNewVersionAvailable(QString newVersion);

private:
    CApplication();
    Q_DISABLE_COPY(CApplication)

    void BuildTray();
    void StartInstrumentPlugins();
    void RegisterQmlTypes();
    void SetContextProperties();
    void WaitForFirstInstrumentList();
    void ConnectDefaultInstrument();

    // Declaration order is construction order; destruction runs backwards, except that the
    // destructor drops the QML engine first (see there).
    CSettings m_settings;
    CPluginsManager m_pluginsManager;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    CInstrumentSupervisor m_instrumentSupervisor;
    COperationsManager m_operationsManager;
    CMainViewModel m_mainViewModel;
    QLoggingCategory m_loggingCategory;
    CLogger m_logger;
    CVersionChecker* m_versionChecker = nullptr;  ///< owned
    QPointer<QAction> m_quitAction;
    QPointer<QMenu> m_trayMenu;
    QPointer<QSystemTrayIcon> m_trayIcon;

    CDesktopDialogProvider m_dialogProvider;
    std::unique_ptr<CTrayNotifier> m_notifier;
    bool m_firstListReported = false;
};
