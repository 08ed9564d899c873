// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <atomic>
#include <memory>
#include <thread>

#include "app/shell/version/CVersionChecker.h"

namespace {

// Prefix for the fixture files. The directory macro has to be a string literal, because it is
// joined to the suffix at compile time. The trailing slash lets the tests append a bare file name
// such as "newer.xml".
const QString kDataDir = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/version/");

// Collects what the checker logs, so that the exact texts can be compared.
struct CCapturedMessage
{
    QtMsgType type;
    QString text;
};
// Global because a Qt message handler is a plain function and cannot carry a context pointer.
// RunCheck() empties it before each check.
QList<CCapturedMessage> g_messages;

// The message handler in force during a check. It does not pass anything on to the previous
// handler, so whatever is logged in that time ends up only in g_messages, not in the test output.
void CaptureMessage(QtMsgType type, const QMessageLogContext&, const QString& text) { g_messages.append({type, text}); }

// Filters the captured messages by severity and keeps their order. The tests compare whole lists,
// so a repeated or additional message of that severity makes them fail.
QStringList Texts(QtMsgType type)
{
    QStringList texts;
    for (const CCapturedMessage& message : qAsConst(g_messages)) {
        if (message.type == type) {
            texts << message.text;
        }
    }
    return texts;
}

// The outcome of one RunCheck() call, held as plain values so that it outlives the checker and its
// signal spies.
struct CCheckResult
{
    QStringList signalled;  ///< versions of NewVersionAvailable, in order
    QStringList warnings;
    QStringList infos;
};

// Runs one complete check and returns what it signalled and logged. The current version is fixed
// at 1.2.4, so the expectations in the data tables are relative to that. An empty caFile or a
// totalTimeoutMs of 0 leaves the checker's own setting untouched.
CCheckResult RunCheck(const QString& url, const QString& caFile = QString(), long totalTimeoutMs = 0)
{
    CVersionChecker checker(QStringLiteral("Quvexal"), QStringLiteral("1.2.4"), url);
    if (!caFile.isEmpty()) {
        checker.SetCaFile(caFile);
    }
    if (totalTimeoutMs > 0) {
        checker.SetTimeouts(totalTimeoutMs, totalTimeoutMs);
    }
    // Both spies have to be connected before Check() is called, or an early emission would be
    // missed.
    QSignalSpy spy(&checker, &CVersionChecker::NewVersionAvailable);
    QSignalSpy finished(&checker, &CVersionChecker::Finished);
    // Drops the messages of the preceding run, which would otherwise be counted again in this
    // result.
    g_messages.clear();
    QtMessageHandler previous = qInstallMessageHandler(&CaptureMessage);
    checker.Check();
    // The answer is evaluated on the event loop, never inside Check().
    const bool waited = finished.isEmpty() && finished.wait(30000);
    // Restored before the warning below, so that this warning reaches the normal test output and
    // does not mix with the checker's messages.
    qInstallMessageHandler(previous);
    // This is reached in two cases: Finished did not arrive within 30 seconds, or it was already
    // emitted inside Check(), in which case the wait is skipped. The warning alone does not fail a
    // test; the result is still filled with whatever has arrived.
    if (!waited) {
        qWarning("the version check did not finish on the event loop");
    }

    CCheckResult result;
    // Each spy entry is the argument list of one emission, and its first argument is the offered
    // version.
    for (const QList<QVariant>& arguments : qAsConst(spy)) {
        result.signalled << arguments.first().toString();
    }
    result.warnings = Texts(QtWarningMsg);
    result.infos = Texts(QtInfoMsg);
    return result;
}

QString FileUrl(const QString& path) { return QUrl::fromLocalFile(path).toString(); }

// A plain TCP server on the loopback address that answers every request with a fixed reply,
// or never answers when the reply is empty.
class CLoopbackServer
{
public:
    // Binds, listens and starts the serving thread, so a client may connect as soon as the
    // constructor returns. If a socket call fails, the port stays 0 and no thread is started, a
    // state the destructor can handle.
    explicit CLoopbackServer(QByteArray reply) : m_reply(std::move(reply))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero here, which asks the system to pick a free one. Tests therefore
        // never depend on a fixed port number.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The same structure is input for bind() and output for getsockname(), which fills in the
        // port that was actually chosen.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 4) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        // Started last, because Serve() uses the listening socket straight away.
        m_thread = std::thread([this] { Serve(); });
    }

