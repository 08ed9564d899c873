// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "presentation/operations/CAlarmRearm.h"
#include "presentation/operations/CMeasurementOperationViewModel.h"
#include "presentation/parameters/CAlarmParametersSpectrumViewModel.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"
#include "presentation/spectrum/CSpectrumOperationDatasetViewModel.h"

class CMeasureBlock;

/// The view model of the Spectrum page ("SpectrumOperation"): the amplitude spectrum of one field
/// component of the block on display, its peaks above a threshold, and the spectrum alarm, which
/// compares every bin with the exposure limit of its band (flag, tray balloon, beep; one notice
/// per 2000 ms of continuous excess). Limits are compared and drawn in the page's unit.
/// GUI thread only.
class CSpectrumOperationViewModel : public CMeasurementOperationViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMeasurementParametersViewModel*    MeasurementParametersViewModel    READ MeasurementParametersViewModel    CONSTANT)
    Q_PROPERTY(CAlarmParametersSpectrumViewModel*  AlarmParametersViewModel          READ AlarmParametersViewModel          CONSTANT)
    Q_PROPERTY(CSpectrumOperationDatasetViewModel* SpectrumOperationDatasetViewModel READ SpectrumOperationDatasetViewModel CONSTANT)
    Q_PROPERTY(QStringList FieldNames        READ FieldNames        WRITE setFieldNames        NOTIFY FieldNamesChanged)
    Q_PROPERTY(int         SelectedFieldIndex READ SelectedFieldIndex WRITE setSelectedFieldIndex NOTIFY SelectedFieldIndexChanged)
    Q_PROPERTY(double      Threshold         READ Threshold         WRITE setThreshold         NOTIFY ThresholdChanged)
    // clang-format on

public:
    /// `operation` is the measure operation (not owned; it outlives every page view model).
    CSpectrumOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CSpectrumOperationViewModel() override;

    CMeasurementParametersViewModel* MeasurementParametersViewModel() { return &m_MeasurementParametersViewModel; }
    CAlarmParametersSpectrumViewModel* AlarmParametersViewModel() { return &m_AlarmParametersViewModel; }
    CSpectrumOperationDatasetViewModel* SpectrumOperationDatasetViewModel() { return &m_DatasetViewModel; }

    QStringList FieldNames() const { return m_FieldNames; }
    int SelectedFieldIndex() const { return m_SelectedFieldIndex; }
    double Threshold() const { return m_Threshold; }
    // Compare first.
    void setFieldNames(const QStringList& value);
    void setSelectedFieldIndex(int value);
    void setThreshold(double value);

    Q_INVOKABLE void setDefaultParameters();
    /// The bands of the limits staircase, in the page's unit (0 bands before the limits are
    /// converted).
    Q_INVOKABLE int getLimitsCount() const;
    Q_INVOKABLE double getFrequency(int index) const;
    Q_INVOKABLE double getExposure(int index) const;

    /// Compares the spectrum (one amplitude per bin) with the limits; see the class comment.
    void CheckSpectrumAlarm(const std::vector<float>& spectrum);
    CAlarmRearm* AlarmRearm() { return &m_Rearm; }

signals:
    void FieldNamesChanged(QStringList value);
    void SelectedFieldIndexChanged(int value);
    void ThresholdChanged(double value);

public slots:
    QString GetHelpPageName() override;
    void DisconnectAll() override;
    /// Shows the block on display again (the plot tab was chosen, or the field changed).
    void loadData();
    void unloadData();

    void OnNewMeasure(QSharedPointer<CMeasureBlock> block);
    void OnOperationParameterUnitChanged();
    void OnDataSetCleared();
    void OnPlayingBackChanged(bool isPlayingBack);
    void OnSelectedFieldIndexChanged();
    void OnThresholdChanged();
    void OnLimitsFileLoaded(bool isFileLoaded);
    void OnLimitsFileConverted(bool isConverted);
    void OnDatasetLoaded();

private:
    double BinWidth() const;
    double MinimumFrequency() const;
    void UpdatePeaks();

    CMeasurementParametersViewModel m_MeasurementParametersViewModel;
    CAlarmParametersSpectrumViewModel m_AlarmParametersViewModel;
    CSpectrumOperationDatasetViewModel m_DatasetViewModel;
    QStringList m_FieldNames;
    int m_SelectedFieldIndex = 1;
    double m_Threshold = 10.0;
    CAlarmRearm m_Rearm;
    QList<QMetaObject::Connection> m_Connections;
};
