// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/core/CXYZVector.h"

// The B′ vector of one block, shown by the Meter page in place of the last sample's
// components for AC values.
class QUVEXAL_TYPES_EXPORT CBprimeResult : public CXYZVector
{
    Q_OBJECT
    Q_DISABLE_COPY(CBprimeResult)
public:
    explicit CBprimeResult(QObject* parent = nullptr);
    ~CBprimeResult() override;
};
