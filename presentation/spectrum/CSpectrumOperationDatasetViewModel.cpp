// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/spectrum/CSpectrumOperationDatasetViewModel.h"

#include "engine/operations/COperationMeasure.h"

// Joins the chart data and the peak table of one measure operation; the table takes its limits
// from the operation's limits file.
CSpectrumOperationDatasetViewModel::CSpectrumOperationDatasetViewModel(COperationMeasure* operation, QObject* parent)
    : QObject(parent), m_FFTChart2DData(operation, this), m_TableData(operation->GetLimitsFile(), this)
{
}

CSpectrumOperationDatasetViewModel::~CSpectrumOperationDatasetViewModel() = default;
