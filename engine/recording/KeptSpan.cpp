// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recording/KeptSpan.h"

#include "types/core/CMeasureBlock.h"

namespace {

// Measures the time between two samples and puts it into words. SpanMs takes the first sample of
// one block and the last of another through FullTimeMs, which refuses a missing or undated sample,
// and Text picks the units by length.
bool FullTimeMs(const QSharedPointer<CFieldIntensityResult>& sample, double& ms)
{
    if (!sample || !sample->GetTimestamp().isValid()) {
        return false;
    }
    ms = static_cast<double>(sample->GetTimestamp().toMSecsSinceEpoch()) +
         static_cast<double>(sample->GetNanoseconds()) / 1.0e6;
    return true;
}

}  // namespace

namespace KeptSpan {

qint64 SpanMs(const CMeasureBlock* oldest, const CMeasureBlock* newest)
{
    if (!oldest || !newest || oldest->GetResults().isEmpty() || newest->GetResults().isEmpty()) {
        return 0;
    }
    double from = 0.0;
    double to = 0.0;
    // A newest sample that is not later than the oldest, as after a clock set back, also counts as
    // no span.
    if (!FullTimeMs(oldest->GetResults().first(), from) || !FullTimeMs(newest->GetResults().last(), to) || to <= from) {
        return 0;
    }
    return static_cast<qint64>(to - from + 0.5);
}

QString Text(qint64 spanMs, int blocks)
{
    QString span;
    // Rounding comes before the choice of form: 59960 ms becomes 600 tenths and reads "1 min 00
    // s", never "60.0 s".
    const qint64 tenths = (spanMs + 50) / 100;
    if (tenths < 600) {
        span = QStringLiteral("%1.%2 s").arg(tenths / 10).arg(tenths % 10);
    } else {
        const qint64 seconds = (spanMs + 500) / 1000;
        if (seconds < 3600) {
            span = QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
        } else {
            // Rounds again from whole seconds: 7350 s gives 7380 / 60 = 123, shown as "2 h 03
            // min".
            const qint64 minutes = (seconds + 30) / 60;
            span = QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
        }
    }
    return span + (blocks == 1 ? QStringLiteral(" (1 block)") : QStringLiteral(" (%1 blocks)").arg(blocks));
}

}  // namespace KeptSpan
