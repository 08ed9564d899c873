// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/utils/CInputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Opens a path with POSIX calls, checks the open descriptor and only then hands it to a QFile, so
// nothing is read before the file type is known. Open does the checking and records the reason for
// a refusal; ReadAll builds on it and adds a size limit. Both leave their outcome in the same
// reason text, which each Open clears first.
QString Tr(const char* text) { return QCoreApplication::translate("CInputFile", text); }

// strerror may reuse its buffer on a later call, so the text is converted to a QString of its own
// at once.
QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

CInputFile::CInputFile(QString path) : m_path(std::move(path)) {}

bool CInputFile::Open(bool text)
{
    // State from an earlier attempt goes first, and an open file is closed, so one object can be
    // opened repeatedly.
    m_reason.clear();
    m_missing = false;
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (m_path.isEmpty()) {
        m_reason = Tr("No file name was given");
        return false;
    }
    const QByteArray name = QFile::encodeName(m_path);
    // Without O_NONBLOCK the open of a named pipe waits for a writer, for ever.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        // errno is saved before any other call can overwrite it.
        const int error = errno;
        if (error == ENOENT) {
            // Only ENOENT counts as missing, which includes a symbolic link whose target is gone;
            // an empty path does not.
            m_missing = true;
            m_reason = Tr("The file does not exist");
        } else if (error == EACCES || error == EPERM) {
            m_reason = Tr("The file cannot be read (permission denied)");
        } else {
            m_reason = Tr("The file cannot be opened (%1)").arg(SystemReason(error));
        }
        return false;
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0) {
        m_reason = Tr("The file cannot be opened (%1)").arg(SystemReason(errno));
        ::close(descriptor);
        return false;
    }
    // POSIX lets a folder be opened read-only, so open() succeeds for it and it has to be refused
    // here.
    if (S_ISDIR(status.st_mode)) {
        m_reason = Tr("This is a folder, not a file");
        ::close(descriptor);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        m_reason = Tr("This is not a regular file (a pipe, socket or device)");
        ::close(descriptor);
        return false;
    }
    // A regular file never blocks; the flag is cleared all the same so reads behave as usual.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (text) {
        mode |= QIODevice::Text;
    }
    m_file.setFileName(m_path);
    // AutoCloseHandle passes ownership of the descriptor to m_file, so closing m_file closes it
    // too.
    if (!m_file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) {
        m_reason = m_file.errorString();
        return false;
    }
    return true;
}

// Reads in binary mode, asking for one byte beyond the limit to notice an oversized file: with
// maxBytes 100, a file of 100 bytes passes and a 101st byte makes it fail. An empty file succeeds
// with empty content.
bool CInputFile::ReadAll(QByteArray& content, qint64 maxBytes)
{
    content.clear();
    if (!Open()) {
        return false;
    }
    if (m_file.size() > maxBytes) {
        m_reason = Tr("The file is too large (%1 bytes, at most %2 are read)").arg(m_file.size()).arg(maxBytes);
        m_file.close();
        return false;
    }
    // The size is read again while reading: the file may grow in the meantime.
    content = m_file.read(maxBytes + 1);
    // Error and error text are taken before close(), which resets them.
    const bool failed = m_file.error() != QFileDevice::NoError;
    if (failed) {
        m_reason = Tr("The file cannot be read (%1)").arg(m_file.errorString());
    } else if (content.size() > maxBytes) {
        m_reason = Tr("The file is too large (more than %1 bytes)").arg(maxBytes);
    }
    m_file.close();
    // Open left m_reason empty, so any text in it now comes from the read; partial content is
    // dropped.
    if (!m_reason.isEmpty()) {
        content.clear();
        return false;
    }
    return true;
}
