// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/operations/COperationMapping.h"

#include <QDebug>
#include <QDomElement>
#include <QXmlStreamWriter>
#include <stdexcept>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/files/CRecordText.h"
#include "engine/files/XmlTags.h"
#include "engine/operations/PluginCalls.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"
#include "types/plugins/CMapperPluginOnTheFly.h"
#include "types/plugins/CMapperPluginStopAndGo.h"

using OperationsDetail::CallPlugin;

namespace {

// Queued delivery runs the slot later from the operation's event loop, so a plug-in that emits
// while it is being called never re-enters the operation in the middle of that call. The unique
// flag makes a repeated connect of the same signal, receiver and slot add nothing. The cast is
// needed because combining the two enumerators does not give a Qt::ConnectionType.
constexpr auto kQueuedUnique = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);

QString NumberText(double value) { return QString::number(value, 'g', 6); }

double ChildNumber(const QDomElement& parent, const QString& tag)
{
    // A missing element reads as an empty text and so as 0.
    return parent.firstChildElement(tag).text().toDouble();
}

}  // namespace

COperationMapping::COperationMapping(CSettings* settings, CPluginsManager* pluginsManager,
                                     CInstrumentSupervisor* supervisor, QObject* parent)
    : COperation(supervisor, pluginsManager, parent), m_RecordingManager(settings), m_Settings(settings)
{
    SetName(QStringLiteral("Mapping"));
    // Connected once for the operation's whole life: Activate and Deactivate switch the
    // instrument's blocks only, not the replayed ones.
    connect(&m_RecordingManager, &CRecordingManagerMapping::ReplayMeasureBlock, this,
            &COperationMapping::OnReplayMeasure);
}

COperationMapping::~COperationMapping() = default;

const QList<CMapperPlugin*>* COperationMapping::GetMapperPlugins() const
{
    // The caller gets a pointer to the manager's own list, not a copy, so it must not be kept
    // longer than the manager.
    return PluginsManager() != nullptr ? &PluginsManager()->GetMapperPlugins() : nullptr;
}

// ---- Runs ------------------------------------------------------------------------------------

void COperationMapping::StartSession()
{
    // The mapper and the instrument are both checked before any state changes, so a refused start
    // leaves the run flag and a mapper that is already running as they were.
    CMapperPlugin* mapper = m_MappingParameters.GetSelectedMapper();
    if (mapper == nullptr) {
        qWarning().noquote() << QStringLiteral("Mapper is null");
        return;
    }
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (!instrument) {
        return;
    }
    // A run still going with another mapper is ended first: its signals must not drive this one.
    if (m_RunningMapper && m_RunningMapper != mapper) {
        // Only the mapper is exchanged here. StopSession is not called, so the instrument and the
        // trigger plug-in are not stopped by the change.
        CMapperPlugin* previous = m_RunningMapper.data();
        CallPlugin("Stop", [previous] { previous->Stop(); });
        DisconnectMapper(previous);
    }
    SetSessionInProgress(true);
    // Remembered for the length of the run, so that OnNewMeasure reads the position from this
    // mapper and StopSession stops it, whatever the panel selects meanwhile.
    m_RunningMapper = mapper;
    CallPlugin("Start", [mapper] { mapper->Start(); });

    // Outside the stop-and-go mode the mapper sets the pace: its Acquire signals lead to
    // acquisitions, and no target position is ever sent to it.
    if (mapper->Mode != CMapperPlugin::kModeStopAndGo) {
        if (auto* onTheFly = qobject_cast<CMapperPluginOnTheFly*>(mapper)) {
            // Unique, so starting again without a stop never doubles the acquisitions.
            connect(onTheFly, &CMapperPluginOnTheFly::Acquire, this, &COperationMapping::OnAcquire, kQueuedUnique);
        }
        return;
    }
    auto* stopAndGo = qobject_cast<CMapperPluginStopAndGo*>(mapper);
    if (stopAndGo == nullptr) {
        return;
    }
    // Connected before the first MoveTo, so the Ready of the first point is not missed. From here
    // the run drives itself: Ready calls OnAcquire, the instrument's block arrives in
    // OnNewMeasure, and that orders the next MoveTo, which leads to the next Ready.
    connect(stopAndGo, &CMapperPluginStopAndGo::Ready, this, &COperationMapping::OnAcquire, kQueuedUnique);
    CMapperPositionSource* source = m_MappingParameters.GetMapperSource();
    if (source == nullptr) {
        return;
    }
    // The source keeps its place between calls, since OnNewMeasure takes the later points from the
    // same object. The reset therefore has to come before the first GetNextPosition.
    source->Reset();
    CPosition position;
    COrientation orientation;
    if (source->GetNextPosition(position, orientation)) {
        CallPlugin("MoveTo", [&] { stopAndGo->MoveTo(position, orientation); });
    } else {
        // A source without a single point ends the run at once, by the same path as after a last
        // point, so the mapper started above is stopped and disconnected again.
        EndOfSourceList();
    }
}

