// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "presentation/acanalysis/CAcAnalysisOperationDatasetViewModel.h"
#include "presentation/charts/CBlockFieldColumns.h"
#include "presentation/operations/CMeasurementOperationViewModel.h"
#include "presentation/parameters/CAlarmParametersAcAnalysisViewModel.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"

class CMeasureBlock;

/// The view model of the AC-analysis page ("AcAnalysisOperation"): one figure of merit of the
/// field per block over time, and the same figure per frequency band for the block on display,
/// compared with the exposure limits in the page's unit. GUI thread only.
class CAcAnalysisOperationViewModel : public CMeasurementOperationViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMeasurementParametersViewModel*      MeasurementParametersViewModel      READ MeasurementParametersViewModel      CONSTANT)
    Q_PROPERTY(CAlarmParametersAcAnalysisViewModel*  AlarmParametersViewModel            READ AlarmParametersViewModel            CONSTANT)
    Q_PROPERTY(CAcAnalysisOperationDatasetViewModel* AcAnalysisOperationDatasetViewModel READ AcAnalysisOperationDatasetViewModel CONSTANT)
    Q_PROPERTY(QStringList FigureOfMeritNames        READ FigureOfMeritNames         WRITE setFigureOfMeritNames         NOTIFY FigureOfMeritNamesChanged)
    Q_PROPERTY(int         SelectedFigureOfMeritIndex READ SelectedFigureOfMeritIndex WRITE setSelectedFigureOfMeritIndex NOTIFY SelectedFigureOfMeritIndexChanged)
    // clang-format on

public:
    /// `operation` is the measure operation (not owned; it outlives every page view model).
    CAcAnalysisOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CAcAnalysisOperationViewModel() override;

    CMeasurementParametersViewModel* MeasurementParametersViewModel() { return &m_MeasurementParametersViewModel; }
    CAlarmParametersAcAnalysisViewModel* AlarmParametersViewModel() { return &m_AlarmParametersViewModel; }
    CAcAnalysisOperationDatasetViewModel* AcAnalysisOperationDatasetViewModel() { return &m_DatasetViewModel; }

    QStringList FigureOfMeritNames() const { return m_FigureOfMeritNames; }
    int SelectedFigureOfMeritIndex() const { return m_SelectedFigureOfMeritIndex; }
    // Compare first.
    void setFigureOfMeritNames(const QStringList& value);
    void setSelectedFigureOfMeritIndex(int value);

    Q_INVOKABLE void setDefaultParameters();

signals:
    void FigureOfMeritNamesChanged(QStringList value);
    void SelectedFigureOfMeritIndexChanged(int value);

public slots:
    QString GetHelpPageName() override;
    void DisconnectAll() override;

    void OnOperationParameterUnitChanged();
    void OnDataSetCleared();
    void OnPlayingBackChanged(bool isPlayingBack);
    void OnNewMeasure(QSharedPointer<CMeasureBlock> block);
    void OnSelectedFigureOfMeritIndexChanged();
    void OnLimitFileLoaded(bool isFileLoaded);
    /// The limits are in the page's unit once converted: the bands and the check follow.
    void OnLimitsFileConverted(bool isConverted);
    void OnDatasetLoaded();
    void OnSectionIndexChanged(int section);

private:
    /// The band table of the block on display; `columns` as for CFrequencyTableData::Update.
    void UpdateTable(const CBlockFieldColumns* columns = nullptr);

    CMeasurementParametersViewModel m_MeasurementParametersViewModel;
    CAlarmParametersAcAnalysisViewModel m_AlarmParametersViewModel;
    CAcAnalysisOperationDatasetViewModel m_DatasetViewModel;
    QStringList m_FigureOfMeritNames;
    int m_SelectedFigureOfMeritIndex = 0;
    bool m_ChartReload = false;
    /// A live block went by while the table was neither shown nor watched by the alarm: the
    /// table catches up when its tab is shown.
    bool m_TableBehind = false;
    /// The samples of the live block being handled, column by column; their storage serves
    /// block after block.
    CBlockFieldColumns m_LiveColumns;
    QList<QMetaObject::Connection> m_Connections;
};
