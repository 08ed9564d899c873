// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/acanalysis/CAcAnalysisOperationViewModel.h"

#include "engine/operations/COperation.h"

CAcAnalysisOperationViewModel::CAcAnalysisOperationViewModel(COperation* operation, QQmlContext* context,
                                                             QObject* parent)
    : COperationViewModel(context, parent), m_Operation(operation)
{
    SetName(QStringLiteral("AcAnalysisOperation"));
}

CAcAnalysisOperationViewModel::~CAcAnalysisOperationViewModel() { DisconnectAll(); }

QString CAcAnalysisOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage({QStringLiteral("ac_analysis_plot"), QStringLiteral("ac_analysis_table")});
}
