// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "presentation/charts/CChart2DSpectrumData.h"
#include "presentation/spectrum/CFrequencyPeakListData.h"

class COperationMeasure;

/// The spectrum chart and the peak table of the Spectrum page, built on the measure operation.
class CSpectrumOperationDatasetViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CChart2DSpectrumData*   FFTChart2DData READ FFTChart2DData CONSTANT)
    Q_PROPERTY(CFrequencyPeakListData* TableData      READ TableData      CONSTANT)
    // clang-format on

public:
    /// `operation` (not owned) must outlive this object.
    explicit CSpectrumOperationDatasetViewModel(COperationMeasure* operation, QObject* parent = nullptr);
    ~CSpectrumOperationDatasetViewModel() override;

    CChart2DSpectrumData* FFTChart2DData() { return &m_FFTChart2DData; }
    const CChart2DSpectrumData* FFTChart2DData() const { return &m_FFTChart2DData; }
    CFrequencyPeakListData* TableData() { return &m_TableData; }

private:
    CChart2DSpectrumData m_FFTChart2DData;
    CFrequencyPeakListData m_TableData;
};