void COperationMapping::StopSession()
{
    StopTriggerPlugin();
    // The flag is read before it is cleared because the instrument is stopped only if a run was
    // going. It is cleared before the instrument and the mapper are called, so a late Ready,
    // Acquire or block is already refused by OnAcquire and OnNewMeasure.
    const bool wasInProgress = GetSessionInProgress();
    SetSessionInProgress(false);
    if (wasInProgress) {
        // In the paced trigger modes (Timer above all) the instrument keeps sending blocks
        // after the acquisition that started them: the run's end ends the acquisition too.
        const QSharedPointer<CInstrument> instrument = ActiveInstrument();
        if (instrument && instrument->GetIsRunning()) {
            CallPlugin("StopMeasurement", [&] { instrument->StopMeasurement(); });
        }
    }
    // The mapper the run was started with, even if the panel has selected another since.
    CMapperPlugin* mapper = m_RunningMapper ? m_RunningMapper.data() : m_MappingParameters.GetSelectedMapper();
    // Cleared only after the pointer has been copied to the local variable. Without a running
    // mapper the selected one is used, so a stop outside a run still reaches it.
    m_RunningMapper.clear();
    if (mapper == nullptr) {
        qWarning().noquote() << QStringLiteral("Mapper is null");
        return;
    }
    CallPlugin("Stop", [mapper] { mapper->Stop(); });
    DisconnectMapper(mapper);
}

// The casts find out which signal the mapper has. Disconnecting something that was never connected
// has no effect, so this may also be called for a mapper that was only selected.
void COperationMapping::DisconnectMapper(CMapperPlugin* mapper)
{
    if (auto* stopAndGo = qobject_cast<CMapperPluginStopAndGo*>(mapper)) {
        disconnect(stopAndGo, &CMapperPluginStopAndGo::Ready, this, &COperationMapping::OnAcquire);
    }
    if (auto* onTheFly = qobject_cast<CMapperPluginOnTheFly*>(mapper)) {
        disconnect(onTheFly, &CMapperPluginOnTheFly::Acquire, this, &COperationMapping::OnAcquire);
    }
}

void COperationMapping::EndOfSourceList()
{
    qDebug().noquote() << QStringLiteral("End of the MapperSource list");
    StopSession();
    // Recording is stopped here, when the points run out, and not in StopSession, which leaves the
    // recording manager alone.
    m_RecordingManager.StopRecord();
}

void COperationMapping::OnAcquire()
{
    // A Ready or Acquire queued before the user's Stop arrives after it: the run is over, so
    // no acquisition may start.
    if (!GetSessionInProgress()) {
        return;
    }
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (instrument) {
        // The instrument is started before the trigger plug-in, so it has been told to measure
        // before the first external trigger can come.
        CallPlugin("StartMeasurement", [&] { instrument->StartMeasurement(); });
    }
    StartTriggerPlugin();
}

