// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CMappingOperationViewModel.h"

#include <QDebug>
#include <QDomDocument>
#include <QQuaternion>
#include <QVector3D>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>

#include "app/shell/seams/CClock.h"
#include "app/shell/seams/CDialogProvider.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/CXmlDomReader.h"
#include "app/shell/utils/PropertySetters.h"
#include "engine/files/XmlTags.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/mapping/MappingXmlFile.h"
#include "engine/numeric/Numeric.h"
#include "engine/operations/COperationMapping.h"
#include "presentation/operations/AlarmAxisValue.h"
#include "presentation/operations/AlarmNotice.h"
#include "presentation/operations/BlockSamples.h"
#include "presentation/operations/RecordingCommands.h"
#include "presentation/parameters/AlarmLimits.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CAlarmParametersMapping.h"
#include "types/plugins/CMapperPlugin.h"

namespace {

// Drives the mapping page: blocks of a run or replay enter through OnNewMeasure and go to the
// chart, the table, the last-block values, the alarm and the vector store with its arrows. Loaded
// files, held recordings and browsing go through ReplayDataset instead, which redraws from the
// dataset; m_RebuildVectors tells it whether the vectors are stored again or only shown and
// hidden. Both paths do nothing until m_CanAcceptNewMeasure is set. The commands at the end steer
// the session and the recording manager, and their effects come back as signals handled in the
// reactions.
constexpr int kDefaultAveraging = 100;
constexpr double kDefaultDisplayRate = 1.0;       ///< Hz
constexpr double kDefaultAcquisitionRate = 10.0;  ///< Hz
constexpr int kDefaultBlockSize = 10;

using RecordingCommands::ActiveInstrumentOf;

// The field components of a sample as the page shows them: turned by the block's orientation
// unless that was done already (by the chart, or before the block was saved).
std::array<float, 3> ShownComponents(const CMeasureBlockMapping& block, const CFieldIntensityResult& sample)
{
    const std::array<float, 3> raw = {sample.GetBx(), sample.GetBy(), sample.GetBz()};
    if (block.GetRotAppliedOnMeasBlock()) {
        return raw;
    }
    // Starts as a copy of the raw components because RotateVector takes it as its output argument.
    std::array<float, 3> rotated = raw;
    const COrientation& orientation = block.GetOrientation();
    if (!Numeric::RotateVector(raw, rotated, static_cast<float>(orientation.GetRoll()),
                               static_cast<float>(orientation.GetPitch()), static_cast<float>(orientation.GetYaw()))) {
        // A failed rotation shows the components as measured instead of dropping the sample, so
        // the page keeps a value for the block.
        qWarning() << "Error with RotateVector";
        return raw;
    }
    return rotated;
}

// The measurement unit a parameter file would set, UNKNOWN when it names none or is unreadable.
CUnits::UnitType UnitsInParameterFile(const QString& path)
{
    CInputFile input(path);
    QByteArray content;
    QDomDocument document;
    CXmlDomReader::Error error;
    // Parse runs only when the read succeeded, and the read is limited to kMaxBytes. Either
    // failure gives UNKNOWN, which loadParameters takes as no unit change to ask about; the real
    // load then reports the error.
    if (!input.ReadAll(content, CXmlDomReader::kMaxBytes) || !CXmlDomReader::Parse(content, document, error)) {
        return CUnits::UNKNOWN;
    }
    // A missing section yields a null element, and looking for a child in that yields null again,
    // so the one isNull test below covers both a missing section and a missing unit.
    const QDomElement section = document.documentElement().firstChildElement(XmlTags::kMeasurementParameters);
    const QDomElement units = section.firstChildElement(XmlTags::kUnits);
    return units.isNull() ? CUnits::UNKNOWN : CUnits::GetUnitFromText(units.text());
}

}  // namespace

CMappingOperationViewModel::CMappingOperationViewModel(COperationMapping* operation, QQmlContext* context,
                                                       QObject* parent)
    : COperationViewModel(context, parent),
      m_MeasurementParametersViewModel(operation, true),
      m_AlarmParametersViewModel(operation),
      m_MappingParametersViewModel(operation),
      m_DatasetViewModel(operation),
      m_ReplayParametersViewModel(operation),
      m_Operation(operation)
{
    SetName(QStringLiteral("MappingOperation"));
    connect(&m_Arrows, &CArrowBatches::CountsChanged, this, &CMappingOperationViewModel::ArrowCountsChanged);
    // Hands the slider's initial value to the arrows, which otherwise would keep their own default
    // factor until the slider is first moved.
    m_Arrows.SetLengthFactor(m_SliderValueGraph3D);
    // Without an operation the page stays an empty shell: nothing is connected, and ResetValues,
    // which uses the operation unchecked, must not be reached.
    if (!m_Operation) {
        return;
    }
    const CAlarmParametersMapping* alarm = m_Operation->GetOperationParameters()->GetAlarmParametersMapping();
    // The alarm settings in force now are the baseline for CheckAlarm; without them the first
    // block could look like a change of settings and re-arm the notice.
    m_LastAlarmState = alarm->GetState();
    m_LastAlarmAxis = alarm->GetAxis();
    // The alarm view model shows the stored limits in the unit the units rule below gives it;
    // the stored limits keep the unit they were entered in.
    UpdateMaxVectorCount();

    CMeasurementParameters* parameters = m_Operation->MeasurementParameters();
    CDataSetMapping* dataSet = DataSet();
    CRecordingManagerMapping* manager = RecordingManager();
    CMappingParameters* mapping = m_Operation->GetMappingParameters();
    CMapperPositionSourceCartesian* grid = mapping->GetMapperSourceCartesian();
    // These connections are collected so that DisconnectAll can cut them in one go; a new
    // connection to the operation or its parts belongs in the list too.
    m_Connections << connect(m_Operation, &COperationMapping::NewMeasure, this,
                             &CMappingOperationViewModel::OnNewMeasure);
    // UnitsChanged has two slots, and Qt calls them in the order they were connected. This one
    // comes first, so a real unit change clears the dataset before OnMeasureParametersUnitChanged,
    // connected below, sets the display unit.
    m_Connections << connect(parameters, &CMeasurementParameters::UnitsChanged, this,
                             &CMappingOperationViewModel::OnOperationParameterUnitChanged);
    m_Connections << connect(dataSet, &CDataset::ClearedChanged, this, &CMappingOperationViewModel::OnDataSetCleared);
    m_Connections << connect(manager, &CRecordingManager::IsPlayingBackChanged, this,
                             &CMappingOperationViewModel::OnPlayingBackChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::UnitsChanged, this,
                             &CMappingOperationViewModel::OnMeasureParametersUnitChanged);
    m_Connections << connect(parameters, &CMeasurementParameters::UncertaintyUnitsChanged, this,
                             &CMappingOperationViewModel::OnMeasureParametersUncertaintyUnitChanged);
    m_Connections << connect(alarm, &CAlarmParametersMapping::AxisChanged, this,
                             &CMappingOperationViewModel::OnAlarmAxisUnitChanged);
    m_Connections << connect(dataSet, &CDataset::MeasurementParametersUpdated, this,
                             &CMappingOperationViewModel::OnMeasureParametersUnitChanged);
    m_Connections << connect(MappingFile(), &MappingXmlFile::Loaded, this,
                             &CMappingOperationViewModel::OnMappingFileLoaded);
    m_Connections << connect(mapping, &CMappingParameters::SourceChanged, this,
                             &CMappingOperationViewModel::OnMappingParmsSourceChanged);
    m_Connections << connect(grid->GetX(), &CAxisStepSeries::StartChanged, this,
                             &CMappingOperationViewModel::OnMapperSourceCartesianXStartChanged);
    m_Connections << connect(grid->GetX(), &CAxisStepSeries::StopChanged, this,
                             &CMappingOperationViewModel::OnMapperSourceCartesianXStopChanged);
    m_Connections << connect(grid->GetY(), &CAxisStepSeries::StartChanged, this,
                             &CMappingOperationViewModel::OnMapperSourceCartesianYStartChanged);
    m_Connections << connect(grid->GetY(), &CAxisStepSeries::StopChanged, this,
                             &CMappingOperationViewModel::OnMapperSourceCartesianYStopChanged);
    m_Connections << connect(grid->GetZ(), &CAxisStepSeries::StartChanged, this,
                             &CMappingOperationViewModel::OnMapperSourceCartesianZStartChanged);
    m_Connections << connect(grid->GetZ(), &CAxisStepSeries::StopChanged, this,
                             &CMappingOperationViewModel::OnMapperSourceCartesianZStopChanged);
    // The page listens to its own signal: load() emits DatasetLoaded and OnDatasetLoaded then does
    // the drawing.
    m_Connections << connect(this, &COperationViewModel::DatasetLoaded, this,
                             &CMappingOperationViewModel::OnDatasetLoaded);

    // Gives every shown value a defined start and sets the display units. It comes before
    // StartOverHeldData, which draws held blocks in those units and would have its values wiped if
    // the order were reversed.
    ResetValues();

    // A flag left set from before this view model existed is cleared, as OnNewMeasure does after a
    // block it has handled.
    if (manager->GetIsProcessingBlock()) {
        manager->SetIsProcessingBlock(false);
    }
    // Comes last because it may redraw a whole dataset, which needs the units, the axes and the
    // vector limit set up above.
    StartOverHeldData();
}

