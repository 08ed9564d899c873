// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QSharedPointer>

#include "engine/mapping/CMappingParameters.h"
#include "engine/operations/COperation.h"
#include "engine/recording/CRecordingManagerMapping.h"

class CMapperPlugin;
class CMeasureBlock;
class CMeasureBlockMapping;
class CPluginsManager;
class CSettings;

/// The operation "Mapping": couples the active instrument with a mapper plug-in.
///
/// A stop-and-go mapper is sent from point to point of the selected position source and says
/// `Ready` at each arrival; an on-the-fly mapper moves by itself and says `Acquire`. Each such
/// signal starts one acquisition; each block that follows is copied into a
/// `CMeasureBlockMapping` tagged with the mapper's position and orientation, recorded and
/// passed on as `NewMeasure`.
///
/// A run belongs to the mapper it was started with: stopping it stops and disconnects that
/// mapper even if the selection changed meanwhile. Signals of the mapper that arrive after the
/// run has stopped (queued before the stop) neither start the instrument nor move the mapper.
/// Ending a run stops the instrument's acquisition, and a block that still arrives afterwards
/// is dropped: the mapping dataset holds the blocks of runs only.
class COperationMapping : public COperation
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CRecordingManagerMapping* RecordingManager  READ GetRecordingManager  CONSTANT)
    Q_PROPERTY(CMappingParameters*       MappingParameters READ GetMappingParameters CONSTANT)
    // clang-format on

public:
    /// Default acquisition settings when the operation's own file cannot be read.
    static constexpr double kDefaultAcquisitionRate = 10.0;
    static constexpr double kDefaultDisplayRate = 1.0;
    static constexpr int kDefaultAveraging = 100;

    /// None of the three is owned; all outlive the operation.
    COperationMapping(CSettings* settings, CPluginsManager* pluginsManager, CInstrumentSupervisor* supervisor,
                      QObject* parent = nullptr);
    ~COperationMapping() override;

    CRecordingManagerMapping* GetRecordingManager() { return &m_RecordingManager; }
    /// The mapping parameters the panel edits, the parameter file holds and the run uses (not
    /// the unused ones inside `OperationParameters`).
    CMappingParameters* GetMappingParameters() { return &m_MappingParameters; }
    const QList<CMapperPlugin*>* GetMapperPlugins() const;

    /// The Cartesian groups of a parameter file's mapping section.
    void ReadCartesianParameters(const QDomElement& element);

    /// The mapper of the run in progress, or null.
    CMapperPlugin* GetRunningMapper() const { return m_RunningMapper.data(); }

signals:
    void NewMeasure(QSharedPointer<CMeasureBlockMapping> pMeasureBlock);

public slots:
    void OnNewMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock);
    void OnReplayMeasure(QSharedPointer<CMeasureBlockMapping> pMeasureBlock);
    void OnAcquire();

    quint64 GetMaxMeasurementCount() override;
    void Activate() override;
    void Deactivate() override;
    void StartSession() override;
    void StopSession() override;
    void WriteOperationParameters(QXmlStreamWriter& writer) override;
    void ReadOperationParameters(const QDomElement& element) override;

protected:
    CRecordingManager* Recording() override { return &m_RecordingManager; }

private:
    void DisconnectMapper(CMapperPlugin* mapper);
    /// Ends a stop-and-go run whose source has no further point.
    void EndOfSourceList();

    CRecordingManagerMapping m_RecordingManager;
    CMappingParameters m_MappingParameters;
    CSettings* m_Settings = nullptr;
    QPointer<CMapperPlugin> m_RunningMapper;
};
