// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/CMeterOperationViewModel.h"

#include "engine/operations/COperation.h"

// Supplies the meter page with its name and picks the help page from the inherited section index.
// Units and section state are kept by the base class.
CMeterOperationViewModel::CMeterOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent)
    : COperationViewModel(context, parent), m_Operation(operation)
{
    SetName(QStringLiteral("MeterOperation"));
}

CMeterOperationViewModel::~CMeterOperationViewModel() { DisconnectAll(); }

QString CMeterOperationViewModel::GetHelpPageName()
{
    // Indexes follow the tab order; one outside 0 to 2 gives a null string.
    switch (SectionIndex()) {
        case 0:
            return QStringLiteral("meter_component");
        case 1:
            return QStringLiteral("meter_plot");
        case 2:
            return QStringLiteral("meter_table");
        default:
            return QString();
    }
}
