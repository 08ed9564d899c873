// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QSharedPointer>
#include <limits>

#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"

// Builders of small blocks with known samples, shared by the recording tests.
namespace RecordingTest {

inline QSharedPointer<CFieldIntensityResult> Sample(const QDateTime& when, quint64 ns, float b,
                                                    quint16 temperature = 25, float dB = 0.001f)
{
    auto sample = QSharedPointer<CFieldIntensityResult>::create();
    sample->SetTimestamp(when);
    sample->SetNanoseconds(ns);
    sample->SetB(b);
    // The parts are b times fixed powers of two, so expected text is easy to derive: b 0.001 gives
    // 0.002, 0.0005, -0.00025 and 0.000125.
    sample->SetBBprime(b * 2);
    sample->SetBx(b / 2);
    sample->SetBy(-b / 4);
    sample->SetBz(b / 8);
    sample->SetTemperature(temperature);
    sample->SetdB(dB);
    return sample;
}

template <typename Block = CMeasureBlock>
QSharedPointer<Block> MakeBlock(const QDateTime& start, int samples, int stepMs = 1, const QString& comment = {})
{
    auto block = QSharedPointer<Block>::create();
    block->SetComment(comment);
    for (int i = 0; i < samples; ++i) {
        // stepMs spaces the date-times, while the nanoseconds grow by 1 ms per sample whatever
        // stepMs is: with stepMs 500, sample 1 is at 12:00:00.500 and carries 1000000 ns. The cast
        // keeps i * stepMs from overflowing int.
        block->AppendResult(Sample(start.addMSecs(qint64(i) * stepMs), quint64(i) * 1000000u, 0.001f * (i + 1)));
    }
    return block;
}

inline QDateTime Noon() { return QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)); }

}  // namespace RecordingTest
