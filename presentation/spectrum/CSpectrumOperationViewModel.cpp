// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/spectrum/CSpectrumOperationViewModel.h"

#include "engine/operations/COperation.h"

CSpectrumOperationViewModel::CSpectrumOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent)
    : COperationViewModel(context, parent), m_Operation(operation)
{
    SetName(QStringLiteral("SpectrumOperation"));
}

CSpectrumOperationViewModel::~CSpectrumOperationViewModel() { DisconnectAll(); }

QString CSpectrumOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage({QStringLiteral("spectrum_plot"), QStringLiteral("spectrum_table")});
}
