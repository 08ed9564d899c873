// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CBprimeResult.h"

CBprimeResult::CBprimeResult(QObject* parent) : QObject(parent) {}

CBprimeResult::~CBprimeResult() = default;

void CBprimeResult::SetX(double value)
{
    m_X = value;
    emit XChanged(m_X);
}

void CBprimeResult::SetY(double value)
{
    m_Y = value;
    emit YChanged(m_Y);
}

void CBprimeResult::SetZ(double value)
{
    m_Z = value;
    emit ZChanged(m_Z);
}