// The connections are cut before the members are destroyed, so no late signal of the operation
// reaches a half-destroyed page.
CMappingOperationViewModel::~CMappingOperationViewModel() { DisconnectAll(); }

// ---- Property setters ------------------------------------------------------------------------

// clang-format off
void CMappingOperationViewModel::setBLastBlock(double value)      { AssignAndEmit(this, m_BLastBlock, value, &CMappingOperationViewModel::BLastBlockChanged); }
void CMappingOperationViewModel::setdBLastBlock(double value)     { AssignAndEmit(this, m_dBLastBlock, value, &CMappingOperationViewModel::dBLastBlockChanged); }
void CMappingOperationViewModel::setBPrimeLastBlock(double value) { AssignAndEmit(this, m_BPrimeLastBlock, value, &CMappingOperationViewModel::BPrimeLastBlockChanged); }
void CMappingOperationViewModel::setBxLastBlock(double value)     { AssignAndEmit(this, m_BxLastBlock, value, &CMappingOperationViewModel::BxLastBlockChanged); }
void CMappingOperationViewModel::setByLastBlock(double value)     { AssignAndEmit(this, m_ByLastBlock, value, &CMappingOperationViewModel::ByLastBlockChanged); }
void CMappingOperationViewModel::setBzLastBlock(double value)     { AssignAndEmit(this, m_BzLastBlock, value, &CMappingOperationViewModel::BzLastBlockChanged); }
void CMappingOperationViewModel::setXStart(double value)          { AssignAndEmit(this, m_XStart, value, &CMappingOperationViewModel::XStartChanged); }
void CMappingOperationViewModel::setXStop(double value)           { AssignAndEmit(this, m_XStop, value, &CMappingOperationViewModel::XStopChanged); }
void CMappingOperationViewModel::setYStart(double value)          { AssignAndEmit(this, m_YStart, value, &CMappingOperationViewModel::YStartChanged); }
void CMappingOperationViewModel::setYStop(double value)           { AssignAndEmit(this, m_YStop, value, &CMappingOperationViewModel::YStopChanged); }
void CMappingOperationViewModel::setZStart(double value)          { AssignAndEmit(this, m_ZStart, value, &CMappingOperationViewModel::ZStartChanged); }
void CMappingOperationViewModel::setZStop(double value)           { AssignAndEmit(this, m_ZStop, value, &CMappingOperationViewModel::ZStopChanged); }
// Scale, position and quaternion live together in m_Vector. ReplayDataset fills that record
// silently and then calls these setters with its own fields, so the argument may already equal
// what is stored.
void CMappingOperationViewModel::setScale(double value)           { AssignAndEmit(this, m_Vector.Scale, value, &CMappingOperationViewModel::ScaleChanged); }
void CMappingOperationViewModel::setMaxScale(double value)        { AssignAndEmit(this, m_MaxScale, value, &CMappingOperationViewModel::MaxScaleChanged); }
void CMappingOperationViewModel::setPosX(double value)            { AssignAndEmit(this, m_Vector.PosX, value, &CMappingOperationViewModel::PosXChanged); }
void CMappingOperationViewModel::setPosY(double value)            { AssignAndEmit(this, m_Vector.PosY, value, &CMappingOperationViewModel::PosYChanged); }
void CMappingOperationViewModel::setPosZ(double value)            { AssignAndEmit(this, m_Vector.PosZ, value, &CMappingOperationViewModel::PosZChanged); }
void CMappingOperationViewModel::setQuatX(double value)           { AssignAndEmit(this, m_Vector.QuatX, value, &CMappingOperationViewModel::QuatXChanged); }
void CMappingOperationViewModel::setQuatY(double value)           { AssignAndEmit(this, m_Vector.QuatY, value, &CMappingOperationViewModel::QuatYChanged); }
void CMappingOperationViewModel::setQuatZ(double value)           { AssignAndEmit(this, m_Vector.QuatZ, value, &CMappingOperationViewModel::QuatZChanged); }
void CMappingOperationViewModel::setQuatScalar(double value)      { AssignAndEmit(this, m_Vector.QuatScalar, value, &CMappingOperationViewModel::QuatScalarChanged); }
void CMappingOperationViewModel::setLastAlarmState(CAlarm::AlarmState value) { AssignOnChange(this, m_LastAlarmState, value, &CMappingOperationViewModel::LastAlarmStateChanged); }
void CMappingOperationViewModel::setLastAlarmAxis(CAxis::AxisType value)     { AssignOnChange(this, m_LastAlarmAxis, value, &CMappingOperationViewModel::LastAlarmAxisChanged); }
void CMappingOperationViewModel::setCommentOverAll(const QString& value)     { AssignOnChange(this, m_CommentOverAll, value, &CMappingOperationViewModel::CommentOverAllChanged); }
void CMappingOperationViewModel::setCommentBlock(const QString& value)       { AssignOnChange(this, m_CommentBlock, value, &CMappingOperationViewModel::CommentBlockChanged); }
void CMappingOperationViewModel::setCanAcceptNewMeasure(bool value)          { AssignOnChange(this, m_CanAcceptNewMeasure, value, &CMappingOperationViewModel::CanAcceptNewMeasureChanged); }
void CMappingOperationViewModel::setMaxVectorCount(int value)                { AssignOnChange(this, m_MaxVectorCount, value, &CMappingOperationViewModel::MaxVectorCountChanged); }
// clang-format on

void CMappingOperationViewModel::setSliderValueGraph3D(double value)
{
    // The arrows do not listen to the property, so the new factor has to be passed to them on the
    // next line as well.
    AssignAndEmit(this, m_SliderValueGraph3D, value, &CMappingOperationViewModel::SliderValueGraph3DChanged);
    m_Arrows.SetLengthFactor(value);
}

