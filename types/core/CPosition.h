// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/core/CXYZVector.h"

// A probe position in the mapper's own length unit.
class QUVEXAL_TYPES_EXPORT CPosition : public CXYZVector
{
    Q_OBJECT
public:
    explicit CPosition(QObject* parent = nullptr);
    ~CPosition() override;

    // A copy is a new parentless object with the same numbers; neither copying nor assigning
    // emits anything, so lists of poses and a mapper's answer can be stored quietly.
    CPosition(const CPosition& other);
    CPosition& operator=(const CPosition& other);
};
