// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/spectrum/CSpectrumOperationViewModel.h"

#include "app/shell/seams/CNotifier.h"
#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"
#include "presentation/operations/CExposureLimits.h"
#include "presentation/operations/MeasurePageRules.h"
#include "types/core/CMeasureBlock.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {
// Drives the spectrum chart, its peak table and the out-of-limit alarm from measured blocks. A new
// block enters through OnNewMeasure: the chart takes the block and the selected field, the peaks
// are found in the chart's spectrum, and the alarm check reads that same spectrum. The chart has
// to be updated first, since the spectrum and the bin width come from it. A change of field or
// threshold runs part of this path again without a new block and without the alarm check.
QStringList FieldTexts()
{
    return {QStringLiteral("B"), QStringLiteral("B.B'"), QStringLiteral("Bx"), QStringLiteral("By"),
            QStringLiteral("Bz")};
}
}  // namespace

CSpectrumOperationViewModel::CSpectrumOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent)
    : CMeasurementOperationViewModel(operation, context, parent),
      m_MeasurementParametersViewModel(operation, false, this),
      m_AlarmParametersViewModel(Operation(), this),
      m_DatasetViewModel(Operation(), this),
      m_FieldNames(FieldTexts())
{
    SetName(QStringLiteral("SpectrumOperation"));
    COperationMeasure* op = Operation();
    if (!op) {
        return;
    }
    m_Connections << connect(op, &COperationMeasure::NewMeasure, this, &CSpectrumOperationViewModel::OnNewMeasure);
    m_Connections << connect(op->MeasurementParameters(), &CMeasurementParameters::UnitsChanged, this,
                             &CSpectrumOperationViewModel::OnOperationParameterUnitChanged);
    m_Connections << connect(DataSet(), &CDataset::ClearedChanged, this,
                             &CSpectrumOperationViewModel::OnDataSetCleared);
    m_Connections << connect(RecordingManager(), &CRecordingManager::IsPlayingBackChanged, this,
                             &CSpectrumOperationViewModel::OnPlayingBackChanged);
    m_Connections << connect(op, &COperationMeasure::LimitsFileLoadedChanged, this,
                             &CSpectrumOperationViewModel::OnLimitsFileLoaded);
    m_Connections << connect(op->GetLimitsFile(), &LimitsXmlFile::ConvertedChanged, this,
                             &CSpectrumOperationViewModel::OnLimitsFileConverted);
    m_Connections << connect(this, &CSpectrumOperationViewModel::SelectedFieldIndexChanged, this,
                             &CSpectrumOperationViewModel::OnSelectedFieldIndexChanged);
    m_Connections << connect(this, &CSpectrumOperationViewModel::ThresholdChanged, this,
                             &CSpectrumOperationViewModel::OnThresholdChanged);
    m_Connections << connect(this, &COperationViewModel::DatasetLoaded, this,
                             &CSpectrumOperationViewModel::OnDatasetLoaded);
    CFrequencyPeakListData* table = m_DatasetViewModel.TableData();
    // The table needs the unit in force now; the connection below brings only later changes.
    table->SetDisplayUnits(DisplayUnits());
    m_Connections << connect(this, &COperationViewModel::DisplayUnitsChanged, table,
                             &CFrequencyPeakListData::SetDisplayUnits);
    setCommentOverAll(DataSet()->GetComment());
    MeasurePageRules::BlockDrawn(*RecordingManager());
}

// The body runs before the members are destroyed, so no signal can reach a slot that uses them
// while they go. The call resolves to this class's own DisconnectAll.
CSpectrumOperationViewModel::~CSpectrumOperationViewModel() { DisconnectAll(); }

QString CSpectrumOperationViewModel::GetHelpPageName()
{
    return SectionHelpPage({QStringLiteral("spectrum_plot"), QStringLiteral("spectrum_table")});
}

void CSpectrumOperationViewModel::DisconnectAll()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
    // Emptying the list makes a second call harmless, such as the destructor's after an explicit
    // one.
    m_Connections.clear();
}

double CSpectrumOperationViewModel::BinWidth() const
{
    // The bins of the spectrum on display, as its own block was taken; before the first
    // block, those of the settings in force.
    const double width = m_DatasetViewModel.FFTChart2DData()->GetBinWidth();
    if (width > 0.0) {
        return width;
    }
    const CMeasurementParameters* parameters = DataSet() ? DataSet()->GetMeasurementParameters() : nullptr;
    // Without a dataset or parameters the width is 0.0, which CheckSpectrumAlarm rejects before it
    // divides by it.
    return parameters ? parameters->GetBlockRate() : 0.0;
}

double CSpectrumOperationViewModel::MinimumFrequency() const
{
    const CMeasurementParameters* parameters = DataSet() ? DataSet()->GetMeasurementParameters() : nullptr;
    return parameters ? parameters->GetFrequencyMin() : 0.0;
}

void CSpectrumOperationViewModel::UpdatePeaks()
{
    // Spectrum and bin width are both read from the chart, so they belong to the same block as
    // long as the chart was updated before.
    m_DatasetViewModel.TableData()->Update(m_DatasetViewModel.FFTChart2DData()->GetSpectrum(), BinWidth(), m_Threshold,
                                           MinimumFrequency());
}

