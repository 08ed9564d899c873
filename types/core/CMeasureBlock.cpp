// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CMeasureBlock.h"

#include <QStringList>

namespace {

// Turns a block of samples into text rows and signals changes of the block's comment. For each row
// ToString takes the date and time from the sample's DateTimeText, adds the nanosecond fraction
// and appends the values in a fixed column order.
constexpr int kNanosecondDigits = 9;
constexpr int kSignificantDigits = 6;

// Six significant digits, in exponent form where that is shorter: 1234567 becomes 1.23457e+06.
// QString::number uses the C locale, so the decimal mark is a point whatever the system language.
QString FluxText(tFlux value) { return QString::number(static_cast<double>(value), 'g', kSignificantDigits); }

}  // namespace

CMeasureBlock::CMeasureBlock(QObject* parent) : QObject(parent) {}

CMeasureBlock::~CMeasureBlock() = default;

void CMeasureBlock::SetComment(const QString& comment)
{
    if (comment == m_Comment) {
        return;
    }
    m_Comment = comment;
    emit CommentChanged(m_Comment);
}

QString CMeasureBlock::ToString(const QString& separator) const
{
    QStringList lines;
    lines.reserve(m_Results.size());
    for (const QSharedPointer<CFieldIntensityResult>& result : m_Results) {
        if (result.isNull()) {
            continue;  // a hole left by a faulty producer must not crash a writer
        }
        // Zero padding keeps the fraction's place value: 5000 ns becomes .000005000, where an
        // unpadded .5000 would read as half a second.
        const QString timestamp =
            result->DateTimeText() + QLatin1Char('.') +
            QStringLiteral("%1").arg(result->GetNanoseconds(), kNanosecondDigits, 10, QLatin1Char('0'));
        const QStringList fields = {timestamp,
                                    FluxText(result->GetB()),
                                    FluxText(result->GetBBprime()),
                                    FluxText(result->GetBx()),
                                    FluxText(result->GetBy()),
                                    FluxText(result->GetBz()),
                                    QString::number(result->GetTemperature()),
                                    FluxText(result->GetdB())};
        lines.append(fields.join(separator));
    }
    return lines.join(QLatin1Char('\n'));
}
