// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

/// Parses XML from outside into a DOM document, for every reader that works on a DOM tree.
///
/// QDomDocument builds its tree recursively, one call per nesting level, so a small file of
/// a few tens of thousands nested elements overflows the stack. A streaming pass over the
/// markup, which needs no recursion, therefore checks the whole input first: it must be at
/// most kMaxBytes long, carry no document type declaration and nest no deeper than kMaxDepth.
/// Only then is it handed to the DOM parser, which reports every other fault as before. A
/// refusal leaves the document empty and describes the fault like a parse error.
class CXmlDomReader
{
public:
    /// Far beyond the few levels of any file of this program, far below what the DOM parser
    /// survives on the smallest thread stack.
    static constexpr int kMaxDepth = 256;
    /// The program's DOM-read files are a few kilobytes; a larger input is refused unread.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    struct Error
    {
        QString message;
        int line = 0;
        int column = 0;
    };

    /// True with `document` filled; false with `error` set and `document` empty.
    static bool Parse(const QByteArray& content, QDomDocument& document, Error& error);
};
