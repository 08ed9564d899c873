// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/CMappingOperationViewModel.h"

#include "engine/operations/COperationMapping.h"

// Supplies the mapping page with its name and, through the inherited section index, the help page
// of the tab shown. Units and section state live in the base class; this class keeps only a
// pointer to its operation.
CMappingOperationViewModel::CMappingOperationViewModel(COperationMapping* operation, QQmlContext* context,
                                                       QObject* parent)
    : COperationViewModel(context, parent), m_Operation(operation)
{
    SetName(QStringLiteral("MappingOperation"));
}

CMappingOperationViewModel::~CMappingOperationViewModel() { DisconnectAll(); }

QString CMappingOperationViewModel::GetHelpPageName()
{
    // The cases follow the order of the page's tabs; an index outside 0 to 3 gives a null string.
    switch (SectionIndex()) {
        case 0:
            return QStringLiteral("mapping_numeric");
        case 1:
            return QStringLiteral("mapping_plot");
        case 2:
            return QStringLiteral("mapping_table");
        case 3:
            return QStringLiteral("mapping_vector");
        default:
            return QString();
    }
}