void CMappingOperationViewModel::setOrientation(COrientation* value)
{
    // The value is copied, so the caller keeps its object. A null pointer, or the page's own
    // member handed back, changes nothing, but the signal is still sent.
    if (value != nullptr && value != &m_Orientation) {
        m_Orientation = *value;
    }
    emit OrientationChanged(&m_Orientation);
}

void CMappingOperationViewModel::setPosition(CPosition* value)
{
    // Same rule as for the orientation: copy from a foreign object, skip null and self, and
    // announce in every case.
    if (value != nullptr && value != &m_Position) {
        m_Position = *value;
    }
    emit PositionChanged(&m_Position);
}

// ---- Access to the operation -----------------------------------------------------------------

CRecordingManagerMapping* CMappingOperationViewModel::RecordingManager() const
{
    return m_Operation ? m_Operation->GetRecordingManager() : nullptr;
}

CDataSetMapping* CMappingOperationViewModel::DataSet() const
{
    // Null only without an operation. Code that has already checked m_Operation uses the result
    // directly, here and in the two accessors beside it.
    return m_Operation ? m_Operation->GetRecordingManager()->GetDataSet() : nullptr;
}

MappingXmlFile* CMappingOperationViewModel::MappingFile() const
{
    return m_Operation ? m_Operation->GetMappingParameters()->GetMapperSourceFile()->GetMappingFile() : nullptr;
}

QString CMappingOperationViewModel::StorageFolder() const
{
    const CDataSetMapping* dataSet = DataSet();
    const CSettings* settings = dataSet != nullptr ? dataSet->GetSettings() : nullptr;
    return settings != nullptr ? settings->DefaultStoragePath() : QString();
}

bool CMappingOperationViewModel::SourceIsUsable() const
{
    // The parameter view model describes what is wrong with the position source; an empty
    // description means a mapping may start.
    return m_MappingParametersViewModel.SourceProblem().isEmpty();
}

bool CMappingOperationViewModel::AskDataLoss() const
{
    return CUtils::ShowQuestionBox(tr("Are you sure you want to quit the current operation?"),
                                   tr("All the measured data will be lost"));
}

void CMappingOperationViewModel::PointDataSetAtOperation()
{
    // Makes the dataset describe itself by the operation's live settings again, after a loaded
    // file's settings were in use. Needs an operation.
    DataSet()->SetMeasurementParameters(m_Operation->MeasurementParameters());  // always signals
}

// ---- Page view model -------------------------------------------------------------------------

QString CMappingOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage({QStringLiteral("mapping_numeric"), QStringLiteral("mapping_plot"),
                            QStringLiteral("mapping_table"), QStringLiteral("mapping_vector")});
}

void CMappingOperationViewModel::OnPageActivated() {}

void CMappingOperationViewModel::DisconnectAll()
{
    // Iterates over a const view so that Qt's shared list does not detach into a copy. Clearing
    // the list afterwards makes a second call harmless.
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
    m_Connections.clear();
}

// ---- Blocks ----------------------------------------------------------------------------------

void CMappingOperationViewModel::OnNewMeasure(QSharedPointer<CMeasureBlockMapping> block)
{
    // m_CanAcceptNewMeasure is the page's gate: resume, load and StartOverHeldData open it. Blocks
    // that arrive earlier are dropped.
    if (!m_CanAcceptNewMeasure || !m_Operation || block.isNull()) {
        return;
    }
    CRecordingManagerMapping* manager = RecordingManager();
    // Takes blocks of a running replay, of a recording, or of any moment when the manager is not
    // resting on held data. What remains is browsing, handled below.
    if (manager->GetIsPlayingBack() || manager->GetIsRecording() || !manager->GetIsIdleWithData()) {
        UpdateOrientationPosition(*block);
        // Must come before UpdateLastBlockValues, which reads the converted uncertainty that this
        // call works out for the samples.
        ComputeDbDisplayValues(block.data());
        UpdateLastBlockValues(*block);
        // Before the chart: it turns the samples (shared with the dataset) by the orientation in
        // place, and the alarm watches the components as the probe measured them.
        CheckAlarm(*block);
        m_DatasetViewModel.Chart2DData()->AddMeasureBlock(block);
        m_DatasetViewModel.TableData()->SetMeasureBlockMapping(block);
        setCommentBlock(block->GetComment());
        // The axes grow before the arrow is stored, since the view draws no arrow whose position
        // lies outside them.
        HoldInAxes(block->GetPosition());
        UpdateVector3D(*block, true);
        // Cleared last, once every view has taken the block.
        if (manager->GetIsProcessingBlock()) {
            manager->SetIsProcessingBlock(false);
        }
        return;
    }
    // A block chosen while browsing a held recording or a loaded file: the dataset is drawn up
    // to it. Only the block the recording manager designates may cost that redraw; any other
    // block arriving now (an instrument still sending after its run) is not shown.
    const CDataSetMapping::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    // The replay index counts from 0 and is checked before use as a subscript. The comparison is
    // of pointers, so a different block with equal contents is turned away too.
    const int index = manager->GetReplayIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= blocks.size() ||
        blocks[static_cast<std::size_t>(index)] != block) {
        return;
    }
    // The vectors are stored again only when some are absent. With 100 blocks and 40 vectors kept
    // by a limited run, the first choice rebuilds all 100, and later choices find 100 and only
    // change which are visible.
    m_RebuildVectors = m_Vectors3D.Size() < manager->GetNumBlocks();
    ReplayDataset(DataSet()->GetMeasureBlocks(), true);
    // The flag is an extra argument to ReplayDataset and must not stay set, or the next browsing
    // step would rebuild everything.
    m_RebuildVectors = false;
}

void CMappingOperationViewModel::UpdateOrientationPosition(const CMeasureBlockMapping& block)
{
    // The members are overwritten and announced directly; both signals carry the address of the
    // page's own copy, never of the block's.
    m_Position = block.GetPosition();
    m_Orientation = block.GetOrientation();
    emit PositionChanged(&m_Position);
    emit OrientationChanged(&m_Orientation);
}

void CMappingOperationViewModel::UpdateLastBlockValues(const CMeasureBlockMapping& block)
{
    // Only the last sample of the block is shown. A block without one leaves the previous values
    // standing.
    const CFieldIntensityResult* last = BlockSamples::Last(block);
    if (last == nullptr) {
        return;
    }
    const CFieldIntensityResult& sample = *last;
    // Bx, By and Bz are taken as turned into the shown frame, while the magnitude is read from the
    // sample, since a rotation does not change it.
    const std::array<float, 3> components = ShownComponents(block, sample);
    setBLastBlock(sample.GetB());
    setdBLastBlock(sample.GetdBConverted());
    setBPrimeLastBlock(sample.GetBBprime());
    setBxLastBlock(components[0]);
    setByLastBlock(components[1]);
    setBzLastBlock(components[2]);
}

