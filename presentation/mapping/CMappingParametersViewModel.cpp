// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CMappingParametersViewModel.h"

#include "app/shell/utils/PropertySetters.h"
#include "engine/mapping/MappingXmlFile.h"
#include "engine/operations/COperationMapping.h"
#include "types/plugins/CMapperPlugin.h"

// Keeps the mapper and position source chosen on the page in step with the operation's mapping
// parameters. A setter stores an index and emits its signal, and the matching slot, connected
// here, writes the choice into those parameters. Changes in the parameters, the Cartesian points
// or the mapping file come back through UpdateSourceProblem, which works out the one message
// shown. With a null operation the two source names and the index are still set, but nothing is
// connected.
CMappingParametersViewModel::CMappingParametersViewModel(COperationMapping* operation, QObject* parent)
    : QObject(parent), m_Operation(operation)
{
    setSources({tr("Cartesian"), tr("File")});
    setSelectedSourceIndex(kCartesianSourceIndex);
    if (!m_Operation) {
        return;
    }
    CMappingParameters* parameters = m_Operation->GetMappingParameters();
    // The index was set before its slot was connected, so the Cartesian source is written here
    // directly. m_IsCartesianSource already starts out true.
    parameters->SetMapperSource(parameters->GetMapperSourceCartesian());

    m_Connections << connect(this, &CMappingParametersViewModel::SelectedSourceIndexChanged, this,
                             &CMappingParametersViewModel::OnSelectedSourceIndexChanged);
    m_Connections << connect(this, &CMappingParametersViewModel::SelectedMapperIndexChanged, this,
                             &CMappingParametersViewModel::OnSelectedMapperIndexChanged);

    QStringList names;
    const QList<CMapperPlugin*>* mappers = m_Operation->GetMapperPlugins();
    if (mappers != nullptr) {
        for (const CMapperPlugin* mapper : *mappers) {
            // A null plug-in still gets an empty name, so that a position in the names is the same
            // position in the plug-in list.
            names << (mapper != nullptr ? mapper->Name : QString());
        }
    }
    setMappers(names);
    setSelectedMapperIndex(m_Mappers.isEmpty() ? -1 : 0);
    // An unchanged index emitted nothing above; the selection is written either way.
    OnSelectedMapperIndexChanged(m_SelectedMapperIndex);

    MappingXmlFile* file = parameters->GetMapperSourceFile()->GetMappingFile();
    m_Connections << connect(parameters, &CMappingParameters::SelectedMapperChanged, this,
                             &CMappingParametersViewModel::UpdateSourceProblem);
    m_Connections << connect(parameters, &CMappingParameters::MapperSourceChanged, this,
                             &CMappingParametersViewModel::UpdateSourceProblem);
    m_Connections << connect(parameters->GetMapperSourceCartesian(), &CMapperPositionSourceCartesian::PointsChanged,
                             this, &CMappingParametersViewModel::UpdateSourceProblem);
    m_Connections << connect(file, &MappingXmlFile::Loaded, this, &CMappingParametersViewModel::UpdateSourceProblem);
    m_Connections << connect(file, &MappingXmlFile::FileLoadedChanged, this,
                             &CMappingParametersViewModel::UpdateSourceProblem);
    m_Connections << connect(file, &MappingXmlFile::FileErrorChanged, this,
                             &CMappingParametersViewModel::UpdateSourceProblem);
    // The mapper and source were written before these connections existed, so the first message
    // has to be worked out by hand.
    UpdateSourceProblem();
}

CMappingParametersViewModel::~CMappingParametersViewModel()
{
    // Cut while the members are still alive: QObject's own destructor would do it only after they
    // are gone.
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
}

void CMappingParametersViewModel::setMappers(const QStringList& value)
{
    AssignOnChange(this, m_Mappers, value, &CMappingParametersViewModel::MappersChanged);
}

// Takes any index, -1 included; the range check is in OnSelectedMapperIndexChanged, which leaves
// the operation's mapper as it was when the index is outside the list.
void CMappingParametersViewModel::setSelectedMapperIndex(int value)
{
    AssignOnChange(this, m_SelectedMapperIndex, value, &CMappingParametersViewModel::SelectedMapperIndexChanged);
}

