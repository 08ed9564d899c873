// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CInstrumentSupervisor;
class CPluginsManager;
class CSettings;

// What the reader probes share: the application object, a scratch folder for the inputs that
// the readers take by path, and the program's messages, kept instead of printed.
namespace FuzzSupport {

/// Creates the application object when none exists yet (a fuzz target has none; the replay
/// test has its own). Refuses to go on (exits) unless the per-user data folder lies under
/// XDG_DATA_HOME, so that no probe ever touches a real user's settings.
void EnsureApplication();

/// The program's settings (read while no settings file exists, so they hold the defaults), its
/// plug-in manager (nothing loaded) and its instrument supervisor, built once for the process.
CSettings& Settings();
CPluginsManager& Plugins();
CInstrumentSupervisor& Supervisor();

/// Writes `bytes` to `path`, replacing the file.
void WriteFile(const QString& path, const QByteArray& bytes);

/// With QUVEXAL_FUZZ_DUMP naming a folder, writes `bytes` there as `name`, so that a broken
/// promise can be looked at; otherwise nothing.
void DumpForInspection(const QString& name, const QByteArray& bytes);

/// A folder of this process for files that readers take by path.
QString ScratchFolder();

/// Runs the deletions that the readers' objects queued (blocks and bands are released with
/// deferred deletion).
void FlushDeferredDeletes();

/// Keeps every message logged during its lifetime instead of printing it.
class CCapturedMessages
{
public:
    CCapturedMessages();
    ~CCapturedMessages();
    CCapturedMessages(const CCapturedMessages&) = delete;
    CCapturedMessages& operator=(const CCapturedMessages&) = delete;

    /// The messages, in order.
    const QStringList& Messages() const { return m_messages; }
    /// The first message that starts with `prefix`, or an empty text.
    QString First(const QString& prefix) const;
    /// The first warning or worse, or an empty text.
    QString FirstWarning() const { return m_firstWarning; }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList m_messages;
    QString m_firstWarning;
    QtMessageHandler m_previous = nullptr;
    CCapturedMessages* m_outer = nullptr;
};

}  // namespace FuzzSupport
