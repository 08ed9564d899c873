// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/CMappingParameters.h"

// Holds the choices for a mapping run and signals a selection only when its pointer differs.
CMappingParameters::CMappingParameters(QObject* parent) : QObject(parent) {}

CMappingParameters::~CMappingParameters() = default;

void CMappingParameters::SetSelectedMapper(CMapperPlugin* mapper)
{
    if (mapper == m_SelectedMapper.data()) {
        return;
    }
    m_SelectedMapper = mapper;
    emit SelectedMapperChanged(mapper);
}

void CMappingParameters::SetMapperSource(CMapperPositionSource* source)
{
    if (source == m_MapperSource) {
        return;
    }
    // Kept as a plain pointer, so a source owned elsewhere must outlive its selection here.
    m_MapperSource = source;
    emit MapperSourceChanged(m_MapperSource);
}

void CMappingParameters::ForwardSourceChanged() { emit SourceChanged(); }
