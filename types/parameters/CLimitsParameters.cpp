// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CLimitsParameters.h"

// Keeps a path and a name as separate texts: rewriting the same path still signals, so receivers
// can react again, while an equal name is dropped silently.
CLimitsParameters::CLimitsParameters(QObject* parent) : QObject(parent) {}

CLimitsParameters::~CLimitsParameters() = default;

void CLimitsParameters::SetLimitsFilePath(const QString& value)
{
    m_LimitsFilePath = value;
    emit LimitsFilePathChanged(m_LimitsFilePath);
}

void CLimitsParameters::SetLimitsFileName(const QString& value)
{
    if (value == m_LimitsFileName) {
        return;
    }
    m_LimitsFileName = value;
    emit LimitsFileNameChanged(m_LimitsFileName);
}
