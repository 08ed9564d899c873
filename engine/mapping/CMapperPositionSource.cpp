// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/CMapperPositionSource.h"

// Holds the type of a point source and gives its name as text. SetType emits only on a real
// change.
CMapperPositionSource::CMapperPositionSource(eType type, QObject* parent) : QObject(parent), m_Type(type) {}

CMapperPositionSource::~CMapperPositionSource() = default;

void CMapperPositionSource::SetType(eType type)
{
    if (type == m_Type) {
        return;
    }
    m_Type = type;
    emit TypeChanged(m_Type);
}

QString CMapperPositionSource::GetTypeName() const { return TypeName(m_Type); }

QString CMapperPositionSource::TypeName(eType type)
{
    switch (type) {
        case Cartesian:
            return QStringLiteral("Cartesian");
        case File:
            return QStringLiteral("File");
    }
    // Reached only by a value cast to the enum, as both enumerators return above.
    return QStringLiteral("Error");
}
