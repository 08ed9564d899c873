// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/CFileSizeLimit.h"

#include <csignal>

CFileSizeLimit::CFileSizeLimit(rlim_t bytes)
{
    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_previous);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

CFileSizeLimit::~CFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_previous); }