void COperationMapping::OnNewMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock)
{
    // The null test must stay first, because the unit check dereferences the block.
    if (pMeasureBlock.isNull() || !ReceivesBlocks() || !IsInUnitInForce(*pMeasureBlock)) {
        return;
    }
    if (!GetSessionInProgress()) {
        // A block on its way when the run ended (or sent by an instrument nobody asked): the
        // mapping dataset holds the blocks of a run only.
        qDebug().noquote() << QStringLiteral("Block outside a mapping run dropped");
        return;
    }
    qDebug().noquote() << QStringLiteral("OnNewMeasure with ") + QString::number(pMeasureBlock->GetResults().size()) +
                              QStringLiteral(" acquisition");

    // The block is rebuilt as a mapping block, which can also hold the position and orientation.
    // The instrument's own block is left unchanged.
    auto block = QSharedPointer<CMeasureBlockMapping>::create();
    block->SetComment(pMeasureBlock->GetComment());
    block->GetResults() = pMeasureBlock->GetResults();  // the same samples, shared
    block->GetBprime().SetX(pMeasureBlock->GetBprime().GetX());
    block->GetBprime().SetY(pMeasureBlock->GetBprime().GetY());
    block->GetBprime().SetZ(pMeasureBlock->GetBprime().GetZ());
    // The samples are taken over as they came: the mapper's orientation is stored beside them
    // further down, but not applied to them here.
    block->SetRotAppliedOnMeasBlock(false);
    block->SetUnits(pMeasureBlock->GetUnits());
    block->SetSampleRate(pMeasureBlock->GetSampleRate());

    enum class Next
    {
        Nothing,
        Move,
        End
    };
    // The next step is only decided in the code below. It is carried out after the block has been
    // recorded and announced, since a move or the end of the run must not come before that.
    Next next = Next::Nothing;
    CPosition nextPosition;
    COrientation nextOrientation;
    CMapperPluginStopAndGo* stopAndGo = nullptr;

    CMapperPlugin* mapper = m_RunningMapper ? m_RunningMapper.data() : m_MappingParameters.GetSelectedMapper();
    if (mapper == nullptr) {
        qWarning().noquote() << QStringLiteral("SelectedMapper is not set");
    } else {
        // Read before the next MoveTo is ordered, so the block carries the pose of the point it
        // was measured at.
        const CPosition position = mapper->GetPosition();
        const COrientation orientation = mapper->GetOrientation();
        block->GetPosition() = position;
        block->GetOrientation() = orientation;

        CMapperPositionSource* source = m_MappingParameters.GetMapperSource();
        if (source == nullptr) {
            qWarning().noquote() << QStringLiteral("MapperSource is not set");
        } else if (mapper->Mode == CMapperPlugin::kModeStopAndGo) {
            stopAndGo = qobject_cast<CMapperPluginStopAndGo*>(mapper);
            if (stopAndGo == nullptr) {
                qDebug().noquote() << QStringLiteral("Fail to casting to CMapperPluginStopAndGo");
            } else if (source->GetNextPosition(nextPosition, nextOrientation)) {
                // GetNextPosition has already advanced the source, so each block that gets this
                // far uses up one point, and the run relies on one block per Ready. With three
                // points, StartSession orders the first move, the first and second blocks order
                // the other two, and the third block finds no more points and ends the run.
                next = Next::Move;
            } else {
                next = Next::End;
            }
        }
    }

    // The block is recorded before the run can end, so the last point's block counts as
    // unsaved data of the recording it belongs to.
    m_RecordingManager.AddMeasureBlock(block);
    // Sent after the block was added, so a receiver that looks at the recording manager finds it
    // already there.
    emit NewMeasure(block);

    if (next == Next::Move) {
        // The trigger plug-in is stopped before the mapper moves, so it does not go on triggering
        // between two points. OnAcquire starts it again at the next Ready.
        StopTriggerPlugin();
        CallPlugin("MoveTo", [&] { stopAndGo->MoveTo(nextPosition, nextOrientation); });
    } else if (next == Next::End) {
        EndOfSourceList();
    }
}

void COperationMapping::OnReplayMeasure(QSharedPointer<CMeasureBlockMapping> pMeasureBlock)
{
    // Replayed blocks skip the run, activation and unit checks of OnNewMeasure and are not added
    // to the recording again. Listeners get them through the same signal as live blocks.
    emit NewMeasure(pMeasureBlock);
}

// ---- Virtual operations ----------------------------------------------------------------------

quint64 COperationMapping::GetMaxMeasurementCount()
{
    return m_Settings != nullptr ? m_Settings->MappingMaxMeasurementCount() : 0;
}

void COperationMapping::Activate()
{
    // The parameters are in place before the blocks are connected, so the first block is judged
    // against the loaded settings and not the earlier ones.
    LoadParametersFileOrDefaults(
        ApplicationConstants::MappingSettingsFileName,
        {kDefaultAcquisitionRate, kDefaultDisplayRate, kDefaultAveraging, CTrigger::IMMEDIATE, false});
    ConnectInstrumentBlocks(this, &COperationMapping::OnNewMeasure);
}

void COperationMapping::Deactivate()
{
    // The result is not used: a failed save is logged by the base class, and the blocks are
    // disconnected either way.
    SaveParametersFile(ApplicationConstants::MappingSettingsFileName);
    DisconnectInstrumentBlocks();
}

// ---- Mapping section of the parameter file ---------------------------------------------------

