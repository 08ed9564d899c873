// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "types/TypesExport.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"
#include "types/core/tFlux.h"

class CTriggerPlugin;

// The acquisition settings of one operation and, while it is active, of the instrument.
//
// Rates, block size and frequency values are kept consistent with each other: writing one of
// them re-derives the others at once, inside the setter, by the coupling slots connected in
// the constructor (so they run before any outside receiver of the same signal). Each coupling
// cascade is bracketed by ApplyConfiguration false/true, and a caller that writes a group of
// settings does the same, so ApplyConfiguration turning true marks a consistent set.
//
// GUI thread only: the guards and the bracket rely on every slot running synchronously.
class QUVEXAL_TYPES_EXPORT CMeasurementParameters : public QObject
{
    Q_OBJECT
    // tFlux is spelled float here (see tFlux.h).
    // clang-format off
    Q_PROPERTY(int                     Averaging                READ GetAveraging                WRITE SetAveraging                NOTIFY AveragingChanged)
    Q_PROPERTY(double                  AcquisitionRate          READ GetAcquisitionRate          WRITE SetAcquisitionRate          NOTIFY AcquisitionRateChanged)
    Q_PROPERTY(double                  ImmediateAcquisitionRate READ GetImmediateAcquisitionRate WRITE SetImmediateAcquisitionRate NOTIFY ImmediateAcquisitionRateChanged)
    Q_PROPERTY(int                     BlockSize                READ GetBlockSize                WRITE SetBlockSize                NOTIFY BlockSizeChanged)
    Q_PROPERTY(double                  DisplayRate              READ GetDisplayRate              WRITE SetDisplayRate              NOTIFY DisplayRateChanged)
    Q_PROPERTY(double                  FrequencyMin             READ GetFrequencyMin             WRITE SetFrequencyMin             NOTIFY FrequencyMinChanged)
    Q_PROPERTY(double                  FrequencyMax             READ GetFrequencyMax             WRITE SetFrequencyMax             NOTIFY FrequencyMaxChanged)
    Q_PROPERTY(double                  NumberOfBins             READ GetNumberOfBins             WRITE SetNumberOfBins             NOTIFY NumberOfBinsChanged)
    Q_PROPERTY(CUnits::UnitType        Units                    READ GetUnits                    WRITE SetUnits                    NOTIFY UnitsChanged)
    Q_PROPERTY(CUnits::UnitType        DisplayUnits             READ GetDisplayUnits             WRITE SetDisplayUnits             NOTIFY DisplayUnitsChanged)
    Q_PROPERTY(QList<CUnits::UnitType> UncertaintyUnitList      READ GetUncertaintyUnitList      WRITE SetUncertaintyUnitList      NOTIFY UncertaintyUnitListChanged)
    Q_PROPERTY(CUnits::UnitType        UncertaintyUnits         READ GetUncertaintyUnits         WRITE SetUncertaintyUnits         NOTIFY UncertaintyUnitsChanged)
    Q_PROPERTY(bool                    EnableAdcUnit            READ GetEnableAdcUnit            WRITE SetEnableAdcUnit            NOTIFY EnableAdcUnitChanged)
    Q_PROPERTY(bool                    AutoRange                READ GetAutoRange                WRITE SetAutoRange                NOTIFY AutoRangeChanged)
    Q_PROPERTY(float                   Range                    READ GetRange                    WRITE SetRange                    NOTIFY RangeChanged)
    Q_PROPERTY(CTrigger::TriggerMode   TriggerMode              READ GetTriggerMode              WRITE SetTriggerMode              NOTIFY TriggerModeChanged)
    Q_PROPERTY(CTriggerPlugin*         TriggerPlugin            READ GetTriggerPlugin            WRITE SetTriggerPlugin            NOTIFY TriggerPluginChanged)
    Q_PROPERTY(bool                    ApplyConfiguration       READ GetApplyConfiguration       WRITE SetApplyConfiguration       NOTIFY ApplyConfigurationChanged)
    // clang-format on
public:
    explicit CMeasurementParameters(QObject* parent = nullptr);
    ~CMeasurementParameters() override;

    int GetAveraging() const { return m_Averaging; }
    double GetAcquisitionRate() const { return m_AcquisitionRate; }
    double GetImmediateAcquisitionRate() const { return m_ImmediateAcquisitionRate; }
    int GetBlockSize() const { return m_BlockSize; }
    double GetDisplayRate() const { return m_DisplayRate; }
    double GetFrequencyMin() const { return m_FrequencyMin; }
    double GetFrequencyMax() const { return m_FrequencyMax; }
    double GetNumberOfBins() const { return m_NumberOfBins; }
    CUnits::UnitType GetUnits() const { return m_Units; }
    CUnits::UnitType GetDisplayUnits() const { return m_DisplayUnits; }
    const QList<CUnits::UnitType>& GetUncertaintyUnitList() const { return m_UncertaintyUnitList; }
    CUnits::UnitType GetUncertaintyUnits() const { return m_UncertaintyUnits; }
    bool GetEnableAdcUnit() const { return m_EnableAdcUnit; }
    bool GetAutoRange() const { return m_AutoRange; }
    tFlux GetRange() const { return m_Range; }
    CTrigger::TriggerMode GetTriggerMode() const { return m_TriggerMode; }
    CTriggerPlugin* GetTriggerPlugin() const { return m_TriggerPlugin; }
    bool GetApplyConfiguration() const { return m_ApplyConfiguration; }