    // The order matters: set the flag, wait for the thread, then close the socket that Serve()
    // polls. The waits in Serve() are at most 50 ms each, so the join is short.
    ~CLoopbackServer()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        ::close(m_socket);
    }

    quint16 Port() const { return m_port; }

    /// A port on which nothing listens (bound once, then released).
    static quint16 ClosedPort()
    {
        // The port is read before the probe is destroyed, and the destructor then releases it.
        // From that moment another process may take it, so the number is a good candidate and not
        // a reservation.
        CLoopbackServer probe{QByteArray()};
        probe.m_stop = true;
        return probe.Port();
    }

private:
    // Thread body that handles one client at a time: accept, read the request header, reply,
    // close. Closing after the reply also marks the end of a body sent without a Content-Length.
    void Serve()
    {
        while (!m_stop) {
            // Polling with a time limit lets the loop look at m_stop again. A bare accept() could
            // block for good, and the join in the destructor with it.
            pollfd listening{m_socket, POLLIN, 0};
            if (::poll(&listening, 1, 50) <= 0) {
                continue;
            }
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            // A request header can arrive in several pieces, so they are gathered until the blank
            // line that ends it. The content of the request is not looked at.
            QByteArray request;
            char buffer[4096];
            while (!m_stop && !request.contains("\r\n\r\n")) {
                pollfd readable{client, POLLIN, 0};
                if (::poll(&readable, 1, 50) <= 0) {
                    continue;
                }
                // Zero means that the client has closed its side, a negative value is an error.
                // Both end the reading, and the code below still goes on to the reply.
                const ssize_t count = ::recv(client, buffer, sizeof(buffer), 0);
                if (count <= 0) {
                    break;
                }
                request.append(buffer, static_cast<int>(count));
            }
            // For the silent case the connection is held open until the destructor runs. The
            // client sees neither data nor a close, so only its own timeout can end the request.
            if (m_reply.isEmpty()) {
                while (!m_stop) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            } else {
                ::send(client, m_reply.constData(), static_cast<size_t>(m_reply.size()), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    QByteArray m_reply;
    int m_socket = -1;
    quint16 m_port = 0;
    // Written by the thread that owns the object and read by the serving thread, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Tells whether something accepts TCP connections on the loopback port. It closes the connection
// without sending a byte, so an HTTPS server sees no TLS handshake from it.
bool CanConnect(quint16 port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return connected;
}

}  // namespace

// Tests the version checker against local files, loopback HTTP servers and an openssl HTTPS
// server. Each test sets up a source, passes its URL to RunCheck() and compares the signalled
// versions with the logged texts. The expectations draw a line by severity: a faulty or refused
// answer is a single warning, while a server that cannot be reached or stays silent is only an
// info.
class tst_CVersionChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs the test once for
    // each row, so the two must be renamed together.
    void comparesWithCurrentVersion_data();
    void comparesWithCurrentVersion();
    void reportsVersionsFileFaults_data();
    void reportsVersionsFileFaults();
    void refusesOversizedAnswer();
    void unreachableServerIsOnlyAnInfo_data();
    void unreachableServerIsOnlyAnInfo();
    void followsRedirectionOnlyToHttps();
    void givesUpOnSilentServer();
    void verifiesServerCertificate_data();
    void verifiesServerCertificate();

private:
    bool MakeCertificates();
    bool RunOpenssl(const QStringList& arguments);
    std::unique_ptr<QProcess> StartHttpsServer(const QString& certificate, quint16* port);

    // Holds the generated keys, certificates and version files, and is removed with its contents
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_openssl;
    // When false, the parts that need HTTPS are skipped instead of failing.
    bool m_haveCertificates = false;
};

// Runs once before the tests. A failed QVERIFY here keeps the test functions from running, which
// is right for the directories but not for the certificates, so their result is only stored.
void tst_CVersionChecker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    m_haveCertificates = !m_openssl.isEmpty() && MakeCertificates();
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("www/versions")));
    // The HTTPS server runs with "www" as its working directory, so this copy answers
    // /versions/Versions.xml. Its version, 1.3.0, is what the HTTPS tests expect to be signalled.
    QVERIFY(QFile::copy(kDataDir + QStringLiteral("newer.xml"),
                        m_dir.filePath(QStringLiteral("www/versions/Versions.xml"))));
}

void tst_CVersionChecker::cleanupTestCase() {}

