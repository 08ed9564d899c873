// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/version/CCurlTransfer.h"

#include <curl/curl.h>

#include <QSocketNotifier>
#include <mutex>
#include <type_traits>
#include <utility>

namespace {

constexpr long kMaxRedirections = 5;

static_assert(std::is_same<curl_socket_t, int>::value, "socket numbers are kept as int");

void InitialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void DisposeNotifier(QSocketNotifier* notifier)
{
    if (notifier) {
        // It may be the one whose signal is being delivered right now.
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
}

}  // namespace

CCurlTransfer::CCurlTransfer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() { Drive(CURL_SOCKET_TIMEOUT, 0); });
}

CCurlTransfer::~CCurlTransfer()
{
    Abandon();
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

bool CCurlTransfer::Start(const Options& options)
{
    Abandon();
    InitialiseCurlOnce();
    if (!m_multi) {
        m_multi = curl_multi_init();
        if (!m_multi) {
            return false;
        }
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CCurlTransfer::OnSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CCurlTransfer::OnTimer);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    }
    CURL* handle = curl_easy_init();
    if (!handle) {
        return false;
    }
    m_url = options.url.toUtf8();
    m_caFile = options.caFile.toLocal8Bit();
    m_maxBytes = options.maxBytes;
    m_body.clear();
    m_tooLarge = false;
    m_result = CURLE_OK;

    curl_easy_setopt(handle, CURLOPT_URL, m_url.constData());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CCurlTransfer::OnData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirections);
    // The built-in address is https; plain files serve local checks. A redirection must
    // never leave https, or a man in the middle could answer in the clear.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https,http,file");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Verification stays on whatever the address looks like (libcurl's default too), so a
    // redirection from http to https is verified as well.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, m_caFile.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBytes));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Time-outs must not rely on signals: the GUI thread is not the only thread here.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);

    if (curl_multi_add_handle(m_multi, handle) != CURLM_OK) {
        curl_easy_cleanup(handle);
        return false;
    }
    m_easy = handle;
    // libcurl has asked for a time-out of 0 ms by now: the transfer begins on the event loop.
    return true;
}

int CCurlTransfer::OnSocket(void* /*easy*/, int socket, int what, void* self, void* /*socketData*/)
{
    static_cast<CCurlTransfer*>(self)->WatchSocket(socket, what);
    return 0;
}

int CCurlTransfer::OnTimer(void* /*multi*/, long timeoutMs, void* self)
{
    auto* transfer = static_cast<CCurlTransfer*>(self);
    if (timeoutMs < 0) {
        transfer->m_timer.stop();
    } else {
        // Even 0 ms goes through the event loop: libcurl must not be re-entered from here.
        transfer->m_timer.start(static_cast<int>(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
    }
    return 0;
}

size_t CCurlTransfer::OnData(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CCurlTransfer*>(self);
    const size_t bytes = size * count;
    if (transfer->m_body.size() + static_cast<qint64>(bytes) > transfer->m_maxBytes) {
        transfer->m_tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    transfer->m_body.append(data, static_cast<int>(bytes));
    return bytes;
}

void CCurlTransfer::WatchSocket(int socket, int what)
{
    auto found = m_notifiers.find(socket);
    if (what == CURL_POLL_REMOVE) {
        if (found != m_notifiers.end()) {
            DisposeNotifier(found->first);
            DisposeNotifier(found->second);
            m_notifiers.erase(found);
        }
        return;
    }
    if (found == m_notifiers.end()) {
        auto* reader = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        auto* writer = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        const auto activated = &QSocketNotifier::activated;
        connect(reader, activated, this, [this, socket]() { Drive(socket, CURL_CSELECT_IN); });
        connect(writer, activated, this, [this, socket]() { Drive(socket, CURL_CSELECT_OUT); });
        found = m_notifiers.insert(socket, qMakePair(reader, writer));
    }
    found->first->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    found->second->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void CCurlTransfer::Drive(int socket, int events)
{
    if (!m_multi || !m_easy) {
        return;
    }
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    CollectDone();
}

void CCurlTransfer::CollectDone()
{
    int queued = 0;
    bool done = false;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
            m_result = message->data.result;
            done = true;
        }
    }
    if (!done) {
        return;
    }
    Abandon();
    emit Finished();
}

void CCurlTransfer::Abandon()
{
    m_timer.stop();
    if (m_easy) {
        CURL* handle = m_easy;
        m_easy = nullptr;
        // May report the transfer's sockets as removed, which disposes of their notifiers.
        curl_multi_remove_handle(m_multi, handle);
        curl_easy_cleanup(handle);
    }
    for (const auto& notifiers : qAsConst(m_notifiers)) {
        DisposeNotifier(notifiers.first);
        DisposeNotifier(notifiers.second);
    }
    m_notifiers.clear();
}