void CMappingParametersViewModel::setSources(const QStringList& value)
{
    AssignOnChange(this, m_Sources, value, &CMappingParametersViewModel::SourcesChanged);
}

void CMappingParametersViewModel::setSelectedSourceIndex(int value)
{
    if (value != kCartesianSourceIndex && value != kFileSourceIndex) {
        return;
    }
    if (m_SelectedSourceIndex == value) {
        return;
    }
    // Stored before the signal, so a slot that reads the property back sees the new index.
    m_SelectedSourceIndex = value;
    emit SelectedSourceIndexChanged(m_SelectedSourceIndex);
}

void CMappingParametersViewModel::setIsCartesianSource(bool value)
{
    AssignOnChange(this, m_IsCartesianSource, value, &CMappingParametersViewModel::IsCartesianSourceChanged);
}

void CMappingParametersViewModel::setIsMapperOnTheFly(bool value)
{
    AssignOnChange(this, m_IsMapperOnTheFly, value, &CMappingParametersViewModel::IsMapperOnTheFlyChanged);
}

void CMappingParametersViewModel::UpdateSourceProblem()
{
    QString problem;
    CMappingParameters* parameters = m_Operation ? m_Operation->GetMappingParameters() : nullptr;
    // No selected mapper is treated like a stop-and-go one, so the source is still checked.
    const CMapperPlugin* mapper = parameters ? parameters->GetSelectedMapper() : nullptr;
    // An on-the-fly mapper reports its own positions.
    if (parameters && (mapper == nullptr || mapper->Mode == CMapperPlugin::kModeStopAndGo)) {
        // The active source is recognised by comparing object pointers, not by the selected index.
        if (parameters->GetMapperSource() == parameters->GetMapperSourceFile()) {
            const MappingXmlFile* file = parameters->GetMapperSourceFile()->GetMappingFile();
            // The order decides the message: a read error comes first, so a failed file is not
            // reported as one still to be chosen, and positions are counted only once a file is
            // loaded.
            if (file->GetFileError()) {
                problem = tr("The mapping file could not be read");
            } else if (!file->GetFileLoaded()) {
                problem = tr("Choose a mapping file");
            } else if (file->Positions().isEmpty()) {
                problem = tr("The mapping file holds no position");
            }
        } else if (parameters->GetMapperSource() == parameters->GetMapperSourceCartesian()) {
            problem = parameters->GetMapperSourceCartesian()->GetProblem();
        }
    }
    // Several signals can lead here for one change; the comparison keeps an unchanged message from
    // being emitted again.
    if (m_SourceProblem == problem) {
        return;
    }
    m_SourceProblem = problem;
    emit SourceProblemChanged(m_SourceProblem);
}

void CMappingParametersViewModel::OnSelectedMapperIndexChanged(int index)
{
    if (!m_Operation) {
        return;
    }
    const QList<CMapperPlugin*>* mappers = m_Operation->GetMapperPlugins();
    // With two plug-ins only 0 and 1 pass; the -1 of an empty list stops here.
    if (mappers == nullptr || index < 0 || index >= mappers->size()) {
        return;
    }
    CMapperPlugin* mapper = mappers->at(index);
    m_Operation->GetMappingParameters()->SetSelectedMapper(mapper);
    setIsMapperOnTheFly(mapper != nullptr && mapper->Mode == CMapperPlugin::kModeOnTheFly);
}

void CMappingParametersViewModel::OnSelectedSourceIndexChanged(int index)
{
    if (!m_Operation || (index != kCartesianSourceIndex && index != kFileSourceIndex)) {
        return;
    }
    // Must come before the branch below, which reads the member this call sets.
    setIsCartesianSource(index == kCartesianSourceIndex);
    CMappingParameters* parameters = m_Operation->GetMappingParameters();
    if (m_IsCartesianSource) {
        parameters->SetMapperSource(parameters->GetMapperSourceCartesian());
    } else {
        parameters->SetMapperSource(parameters->GetMapperSourceFile());
    }
    parameters->ForwardSourceChanged();
}