void CMappingOperationViewModel::UpdateVector3D(const CMeasureBlockMapping& block, bool announce)
{
    // Turns a block into one arrow record from its position and its last sample. With announce the
    // result goes out through the property signals at once; without it only the store and m_Vector
    // change, so that ReplayDataset can add many blocks and announce once at the end.
    CVector3DRecord record;
    record.PosX = block.GetPosition().GetX();
    record.PosY = block.GetPosition().GetY();
    record.PosZ = block.GetPosition().GetZ();
    if (announce) {
        setPosX(record.PosX);
        setPosY(record.PosY);
        setPosZ(record.PosZ);
    }
    const CFieldIntensityResult* last = BlockSamples::Last(block);
    // A block without a sample has no direction, so nothing is stored; the position announced
    // above stays valid on its own.
    if (last == nullptr) {
        return;
    }
    const CFieldIntensityResult& sample = *last;
    const std::array<float, 3> components = ShownComponents(block, sample);
    // Reduced to a direction, because the length travels separately in record.Scale.
    const QVector3D field = QVector3D(components[0], components[1], components[2]).normalized();
    record.Scale = sample.GetB();
    // The arrow mesh points along its own Y axis.
    const QQuaternion rotation = QQuaternion::rotationTo(QVector3D(0.0F, 1.0F, 0.0F), field);
    // For a field along +X the arrow turns from +Y by 90 degrees about the negative Z axis: scalar
    // 0.707, z -0.707, x and y 0.
    record.QuatX = rotation.x();
    record.QuatY = rotation.y();
    record.QuatZ = rotation.z();
    record.QuatScalar = rotation.scalar();
    // The maximum only grows here, and by absolute value: with 2.0 held, a value of -3.0 makes it
    // 3.0. It has to be raised before the arrows are told, since their lengths are relative to it.
    if (std::fabs(m_MaxScale) < std::fabs(record.Scale) && std::fabs(record.Scale) > DBL_EPSILON) {
        setMaxScale(std::fabs(record.Scale));
    }
    // The limit is passed on every append, so setMaxVectorCount must have been called for the data
    // in hand before vectors are added.
    m_Vectors3D.Append(record, m_MaxVectorCount);
    if (!announce) {
        // Each call of a batch overwrites m_Vector, which leaves the last stored record there for
        // ReplayDataset to announce.
        m_Vector = record;
        return;
    }
    // Called after the store holds the record, because the arrows read the newest record from the
    // store itself.
    m_Arrows.Appended(m_Vectors3D, m_MaxScale);
    setScale(record.Scale);
    setQuatX(record.QuatX);
    setQuatY(record.QuatY);
    setQuatZ(record.QuatZ);
    setQuatScalar(record.QuatScalar);
    emit VectorCountChanged(m_Vectors3D.Size());
    emit newVectorToPlot();
}

void CMappingOperationViewModel::setVectorGraph(QObject* graph)
{
    // Comes before the null test so that a view going away also takes its graph from the arrows. A
    // null graph needs no further drawing, and the store is kept for the next view.
    m_Arrows.SetGraph(graph);
    if (graph == nullptr) {
        return;
    }
    // A new graph starts without arrows, so it gets the whole store, not just what was appended
    // since.
    m_Arrows.Rebuild(m_Vectors3D, m_MaxScale);
    CRecordingManagerMapping* manager = RecordingManager();
    // Rebuild makes every arrow visible. While held data is browsed, those after the chosen block
    // have to be hidden again.
    if (manager != nullptr && !manager->GetIsRecording() && manager->GetIsIdleWithData()) {
        m_Arrows.ShowFirst(m_Vectors3D, ArrowsUpToCurrentBlock());
    }
}

int CMappingOperationViewModel::ArrowsUpToCurrentBlock() const
{
    const CRecordingManagerMapping* manager = RecordingManager();
    if (manager == nullptr) {
        return m_Vectors3D.Size();
    }
    // In a replay or while browsing, the index of the current block decides: index 4 means blocks
    // 0 to 4, so 5 arrows. In a run every block counts, and a number above what is held simply
    // shows all.
    const bool browsing = manager->GetIsPlayingBack() ||
                          (!manager->GetIsRecording() && !manager->GetIsPlayingBack() && manager->GetIsIdleWithData());
    return browsing ? manager->GetReplayIndex() + 1 : DataSet()->BlockCount();
}

void CMappingOperationViewModel::ShowArrowsUpToCurrentBlock()
{
    // The arrows are updated before the signal, so whoever reacts to it finds the new visibility
    // in place.
    m_Arrows.ShowFirst(m_Vectors3D, ArrowsUpToCurrentBlock());
    emit setVisibleUntilChart();
}

void CMappingOperationViewModel::getComputeVector3D(int blockIndex)
{
    // An index outside the store, for example from a view not yet told of a clear, leaves the
    // current vector as it is.
    if (!m_Vectors3D.Holds(blockIndex)) {
        return;
    }
    const CVector3DRecord record = m_Vectors3D.At(blockIndex);
    setScale(record.Scale);
    setPosX(record.PosX);
    setPosY(record.PosY);
    setPosZ(record.PosZ);
    setQuatX(record.QuatX);
    setQuatY(record.QuatY);
    setQuatZ(record.QuatZ);
    setQuatScalar(record.QuatScalar);
}

void CMappingOperationViewModel::CheckAlarm(const CMeasureBlockMapping& block)
{
    const CAlarmParametersMapping* alarm = m_Operation->GetOperationParameters()->GetAlarmParametersMapping();
    // New alarm settings start a new watch: the notice is re-armed so that it can be given again,
    // even if it was already given under the old state or axis.
    if (alarm->GetState() != m_LastAlarmState || alarm->GetAxis() != m_LastAlarmAxis) {
        m_LastAlarmState = alarm->GetState();
        m_LastAlarmAxis = alarm->GetAxis();
        m_Rearm.Rearm();
    }
    // Tested after the settings are compared, so a change of settings is noticed even with an
    // empty block.
    if (block.GetResults().isEmpty()) {
        return;
    }
    if (alarm->GetState() == CAlarm::Off) {
        // Switching the alarm off also takes back a warning still on display.
        if (m_AlarmParametersViewModel.FlagNotification()) {
            m_AlarmParametersViewModel.setFlagNotification(false);
        }
        return;
    }
    const CAxis::AxisType axis = alarm->GetAxis();
    // Only axes between B and dB in the enumeration have a sample component to compare.
    if (axis < CAxis::B || axis > CAxis::dB) {
        return;
    }
    // The stored limits keep the unit they were entered in; they are compared in the unit the
    // component is shown in.
    const CUnits::UnitType unit = axis == CAxis::dB ? DisplayUncertaintyUnits() : DisplayUnits();
    const AlarmLimits::Range limits = AlarmLimits::In(*alarm, unit);
    const double minimum = limits.minimum;
    const double maximum = limits.maximum;
    for (const QSharedPointer<CFieldIntensityResult>& sample : block.GetResults()) {
        if (!sample) {
            continue;
        }
        // A dB that cannot be shown in the uncertainty unit counts as 0 here.
        const double value = AlarmAxisValue::Of(*sample, axis, DisplayUnits(), DisplayUncertaintyUnits(), 0.0);
        // Both limits belong to the allowed range. With limits 1 to 5 and samples 3, 7, 2, the 3
        // clears the warning, the 7 sets it and ends the check, and the 2 is not looked at.
        if (value >= minimum && value <= maximum) {
            if (m_AlarmParametersViewModel.FlagNotification()) {
                m_AlarmParametersViewModel.setFlagNotification(false);
            }
            continue;
        }
        if (!m_AlarmParametersViewModel.FlagNotification()) {
            m_AlarmParametersViewModel.setFlagNotification(true);
        }
        // The warning flag is already set here; this decides only whether a notice is given as
        // well. Either way the rest of the block is skipped, so one block gives at most one
        // notice.
        if (!m_Rearm.OutOfLimit()) {
            return;
        }
        AlarmNotice::Give(alarm->GetState(), axis, unit, minimum, value, maximum);
        return;
    }
}

