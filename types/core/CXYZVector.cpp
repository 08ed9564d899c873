// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CXYZVector.h"

// Stores three numbers and signals each setter call, writing the member before the signal goes
// out.
CXYZVector::CXYZVector(QObject* parent) : QObject(parent) {}

CXYZVector::~CXYZVector() = default;

CXYZVector::CXYZVector(const CXYZVector& other) : QObject(nullptr), m_X(other.m_X), m_Y(other.m_Y), m_Z(other.m_Z) {}

// The target keeps its parent and connections, but bindings on X, Y and Z aren't refreshed; use
// the setters where a view must follow.
CXYZVector& CXYZVector::operator=(const CXYZVector& other)
{
    m_X = other.m_X;
    m_Y = other.m_Y;
    m_Z = other.m_Z;
    return *this;
}

void CXYZVector::SetX(double value)
{
    m_X = value;
    emit XChanged(m_X);
}

void CXYZVector::SetY(double value)
{
    m_Y = value;
    emit YChanged(m_Y);
}

void CXYZVector::SetZ(double value)
{
    m_Z = value;
    emit ZChanged(m_Z);
}
