// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CMappingOperationViewModel.h"

#include "engine/operations/COperationMapping.h"

CMappingOperationViewModel::CMappingOperationViewModel(COperationMapping* operation, QQmlContext* context,
                                                       QObject* parent)
    : COperationViewModel(context, parent), m_Operation(operation)
{
    SetName(QStringLiteral("MappingOperation"));
}

CMappingOperationViewModel::~CMappingOperationViewModel() { DisconnectAll(); }

QString CMappingOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage({QStringLiteral("mapping_numeric"), QStringLiteral("mapping_plot"),
                            QStringLiteral("mapping_table"), QStringLiteral("mapping_vector")});
}