// Redraws the page from the dataset: up to the replay index when useReplayIndex is set, otherwise
// whole. The caller sets m_RebuildVectors beforehand and resets it afterwards; without it the
// stored vectors stay and only their visibility changes.
void CMappingOperationViewModel::ReplayDataset(const CDataSetMapping::BlockQueue& blocks, bool useReplayIndex)
{
    if (!m_CanAcceptNewMeasure) {
        return;
    }
    // Empties the chart and the table first, since both are filled from the start below; the
    // vectors go only when they are to be stored again.
    ResetDisplay(m_RebuildVectors);
    const int n = static_cast<int>(blocks.size());
    if (n == 0) {
        return;
    }
    int shown = n - 1;
    CChart2DMappingData* chart = m_DatasetViewModel.Chart2DData();
    if (useReplayIndex) {
        // Clamped because the index may not suit the blocks held: with 10 blocks, 12 becomes 9 and
        // -1 becomes 0.
        shown = std::clamp(RecordingManager()->GetReplayIndex(), 0, n - 1);
        chart->LoadDatasetUntil(blocks, shown);
    } else {
        chart->LoadDataset(blocks);
    }
    const int count = shown + 1;
    // While browsing, the store is built for every block once, and later choices only hide
    // the vectors after the chosen block; a store built up to the chosen block only would be
    // built again at every choice. A running replay appends the blocks still to come itself.
    const int vectorCount = RecordingManager()->GetIsPlayingBack() ? count : n;
    if (m_RebuildVectors) {
        // The old maximum belongs to vectors just cleared. A tiny positive start lets the first
        // real magnitude take over.
        setMaxScale(DBL_EPSILON);
        // Set before the loop, because UpdateVector3D passes this limit to the store with each
        // record; a smaller limit would drop the oldest vectors, and positions in the store would
        // no longer match block indices.
        setMaxVectorCount(vectorCount);
        for (int i = 0; i < vectorCount; ++i) {
            UpdateVector3D(*blocks[static_cast<std::size_t>(i)], false);
        }
    }
    const CMeasureBlockMapping& shownBlock = *blocks[static_cast<std::size_t>(shown)];
    UpdateOrientationPosition(shownBlock);
    // The uncertainties are converted before the table is filled and before the last-block values
    // are read, as both show the converted figure.
    for (int i = 0; i < count; ++i) {
        ComputeDbDisplayValues(blocks[static_cast<std::size_t>(i)].data());
    }
    // One insertion for all rows: a view told of 100 000 rows one by one would stall the page.
    m_DatasetViewModel.TableData()->SetMeasureBlocksMapping(blocks, count);

    // The axes hold every block, not only those shown.
    CAxisBounds3D bounds;
    // Starts from empty ranges and not from the current axes, so the view may also shrink to the
    // data. If all blocks share z = 0, the Z axis reads 0 to 1.
    for (const QSharedPointer<CMeasureBlockMapping>& block : blocks) {
        bounds.Hold(block->GetPosition());
    }
    SetAxisBounds(bounds);

    if (m_RebuildVectors) {
        // One announcement for the whole batch; the current vector is the last one stored.
        setScale(m_Vector.Scale);
        setPosX(m_Vector.PosX);
        setPosY(m_Vector.PosY);
        setPosZ(m_Vector.PosZ);
        setQuatX(m_Vector.QuatX);
        setQuatY(m_Vector.QuatY);
        setQuatZ(m_Vector.QuatZ);
        setQuatScalar(m_Vector.QuatScalar);
        emit VectorCountChanged(m_Vectors3D.Size());
        // Follows the loop and the maximum: all arrow lengths are worked out against the largest
        // magnitude of the whole set.
        m_Arrows.Rebuild(m_Vectors3D, m_MaxScale);
        emit reload3DPlots();
        // Rebuild shows everything, so arrows after the chosen block are hidden now. With 10
        // blocks and index 3, 10 vectors are stored and 4 are visible.
        if (vectorCount > count) {
            ShowArrowsUpToCurrentBlock();
        }
    } else {
        ShowArrowsUpToCurrentBlock();
    }
    // Only the block on display is checked, so opening a long record gives at most one notice and
    // not one for each bad block.
    CheckAlarm(shownBlock);
    UpdateLastBlockValues(shownBlock);
    setCommentBlock(shownBlock.GetComment());
    // ResetDisplay emptied both comments at the start, so they are set again from the shown block
    // and the dataset.
    setCommentOverAll(DataSet()->GetComment());
}

void CMappingOperationViewModel::HoldInAxes(const CPosition& position)
{
    CAxisBounds3D bounds(m_XStart, m_XStop, m_YStart, m_YStop, m_ZStart, m_ZStop);
    // Most useful in a long run inside the planned grid: a position already covered leaves the
    // axes alone and causes no axis signals.
    if (bounds.Holds(position)) {
        return;
    }
    // Grows from the current axes, unlike ReplayDataset: with X from 0 to 10, a point at 12 gives
    // 0 to 12 and never narrows the range.
    bounds.Hold(position);
    SetAxisBounds(bounds);
}

void CMappingOperationViewModel::SetAxisBounds(const CAxisBounds3D& bounds)
{
    // The stops are read through Stop, so an axis is never handed an empty range, even when all
    // positions coincide.
    setXStart(bounds.Start(CAxisBounds3D::X));
    setXStop(bounds.Stop(CAxisBounds3D::X));
    setYStart(bounds.Start(CAxisBounds3D::Y));
    setYStop(bounds.Stop(CAxisBounds3D::Y));
    setZStart(bounds.Start(CAxisBounds3D::Z));
    setZStop(bounds.Stop(CAxisBounds3D::Z));
}

void CMappingOperationViewModel::ResetDisplay(bool clearVectors)
{
    m_DatasetViewModel.Chart2DData()->ClearChartData();
    m_DatasetViewModel.TableData()->Clear();
    setCommentBlock(QString());
    setCommentOverAll(QString());
    if (clearVectors) {
        // Remembered before the store is cleared, so that the count is announced as 0 only if it
        // was something else.
        const bool hadVectors = !m_Vectors3D.IsEmpty();
        m_Vectors3D.Clear();
        m_Arrows.Clear();
        emit clear3DPlots();
        if (hadVectors) {
            emit VectorCountChanged(0);
        }
    }
}

// Brings values, axes, units and vector limit back to the state before any block. It uses the
// operation without a check, so callers must have made sure there is one.
void CMappingOperationViewModel::ResetValues()
{
    setBLastBlock(0.0);
    setdBLastBlock(0.0);
    setBPrimeLastBlock(0.0);
    setBxLastBlock(0.0);
    setByLastBlock(0.0);
    setBzLastBlock(0.0);
    m_Position.SetX(0.0);
    m_Position.SetY(0.0);
    m_Position.SetZ(0.0);
    m_Orientation.SetPitch(0.0);
    m_Orientation.SetYaw(0.0);
    m_Orientation.SetRoll(0.0);
    // Sets the axes back to the position source, undoing any growth caused by measured positions.
    OnMappingParmsSourceChanged();

    CMeasurementParameters* parameters = m_Operation->MeasurementParameters();
    // Remembers the unit the data is about to be measured in; OnOperationParameterUnitChanged
    // compares against it.
    m_OperationUnits = parameters->GetUnits();
    CDataSetMapping* dataSet = DataSet();
    const CMeasurementParameters* loaded = dataSet->GetMeasurementParameters();
    // All conditions are needed: a dataset that merely points at the operation's own settings, or
    // one without blocks, is not a loaded file and falls to the other branch.
    if (RecordingManager()->GetIsDataLoaded() && dataSet->BlockCount() > 0 && loaded != nullptr &&
        loaded != parameters) {
        // A loaded file still held (a view model made over it): its own settings describe it.
        setDisplayUncertaintyUnits(loaded->GetUncertaintyUnits());
        SetDisplayUnitsFromMeasurement(loaded->GetUnits());
    } else {
        setDisplayUncertaintyUnits(parameters->GetUncertaintyUnits());
        PointDataSetAtOperation();
        SetDisplayUnitsFromMeasurement(parameters->GetUnits());
    }
    // Needs both display units, set in either branch above, since the alarm takes one or the other
    // depending on its axis.
    ApplyAlarmUnitsRule();
    // Also last because the block size is read from the settings the dataset points at, which the
    // branch above may just have replaced.
    UpdateMaxVectorCount();
}

