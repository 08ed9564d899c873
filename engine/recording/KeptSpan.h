// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class CMeasureBlock;

/// What a recording that has started dropping its oldest blocks still holds, in words.
namespace KeptSpan {

/// Milliseconds from the first sample of `oldest` to the last sample of `newest`, on the
/// samples' full time (date-time and nanoseconds); 0 when either has no dated sample.
qint64 SpanMs(const CMeasureBlock* oldest, const CMeasureBlock* newest);

/// "12.0 s (1200 blocks)", "10 min 05 s (60000 blocks)", "2 h 03 min (...)".
QString Text(qint64 spanMs, int blocks);

}  // namespace KeptSpan
