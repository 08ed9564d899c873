// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The objects a chart or table model needs around it: settings with their defaults, the two
// operations with their datasets, and builders of blocks with chosen values and times.

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSharedPointer>
#include <QVector>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMapping.h"
#include "engine/operations/COperationMeasure.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CMeasurementParameters.h"

namespace ChartBench {

constexpr qint64 kEpoch = 1766000000;  // an arbitrary whole second

/// A sample at kEpoch + `seconds`, whose B is `b` and whose other values derive from it.
inline QSharedPointer<CFieldIntensityResult> Sample(double seconds, float b)
{
    auto sample = QSharedPointer<CFieldIntensityResult>::create();
    const double whole = std::floor(seconds);
    sample->SetTimestamp(QDateTime::fromSecsSinceEpoch(kEpoch + static_cast<qint64>(whole), Qt::UTC));
    sample->SetNanoseconds(static_cast<quint64>(std::llround((seconds - whole) * 1e9)));
    sample->SetB(b);
    sample->SetBBprime(b);
    sample->SetBx(b);
    sample->SetBy(2.0f * b);
    sample->SetBz(-b);
    sample->SetdB(0.0f);
    return sample;
}

/// A block of samples with values `values`, the first at `start` s, then one every `period` s.
template <typename Block = CMeasureBlock>
QSharedPointer<Block> MakeBlock(const QVector<float>& values, double start, double period)
{
    auto block = QSharedPointer<Block>::create();
    for (int i = 0; i < values.size(); ++i) {
        block->AppendResult(Sample(start + i * period, values[i]));
    }
    return block;
}

/// A block of `count` samples of value `value`.
template <typename Block = CMeasureBlock>
QSharedPointer<Block> ConstantBlock(int count, float value, double start, double period)
{
    return MakeBlock<Block>(QVector<float>(count, value), start, period);
}

inline QSharedPointer<CMeasureBlockMapping> MappingBlock(int count, double start, double period, double x, double y,
                                                         double z, float firstValue = 0.0f)
{
    QVector<float> values;
    for (int i = 0; i < count; ++i) {
        values << firstValue + static_cast<float>(i);
    }
    auto block = MakeBlock<CMeasureBlockMapping>(values, start, period);
    block->GetPosition().SetX(x);
    block->GetPosition().SetY(y);
    block->GetPosition().SetZ(z);
    return block;
}

/// Settings (defaults, no file), plug-in manager, supervisor and both operations.
struct Bench
{
    CSettings settings{QStringLiteral("/nonexistent")};
    CPluginsManager plugins{&settings};
    CInstrumentSupervisor supervisor{&settings};
    COperationMeasure measure{&settings, &plugins, &supervisor};
    COperationMapping mapping{&settings, &plugins, &supervisor};

    Bench()
    {
        settings.RestoreDefaults(false);
        settings.setAveragingMode(0);
        settings.setAveragingCount(1);
        // As the operations do once active: the datasets use the operations' own settings.
        measure.GetRecordingManager()->GetDataSet()->SetMeasurementParameters(measure.MeasurementParameters());
        mapping.GetRecordingManager()->GetDataSet()->SetMeasurementParameters(mapping.MeasurementParameters());
    }

    /// The measure dataset's acquisition settings.
    CMeasurementParameters* MeasureParameters()
    {
        CMeasurementParameters* p = measure.GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
        return p ? p : measure.MeasurementParameters();
    }
    CMeasurementParameters* MappingParameters()
    {
        CMeasurementParameters* p = mapping.GetRecordingManager()->GetDataSet()->GetMeasurementParameters();
        return p ? p : mapping.MeasurementParameters();
    }
};

}  // namespace ChartBench
