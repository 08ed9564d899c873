// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

/// Limits the size of any file this process writes for its lifetime, so that a write fails
/// half-way as on a full disk. Works for root too.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes);
    ~CFileSizeLimit();
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    /// False when the limit could not be set.
    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    bool m_ok = false;
};
