// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

#include "app/shell/version/CCurlTransfer.h"

/// Downloads the maker's versions file (its built-in address is ApplicationConstants::VersionsFileUrl) once and signals
/// when it offers a newer version of this product. Every failure is only logged: the user is never bothered by a check
/// that did not work. The download runs on the event loop (CCurlTransfer), so a slow or silent server never holds up
/// the user interface.
class CVersionChecker : public QObject
{
    Q_OBJECT

public:
    /// The versions file is a few hundred bytes; anything far larger is not ours.
    static constexpr qint64 kMaxResponseBytes = 1024 * 1024;
    /// A check that cannot finish should not linger for the whole session.
    static constexpr long kConnectTimeoutMs = 3000;
    static constexpr long kTotalTimeoutMs = 6000;

    CVersionChecker(QString productName, QString currentVersion, QString versionsUrl, QObject* parent = nullptr);
    ~CVersionChecker() override;

    /// Starts the download and returns at once; the answer is evaluated on the event loop
    /// when it has arrived, and Finished() follows every check, whatever its outcome.
    void Check();
    /// A download is under way.
    bool IsRunning() const { return m_transfer.IsRunning(); }

    /// Evaluation steps of Check(), in this order; they work on the downloaded response.
    void fileDownloaded();
    void ReadHeader(const QDomElement& header);
    void ReadProducts(const QDomElement& products);

    /// The leading dot-separated decimal segments of `text` without leading zeros; anything
    /// after them is ignored ("1.3-rc1" gives 1, 3; "v2" gives nothing).
    static QStringList ParseVersion(const QString& text);
    /// <0, 0 or >0 as `a` is older, equal or newer than `b`. Segments compare as numbers of
    /// any length; trailing zero segments do not count (1.2.4.0 equals 1.2.4).
    static int CompareVersions(const QStringList& a, const QStringList& b);

    /// Test seams: a CA bundle to trust instead of the system's, and shorter time-outs.
    void SetCaFile(const QString& path) { m_caFile = path; }
    void SetTimeouts(long connectMs, long totalMs);

signals:
    void NewVersionAvailable(QString newVersion);
    /// The check has ended (after NewVersionAvailable when there was news).
    void Finished();

private:
    void OnTransferFinished();

    QString m_currentVersion;
    QString m_versionsUrl;
    QString m_productName;
    QByteArray m_response;

    QString m_caFile;
    long m_connectTimeoutMs = kConnectTimeoutMs;
    long m_totalTimeoutMs = kTotalTimeoutMs;
    CCurlTransfer m_transfer;
};