void CMappingOperationViewModel::UpdateMaxVectorCount()
{
    const CDataSetMapping* dataSet = DataSet();
    // A loaded file's block size counts before the operation's, as the dataset's settings describe
    // the blocks held.
    const CMeasurementParameters* parameters = dataSet->GetMeasurementParameters() != nullptr
                                                   ? dataSet->GetMeasurementParameters()
                                                   : m_Operation->MeasurementParameters();
    const int blockSize = parameters->GetBlockSize();
    int count = 0;
    // A block size of zero or less would break the division and leaves the count at 0.
    if (blockSize > 0) {
        const quint64 quotient = m_Operation->GetMaxMeasurementCount() / static_cast<quint64>(blockSize);
        // One vector stands for one block: 1000 measurements in blocks of 10 give 100. A block
        // larger than the maximum gives 0, raised to 1, and a huge quotient is cut to what an int
        // holds before the cast.
        count = static_cast<int>(std::clamp<quint64>(quotient, 1, INT_MAX));
    }
    setMaxVectorCount(count);
}

void CMappingOperationViewModel::StartOverHeldData()
{
    CRecordingManagerMapping* manager = RecordingManager();
    const CDataSetMapping::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    // Nothing held and nothing running: the gate stays shut until a command opens it. A run or
    // replay without blocks so far goes on, to open it.
    if (blocks.empty() && !m_Operation->GetSessionInProgress() && !manager->GetIsPlayingBack()) {
        return;
    }
    // Without this the page would ignore every block of the run or replay it was made over.
    m_CanAcceptNewMeasure = true;
    if (blocks.empty()) {
        return;
    }
    // Held data at rest and a replay are shown up to the replay index, a recording in progress in
    // full.
    const bool browsing = manager->GetIsPlayingBack() || (!manager->GetIsRecording() && manager->GetIsIdleWithData());
    m_RebuildVectors = true;
    ReplayDataset(blocks, browsing);
    m_RebuildVectors = false;
    if (manager->GetIsPlayingBack()) {
        // ReplayDataset limited the store to the blocks already played. The replay will append the
        // remaining ones, so the limit is widened to the whole dataset; otherwise each would push
        // out the oldest vector.
        setMaxVectorCount(static_cast<int>(blocks.size()));
    } else if (m_Operation->GetSessionInProgress()) {
        // Here ReplayDataset set the limit to the number of blocks held so far, which would make
        // every new block of the run drop an old vector. The limit from the settings is put back.
        UpdateMaxVectorCount();
    }
}

// ---- Reactions -------------------------------------------------------------------------------

void CMappingOperationViewModel::OnOperationParameterUnitChanged()
{
    if (!m_Operation) {
        return;
    }
    // The unit is announced on every write (a parameter file read names it again); only a
    // real change makes the data held meaningless.
    const CUnits::UnitType units = m_Operation->MeasurementParameters()->GetUnits();
    if (units == m_OperationUnits) {
        return;
    }
    // Stored before the clear, because clearing leads through OnDataSetCleared into ResetValues
    // while this call is still running.
    m_OperationUnits = units;
    DataSet()->Clear();
}

void CMappingOperationViewModel::OnDataSetCleared()
{
    if (!m_Operation) {
        return;
    }
    // Resets the values and units first and then the display; the vectors go as well, since no
    // block is left for them to stand for.
    ResetValues();
    ResetDisplay(true);
    setMaxScale(DBL_EPSILON);
    // The warning speaks of the data shown: it goes with it.
    if (m_AlarmParametersViewModel.FlagNotification()) {
        m_AlarmParametersViewModel.setFlagNotification(false);
    }
}

void CMappingOperationViewModel::OnPlayingBackChanged(bool isPlayingBack)
{
    // Acts only when a replay begins. When it ends, the last picture stays for browsing.
    if (!isPlayingBack || !m_Operation) {
        return;
    }
    // The replay delivers its blocks one by one through OnNewMeasure, so the page starts empty,
    // vectors included.
    ResetDisplay(true);
    // ResetDisplay has just emptied this comment, and it belongs to the whole dataset, not to a
    // block yet to come.
    setCommentOverAll(DataSet()->GetComment());
    // Room for every block of the dataset, so that no vector is dropped during the replay.
    setMaxVectorCount(DataSet()->BlockCount());
}

void CMappingOperationViewModel::OnMeasureParametersUnitChanged(CUnits::UnitType units)
{
    // The display unit is set first, as the alarm rule reads it.
    SetDisplayUnitsFromMeasurement(units);
    ApplyAlarmUnitsRule();
}

void CMappingOperationViewModel::OnMeasureParametersUncertaintyUnitChanged(CUnits::UnitType units)
{
    setDisplayUncertaintyUnits(units);
    // Applied before the early returns, because an alarm on dB follows this unit even with no data
    // held.
    ApplyAlarmUnitsRule();
    if (!m_Operation) {
        return;
    }
    // The uncertainties held are shown again in the new unit: the table's rows and the value
    // of the block on display.
    const CDataSetMapping::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    if (blocks.empty()) {
        return;
    }
    // Converts the samples of every block first; the value and the rows refreshed below only read
    // the result.
    for (const QSharedPointer<CMeasureBlockMapping>& block : blocks) {
        ComputeDbDisplayValues(block.data());
    }
    const CRecordingManagerMapping* manager = RecordingManager();
    const bool browsing = manager->GetIsPlayingBack() || manager->GetIsDataLoaded() ||
                          (!manager->GetIsRecording() && manager->GetIsIdleWithData());
    const int n = static_cast<int>(blocks.size());
    // Finds the block on display: the one at the replay index for a replay, a loaded file or held
    // data, otherwise the newest. The index is clamped to the blocks held.
    const int shown = browsing ? std::clamp(manager->GetReplayIndex(), 0, n - 1) : n - 1;
    const CMeasureBlockMapping& block = *blocks[static_cast<std::size_t>(shown)];
    if (const CFieldIntensityResult* last = BlockSamples::Last(block)) {
        setdBLastBlock(last->GetdBConverted());
    }
    // The rows stay and only their contents are read again, as no block was added or removed.
    m_DatasetViewModel.TableData()->RefreshRows();
}

void CMappingOperationViewModel::OnAlarmAxisUnitChanged() { ApplyAlarmUnitsRule(); }

void CMappingOperationViewModel::ApplyAlarmUnitsRule()
{
    if (!m_Operation) {
        return;
    }
    const CAlarmParametersMapping* alarm = m_Operation->GetOperationParameters()->GetAlarmParametersMapping();
    // Changes only the unit the limits are shown in. CheckAlarm converts the stored limits by the
    // same choice of unit, so page and check agree.
    m_AlarmParametersViewModel.setDisplayAlarmUnits(alarm->GetAxis() == CAxis::dB ? DisplayUncertaintyUnits()
                                                                                  : DisplayUnits());
}

