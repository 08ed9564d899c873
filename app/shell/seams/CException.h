// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace QVN {

/// The program's exception: a message and the name of the operation that raised it.
///
/// The template parameter only tells the users apart (the versions-file parser, the numeric
/// routines), so that one never catches the other's failures by accident. The text is formed
/// once, at construction, because what() must not allocate: "<context> : <message>\n". The
/// trailing line feed lets callers write it to a stream as it is.
template <typename TUser>
class CException : public std::exception
{
public:
    CException(std::string message, std::string context)
        : m_message(std::move(message)), m_context(std::move(context)), m_text(m_context + " : " + m_message + "\n")
    {
    }

    const char* what() const noexcept override { return m_text.c_str(); }

    const std::string& Message() const noexcept { return m_message; }
    const std::string& Context() const noexcept { return m_context; }

private:
    std::string m_message;
    std::string m_context;
    std::string m_text;
};

}  // namespace QVN