void CSpectrumOperationViewModel::OnNewMeasure(QSharedPointer<CMeasureBlock> block)
{
    if (!block || !Operation()) {
        return;
    }
    m_DatasetViewModel.FFTChart2DData()->Update(block, m_SelectedFieldIndex);
    UpdatePeaks();
    // With the alarm off the bins are not scanned at all.
    if (Operation()->GetOperationParameters()->GetAlarmParametersSpectrum()->GetState() != CAlarm::Off) {
        CheckSpectrumAlarm(m_DatasetViewModel.FFTChart2DData()->GetSpectrum());
    }
    MeasurePageRules::BlockDrawn(*RecordingManager());
}

// Walks the bins upwards from the minimum frequency and stops at the first one above its limit, so
// one call shows at most one balloon. The amplitudes must be in the display unit, as the limits
// are read in it.
void CSpectrumOperationViewModel::CheckSpectrumAlarm(const std::vector<float>& spectrum)
{
    const CExposureLimits limits(Operation()->GetLimitsFile(), DisplayUnits());
    const double w = BinWidth();
    const double fMin = MinimumFrequency();
    const std::size_t n = spectrum.size();
    // Nothing is compared without bands, with a minimum outside them, with a width that is zero or
    // NaN, or when the minimum lies at or past the end: 1000 bins of 1 Hz and a minimum of 1000 Hz
    // return here. The negated comparisons are what catches NaN.
    if (limits.Count() == 0 || limits.BandOf(fMin) < 0 || !(w > 0.0) || !(fMin < static_cast<double>(n) * w)) {
        return;
    }
    // Each bin is compared with the band its own frequency lies in. The frequencies rise with
    // the bins, so a band is looked up again only when a bin leaves the one before.
    int band = -1;
    double upper = 0.0;
    double limit = 0.0;
    // The cast cuts the quotient to a whole bin: with bins of 10 Hz, a minimum of 50 Hz starts at
    // bin 5 and one of 25 Hz at bin 2, which is 20 Hz.
    for (std::size_t i = static_cast<std::size_t>(fMin / w); i < n; ++i) {
        const double frequency = static_cast<double>(i) * w;
        // A band includes its upper edge. With bins of 40 Hz and an upper edge of 100 Hz, bin 2
        // (80 Hz) keeps the band and bin 3 (120 Hz) looks up the next one.
        if (band < 0 || !(frequency <= upper)) {
            band = limits.BandOf(frequency);
            if (band < 0) {
                return;
            }
            upper = limits.UpperFrequency(band);
            limit = limits.Limit(band);
        }
        // An amplitude equal to the limit counts as within it, and so does a NaN, for which the
        // comparison is false.
        if (!(spectrum[i] > limit)) {
            if (m_AlarmParametersViewModel.FlagNotification()) {
                m_AlarmParametersViewModel.setFlagNotification(false);
            }
            continue;
        }
        if (!m_AlarmParametersViewModel.FlagNotification()) {
            m_AlarmParametersViewModel.setFlagNotification(true);
        }
        const CAlarm::AlarmState state =
            Operation()->GetOperationParameters()->GetAlarmParametersSpectrum()->GetState();
        // OutOfLimit stands first in the condition so that m_Rearm is told of the excess even when
        // the alarm state asks for no balloon. Swapping the two operands would skip that call for
        // other states.
        if (!m_Rearm.OutOfLimit(MeasurePageRules::MayNotify(*RecordingManager())) ||
            (state != CAlarm::Notification && state != CAlarm::Audio)) {
            return;
        }
        const CUtils utils;
        // The balloon names the lowest bin above its limit, which need not be the one with the
        // largest excess.
        CNotifier::Instance().ShowBalloon(QStringLiteral("Spectrum is out-of-limit"),
                                          QStringLiteral("Frequency = ") + utils.doubleToString(frequency, 5) +
                                              QStringLiteral(" Hz") + QStringLiteral("\nExposure = ") +
                                              utils.doubleToString(spectrum[i], 5) + QStringLiteral("\nLimit = ") +
                                              utils.doubleToString(limit, 5),
                                          5000);
        // Audio means balloon and beep; Notification means the balloon alone.
        if (state == CAlarm::Audio) {
            CNotifier::Instance().Beep();
        }
        return;
    }
}

void CSpectrumOperationViewModel::loadData()
{
    if (!Operation()) {
        return;
    }
    const QSharedPointer<CMeasureBlock> block = MeasurePageRules::ShownBlock(*RecordingManager());
    // With no block to show, the chart and the table keep what they have.
    if (!block) {
        return;
    }
    // The same two steps in the same order as in OnNewMeasure, but without the alarm check, so
    // drawing a block again raises no new notice.
    m_DatasetViewModel.FFTChart2DData()->Update(block, m_SelectedFieldIndex);
    UpdatePeaks();
}

// Chart and table are emptied together, because the rows were derived from the chart's spectrum.
void CSpectrumOperationViewModel::unloadData()
{
    m_DatasetViewModel.FFTChart2DData()->ClearChartData();
    m_DatasetViewModel.TableData()->Clear();
}

