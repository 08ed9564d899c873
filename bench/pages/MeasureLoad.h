// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/shell/settings/CSettings.h"
#include "engine/operations/COperationMeasure.h"
#include "types/core/CUnits.h"
#include "types/parameters/CMeasurementParameters.h"

/// Puts the measure operation on the load the page benchmarks feed it: default settings, values in
/// mT, `rate` samples per second in blocks of `blockSize`, frequencies from 0 to `frequencyMax`,
/// applied in one go, and the dataset reading the same parameters.
inline void SetMeasureLoad(CSettings& settings, COperationMeasure& measure, double rate, int blockSize,
                           double frequencyMax)
{
    settings.RestoreDefaults(false);
    CMeasurementParameters* p = measure.MeasurementParameters();
    p->SetApplyConfiguration(false);
    p->SetUnits(CUnits::MILLI_TESLA);
    p->SetDisplayUnits(CUnits::MILLI_TESLA);
    p->SetAcquisitionRate(rate);
    p->SetBlockSize(blockSize);
    p->SetFrequencyMin(0.0);
    p->SetFrequencyMax(frequencyMax);
    p->SetApplyConfiguration(true);
    measure.GetRecordingManager()->GetDataSet()->SetMeasurementParameters(p);
}
