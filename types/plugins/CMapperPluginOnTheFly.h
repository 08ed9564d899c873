// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/plugins/CMapperPlugin.h"

/// A mapper that follows a probe moved by other means and says when to measure.
class QUVEXAL_TYPES_EXPORT CMapperPluginOnTheFly : public CMapperPlugin
{
    Q_OBJECT
public:
    explicit CMapperPluginOnTheFly(QObject* parent = nullptr);
    ~CMapperPluginOnTheFly() override;

signals:
    /// Time to measure. The position and orientation travel by value, so they may cross
    /// threads; the program asks `GetPosition` again when the block arrives.
    void Acquire(CPosition position, COrientation orientation);
};
