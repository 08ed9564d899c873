// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the page view-model tests add to the view-model bench: a notifier that records the
// alarm notices, and blocks built from a list of sample times and values.

#include <QDateTime>
#include <QSharedPointer>
#include <QStringList>
#include <initializer_list>

#include "app/shell/seams/CNotifier.h"
#include "tests/viewmodels/ViewModelBench.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"

/// Installs itself for its lifetime and keeps every balloon title and beep.
class CRecordingNotifier : public CNotifier
{
public:
    CRecordingNotifier() : m_previous(CNotifier::SetInstance(this)) {}
    ~CRecordingNotifier() override { CNotifier::SetInstance(m_previous); }
    void ShowBalloon(const QString& title, const QString& message, int) override
    {
        titles << title;
        messages << message;
    }
    void Beep() override { ++beeps; }
    void Clear()
    {
        titles.clear();
        messages.clear();
        beeps = 0;
    }

    QStringList titles;
    QStringList messages;
    int beeps = 0;

private:
    CNotifier* m_previous;
};

struct SampleValues
{
    float b = 1.0f;
    float bx = 0.0f;
    float by = 0.0f;
    float bz = 1.0f;
    float db = 0.0f;
};

/// A sample stamped `ms` milliseconds after 2026-03-01 10:00:00 (whole seconds in the date-time,
/// the rest in nanoseconds, as the instruments stamp them).
inline QSharedPointer<CFieldIntensityResult> MakeSample(qint64 ms, const SampleValues& v = {})
{
    auto sample = QSharedPointer<CFieldIntensityResult>::create();
    const QDateTime origin(QDate(2026, 3, 1), QTime(10, 0, 0), Qt::UTC);
    sample->SetTimestamp(origin.addSecs(ms / 1000));
    sample->SetNanoseconds(static_cast<quint64>(ms % 1000) * 1000000ULL);
    sample->SetB(v.b);
    sample->SetBx(v.bx);
    sample->SetBy(v.by);
    sample->SetBz(v.bz);
    sample->SetdB(v.db);
    sample->SetBBprime(v.b);
    return sample;
}

inline QSharedPointer<CMeasureBlock> MakeBlock(const QList<qint64>& times)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    for (qint64 t : times) {
        block->AppendResult(MakeSample(t));
    }
    return block;
}

inline QSharedPointer<CMeasureBlock> MakeValueBlock(std::initializer_list<SampleValues> values, qint64 startMs = 0)
{
    auto block = QSharedPointer<CMeasureBlock>::create();
    qint64 t = startMs;
    for (const SampleValues& v : values) {
        block->AppendResult(MakeSample(t, v));
        t += 10;
    }
    return block;
}
