// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/CMapperPositionSourceMappingFile.h"

// Hands out a loaded file's points one at a time: the cursor indexes two parallel lists, and each
// successful call moves it on by one.
CMapperPositionSourceMappingFile::CMapperPositionSourceMappingFile(QObject* parent)
    : CMapperPositionSource(File, parent)
{
}

CMapperPositionSourceMappingFile::~CMapperPositionSourceMappingFile() = default;

void CMapperPositionSourceMappingFile::loadMappingFile() { m_MappingFile.Load(); }

void CMapperPositionSourceMappingFile::Reset() { m_Cursor = 0; }

bool CMapperPositionSourceMappingFile::GetNextPosition(CPosition& position, COrientation& orientation)
{
    const QList<CPosition>& positions = m_MappingFile.Positions();
    const QList<COrientation>& orientations = m_MappingFile.Orientations();
    // A reload may shorten the lists below the cursor; both outputs then stay untouched.
    if (m_Cursor < 0 || m_Cursor >= positions.size() || m_Cursor >= orientations.size()) {
        return false;
    }
    orientation = orientations.at(m_Cursor);
    position = positions.at(m_Cursor);
    ++m_Cursor;
    return true;
}