// An empty "signalled" list means that the offered version does not count as newer than 1.2.4.
void tst_CVersionChecker::comparesWithCurrentVersion_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QStringList>("signalled");

    QTest::newRow("same version") << "1.2.4" << QStringList();
    // As text, "1.2.10" sorts before "1.2.4" because '1' is less than '4'. As numbers, 10 is
    // greater than 4, so it must be signalled.
    QTest::newRow("numeric, not text order") << "1.2.10" << QStringList("1.2.10");
    QTest::newRow("one segment more") << "1.2.4.1" << QStringList("1.2.4.1");
    QTest::newRow("one segment less") << "1.2" << QStringList();
    // The signal carries the parsed version and not the raw text: "1.3-rc1" is reported as "1.3".
    QTest::newRow("suffix after the segments ignored") << "1.3-rc1" << QStringList("1.3");
    QTest::newRow("no leading number") << "v2" << QStringList();
    QTest::newRow("trailing zero segment is equal") << "1.2.4.0" << QStringList();
    QTest::newRow("trailing zeros after a newer segment") << "1.2.5.0.0" << QStringList("1.2.5.0.0");
    QTest::newRow("older major") << "0.9.99" << QStringList();
    QTest::newRow("leading zeros read as numbers") << "01.02.0010" << QStringList("1.2.10");
    // The value does not fit a 64-bit integer, yet it must compare as greater than 4 and come back
    // with all its digits.
    QTest::newRow("segment beyond 64 bits")
        << "1.2.99999999999999999999999" << QStringList("1.2.99999999999999999999999");
}

// Puts the offered version into an otherwise valid versions file, so that the comparison is the
// only thing that differs between rows. The file is overwritten for each row.
void tst_CVersionChecker::comparesWithCurrentVersion()
{
    QFETCH(QString, offered);
    QFETCH(QStringList, signalled);

    const QString path = m_dir.filePath(QStringLiteral("compare.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("<Root><Header><Version>1.0</Version></Header><Products><Quvexal><Software>%1"
                              "</Software></Quvexal></Products></Root>")
                   .arg(offered)
                   .toUtf8());
    // Closing flushes the buffered text, which the checker then reads through its own access to
    // the file.
    file.close();

    const CCheckResult result = RunCheck(FileUrl(path));
    QCOMPARE(result.signalled, signalled);
    QVERIFY(result.infos.contains(QStringLiteral("Current software version: 1.2.4")));
    // The log shows the text as offered, even where the signal is normalised: "01.02.0010" is
    // logged unchanged but signalled as "1.2.10".
    QVERIFY(result.infos.contains(QStringLiteral("Online software version: ") + offered));
    // Only "v2", which has no leading number, may cause a warning. An equal or older version must
    // stay without one.
    QCOMPARE(result.warnings, offered == QLatin1String("v2")
                                  ? QStringList(QStringLiteral("VersionChecker: Invalid online version format: v2"))
                                  : QStringList());
}

// Each row names a fixture and the exact warnings it must cause. A fault gives one warning and no
// signal.
void tst_CVersionChecker::reportsVersionsFileFaults_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("signalled");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("newer version") << "newer.xml" << QStringList("1.3.0") << QStringList();
    QTest::newRow("byte-order mark") << "bom.xml" << QStringList("1.3.0") << QStringList();
    QTest::newRow("header version with blanks") << "header-version-blanks.xml" << QStringList("1.2.5") << QStringList();
    // The line break at the end is part of the logged text in the exception rows and has to match
    // too.
    QTest::newRow("header version 1.1")
        << "header-version-1.1.xml" << QStringList()
        << QStringList("VersionChecker exception: ReadHeader : XML version mismatch: expected 1.0, got 1.1\n");
    QTest::newRow("missing Header") << "missing-header.xml" << QStringList()
                                    << QStringList(
                                           "VersionChecker exception: fileDownloaded : Missing Header element\n");
    QTest::newRow("missing Version")
        << "missing-version.xml" << QStringList()
        << QStringList("VersionChecker exception: ReadHeader : Header missing <Version> element\n");
    QTest::newRow("missing Products") << "missing-products.xml" << QStringList()
                                      << QStringList(
                                             "VersionChecker exception: fileDownloaded : Missing Products element\n");
    QTest::newRow("missing Software")
        << "missing-software.xml" << QStringList()
        << QStringList("VersionChecker exception: ReadProducts : Missing <Software> element in product section\n");
    // A file without this product is not a fault, so neither a signal nor a warning is expected.
    // The test function checks the info text for this row.
    QTest::newRow("other products only") << "other-products.xml" << QStringList() << QStringList();
    QTest::newRow("wrong root") << "wrong-root.xml" << QStringList()
                                << QStringList("VersionChecker: Unexpected root element: Versions Expected: Root");
    // Line and column depend on the content of the fixture, so editing that file changes the
    // expected text.
    QTest::newRow("not XML") << "not-xml.xml" << QStringList()
                             << QStringList("VersionChecker: Cannot parse XML.\nLine: 3, Column: 17");
    QTest::newRow("empty answer") << "empty.xml" << QStringList()
                                  << QStringList("VersionChecker: Empty response from version URL.");
}

