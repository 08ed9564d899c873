// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/main/CPageViewModel.h"

// Signals the unsaved-settings flag only when its value changes, and gives pages without
// activation work or outside connections empty defaults for both hooks.
CPageViewModel::CPageViewModel(QObject* parent) : QObject(parent) {}

CPageViewModel::~CPageViewModel() = default;

void CPageViewModel::setHasUnsavedParameter(bool value)
{
    if (m_HasUnsavedParameter == value) {
        return;
    }
    m_HasUnsavedParameter = value;
    emit HasUnsavedParameterChanged(m_HasUnsavedParameter);
}

void CPageViewModel::OnPageActivated() {}

void CPageViewModel::DisconnectAll() {}
