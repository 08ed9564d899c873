// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/TypesExport.h"
#include "types/plugins/CMapperPlugin.h"

/// A mapper that moves the probe to the points it is given and says when it is there.
class QUVEXAL_TYPES_EXPORT CMapperPluginStopAndGo : public CMapperPlugin
{
    Q_OBJECT
public:
    explicit CMapperPluginStopAndGo(QObject* parent = nullptr);
    ~CMapperPluginStopAndGo() override;

    /// Starts a move and returns; `Ready` follows once the point is reached.
    virtual void MoveTo(const CPosition& position, const COrientation& orientation) = 0;

signals:
    void Ready();
};