void tst_CVersionChecker::reportsVersionsFileFaults()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, signalled);
    QFETCH(QStringList, warnings);

    const CCheckResult result = RunCheck(FileUrl(kDataDir + fixture));
    QCOMPARE(result.signalled, signalled);
    QCOMPARE(result.warnings, warnings);
    // The whole info list is compared, so this also shows that no version lines are logged when
    // the product is absent.
    if (fixture == QLatin1String("other-products.xml")) {
        QCOMPARE(result.infos, QStringList(QStringLiteral("VersionChecker: Product not found in XML: Quvexal")));
    }
}

void tst_CVersionChecker::refusesOversizedAnswer()
{
    // A valid versions file padded beyond the size limit: refused before it is parsed.
    QByteArray content(
        "<Root><Header><Version>1.0</Version></Header><Products><Quvexal><Software>9.0</Software>"
        "</Quvexal></Products><!--");
    // The padding alone is as long as the limit, so the markup around it pushes the total over.
    // The offered 9.0 is newer than 1.2.4 and would be signalled if the file were parsed after
    // all.
    content.append(QByteArray(int(CVersionChecker::kMaxResponseBytes), 'x'));
    content.append("--></Root>");
    const QString path = m_dir.filePath(QStringLiteral("large.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    const CCheckResult result = RunCheck(FileUrl(path));
    QCOMPARE(result.signalled, QStringList());
    QCOMPARE(result.warnings.size(), 1);
    // Only the prefix is compared, since the rest of the text comes from libcurl and can differ
    // between its versions.
    QVERIFY2(result.warnings.first().startsWith(QLatin1String("VersionChecker: CURL error:")),
             qPrintable(result.warnings.first()));

    // The same over HTTP without a length announced in advance.
    CLoopbackServer server("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + content);
    // Here the body ends only when the server closes the connection, so the limit has to act on
    // the bytes as they arrive.
    const CCheckResult streamed = RunCheck(QStringLiteral("http://127.0.0.1:%1/Versions.xml").arg(server.Port()));
    QCOMPARE(streamed.signalled, QStringList());
    QCOMPARE(streamed.warnings.size(), 1);
    QVERIFY2(streamed.warnings.first().startsWith(QLatin1String("VersionChecker: CURL error:")),
             qPrintable(streamed.warnings.first()));
}

void tst_CVersionChecker::unreachableServerIsOnlyAnInfo_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");

    // Chosen once, when the table is built. The row relies on the port still being unused when the
    // test runs.
    const quint16 port = CLoopbackServer::ClosedPort();
    QTest::newRow("nothing listens") << QStringLiteral("https://127.0.0.1:%1/versions/Versions.xml").arg(port)
                                     << QStringLiteral("Couldn't connect");
    // The reserved top-level domain never resolves, with or without network.
    QTest::newRow("no such host") << QStringLiteral("https://versions.quorvane.invalid/versions/Versions.xml")
                                  << QStringLiteral("Couldn't resolve host");
}

void tst_CVersionChecker::unreachableServerIsOnlyAnInfo()
{
    QFETCH(QString, url);
    QFETCH(QString, error);
    const CCheckResult result = RunCheck(url);
    QCOMPARE(result.signalled, QStringList());
    // Below the status bar's level, so a computer without network starts quietly.
    QCOMPARE(result.warnings, QStringList());
    // Exactly one info means that the error is reported once and that no version lines follow it.
    QCOMPARE(result.infos.size(), 1);
    QVERIFY2(result.infos.first().startsWith(QStringLiteral("VersionChecker: CURL error: ") + error),
             qPrintable(result.infos.first()));
}

void tst_CVersionChecker::followsRedirectionOnlyToHttps()
{
    // The target must not be reached. Its empty body makes a followed redirection recognisable by
    // a different message.
    CLoopbackServer target("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    CLoopbackServer redirect(QStringLiteral("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:%1/Versions.xml\r\n"
                                            "Content-Length: 0\r\nConnection: close\r\n\r\n")
                                 .arg(target.Port())
                                 .toLatin1());
    const CCheckResult result = RunCheck(QStringLiteral("http://127.0.0.1:%1/Versions.xml").arg(redirect.Port()));
    QCOMPARE(result.signalled, QStringList());
    QCOMPARE(result.warnings.size(), 1);
    // Had the redirection been followed, the empty answer would give the "Empty response" warning
    // instead. The prefix therefore shows that the transfer itself was refused.
    QVERIFY2(result.warnings.first().startsWith(QLatin1String("VersionChecker: CURL error:")),
             qPrintable(result.warnings.first()));

    // A redirection to https is followed, and the certificate there is still verified.
    if (!m_haveCertificates) {
        // The skip comes after the plain HTTP part, which needs no certificates and has already
        // been checked.
        QSKIP("openssl is not available to make the test certificates");
    }
    quint16 httpsPort = 0;
    std::unique_ptr<QProcess> server = StartHttpsServer(QStringLiteral("server"), &httpsPort);
    QVERIFY(server);
    CLoopbackServer toHttps(QStringLiteral("HTTP/1.1 301 Moved Permanently\r\n"
                                           "Location: https://127.0.0.1:%1/versions/Versions.xml\r\n"
                                           "Content-Length: 0\r\nConnection: close\r\n\r\n")
                                .arg(httpsPort)
                                .toLatin1());
    const QString url = QStringLiteral("http://127.0.0.1:%1/Versions.xml").arg(toHttps.Port());
    const CCheckResult followed = RunCheck(url, m_dir.filePath(QStringLiteral("ca.pem")));
    QCOMPARE(followed.warnings, QStringList());
    QCOMPARE(followed.signalled, QStringList("1.3.0"));
    // The same address without the test CA: the server is still running, so the only thing that
    // changed is the trust in its certificate.
    const CCheckResult untrusted = RunCheck(url);
    QCOMPARE(untrusted.signalled, QStringList());
    QCOMPARE(untrusted.warnings.size(), 1);
    // If a comparison above fails, the function returns early and the QProcess destructor ends the
    // server instead.
    server->kill();
    server->waitForFinished(3000);
}

// The limit of 300 ms is far below the 30 seconds RunCheck() waits, so the check must end through
// the checker's own timeout, which is logged as an info.
void tst_CVersionChecker::givesUpOnSilentServer()
{
    CLoopbackServer silent{QByteArray()};
    const CCheckResult result =
        RunCheck(QStringLiteral("http://127.0.0.1:%1/Versions.xml").arg(silent.Port()), QString(), 300);
    QCOMPARE(result.signalled, QStringList());
    QCOMPARE(result.warnings, QStringList());
    QCOMPARE(result.infos.size(), 1);
    QVERIFY2(result.infos.first().startsWith(QLatin1String("VersionChecker: CURL error: Timeout")),
             qPrintable(result.infos.first()));
}

void tst_CVersionChecker::verifiesServerCertificate_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("trustTestCa");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("delivered");

    QTest::newRow("untrusted certificate refused") << "server" << false << "https" << false;
    QTest::newRow("trusted certificate delivers") << "server" << true << "https" << true;
    // Guards against verification that depends on comparing the scheme in lower case.
    QTest::newRow("scheme in capitals still verified") << "server" << false << "HTTPS" << false;
    // The signature is valid here, but the certificate is issued for other.example while the URL
    // names 127.0.0.1. Trust in the CA alone must not be enough.
    QTest::newRow("trusted CA, wrong host name refused") << "otherhost" << true << "https" << false;
}

