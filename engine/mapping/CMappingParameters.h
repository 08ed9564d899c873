// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include "engine/mapping/CMapperPositionSourceCartesian.h"
#include "engine/mapping/CMapperPositionSourceMappingFile.h"
#include "types/plugins/CMapperPlugin.h"

/// What a mapping run uses: the mapper plug-in and the position source (the Cartesian grid or
/// the mapping file, both held here). The mapping panel writes the selection; the mapping
/// operation reads it when a run starts.
class CMappingParameters : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMapperPlugin*                    SelectedMapper        READ GetSelectedMapper        WRITE SetSelectedMapper NOTIFY SelectedMapperChanged)
    Q_PROPERTY(CMapperPositionSource*            MapperSource          READ GetMapperSource          WRITE SetMapperSource   NOTIFY MapperSourceChanged)
    Q_PROPERTY(CMapperPositionSourceCartesian*   MapperSourceCartesian READ GetMapperSourceCartesian CONSTANT)
    Q_PROPERTY(CMapperPositionSourceMappingFile* MapperSourceFile      READ GetMapperSourceFile      CONSTANT)
    // clang-format on

public:
    explicit CMappingParameters(QObject* parent = nullptr);
    ~CMappingParameters() override;

    /// The selected mapper, or null. Held weakly: a plug-in object deleted at shutdown reads
    /// as no mapper instead of a dangling pointer.
    CMapperPlugin* GetSelectedMapper() const { return m_SelectedMapper.data(); }
    CMapperPositionSource* GetMapperSource() const { return m_MapperSource; }
    CMapperPositionSourceCartesian* GetMapperSourceCartesian() { return &m_MapperSourceCartesian; }
    CMapperPositionSourceMappingFile* GetMapperSourceFile() { return &m_MapperSourceFile; }

    void SetSelectedMapper(CMapperPlugin* mapper);
    /// Normally one of the two sources held here, or null.
    void SetMapperSource(CMapperPositionSource* source);

    /// Announces that the mapping panel has chosen a source (see `SourceChanged`).
    void ForwardSourceChanged();

signals:
    void SelectedMapperChanged(CMapperPlugin* mapper);
    void MapperSourceChanged(CMapperPositionSource* source);
    void SourceChanged();

private:
    QPointer<CMapperPlugin> m_SelectedMapper;
    CMapperPositionSource* m_MapperSource = nullptr;
    CMapperPositionSourceCartesian m_MapperSourceCartesian;
    CMapperPositionSourceMappingFile m_MapperSourceFile;
};
