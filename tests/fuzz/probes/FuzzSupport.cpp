// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/instruments/CInstrumentSupervisor.h"

namespace FuzzSupport {

namespace {
// The innermost live capture, or null when there is none. Qt's message handler is a plain function
// without an object, so Handler finds its target here.
CCapturedMessages* g_capture = nullptr;
}

void EnsureApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, so all
        // three must be static.
        static int argc = 1;
        static char name[] = "quvexal_fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);  // lives as long as the process
    }
    // Checked once per process, before a probe can overwrite a user's real settings. With
    // XDG_DATA_HOME=/tmp/x the data folder must begin with /tmp/x. An unset variable is refused
    // separately, because every path starts with an empty prefix.
    static const bool checked = [] {
        const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (dataHome.isEmpty() || !ApplicationConstants::AppDataFolder.startsWith(dataHome)) {
            std::fprintf(stderr,
                         "The reader probes write settings files: set HOME and XDG_DATA_HOME to a scratch "
                         "folder (scripts/fuzz.sh does).\n");
            std::exit(2);
        }
        QDir().mkpath(ApplicationConstants::AppDataFolder);
        return true;
    }();
    Q_UNUSED(checked);
}

// The three live as long as the process.
CSettings& Settings()
{
    static CSettings* settings = new CSettings(ScratchFolder());
    return *settings;
}

CPluginsManager& Plugins()
{
    static CPluginsManager* plugins = new CPluginsManager(&Settings());
    return *plugins;
}

CInstrumentSupervisor& Supervisor()
{
    static CInstrumentSupervisor* supervisor = new CInstrumentSupervisor(&Settings());
    return *supervisor;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "Cannot write the scratch file %s\n", qPrintable(path));
        std::abort();
    }
}

void DumpForInspection(const QString& name, const QByteArray& bytes)
{
    const QString folder = qEnvironmentVariable("QUVEXAL_FUZZ_DUMP");
    if (!folder.isEmpty()) {
        WriteFile(folder + QLatin1Char('/') + name, bytes);
    }
}

QString ScratchFolder()
{
    // Created on the first call and removed at normal exit; std::abort() skips that removal.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "Cannot create a scratch folder\n");
        std::abort();
    }
    return folder.path();
}

// Deletes objects queued with deleteLater() without needing a running event loop.
void FlushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Captures nest: the inner one receives the messages until it ends, then the outer one resumes.
// They must therefore be destroyed in reverse order of creation.
CCapturedMessages::CCapturedMessages() : m_outer(g_capture)
{
    g_capture = this;
    m_previous = qInstallMessageHandler(&CCapturedMessages::Handler);
}

CCapturedMessages::~CCapturedMessages()
{
    qInstallMessageHandler(m_previous);
    g_capture = m_outer;
}

// Returns the earliest match, or a null string if there is none, so callers test isEmpty().
QString CCapturedMessages::First(const QString& prefix) const
{
    for (const QString& message : m_messages) {
        if (message.startsWith(prefix)) {
            return message;
        }
    }
    return QString();
}

void CCapturedMessages::Handler(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (g_capture == nullptr) {
        return;
    }
    g_capture->m_messages.append(message);
    // Keeps the first non-empty message of warning level or above; later ones only join the list.
    if (type != QtDebugMsg && type != QtInfoMsg && g_capture->m_firstWarning.isEmpty()) {
        g_capture->m_firstWarning = message;
    }
}

}  // namespace FuzzSupport
