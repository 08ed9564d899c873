// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CPosition.h"

// Forwards construction, copying and assignment to CXYZVector, which holds the numbers.
CPosition::CPosition(QObject* parent) : CXYZVector(parent) {}

CPosition::~CPosition() = default;

CPosition::CPosition(const CPosition& other) : CXYZVector(other) {}

CPosition& CPosition::operator=(const CPosition& other)
{
    // Assigning the base part is enough: CPosition has no members of its own.
    CXYZVector::operator=(other);
    return *this;
}