void CMappingOperationViewModel::OnMappingParmsSourceChanged()
{
    if (!m_Operation) {
        return;
    }
    // A grid has its ranges at once; a position file has them only after it was read. Until then
    // the axes keep what they had.
    if (m_MappingParametersViewModel.IsCartesianSource()) {
        CMapperPositionSourceCartesian* grid = m_Operation->GetMappingParameters()->GetMapperSourceCartesian();
        setXStart(grid->GetX()->GetStart());
        setXStop(grid->GetX()->GetStop());
        setYStart(grid->GetY()->GetStart());
        setYStop(grid->GetY()->GetStop());
        setZStart(grid->GetZ()->GetStart());
        setZStop(grid->GetZ()->GetStop());
    } else if (MappingFile()->GetFileLoaded()) {
        OnMappingFileLoaded();
    }
}

void CMappingOperationViewModel::OnMappingFileLoaded()
{
    MappingXmlFile* file = MappingFile();
    if (file == nullptr) {
        return;
    }
    if (file->GetFileError()) {
        // A file that failed to load has its name taken out of the source, and its extremes are
        // not used for the axes.
        file->SetFileName(QString());
        return;
    }
    setXStart(file->GetPositionXMin());
    setXStop(file->GetPositionXMax());
    setYStart(file->GetPositionYMin());
    setYStop(file->GetPositionYMax());
    setZStart(file->GetPositionZMin());
    setZStop(file->GetPositionZMax());
}

// These six slots keep the axes in step while the grid's ranges are being edited, one bound at a
// time.
void CMappingOperationViewModel::OnMapperSourceCartesianXStartChanged(double value) { setXStart(value); }
void CMappingOperationViewModel::OnMapperSourceCartesianXStopChanged(double value) { setXStop(value); }
void CMappingOperationViewModel::OnMapperSourceCartesianYStartChanged(double value) { setYStart(value); }
void CMappingOperationViewModel::OnMapperSourceCartesianYStopChanged(double value) { setYStop(value); }
void CMappingOperationViewModel::OnMapperSourceCartesianZStartChanged(double value) { setZStart(value); }
void CMappingOperationViewModel::OnMapperSourceCartesianZStopChanged(double value) { setZStop(value); }

void CMappingOperationViewModel::OnDatasetLoaded()
{
    if (!m_Operation) {
        return;
    }
    CDataSetMapping::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    const int n = static_cast<int>(blocks.size());
    // The count is set before the bounds that refer to it. Block numbers count from 1 here and the
    // replay index from 0: with 25 blocks the range is 1 to 25, the current block 25 and the index
    // 24.
    m_ReplayParametersViewModel.setNumBlocks(n);
    m_ReplayParametersViewModel.setStartingBlock(1);
    m_ReplayParametersViewModel.setEndingBlock(n);
    m_ReplayParametersViewModel.setCurrentBlock(m_ReplayParametersViewModel.EndingBlock());
    // Points at the last block, matching the full view drawn below; an empty file gives 0, not -1.
    RecordingManager()->SetReplayIndex(n > 0 ? n - 1 : 0);
    // A record file holds the components as they were shown: already turned.
    for (const QSharedPointer<CMeasureBlockMapping>& block : blocks) {
        // Has to be done before the redraw, or ShownComponents would turn the components a second
        // time.
        block->SetRotAppliedOnMeasBlock(true);
    }
    // The vectors in the store belong to the previous data, so they are stored anew whatever their
    // number.
    m_RebuildVectors = true;
    if (n > 0) {
        ReplayDataset(blocks, false);
    }
    m_RebuildVectors = false;
}

// ---- Commands --------------------------------------------------------------------------------

void CMappingOperationViewModel::StopRecording()
{
    CRecordingManagerMapping* manager = RecordingManager();
    // Measuring is put on hold before the record is closed. Callers have checked the operation.
    RecordingCommands::Hold(*m_Operation, *manager);
    manager->StopRecord();
    // Read again once the record is closed, so that the page shows the comment the dataset ends up
    // with.
    setCommentOverAll(DataSet()->GetComment());
}

void CMappingOperationViewModel::resume()
{
    if (!m_Operation) {
        return;
    }
    CRecordingManagerMapping* manager = RecordingManager();
    // During a replay the same command continues it. No source, session or data question applies,
    // so this comes before those checks.
    if (manager->GetIsPlayingBack()) {
        manager->StartReplay();
        return;
    }
    if (!SourceIsUsable()) {
        // A file that failed part-way still holds the points before the fault: a mapper must
        // never be sent through half a file.
        qWarning().noquote() << "The mapping is not started:" << m_MappingParametersViewModel.SourceProblem();
        return;
    }
    // Held data would be lost to the new run, so the user is asked first, and a refusal leaves
    // everything as it was.
    if (manager->GetIsIdleWithData()) {
        if (!AskDataLoss()) {
            return;
        }
        m_Operation->ResetSession();
    } else {
        m_CanAcceptNewMeasure = true;
    }
    // The record is emptied and stamped before the session starts, so the first block falls into
    // the new record.
    record();
    m_Operation->StartSession();
    manager->SetIsHolding(false);
    manager->SetIsIdle(false);
}

void CMappingOperationViewModel::record()
{
    if (!m_Operation) {
        return;
    }
    // Reset comes first, since the stamp is written into the dataset and must describe the new
    // record.
    RecordingManager()->ResetRecord();
    RecordingCommands::StampRecord(m_Operation, *DataSet());
}

void CMappingOperationViewModel::hold()
{
    if (m_Operation) {
        RecordingCommands::Hold(*m_Operation, *RecordingManager());
    }
}

void CMappingOperationViewModel::stop()
{
    if (!m_Operation) {
        return;
    }
    // The shared command gets this page's way of ending a recording as a callback, so that the
    // overall comment is refreshed too.
    RecordingCommands::StopReplayAndRecording(*RecordingManager(), [this] { StopRecording(); });
}

void CMappingOperationViewModel::end()
{
    if (!m_Operation || !AskDataLoss()) {
        return;
    }
    // Stopped first, so that no running session adds to the data being thrown away.
    m_Operation->StopSession();
    m_Operation->ResetSession();
}

