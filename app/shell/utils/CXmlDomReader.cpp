// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/utils/CXmlDomReader.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTextCodec>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("CXmlDomReader", text); }

/// A lexical pass over the markup, without recursion: counts how deep start tags nest, never
/// less deep than the DOM parser would build the tree. It needs no well-formed input; the
/// DOM parser reports every other fault with its own message afterwards.
class CDepthScan
{
public:
    explicit CDepthScan(const QString& text) : m_text(text) {}

    /// True when nothing nests deeper than the limit and no document type declaration occurs.
    bool Run(CXmlDomReader::Error& error)
    {
        int depth = 0;
        const int size = m_text.size();
        int i = 0;
        while (i < size) {
            if (m_text.at(i) != QLatin1Char('<')) {
                ++i;
                continue;
            }
            const int tagStart = i;
            if (StartsWith(i, "<!--")) {
                i = SkipPast(i + 4, "-->");
            } else if (StartsWith(i, "<![CDATA[")) {
                i = SkipPast(i + 9, "]]>");
            } else if (StartsWith(i, "<?")) {
                i = SkipPast(i + 2, "?>");
            } else if (StartsWith(i, "<!")) {
                // None of the program's formats has a document type declaration; its entities
                // would let a small file expand into a large or deep tree.
                return Fail(error, tagStart, Tr("A document type declaration is not accepted"));
            } else if (StartsWith(i, "</")) {
                depth = qMax(0, depth - 1);
                i = SkipTag(i + 2, nullptr);
            } else {
                bool empty = false;
                i = SkipTag(i + 1, &empty);
                if (!empty && ++depth > CXmlDomReader::kMaxDepth) {
                    return Fail(error, tagStart,
                                Tr("The elements are nested deeper than %1 levels").arg(CXmlDomReader::kMaxDepth));
                }
            }
        }
        return true;
    }

private:
    bool StartsWith(int at, const char* literal) const
    {
        return QStringRef(&m_text, at, m_text.size() - at).startsWith(QLatin1String(literal));
    }

    /// The index after the next `literal` from `from`, the end of the text when there is none
    /// (everything after an unterminated comment is comment to the DOM parser too).
    int SkipPast(int from, const char* literal) const
    {
        const int found = m_text.indexOf(QLatin1String(literal), from);
        return found < 0 ? m_text.size() : found + static_cast<int>(qstrlen(literal));
    }

    /// The index after the ">" that ends a tag begun before `from`, quotes honoured; `empty`
    /// tells whether the tag closes itself ("/>").
    int SkipTag(int from, bool* empty) const
    {
        QChar quote;
        QChar previous;
        for (int i = from; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (!quote.isNull()) {
                if (c == quote) {
                    quote = QChar();
                }
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('>')) {
                if (empty) {
                    *empty = previous == QLatin1Char('/');
                }
                return i + 1;
            }
            previous = c;
        }
        return m_text.size();
    }

    bool Fail(CXmlDomReader::Error& error, int at, const QString& message) const
    {
        const QStringRef before(&m_text, 0, at);
        const int lastBreak = before.lastIndexOf(QLatin1Char('\n'));
        error.message = message;
        error.line = before.count(QLatin1Char('\n')) + 1;
        error.column = at - lastBreak;
        return false;
    }

    const QString& m_text;
};

}  // namespace

bool CXmlDomReader::Parse(const QByteArray& content, QDomDocument& document, Error& error)
{
    document.clear();
    error = Error();
    if (content.size() > kMaxBytes) {
        error.message = Tr("The document is larger than %1 bytes").arg(kMaxBytes);
        return false;
    }
    // The markup characters are ASCII in every encoding a file without a byte-order mark may
    // use, so Latin-1 finds them; a UTF-16 or UTF-32 file announces itself with its mark.
    const QTextCodec* codec = QTextCodec::codecForUtfText(content, QTextCodec::codecForName("ISO-8859-1"));
    const QString text = codec ? codec->toUnicode(content) : QString::fromLatin1(content);
    if (!CDepthScan(text).Run(error)) {
        return false;
    }
    if (!document.setContent(content, &error.message, &error.line, &error.column)) {
        document.clear();
        return false;
    }
    return true;
}