void tst_CVersionChecker::verifiesServerCertificate()
{
    QFETCH(QString, certificate);
    QFETCH(bool, trustTestCa);
    QFETCH(QString, scheme);
    QFETCH(bool, delivered);
    if (!m_haveCertificates) {
        QSKIP("openssl is not available to make the test certificates");
    }

    quint16 port = 0;
    std::unique_ptr<QProcess> server = StartHttpsServer(certificate, &port);
    QVERIFY(server);

    const CCheckResult result =
        RunCheck(QStringLiteral("%1://127.0.0.1:%2/versions/Versions.xml").arg(scheme).arg(port),
                 trustTestCa ? m_dir.filePath(QStringLiteral("ca.pem")) : QString());
    // The server is stopped before the comparisons, because a failing QCOMPARE leaves the function
    // at once.
    server->kill();
    server->waitForFinished(3000);

    if (delivered) {
        QCOMPARE(result.warnings, QStringList());
        QCOMPARE(result.signalled, QStringList("1.3.0"));
    } else {
        QCOMPARE(result.signalled, QStringList());
        QCOMPARE(result.warnings.size(), 1);
        QVERIFY2(result.warnings.first().startsWith(QLatin1String("VersionChecker: CURL error:")),
                 qPrintable(result.warnings.first()));
    }
}