int CMappingOperationViewModel::ReplayDelayMilliseconds() const
{
    const CDataSetMapping* dataSet = DataSet();
    const CMeasurementParameters* parameters = dataSet != nullptr ? dataSet->GetMeasurementParameters() : nullptr;
    // Works out the pause between replayed blocks from the display rate and the chosen time warp,
    // with a usable value in place of each bad input. A rate of 2 Hz and a warp of 4 give 1000 *
    // 0.5 * 0.25 = 125 ms.
    double rate = parameters != nullptr ? parameters->GetDisplayRate() : kDefaultDisplayRate;
    if (!std::isfinite(rate) || rate <= 0.0) {
        // A damaged file may give no rate at all; replay it at the default pace.
        rate = kDefaultDisplayRate;
    }
    const QList<double> warps = m_ReplayParametersViewModel.TimeWarpValues();
    const int index = m_ReplayParametersViewModel.SelectedTimeWarpIndex();
    // No selection, or one beyond the list, replays at normal speed.
    double warp = index >= 0 && index < warps.size() ? warps.at(index) : 1.0;
    if (!std::isfinite(warp) || warp <= 0.0) {
        warp = 1.0;
    }
    const double delay = (1000.0 * (1.0 / rate)) * (1.0 / warp);
    // A very small rate or warp can give a delay beyond int, or infinity, and casting that would
    // be undefined.
    if (!std::isfinite(delay) || delay >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(std::trunc(delay));
}

void CMappingOperationViewModel::start()
{
    if (!m_Operation) {
        return;
    }
    m_DatasetViewModel.TableData()->Clear();
    // The delay is set before the replay starts, so its first pause already follows the chosen
    // rate and warp.
    RecordingManager()->SetReplayBlockDelayMillisecond(ReplayDelayMilliseconds());
    RecordingManager()->StartReplay();
}

void CMappingOperationViewModel::step()
{
    if (m_Operation) {
        RecordingManager()->StartReplay();
    }
}

void CMappingOperationViewModel::playback()
{
    if (m_Operation) {
        RecordingManager()->PlayNextStep();
    }
}

void CMappingOperationViewModel::load()
{
    if (!m_Operation) {
        return;
    }
    CRecordingManagerMapping* manager = RecordingManager();
    // Asks only when something unsaved would be lost; a record already saved is replaced without a
    // question.
    if (manager->GetHasUnsavedData() && !AskDataLoss()) {
        return;
    }
    // The session ends before the file dialog opens, so no blocks arrive while the user chooses.
    // Cancelling the dialog does not start it again.
    if (m_Operation->GetSessionInProgress()) {
        m_Operation->StopSession();
        RecordingCommands::StopReplayAndRecording(*manager, [this] { StopRecording(); });
    }
    const QString path = RecordingCommands::AskRecordToLoad(StorageFolder());
    if (path.isEmpty()) {
        return;
    }
    if (manager->GetIsRecording()) {
        // Armed with nothing running: the loaded file must not stay marked as being recorded.
        StopRecording();
    }
    // The load may have left the dataset with part of a file or its settings, so a failure resets
    // the session and points the dataset back at the operation before the message is shown.
    if (!manager->Load(path)) {
        m_Operation->ResetSession();
        PointDataSetAtOperation();
        RecordingCommands::ShowLoadFailure(*manager, path, tr("The file is not a valid Quorvane XML mapping file"));
        return;
    }
    const CMeasurementParameters* loaded = DataSet()->GetMeasurementParameters();
    if (manager->GetIsDataLoaded() && loaded != nullptr) {
        // The stored unit becomes UNKNOWN without notice, so that a unit named by the file differs
        // from it even when it is the one already on show.
        SetDisplayUncertaintyUnitsQuietly(CUnits::UNKNOWN);
        setDisplayUncertaintyUnits(loaded->GetUncertaintyUnits());
        // Called directly as a slot would be, after the uncertainty unit, so that the alarm rule
        // inside sees both units of the file.
        OnMeasureParametersUnitChanged(loaded->GetUnits());
    }
    // Opened before the signal: OnDatasetLoaded draws through ReplayDataset, which returns at once
    // while the gate is shut.
    m_CanAcceptNewMeasure = true;
    emit DatasetLoaded();
}

QString CMappingOperationViewModel::ProposedRecordPath() const
{
    return RecordingCommands::ProposedRecordPath(m_Operation, StorageFolder(), QStringLiteral("mapping"));
}

QString CMappingOperationViewModel::ProposedParametersPath() const
{
    return RecordingCommands::ProposedParametersPath(StorageFolder(), QStringLiteral("MappingParameters"));
}

void CMappingOperationViewModel::save()
{
    if (!m_Operation) {
        return;
    }
    RecordingCommands::SaveRecord(*RecordingManager(), ProposedRecordPath());
}

void CMappingOperationViewModel::loadParameters()
{
    if (!m_Operation) {
        return;
    }
    if (RecordingManager()->GetIsRecording() || m_Operation->GetSessionInProgress()) {
        // The run records with the settings it started with; the box offers no Load meanwhile.
        qWarning().noquote() << "Parameters are not loaded while recording";
        return;
    }
    const QString path =
        CDialogProvider::Instance().OpenFileName(tr("Open parameters to file"), StorageFolder(), tr("XML (*.xml)"));
    if (path.isEmpty()) {
        return;
    }
    // Another unit clears the dataset: that loses the data like any other command does.
    const CUnits::UnitType units = UnitsInParameterFile(path);
    // The question comes only if blocks are held and the file names a unit other than the current
    // one; an unreadable file goes on to LoadParameters, which reports it.
    if (DataSet()->BlockCount() > 0 && units != CUnits::UNKNOWN &&
        units != m_Operation->MeasurementParameters()->GetUnits() && !AskDataLoss()) {
        return;
    }
    if (!m_Operation->LoadParameters(path)) {
        RecordingCommands::ShowFileError(tr("Could not load file"), path, m_Operation->LastParametersFileError());
        return;
    }
    CMeasurementParameters* parameters = m_Operation->MeasurementParameters();
    // A parameter file may name the continuous trigger; for mapping it is replaced by the
    // immediate one after every successful load.
    if (parameters->GetTriggerMode() == CTrigger::CONTINUOUS) {
        parameters->SetTriggerMode(CTrigger::IMMEDIATE);
    }
}

void CMappingOperationViewModel::saveParameters()
{
    if (!m_Operation) {
        return;
    }
    RecordingCommands::SaveParameters(*m_Operation, ProposedParametersPath());
}

void CMappingOperationViewModel::setDefaultParameters()
{
    // Needs an active instrument as well as an operation; otherwise nothing is changed.
    if (!m_Operation || !ActiveInstrumentOf(m_Operation)) {
        return;
    }
    CMeasurementParameters* parameters = m_Operation->MeasurementParameters();
    // Applying is switched off while the values change one after another and on again after the
    // last. A return added in between would leave it off.
    parameters->SetApplyConfiguration(false);
    if (parameters->GetTriggerMode() != CTrigger::IMMEDIATE) {
        parameters->SetTriggerMode(CTrigger::IMMEDIATE);
    }
    if (parameters->GetAveraging() != kDefaultAveraging) {
        parameters->SetAveraging(kDefaultAveraging);
    }
    if (parameters->GetDisplayRate() != kDefaultDisplayRate) {
        parameters->SetDisplayRate(kDefaultDisplayRate);
    }
    if (parameters->GetAcquisitionRate() != kDefaultAcquisitionRate) {
        parameters->SetAcquisitionRate(kDefaultAcquisitionRate);
    }
    if (parameters->GetBlockSize() != kDefaultBlockSize) {
        parameters->SetBlockSize(kDefaultBlockSize);
    }
    parameters->SetApplyConfiguration(true);
    // The first entry of each list is the default. These selections go through the view model and
    // are made after applying is on again.
    m_MeasurementParametersViewModel.setSelectedUnitIndex(0);
    m_MeasurementParametersViewModel.setSelectedUncertaintyUnitIndex(0);
    m_MeasurementParametersViewModel.setSelectedRangeIndex(0);
    m_MeasurementParametersViewModel.setSelectedTriggerIndex(0);
}

void CMappingOperationViewModel::zeroOffset(bool forceCalibration)
{
    RecordingCommands::CalibrateZeroOffset(m_Operation, forceCalibration);
}

// The form without an argument always forces the calibration.
void CMappingOperationViewModel::zeroOffset() { zeroOffset(true); }

void CMappingOperationViewModel::restoreZeroOffsetToFactory()
{
    RecordingCommands::RestoreZeroOffsetToFactory(m_Operation);
}
