// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantList>

#include "engine/operations/COperation.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"

class CInstrument;
class CMeasurementParameters;

/// Behind the "Measurement" box: turns the active instrument's unit, range and trigger lists
/// into the texts of the combo boxes, keeps the selections in step with the operation's
/// acquisition settings both ways, and tells which rate fields the chosen trigger mode shows.
/// The numeric fields of the box are bound to the acquisition settings directly.
///
/// `SelectedUnitIndex` indexes the shown `UnitsList` (the instrument's units, `ADC` left out
/// unless enabled); units are matched by value, never by position in the instrument's list.
/// `SelectedRangeIndex` 0 is automatic range, k > 0 the k-th instrument range.
/// `SelectedTriggerIndex` indexes `Triggers`, `SelectedUncertaintyUnitIndex` the settings'
/// `UncertaintyUnitList`, `SelectedTriggerPluginIndex` the operation's trigger plug-ins; -1 is
/// no selection. GUI thread only.
class CMeasurementParametersViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QStringList  UnitsList                         READ UnitsList                         WRITE setUnitsList                         NOTIFY UnitsListChanged)
    Q_PROPERTY(QStringList  UncertaintyUnitsList              READ UncertaintyUnitsList              WRITE setUncertaintyUnitsList              NOTIFY UncertaintyUnitsListChanged)
    Q_PROPERTY(bool         HasAdc                            READ HasAdc                            WRITE setHasAdc                            NOTIFY HasAdcChanged)
    Q_PROPERTY(int          SelectedUnitIndex                 READ SelectedUnitIndex                 WRITE setSelectedUnitIndex                 NOTIFY SelectedUnitIndexChanged)
    Q_PROPERTY(int          PreviousUnitIndex                 READ PreviousUnitIndex                 WRITE setPreviousUnitIndex                 NOTIFY PreviousUnitIndexChanged)
    Q_PROPERTY(int          SelectedUncertaintyUnitIndex      READ SelectedUncertaintyUnitIndex      WRITE setSelectedUncertaintyUnitIndex      NOTIFY SelectedUncertaintyUnitIndexChanged)
    Q_PROPERTY(QVariantList Ranges                            READ Ranges                            WRITE setRanges                            NOTIFY RangesChanged)
    Q_PROPERTY(int          SelectedRangeIndex                READ SelectedRangeIndex                WRITE setSelectedRangeIndex                NOTIFY SelectedRangeIndexChanged)
    Q_PROPERTY(QStringList  Triggers                          READ Triggers                          WRITE setTriggers                          NOTIFY TriggersChanged)
    Q_PROPERTY(int          SelectedTriggerIndex              READ SelectedTriggerIndex              WRITE setSelectedTriggerIndex              NOTIFY SelectedTriggerIndexChanged)
    Q_PROPERTY(QStringList  TriggerPlugins                    READ TriggerPlugins                    WRITE setTriggerPlugins                    NOTIFY TriggerPluginsChanged)
    Q_PROPERTY(int          SelectedTriggerPluginIndex        READ SelectedTriggerPluginIndex        WRITE setSelectedTriggerPluginIndex        NOTIFY SelectedTriggerPluginIndexChanged)
    Q_PROPERTY(bool         TriggerPluginVisible              READ TriggerPluginVisible              WRITE setTriggerPluginVisible              NOTIFY TriggerPluginVisibleChanged)
    Q_PROPERTY(bool         IsDisplayEnable                   READ IsDisplayEnable                   WRITE setIsDisplayEnable                   NOTIFY IsDisplayEnableChanged)
    Q_PROPERTY(bool         IsDisplayRateVisible              READ IsDisplayRateVisible              WRITE setIsDisplayRateVisible              NOTIFY IsDisplayRateVisibleChanged)
    Q_PROPERTY(bool         IsAcquisitionRateEnable           READ IsAcquisitionRateEnable           WRITE setIsAcquisitionRateEnable           NOTIFY IsAcquisitionRateEnableChanged)
    Q_PROPERTY(bool         IsAcquisitionRateVisible          READ IsAcquisitionRateVisible          WRITE setIsAcquisitionRateVisible          NOTIFY IsAcquisitionRateVisibleChanged)
    Q_PROPERTY(bool         IsImmediateAcquisitionRateVisible READ IsImmediateAcquisitionRateVisible WRITE setIsImmediateAcquisitionRateVisible NOTIFY IsImmediateAcquisitionRateVisibleChanged)

    Q_PROPERTY(double  FrequencyMinSpectrumDefaultValue      READ FrequencyMinSpectrumDefaultValue      CONSTANT)
    Q_PROPERTY(double  FrequencyMaxSpectrumDefaultValue      READ FrequencyMaxSpectrumDefaultValue      CONSTANT)
    Q_PROPERTY(double  DisplayRateSpectrumDefaultValue       READ DisplayRateSpectrumDefaultValue       CONSTANT)
    Q_PROPERTY(quint16 AveragingSpectrumDefaultValue         READ AveragingSpectrumDefaultValue         CONSTANT)
    Q_PROPERTY(double  AcquisitionRateAcAnalysisDefaultValue READ AcquisitionRateAcAnalysisDefaultValue CONSTANT)
    Q_PROPERTY(double  DisplayRateAcAnalysisDefaultValue     READ DisplayRateAcAnalysisDefaultValue     CONSTANT)
    Q_PROPERTY(quint16 AveragingAcAnalysisDefaultValue       READ AveragingAcAnalysisDefaultValue       CONSTANT)
    Q_PROPERTY(double  AcquisitionRateMappingDefaultValue    READ AcquisitionRateMappingDefaultValue    CONSTANT)
    Q_PROPERTY(double  DisplayRateMappingDefaultValue        READ DisplayRateMappingDefaultValue        CONSTANT)
    Q_PROPERTY(quint16 AveragingMappingDefaultValue          READ AveragingMappingDefaultValue          CONSTANT)
    // clang-format on

