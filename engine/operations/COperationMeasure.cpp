// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/operations/COperationMeasure.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "types/core/CMeasureBlock.h"

// Routes measurement blocks to the page and keeps the exposure limits the page compares with. A
// live block must pass the checks in OnNewMeasure, is then recorded and sent on; a replayed block
// enters at OnReplayMeasure and is only sent on. A change of the limits path starts the loading of
// the file, while the loaded flag is set separately, also through the CLimitsFileOwner methods.
// Activate must come before any live block can arrive, and Deactivate ends that flow.
COperationMeasure::COperationMeasure(CSettings* settings, CPluginsManager* pluginsManager,
                                     CInstrumentSupervisor* supervisor, QObject* parent)
    : COperation(supervisor, pluginsManager, parent),
      m_RecordingManager(settings),
      m_LimitsFile(this),
      m_Settings(settings)
{
    SetName(QStringLiteral("MeterSpectrumAc"));
    connect(&m_RecordingManager, &CRecordingManagerMeasure::ReplayMeasureBlock, this,
            &COperationMeasure::OnReplayMeasure);
    connect(GetOperationParameters()->GetLimitsParameters(), &CLimitsParameters::LimitsFilePathChanged, this,
            &COperationMeasure::OnLimitsFilePathChanged);
}

COperationMeasure::~COperationMeasure() = default;

void COperationMeasure::SetLimitsFileLoaded(bool value)
{
    // Signals real changes only: setting true while a file is already loaded emits nothing, so a
    // second file is not announced by this signal.
    if (value == m_LimitsFileLoaded) {
        return;
    }
    m_LimitsFileLoaded = value;
    emit LimitsFileLoadedChanged(m_LimitsFileLoaded);
}

// ---- Blocks ----------------------------------------------------------------------------------

void COperationMeasure::OnNewMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock)
{
    // The null test has to come first because the unit check dereferences the block. A refused
    // block is neither recorded nor shown.
    if (pMeasureBlock.isNull() || !ReceivesBlocks() || !IsInUnitInForce(*pMeasureBlock)) {
        return;
    }
    // Recording comes before the signal, so a directly connected slot runs after the block was
    // handed to the recording manager.
    m_RecordingManager.AddMeasureBlock(pMeasureBlock);
    emit NewMeasure(pMeasureBlock);
}

// Bypasses OnNewMeasure, which would add the replayed block to the recording a second time.
void COperationMeasure::OnReplayMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock) { emit NewMeasure(pMeasureBlock); }

// ---- Exposure limits -------------------------------------------------------------------------

void COperationMeasure::OnLimitsFilePathChanged()
{
    const QString path = GetOperationParameters()->GetLimitsParameters()->GetLimitsFilePath();
    // clearLimitsFile sets an empty path and empties the bands itself, so there is nothing to load
    // here.
    if (path.isEmpty()) {
        return;
    }
    m_LimitsFile.LoadFile(path);
}

void COperationMeasure::clearLimitsFile()
{
    CLimitsParameters* limits = GetOperationParameters()->GetLimitsParameters();
    limits->SetLimitsFilePath(QString());
    limits->SetLimitsFileName(QString());
    m_LimitsFile.Clear();
    // Comes last, so listeners of LimitsFileLoadedChanged find the path, the name and the bands
    // already cleared.
    SetLimitsFileLoaded(false);
}

int COperationMeasure::getLimitsCount() const { return m_LimitsFile.GetCount(); }

double COperationMeasure::getFrequency(int index) const { return m_LimitsFile.GetUpperFrequency(index); }

double COperationMeasure::getExposure(int index) const { return m_LimitsFile.GetExposureLimit(index); }

double COperationMeasure::getMaxFrequency() const
{
    // The strong reference keeps the instrument alive until its bound has been read.
    const QSharedPointer<CInstrument> instrument = ActiveInstrument();
    if (!instrument) {
        return -1.0;
    }
    return instrument->GetFrequencyMaxBound()->GetMax();
}

CMeasurementParameters* COperationMeasure::LimitsOwnerMeasurementParameters() { return MeasurementParameters(); }

CLimitsParameters* COperationMeasure::LimitsOwnerLimitsParameters()
{
    return GetOperationParameters()->GetLimitsParameters();
}

bool COperationMeasure::LimitsOwnerFileLoaded() const { return m_LimitsFileLoaded; }

void COperationMeasure::SetLimitsOwnerFileLoaded(bool loaded) { SetLimitsFileLoaded(loaded); }

// ---- Virtual operations ----------------------------------------------------------------------

quint64 COperationMeasure::GetMaxMeasurementCount()
{
    return m_Settings != nullptr ? m_Settings->MeasurementMaxMeasurementCount() : 0;
}

void COperationMeasure::Activate()
{
    LoadParametersFileOrDefaults(
        ApplicationConstants::MeasureSettingsFileName,
        {kDefaultAcquisitionRate, kDefaultDisplayRate, kDefaultAveraging, CTrigger::CONTINUOUS, true});
    // Connected only after the parameters are loaded, so no block reaches OnNewMeasure through
    // this connection with the previous settings still in place.
    ConnectInstrumentBlocks(this, &COperationMeasure::OnNewMeasure);
}

void COperationMeasure::Deactivate()
{
    SaveParametersFile(ApplicationConstants::MeasureSettingsFileName);
    DisconnectInstrumentBlocks();
}

// This operation adds nothing of its own to the parameter file, so writing and reading are both
// empty.
void COperationMeasure::WriteOperationParameters(QXmlStreamWriter& /*writer*/) {}

void COperationMeasure::ReadOperationParameters(const QDomElement& /*element*/) {}
