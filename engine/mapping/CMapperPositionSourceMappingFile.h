// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/mapping/CMapperPositionSource.h"
#include "engine/mapping/MappingXmlFile.h"

/// The points of a mapping file, visited in file order with the orientation the file gives for
/// each. Loading does not move the cursor; only `Reset` restarts at the first point.
class CMapperPositionSourceMappingFile : public CMapperPositionSource
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(MappingXmlFile* MappingFile READ GetMappingFile CONSTANT)
    // clang-format on

public:
    explicit CMapperPositionSourceMappingFile(QObject* parent = nullptr);
    ~CMapperPositionSourceMappingFile() override;

    MappingXmlFile* GetMappingFile() { return &m_MappingFile; }
    int GetCursor() const { return m_Cursor; }

    /// Loads the file named by the mapping file's `FilePath`.
    Q_INVOKABLE void loadMappingFile();

    void Reset() override;
    bool GetNextPosition(CPosition& position, COrientation& orientation) override;

private:
    MappingXmlFile m_MappingFile;
    int m_Cursor = 0;
};
