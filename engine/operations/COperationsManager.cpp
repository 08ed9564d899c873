// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/operations/COperationsManager.h"

COperationsManager::COperationsManager(CSettings* settings, CPluginsManager* pluginsManager,
                                       CInstrumentSupervisor* supervisor, QObject* parent)
    : QObject(parent), m_settings(settings), m_pluginsManager(pluginsManager), m_supervisor(supervisor)
{
}

COperationsManager::~COperationsManager() = default;

void COperationsManager::ClearActiveOperation() {}
