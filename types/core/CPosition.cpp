// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CPosition.h"

CPosition::CPosition(QObject* parent) : QObject(parent) {}

CPosition::~CPosition() = default;

CPosition::CPosition(const CPosition& other) : QObject(nullptr), m_X(other.m_X), m_Y(other.m_Y), m_Z(other.m_Z) {}

CPosition& CPosition::operator=(const CPosition& other)
{
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Z = other.m_Z;
    return *this;
}

void CPosition::SetX(double value)
{
    m_X = value;
    emit XChanged(m_X);
}

void CPosition::SetY(double value)
{
    m_Y = value;
    emit YChanged(m_Y);
}

void CPosition::SetZ(double value)
{
    m_Z = value;
    emit ZChanged(m_Z);
}