// Runs one openssl command and waits up to 20 seconds for it. The working directory is m_dir, so
// the file names in the arguments can be relative.
bool tst_CVersionChecker::RunOpenssl(const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    // Joins the error output to the standard output, so that readAll() includes the reason in the
    // failure message below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_openssl, arguments);
    // The exit status and code mean something only once the process has finished, so the wait is
    // tested first. It also fails if the program could not be started.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("openssl %s failed: %s", qPrintable(arguments.join(' ')), process.readAll().constData());
        return false;
    }
    return true;
}

bool tst_CVersionChecker::MakeCertificates()
{
    // A throw-away CA and two server certificates signed by it: one for 127.0.0.1 and one for
    // another host name, to show that the name is checked too.
    const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    if (!RunOpenssl(QStringList{"req", "-x509"} + ecKey +
                    QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Quvexal test CA",
                                "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                "keyUsage=critical,keyCertSign,cRLSign"})) {
        return false;
    }
    // The first name matches the address the tests connect to, the second deliberately does not.
    // An address needs an IP entry; a DNS entry is not compared with it.
    const QList<QPair<QString, QString>> servers{{"server", "subjectAltName=IP:127.0.0.1"},
                                                 {"otherhost", "subjectAltName=DNS:other.example"}};
    for (const auto& [name, altName] : servers) {
        QFile extensions(m_dir.filePath(name + ".ext"));
        if (!extensions.open(QIODevice::WriteOnly)) {
            return false;
        }
        extensions.write((altName + "\nextendedKeyUsage=serverAuth\n").toLatin1());
        // Must be closed before openssl reads it as the "-extfile" below.
        extensions.close();
        // Two steps for each server: create a key with a signing request, then have the CA sign
        // it. The second runs only if the first succeeded, and it needs the CA files made above.
        if (!RunOpenssl(QStringList{"req"} + ecKey +
                        QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name}) ||
            !RunOpenssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"})) {
            return false;
        }
    }
    return true;
}

// Starts an HTTPS server with the named certificate and returns it once it accepts connections.
// The caller owns the process; on failure the result is null and the value in *port must not be
// used.
std::unique_ptr<QProcess> tst_CVersionChecker::StartHttpsServer(const QString& certificate, quint16* port)
{
    // Another process could take the port between the probe and the server's bind; a retry
    // with a new port covers that.
    for (int attempt = 0; attempt < 3; ++attempt) {
        *port = CLoopbackServer::ClosedPort();
        auto server = std::make_unique<QProcess>();
        // With "-WWW" the server resolves request paths against its working directory, so this
        // sets the document root.
        server->setWorkingDirectory(m_dir.filePath(QStringLiteral("www")));
        server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server->setStandardOutputFile(QProcess::nullDevice());
        server->start(m_openssl, {"s_server", "-accept", QStringLiteral("127.0.0.1:%1").arg(*port), "-cert",
                                  m_dir.filePath(certificate + ".pem"), "-key", m_dir.filePath(certificate + ".key"),
                                  "-WWW", "-quiet"});
        // A program that cannot be started would not do better on another port, so there is no
        // retry.
        if (!server->waitForStarted(5000)) {
            return nullptr;
        }
        // Waits about two seconds at most (100 times 20 ms). It stops early when the process has
        // ended, for example because the port was taken, and the next attempt begins.
        for (int wait = 0; wait < 100 && server->state() == QProcess::Running; ++wait) {
            if (CanConnect(*port)) {
                return server;
            }
            // Unlike a plain sleep, this keeps the event loop running, which lets QProcess notice
            // that the server has exited and update its state.
            QTest::qWait(20);
        }
        server->kill();
        server->waitForFinished(3000);
    }
    return nullptr;
}

// Creates a QCoreApplication, so the tests need no display but still have the event loop that the
// checker and QProcess depend on.
QTEST_GUILESS_MAIN(tst_CVersionChecker)
#include "tst_CVersionChecker.moc"