public:
    /// `operation` is not owned and outlives the view model. `isMappingPage` selects the Mapping
    /// page's fixed trigger list (no "Continuous").
    ///
    /// With an active instrument, building it writes into the operation's acquisition settings:
    /// `UncertaintyUnitList` := [uncertainty unit of the selected unit, PERCENT] and, unless in
    /// percent, `UncertaintyUnits` := that unit (twice: list built, then refreshed); a `Range`
    /// the instrument does not offer becomes its last range, with `AutoRange` on (silently);
    /// the trigger mode shown is written back (a change only when the mode is not offered on
    /// the Mapping page). With or without an instrument, `TriggerPlugin` := the first plug-in
    /// when the stored one is not in the operation's list.
    CMeasurementParametersViewModel(COperation* operation, bool isMappingPage, QObject* parent = nullptr);
    ~CMeasurementParametersViewModel() override;

    QStringList UnitsList() const { return m_UnitsList; }
    QStringList UncertaintyUnitsList() const { return m_UncertaintyUnitsList; }
    bool HasAdc() const { return m_HasAdc; }
    int SelectedUnitIndex() const { return m_SelectedUnitIndex; }
    int PreviousUnitIndex() const { return m_PreviousUnitIndex; }
    int SelectedUncertaintyUnitIndex() const { return m_SelectedUncertaintyUnitIndex; }
    QVariantList Ranges() const { return m_Ranges; }
    int SelectedRangeIndex() const { return m_SelectedRangeIndex; }
    QStringList Triggers() const { return m_Triggers; }
    int SelectedTriggerIndex() const { return m_SelectedTriggerIndex; }
    QStringList TriggerPlugins() const { return m_TriggerPlugins; }
    int SelectedTriggerPluginIndex() const { return m_SelectedTriggerPluginIndex; }
    bool TriggerPluginVisible() const { return m_TriggerPluginVisible; }
    bool IsDisplayEnable() const { return m_IsDisplayEnable; }
    bool IsDisplayRateVisible() const { return m_IsDisplayRateVisible; }
    bool IsAcquisitionRateEnable() const { return m_IsAcquisitionRateEnable; }
    bool IsAcquisitionRateVisible() const { return m_IsAcquisitionRateVisible; }
    bool IsImmediateAcquisitionRateVisible() const { return m_IsImmediateAcquisitionRateVisible; }

    // Compare first, emit only on a change.
    void setUnitsList(const QStringList& value);
    void setUncertaintyUnitsList(const QStringList& value);
    void setHasAdc(bool value);
    void setSelectedUnitIndex(int value);
    void setPreviousUnitIndex(int value);
    void setSelectedUncertaintyUnitIndex(int value);
    void setRanges(const QVariantList& value);
    void setSelectedRangeIndex(int value);
    void setTriggers(const QStringList& value);
    void setSelectedTriggerIndex(int value);
    void setTriggerPlugins(const QStringList& value);
    void setSelectedTriggerPluginIndex(int value);
    void setTriggerPluginVisible(bool value);
    // Assign and emit on every write.
    void setIsDisplayEnable(bool value);
    void setIsDisplayRateVisible(bool value);
    void setIsAcquisitionRateEnable(bool value);
    void setIsAcquisitionRateVisible(bool value);
    void setIsImmediateAcquisitionRateVisible(bool value);

    static double FrequencyMinSpectrumDefaultValue() { return 0.0; }
    static double FrequencyMaxSpectrumDefaultValue() { return 100.0; }
    static double DisplayRateSpectrumDefaultValue() { return 1.0; }
    static quint16 AveragingSpectrumDefaultValue() { return 1; }
    static double AcquisitionRateAcAnalysisDefaultValue() { return 200.0; }
    static double DisplayRateAcAnalysisDefaultValue() { return 1.0; }
    static quint16 AveragingAcAnalysisDefaultValue() { return 1; }
    static double AcquisitionRateMappingDefaultValue() { return 1.0; }
    static double DisplayRateMappingDefaultValue() { return 1.0; }
    static quint16 AveragingMappingDefaultValue() { return 1000; }

    bool IsMappingPage() const { return m_IsMappingPage; }