void COperationMapping::WriteOperationParameters(QXmlStreamWriter& writer)
{
    writer.writeStartElement(XmlTags::kMappingParameters);
    const CMapperPlugin* mapper = m_MappingParameters.GetSelectedMapper();
    // Without a mapper or a source the element is still written, with empty text.
    writer.writeTextElement(XmlTags::kMapper, CRecordText::XmlSafe(mapper != nullptr ? mapper->Name : QString()));
    const CMapperPositionSource* source = m_MappingParameters.GetMapperSource();
    writer.writeTextElement(XmlTags::kMappingSource, source != nullptr ? source->GetTypeName() : QString());

    // Only the details of the selected source are written. After a run with a file source the
    // parameter file holds no grid values, and reading it back leaves the grid as it is.
    if (source != nullptr && source->GetType() == CMapperPositionSource::Cartesian) {
        CMapperPositionSourceCartesian* grid = m_MappingParameters.GetMapperSourceCartesian();
        writer.writeStartElement(XmlTags::kMappingPositionParameters);
        // Pairs each axis tag with its series so that one loop writes all three alike. The tags
        // are held by address, which works because they are lasting constants.
        const std::pair<const QString*, CAxisStepSeries*> axes[] = {
            {&XmlTags::kAxisX, grid->GetX()}, {&XmlTags::kAxisY, grid->GetY()}, {&XmlTags::kAxisZ, grid->GetZ()}};
        for (const auto& axis : axes) {
            writer.writeStartElement(*axis.first);
            writer.writeTextElement(XmlTags::kStart, NumberText(axis.second->GetStart()));
            writer.writeTextElement(XmlTags::kStop, NumberText(axis.second->GetStop()));
            writer.writeTextElement(XmlTags::kStepSize, NumberText(axis.second->GetStepSize()));
            writer.writeEndElement();
        }
        writer.writeEndElement();
        const COrientation* orientation = grid->GetOrientation();
        writer.writeStartElement(XmlTags::kMappingOrientationParameters);
        writer.writeTextElement(XmlTags::kAngleRoll, NumberText(orientation->GetRoll()));
        writer.writeTextElement(XmlTags::kAnglePitch, NumberText(orientation->GetPitch()));
        writer.writeTextElement(XmlTags::kAngleYaw, NumberText(orientation->GetYaw()));
        writer.writeEndElement();
    } else if (source != nullptr && source->GetType() == CMapperPositionSource::File) {
        // The path of the mapping file, for the reader of the file; the program does not read
        // it back (the mapping panel chooses the source).
        writer.writeTextElement(
            XmlTags::kMappingFileRoot,
            CRecordText::XmlSafe(m_MappingParameters.GetMapperSourceFile()->GetMappingFile()->GetFilePath()));
    }
    writer.writeEndElement();
}

void COperationMapping::ReadOperationParameters(const QDomElement& element)
{
    qDebug().noquote() << QStringLiteral("COperationMapping::ReadOperationParameters") << element.tagName();
    // An element with another tag is ignored without an error and changes nothing.
    if (element.tagName() != XmlTags::kMappingParameters) {
        return;
    }
    try {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            // The two sections are recognised by tag, so they may come in either order, and a
            // missing one leaves its values unchanged.
            if (tag == XmlTags::kMappingPositionParameters || tag == XmlTags::kMappingOrientationParameters) {
                ReadCartesianParameters(child);
            }
            // "Mapper", "Source" and the mapping-file element are not read: the mapping panel
            // selects the mapper and the source.
        }
    } catch (const std::exception& error) {
        // Adds context and passes the fault on to the caller. Values set before the fault stay
        // set, as nothing is rolled back here.
        throw std::runtime_error(std::string("Could not read Mapping file: ") + error.what());
    }
}

void COperationMapping::ReadCartesianParameters(const QDomElement& element)
{
    qDebug().noquote() << QStringLiteral("COperationMapping::ReadCartesianParameters") << element.tagName();
    CMapperPositionSourceCartesian* grid = m_MappingParameters.GetMapperSourceCartesian();
    try {
        if (element.tagName() == XmlTags::kMappingPositionParameters) {
            for (QDomElement axis = element.firstChildElement(); !axis.isNull(); axis = axis.nextSiblingElement()) {
                CAxisStepSeries* series = nullptr;
                if (axis.tagName() == XmlTags::kAxisX) {
                    series = grid->GetX();
                } else if (axis.tagName() == XmlTags::kAxisY) {
                    series = grid->GetY();
                } else if (axis.tagName() == XmlTags::kAxisZ) {
                    series = grid->GetZ();
                }
                if (series == nullptr) {
                    // An unknown element among the axes is skipped, and the remaining axes are
                    // still read.
                    continue;
                }
                // An axis that is present gets all three values, with 0 for a missing one: an
                // element holding only a start of 5 sets start 5, stop 0 and step 0. An axis
                // missing altogether keeps its earlier values.
                series->SetStart(ChildNumber(axis, XmlTags::kStart));
                series->SetStop(ChildNumber(axis, XmlTags::kStop));
                series->SetStepSize(ChildNumber(axis, XmlTags::kStepSize));
            }
        } else if (element.tagName() == XmlTags::kMappingOrientationParameters) {
            COrientation* orientation = grid->GetOrientation();
            // As with the axes, an angle missing from a section that is present is set to 0.
            orientation->SetRoll(ChildNumber(element, XmlTags::kAngleRoll));
            orientation->SetPitch(ChildNumber(element, XmlTags::kAnglePitch));
            orientation->SetYaw(ChildNumber(element, XmlTags::kAngleYaw));
        }
    } catch (const std::exception& error) {
        // ReadOperationParameters catches this and puts its own text in front, so the final
        // message names both levels before the original reason.
        throw std::runtime_error(std::string("Failed to read mapping parameters: ") + error.what());
    }
}
