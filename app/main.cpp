// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QThread>
#include <QTimer>

#include "app/CApplication.h"
#include "app/CUnixSignalWatcher.h"
#include "app/shell/utils/ApplicationConstants.h"

// Starts the program in a fixed order: display settings, the QApplication, the signal watcher, the
// application object and then the event loop. Declared after the QApplication, the watcher is
// destroyed before it.
int main(int argc, char* argv[])
{
    QCoreApplication::setOrganizationName(ApplicationConstants::OrganizationName);
    QCoreApplication::setOrganizationDomain(ApplicationConstants::OrganizationDomain);
    QCoreApplication::setApplicationName(ApplicationConstants::AppName);
    CApplication::SetHighDpiAttributes();
    CApplication::ChooseRenderLoop();

    QApplication app(argc, argv);
    QThread::currentThread()->setPriority(QThread::HighPriority);
    // Must precede Instance(), whose constructor hands this folder to the settings.
    CApplication::ApplicationDirPath = QCoreApplication::applicationDirPath();

    CUnixSignalWatcher quitSignals;
    CApplication* application = CApplication::Instance();
    application->Initialize();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, application, &CApplication::onAboutToQuit);

    // A quit signal taken during the start-up wait only ended that nested loop.
    if (quitSignals.QuitRequested()) {
        // A quit() before exec() has no main loop to end, so it is queued to run inside it.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
