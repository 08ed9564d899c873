// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CTimestampableResult.h"

#include <QVariant>

CTimestampableResult::CTimestampableResult(QObject* parent) : QObject(parent) {}

CTimestampableResult::~CTimestampableResult() = default;

namespace {

// A dynamic property: the rare samples that need it pay for it, every other sample (and the
// layout of the class that plug-ins are built against) stays as it is.
constexpr char kTimestampTextProperty[] = "_q_timestampText";

}  // namespace

QString CTimestampableResult::GetTimestampText() const { return property(kTimestampTextProperty).toString(); }

void CTimestampableResult::SetTimestampText(const QString& text)
{
    if (HasDateTimeLayout(text)) {
        setProperty(kTimestampTextProperty, text);
    } else if (property(kTimestampTextProperty).isValid()) {
        setProperty(kTimestampTextProperty, QVariant());
    }
}

QString CTimestampableResult::DateTimeText() const
{
    if (m_Timestamp.isValid()) {
        return m_Timestamp.toString(QStringLiteral("yyyy.MM.ddTHH:mm:ss"));
    }
    const QString kept = GetTimestampText();
    return kept.isEmpty() ? QStringLiteral("0000.00.00T00:00:00") : kept;
}

bool CTimestampableResult::HasDateTimeLayout(const QString& text)
{
    static const char kLayout[] = "dddd.dd.ddTdd:dd:dd";
    if (text.size() != static_cast<int>(sizeof(kLayout)) - 1) {
        return false;
    }
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (kLayout[i] == 'd' ? (c < '0' || c > '9') : c != static_cast<ushort>(kLayout[i])) {
            return false;
        }
    }
    return true;
}