signals:
    void UnitsListChanged(QStringList value);
    void UncertaintyUnitsListChanged(QStringList value);
    void HasAdcChanged(bool value);
    void SelectedUnitIndexChanged(int value);
    void PreviousUnitIndexChanged(int value);
    void SelectedUncertaintyUnitIndexChanged(int value);
    void RangesChanged(QVariantList value);
    void SelectedRangeIndexChanged(int value);
    void TriggersChanged(QStringList value);
    void SelectedTriggerIndexChanged(int value);
    void TriggerPluginsChanged(QStringList value);
    void SelectedTriggerPluginIndexChanged(int value);
    void TriggerPluginVisibleChanged(bool value);
    void IsDisplayEnableChanged(bool value);
    void IsDisplayRateVisibleChanged(bool value);
    void IsAcquisitionRateEnableChanged(bool value);
    void IsAcquisitionRateVisibleChanged(bool value);
    void IsImmediateAcquisitionRateVisibleChanged(bool value);

private slots:
    void OnSelectedUnitIndexChanged(int selectedUnitIndex);
    void OnSelectedUncertaintyUnitIndexChanged(int selectedUnitIndex);
    void OnSelectedRangeIndexChanged(int selectedRangeIndex);
    void OnSelectedTriggerModeIndexChanged(int selectedTriggerModeIndex);
    void OnSelectedTriggerPluginIndexChanged(int selectedTriggerPluginIndex);
    void OnInstrumentMeasurementParametersUpdated();
    void OnTriggerModeChanged();
    void OnParametersTriggerPluginsChanged();
    void OnParametersUnitsChange();
    void OnParametersUncertaintyUnitsChange();
    void OnParametersLoadChangedUnit();
    void OnParametersRangeChange();
    void OnParametersEnableAdcUnitChanged();

private:
    QSharedPointer<CInstrument> Instrument() const;
    CMeasurementParameters* Parameters() const;
    /// The instrument's units as the box shows them (ADC only while enabled); empty without one.
    QList<CUnits::UnitType> ShownUnits() const;

    QStringList BuildUnitsList() const;
    QStringList BuildUncertaintyUnitsList();
    QVariantList BuildRanges() const;
    QStringList BuildTriggers() const;
    void SetRateFlags(CTrigger::TriggerMode mode);

    QStringList m_UnitsList;
    QStringList m_UncertaintyUnitsList;
    bool m_HasAdc = false;
    int m_SelectedUnitIndex = -1;
    int m_PreviousUnitIndex = -1;
    int m_SelectedUncertaintyUnitIndex = -1;
    QVariantList m_Ranges;
    int m_SelectedRangeIndex = -1;
    QStringList m_Triggers;
    int m_SelectedTriggerIndex = -1;
    QStringList m_TriggerPlugins;
    int m_SelectedTriggerPluginIndex = -1;
    bool m_TriggerPluginVisible = false;
    bool m_IsDisplayEnable = false;
    bool m_IsDisplayRateVisible = false;
    bool m_IsAcquisitionRateEnable = true;
    bool m_IsAcquisitionRateVisible = true;
    bool m_IsImmediateAcquisitionRateVisible = false;

    QPointer<COperation> m_Operation;
    bool m_IsMappingPage = false;
    QList<QMetaObject::Connection> m_Connections;
};
