// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/COperationViewModel.h"

COperationViewModel::COperationViewModel(QQmlContext* context, QObject* parent)
    : CPageViewModel(parent), m_Context(context)
{
}

COperationViewModel::~COperationViewModel() = default;

void COperationViewModel::setDisplayUnits(CUnits::UnitType value)
{
    if (m_DisplayUnits == value) {
        return;
    }
    m_DisplayUnits = value;
    emit DisplayUnitsChanged(m_DisplayUnits);
}

void COperationViewModel::setDisplayUncertaintyUnits(CUnits::UnitType value)
{
    if (m_DisplayUncertaintyUnits == value) {
        return;
    }
    m_DisplayUncertaintyUnits = value;
    emit DisplayUncertaintyUnitsChanged(m_DisplayUncertaintyUnits);
}

void COperationViewModel::setSectionIndex(int value)
{
    if (m_SectionIndex == value) {
        return;
    }
    m_SectionIndex = value;
    emit SectionIndexChanged(m_SectionIndex);
}