void CSpectrumOperationViewModel::OnSelectedFieldIndexChanged() { loadData(); }

void CSpectrumOperationViewModel::OnThresholdChanged()
{
    // The spectrum does not depend on the threshold, so only the peaks are searched again, and
    // only if the dataset holds blocks.
    if (Operation() && DataSet()->BlockCount() > 0) {
        UpdatePeaks();
    }
}

void CSpectrumOperationViewModel::OnLimitsFileLoaded(bool isFileLoaded)
{
    if (isFileLoaded) {
        m_DatasetViewModel.FFTChart2DData()->ResetAxisX();
    }
    // The limit column is read again in both cases, since its values also change when the limits
    // go away.
    m_DatasetViewModel.TableData()->RefreshLimits();
}

void CSpectrumOperationViewModel::OnLimitsFileConverted(bool isConverted)
{
    if (isConverted) {
        m_DatasetViewModel.FFTChart2DData()->ResetAxisX();
    }
    m_DatasetViewModel.TableData()->RefreshLimits();
}

// The page itself is emptied by OnDataSetCleared, which is connected to the dataset's
// ClearedChanged signal.
void CSpectrumOperationViewModel::OnOperationParameterUnitChanged() { DataSet()->Clear(); }

void CSpectrumOperationViewModel::OnDataSetCleared()
{
    unloadData();
    // The warning speaks of the data shown: it goes with it.
    if (m_AlarmParametersViewModel.FlagNotification()) {
        m_AlarmParametersViewModel.setFlagNotification(false);
    }
    setCommentOverAll(QString());
}

void CSpectrumOperationViewModel::OnPlayingBackChanged(bool isPlayingBack)
{
    // Only the start of playback empties the page; when playback ends, the last block stays on
    // display.
    if (!isPlayingBack) {
        return;
    }
    unloadData();
    setCommentOverAll(DataSet()->GetComment());
}

void CSpectrumOperationViewModel::OnDatasetLoaded()
{
    MeasurePageRules::ShowWholeLoadedRange(*ReplayParametersViewModel(), *RecordingManager());
    const CDataSetMeasurement::BlockQueue& blocks = DataSet()->GetMeasureBlocks();
    if (!blocks.empty()) {
        // The newest block of the loaded data is shown, and passing it through OnNewMeasure has it
        // checked against the limits too.
        OnNewMeasure(blocks.back());
    }
    setCommentOverAll(DataSet()->GetComment());
}

void CSpectrumOperationViewModel::setDefaultParameters()
{
    COperationMeasure* op = Operation();
    // Without an instrument nothing is reset, not even the field and the threshold.
    if (!op || op->GetInstrument() == nullptr) {
        return;
    }
    CMeasurementParameters* parameters = op->MeasurementParameters();
    // The five settings below are changed while applying is switched off, and it is switched on
    // again after the last; a further setting belongs between the two calls.
    parameters->SetApplyConfiguration(false);
    parameters->SetTriggerMode(CTrigger::CONTINUOUS);
    parameters->SetAveraging(1);
    parameters->SetDisplayRate(1.0);
    parameters->SetFrequencyMin(0.0);
    parameters->SetFrequencyMax(1000.0);
    parameters->SetApplyConfiguration(true);
    MeasurePageRules::ResetSelections(m_MeasurementParametersViewModel);
    // Index 1 is B.B' in FieldTexts. This value and the threshold match the initial values of the
    // members, and each setter signals only if its value differs.
    setSelectedFieldIndex(1);
    setThreshold(10.0);
}

int CSpectrumOperationViewModel::getLimitsCount() const
{
    // The limits are built anew for each call, so the answer follows the limits file and the unit
    // at that moment. The two getters below do the same.
    return Operation() ? CExposureLimits(Operation()->GetLimitsFile(), DisplayUnits()).Count() : 0;
}

double CSpectrumOperationViewModel::getFrequency(int index) const
{
    // A step of the staircase is described by the upper end of its band here and by its height in
    // getExposure for the same index.
    return Operation() ? CExposureLimits(Operation()->GetLimitsFile(), DisplayUnits()).UpperFrequency(index) : 0.0;
}

double CSpectrumOperationViewModel::getExposure(int index) const
{
    return Operation() ? CExposureLimits(Operation()->GetLimitsFile(), DisplayUnits()).Limit(index) : 0.0;
}

void CSpectrumOperationViewModel::setFieldNames(const QStringList& value)
{
    AssignOnChange(this, m_FieldNames, value, &CSpectrumOperationViewModel::FieldNamesChanged);
}

void CSpectrumOperationViewModel::setSelectedFieldIndex(int value)
{
    // A new index emits the signal that leads to OnSelectedFieldIndexChanged, which draws the
    // shown block again for that field.
    AssignOnChange(this, m_SelectedFieldIndex, value, &CSpectrumOperationViewModel::SelectedFieldIndexChanged);
}

void CSpectrumOperationViewModel::setThreshold(double value)
{
    AssignOnChange(this, m_Threshold, value, &CSpectrumOperationViewModel::ThresholdChanged);
}
