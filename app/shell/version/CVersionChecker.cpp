// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/version/CVersionChecker.h"

#include <curl/curl.h>

#include <QDomDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <exception>
#include <utility>

#include "app/shell/seams/CException.h"
#include "app/shell/utils/CXmlDomReader.h"

namespace {

// Downloads an XML list of versions and tells listeners when it offers this product in a higher
// version than the running one. Check() only starts the transfer; the event loop later brings its
// end to OnTransferFinished, which hands the answer to fileDownloaded through m_response. There
// the header is checked before the product is looked up and the two versions are compared. Bad
// input ends in a log entry, and Finished follows whatever the outcome, after NewVersionAvailable
// when that is emitted.
Q_LOGGING_CATEGORY(lcVersion, "Quvexal.CVersionChecker")

using CVersionException = QVN::CException<CVersionChecker>;

// Tag names of the versions file.
namespace Tag {
constexpr char kRoot[] = "Root";
constexpr char kHeader[] = "Header";
constexpr char kVersion[] = "Version";
constexpr char kProducts[] = "Products";
constexpr char kSoftware[] = "Software";
}  // namespace Tag

// Compared as text, so "1" or "1.0.0" in the header is refused as well. The message in ReadHeader
// spells the number out and has to change along with it.
constexpr char kFileFormatVersion[] = "1.0";

/// Errors that only say the server could not be reached (no network, no name server, nothing
/// listening, no answer in time), as opposed to an answer that was wrong or unsafe.
bool IsServerUnreachable(CURLcode code)
{
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        // Covers both limits of SetTimeouts, so an answer that began but did not end in time
        // counts as unreachable too.
        case CURLE_OPERATION_TIMEDOUT:
            return true;
        default:
            return false;
    }
}

}  // namespace

CVersionChecker::CVersionChecker(QString productName, QString currentVersion, QString versionsUrl, QObject* parent)
    : QObject(parent),
      m_currentVersion(std::move(currentVersion)),
      m_versionsUrl(std::move(versionsUrl)),
      m_productName(std::move(productName))
{
    connect(&m_transfer, &CCurlTransfer::Finished, this, &CVersionChecker::OnTransferFinished);
}

CVersionChecker::~CVersionChecker() = default;

void CVersionChecker::SetTimeouts(long connectMs, long totalMs)
{
    // Read only by the next Check(); a transfer already running keeps the limits it started with.
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

void CVersionChecker::Check()
{
    CCurlTransfer::Options options;
    options.url = m_versionsUrl;
    options.caFile = m_caFile;
    options.connectTimeoutMs = m_connectTimeoutMs;
    options.totalTimeoutMs = m_totalTimeoutMs;
    options.maxBytes = kMaxResponseBytes;
    // Start() abandons a running transfer without a signal, so a second Check() before the first
    // has ended yields one Finished, not two.
    if (!m_transfer.Start(options)) {
        qCWarning(lcVersion) << "VersionChecker: Failed to initialize CURL";
        // Finished() always comes from the event loop, as for a started check.
        QMetaObject::invokeMethod(this, &CVersionChecker::Finished, Qt::QueuedConnection);
    }
}

void CVersionChecker::OnTransferFinished()
{
    const auto result = static_cast<CURLcode>(m_transfer.Result());
    // Taken on failure too, so a partial answer is dropped here and never reaches m_response.
    QByteArray body = m_transfer.TakeBody();
    if (result != CURLE_OK) {
        // When the data callback refuses a chunk, libcurl reports just a write error; the suffix
        // names the cause.
        const char* suffix = m_transfer.TooLarge() ? " (the answer exceeds the size limit)" : "";
        // A lab computer without network meets this at every start: the log file keeps it, the
        // status bar (warnings and above) stays quiet. A server that answers wrongly warns.
        if (IsServerUnreachable(result)) {
            qCInfo(lcVersion).noquote().nospace()
                << "VersionChecker: CURL error: " << curl_easy_strerror(result) << suffix;
        } else {
            qCWarning(lcVersion).noquote().nospace()
                << "VersionChecker: CURL error: " << curl_easy_strerror(result) << suffix;
        }
    } else {
        // An HTTP error status is no transfer error for libcurl by default, so a server's error
        // page also arrives here and has to be turned away by the XML checks.
        m_response = std::move(body);
        fileDownloaded();
    }
    emit Finished();
}

void CVersionChecker::fileDownloaded()
{
    // ReadHeader and ReadProducts report faults by throwing. Everything is caught here because
    // this runs inside a slot, which no exception may leave, and because the caller still has to
    // emit Finished.
    try {
        if (m_response.isEmpty()) {
            qCWarning(lcVersion) << "VersionChecker: Empty response from version URL.";
            return;
        }
        static const QByteArray kUtf8Bom("\xEF\xBB\xBF");
        if (m_response.startsWith(kUtf8Bom)) {
            m_response.remove(0, kUtf8Bom.size());
        }
        QDomDocument document;
        CXmlDomReader::Error error;
        if (!CXmlDomReader::Parse(m_response, document, error)) {
            qCWarning(lcVersion).noquote() << QStringLiteral("VersionChecker: Cannot parse XML.\nLine: %1, Column: %2")
                                                  .arg(error.line)
                                                  .arg(error.column);
            return;
        }
        m_response.clear();

        const QDomElement root = document.documentElement();
        if (root.isNull()) {
            qCWarning(lcVersion) << "VersionChecker: XML document has no root element.";
            return;
        }
        if (root.tagName() != QLatin1String(Tag::kRoot)) {
            qCWarning(lcVersion).noquote()
                << "VersionChecker: Unexpected root element:" << root.tagName() << "Expected:" << Tag::kRoot;
            return;
        }
        const QDomElement header = root.firstChildElement(QLatin1String(Tag::kHeader));
        if (header.isNull()) {
            throw CVersionException("Missing Header element", "fileDownloaded");
        }
        // Throws on a foreign format, so products of a layout this code does not know are not
        // interpreted.
        ReadHeader(header);
        const QDomElement products = root.firstChildElement(QLatin1String(Tag::kProducts));
        if (products.isNull()) {
            throw CVersionException("Missing Products element", "fileDownloaded");
        }
        ReadProducts(products);
    } catch (const std::exception& e) {
        qCWarning(lcVersion).noquote() << "VersionChecker exception:" << QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcVersion) << "VersionChecker: Unknown exception while parsing XML file.";
    }
}

