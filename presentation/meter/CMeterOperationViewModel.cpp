// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/meter/CMeterOperationViewModel.h"

#include "engine/operations/COperation.h"

CMeterOperationViewModel::CMeterOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent)
    : COperationViewModel(context, parent), m_Operation(operation)
{
    SetName(QStringLiteral("MeterOperation"));
}

CMeterOperationViewModel::~CMeterOperationViewModel() { DisconnectAll(); }

QString CMeterOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage(
        {QStringLiteral("meter_component"), QStringLiteral("meter_plot"), QStringLiteral("meter_table")});
}
