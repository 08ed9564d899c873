// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

/// Downloads the maker's versions file (its built-in address is ApplicationConstants::VersionsFileUrl) once and signals
/// when it offers a newer version of this product. Every failure is only logged: the user is never bothered by a check
/// that did not work.
class CVersionChecker : public QObject
{
    Q_OBJECT

public:
    /// The versions file is a few hundred bytes; anything far larger is not ours.
    static constexpr qint64 kMaxResponseBytes = 1024 * 1024;
    /// The check runs on the GUI thread at start-up, so it must give up quickly.
    static constexpr long kConnectTimeoutMs = 3000;
    static constexpr long kTotalTimeoutMs = 6000;

    CVersionChecker(QString productName, QString currentVersion, QString versionsUrl, QObject* parent = nullptr);
    ~CVersionChecker() override;

    /// Downloads and evaluates the versions file, synchronously.
    void Check();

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

private:
    QString m_currentVersion;
    QString m_versionsUrl;
    QString m_productName;
    QByteArray m_response;

    QString m_caFile;
    long m_connectTimeoutMs = kConnectTimeoutMs;
    long m_totalTimeoutMs = kTotalTimeoutMs;
};
