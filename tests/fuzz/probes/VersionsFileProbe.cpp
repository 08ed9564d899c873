// SPDX-License-Identifier: GPL-3.0-or-later
// The versions file of the start-up version check, fetched from a local address and evaluated
// for a program at version 1.2.4.
#include <QEventLoop>
#include <QUrl>

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "app/shell/version/CVersionChecker.h"

namespace ReaderProbes {

QList<Outcome> ReadVersionsFile(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    const QString path = FuzzSupport::ScratchFolder() + QStringLiteral("/Versions.xml");
    FuzzSupport::WriteFile(path, bytes);

    Outcome outcome;
    outcome.reading = QStringLiteral("versions");
    FuzzSupport::CCapturedMessages messages;
    CVersionChecker checker(QStringLiteral("Quvexal"), QStringLiteral("1.2.4"), QUrl::fromLocalFile(path).toString());
    QStringList offered;
    QObject::connect(&checker, &CVersionChecker::NewVersionAvailable,
                     [&offered](const QString& version) { offered << version; });
    // The check ends on the event loop; a local file needs no network, so this never waits long.
    QEventLoop loop;
    QObject::connect(&checker, &CVersionChecker::Finished, &loop, &QEventLoop::quit);
    checker.Check();
    loop.exec();
    outcome.error = messages.FirstWarning();
    outcome.ok = outcome.error.isEmpty();
    if (describe) {
        outcome.summary = QStringLiteral("new=") + (offered.isEmpty() ? QStringLiteral("none") : offered.join(','));
    }
    if (offered.size() > 1) {
        outcome.faults << QStringLiteral("signalled %1 times").arg(offered.size());
    }
    if (!outcome.ok && !offered.isEmpty()) {
        outcome.faults << QStringLiteral("failed but signalled ") + offered.join(QLatin1Char(','));
    }
    if (!offered.isEmpty() &&
        CVersionChecker::CompareVersions(CVersionChecker::ParseVersion(offered.first()),
                                         CVersionChecker::ParseVersion(QStringLiteral("1.2.4"))) <= 0) {
        outcome.faults << QStringLiteral("offers the older version ") + offered.first();
    }
    return {outcome};
}

}  // namespace ReaderProbes