    // Compare first, emit only on a change (doubles by plain ==, so NaN always emits).
    void SetAveraging(int averaging);
    void SetAcquisitionRate(double rate);
    void SetImmediateAcquisitionRate(double rate);
    void SetBlockSize(int blockSize);
    void SetDisplayRate(double rate);
    void SetFrequencyMin(double frequency);
    void SetFrequencyMax(double frequency);
    void SetNumberOfBins(double bins);
    // Assign and emit on every write.
    void SetUnits(CUnits::UnitType units);
    void SetDisplayUnits(CUnits::UnitType units);
    void SetUncertaintyUnitList(const QList<CUnits::UnitType>& units);
    void SetUncertaintyUnits(CUnits::UnitType units);
    // Compare first, emit only on a change.
    void SetEnableAdcUnit(bool enable);
    void SetAutoRange(bool autoRange);
    void SetRange(tFlux range);
    void SetTriggerMode(CTrigger::TriggerMode mode);
    void SetTriggerPlugin(CTriggerPlugin* plugin);  // not owned
    void SetApplyConfiguration(bool apply);

    // Blocks per second: AcquisitionRate / BlockSize, or 0 when the block size is 0.
    double GetBlockRate() const;

    // "Units=..", "Range=..", "AutoRange=..", "TriggerMode=..", "AcqRate=..", "DispRate=..",
    // "Avg=..", "FreqMin=..", "FreqMax=..", "Bins=..", "BlockSize=.." joined by the separator.
    // The record reader takes the fields back by position, so the order is fixed.
    QString ToString(const QString& separator) const;

signals:
    void AveragingChanged(int Averaging);
    void AcquisitionRateChanged(double AcquisitionRate);
    void ImmediateAcquisitionRateChanged(double ImmediateAcquisitionRate);
    void BlockSizeChanged(int BlockSize);
    void DisplayRateChanged(double DisplayRate);
    void FrequencyMinChanged(double FrequencyMin);
    void FrequencyMaxChanged(double FrequencyMax);
    void NumberOfBinsChanged(double NumberOfBins);
    void UnitsChanged(CUnits::UnitType Units);
    void DisplayUnitsChanged(CUnits::UnitType DisplayUnits);
    void UncertaintyUnitListChanged(const QList<CUnits::UnitType>& UncertaintyUnitList);
    void UncertaintyUnitsChanged(CUnits::UnitType UncertaintyUnits);
    void EnableAdcUnitChanged(bool EnableAdcUnit);
    void AutoRangeChanged(bool AutoRange);
    void RangeChanged(float Range);
    void TriggerModeChanged(CTrigger::TriggerMode TriggerMode);
    void TriggerPluginChanged(CTriggerPlugin* TriggerPlugin);
    void ApplyConfigurationChanged(bool ApplyConfiguration);

private slots:
    void OnAcquisitionRateChanged();
    void OnDisplayRateChanged();
    void OnFrequencyMaxChanged();
    void OnFrequencyMinChanged();
    void OnBlockSizeChanged();
    void OnNumberOfBinsChanged();
    void OnImmediateAcquisitionRateChanged();
    void OnTriggerModeChanged();

private:
    // Runs one coupling step with ApplyConfiguration false around it (unless a caller or an
    // outer step already holds it false) and with the step's own re-entry guard set.
    template <typename Work>
    void RunCoupling(bool* guard, Work work);

    // NumberOfBins := FrequencyMax / DisplayRate, when the display rate allows it.
    void DeriveNumberOfBins();
    // BlockSize := integer part of AcquisitionRate / DisplayRate, when the rates allow it.
    void DeriveBlockSizeFromRates();
    // DisplayRate := AcquisitionRate / BlockSize, when the block size allows it.
    void DeriveDisplayRateFromBlockSize();

    int m_Averaging = 1;
    double m_AcquisitionRate = 0.0;
    double m_ImmediateAcquisitionRate = 0.0;
    int m_BlockSize = 1;
    double m_DisplayRate = 1.0;
    double m_FrequencyMin = 0.0;
    double m_FrequencyMax = 0.0;
    double m_NumberOfBins = 0.0;
    CUnits::UnitType m_Units = CUnits::UNKNOWN;
    CUnits::UnitType m_DisplayUnits = CUnits::UNKNOWN;
    QList<CUnits::UnitType> m_UncertaintyUnitList;
    CUnits::UnitType m_UncertaintyUnits = CUnits::UNKNOWN;
    bool m_EnableAdcUnit = false;
    bool m_AutoRange = false;
    tFlux m_Range = 0.0f;
    CTrigger::TriggerMode m_TriggerMode = CTrigger::IMMEDIATE;
    CTriggerPlugin* m_TriggerPlugin = nullptr;
    bool m_ApplyConfiguration = true;

    // True exactly while the coupling slot of the property runs; they stop a cascade from
    // writing back into the value that started it.
    bool m_GuardAcquisitionRate = false;
    bool m_GuardBlockSize = false;
    bool m_GuardDisplayRate = false;
    bool m_GuardFrequencyMax = false;
    bool m_GuardNumberOfBins = false;
};