void CVersionChecker::ReadHeader(const QDomElement& header)
{
    const QDomElement version = header.firstChildElement(QLatin1String(Tag::kVersion));
    if (version.isNull()) {
        throw CVersionException("Header missing <Version> element", "ReadHeader");
    }
    const QString text = version.text().trimmed();
    if (text != QLatin1String(kFileFormatVersion)) {
        throw CVersionException(QStringLiteral("XML version mismatch: expected 1.0, got %1").arg(text).toStdString(),
                                "ReadHeader");
    }
}

void CVersionChecker::ReadProducts(const QDomElement& products)
{
    // The product name is itself the tag name, matched exactly and only among direct children; the
    // first of several wins.
    const QDomElement product = products.firstChildElement(m_productName);
    if (product.isNull()) {
        // A list without this product is a normal answer and only noted, whereas an entry without
        // its version throws.
        qCInfo(lcVersion).noquote() << "VersionChecker: Product not found in XML:" << m_productName;
        return;
    }
    const QDomElement software = product.firstChildElement(QLatin1String(Tag::kSoftware));
    if (software.isNull()) {
        throw CVersionException("Missing <Software> element in product section", "ReadProducts");
    }
    const QString offeredText = software.text().trimmed();
    const QStringList offered = ParseVersion(offeredText);
    const QStringList current = ParseVersion(m_currentVersion);
    qCInfo(lcVersion).noquote() << "Current software version:" << m_currentVersion;
    qCInfo(lcVersion).noquote() << "Online software version:" << offeredText;
    if (offered.isEmpty()) {
        qCWarning(lcVersion).noquote() << "VersionChecker: Invalid online version format:" << offeredText;
        return;
    }
    // An unreadable current version gives an empty list, which ranks like 0: against it, an
    // offered "1.2" is newer and "0.0" is not.
    if (CompareVersions(offered, current) > 0) {
        emit NewVersionAvailable(offered.join(QLatin1Char('.')));
    }
}

QStringList CVersionChecker::ParseVersion(const QString& text)
{
    // Anchored at the start only: "2.10.3-rc1" gives 2, 10, 3, while "v2.1" gives an empty list.
    static const QRegularExpression kLeadingSegments(QStringLiteral("^[0-9]+(?:\\.[0-9]+)*"));
    const QRegularExpressionMatch match = kLeadingSegments.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    QStringList segments = match.captured(0).split(QLatin1Char('.'));
    for (QString& segment : segments) {
        int firstNonZero = 0;
        // Stopping before the last digit keeps a zero segment as "0": "007" becomes "7" and "000"
        // becomes "0". CompareVersions relies on this form for its length and zero tests.
        while (firstNonZero < segment.size() - 1 && segment.at(firstNonZero) == QLatin1Char('0')) {
            ++firstNonZero;
        }
        segment.remove(0, firstNonZero);
    }
    return segments;
}

int CVersionChecker::CompareVersions(const QStringList& a, const QStringList& b)
{
    // Segments are compared as decimal texts without leading zeros (the longer is larger),
    // so no segment can overflow an integer.
    auto significant = [](const QStringList& segments) {
        // Trailing zero segments do not count, so 1.2.0 equals 1.2.
        int count = segments.size();
        while (count > 0 && segments.at(count - 1) == QLatin1String("0")) {
            --count;
        }
        return count;
    };
    const int countA = significant(a);
    const int countB = significant(b);
    for (int i = 0; i < qMin(countA, countB); ++i) {
        const QString& x = a.at(i);
        const QString& y = b.at(i);
        // "10" beats "9" by length, where a plain text compare would put it lower. For equal
        // lengths, text order is numeric order.
        if (x.size() != y.size()) {
            return x.size() < y.size() ? -1 : 1;
        }
        const int order = QString::compare(x, y);
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    return countA == countB ? 0 : (countA < countB ? -1 : 1);
}
