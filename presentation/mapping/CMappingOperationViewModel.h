// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <cfloat>

#include "engine/data/CDataSetMapping.h"
#include "engine/operations/COperationMapping.h"
#include "presentation/mapping/CArrowBatches.h"
#include "presentation/mapping/CAxisBounds3D.h"
#include "presentation/mapping/CMappingOperationDatasetViewModel.h"
#include "presentation/mapping/CMappingParametersViewModel.h"
#include "presentation/mapping/CVectorStore.h"
#include "presentation/operations/CAlarmRearm.h"
#include "presentation/operations/COperationViewModel.h"
#include "presentation/parameters/CAlarmParametersMappingViewModel.h"
#include "presentation/parameters/CMeasurementParametersViewModel.h"
#include "presentation/parameters/CReplayParametersViewModel.h"
#include "types/core/CAlarm.h"
#include "types/core/CAxis.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"

class CMeasureBlockMapping;
class MappingXmlFile;

/// The view model of the Mapping page (named "MappingOperation"). It turns each mapping block
/// into what the page shows: the last values, the probe's position and orientation, one 3-D
/// field vector per block (kept in a bounded store the vector view reads back), the 2-D chart
/// and the table, and the out-of-limit alarm. It also carries the page's commands: a mapping
/// run always records; a loaded recording is drawn whole at once; choosing a block of a held
/// recording redraws the dataset up to that block.
///
/// Blocks are shown only once a run was started or a file loaded (`CanAcceptNewMeasure`), or
/// when the view model starts over data or a run the operation already holds. Questions and
/// file dialogs go through the dialog provider, alarm notices through the notifier, time stamps
/// through the program's clock. GUI thread only.
class CMappingOperationViewModel : public COperationViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMeasurementParametersViewModel*   MeasurementParametersViewModel   READ MeasurementParametersViewModel   CONSTANT)
    Q_PROPERTY(CAlarmParametersMappingViewModel*  AlarmParametersViewModel         READ AlarmParametersViewModel         CONSTANT)
    Q_PROPERTY(CMappingParametersViewModel*       MappingParametersViewModel       READ MappingParametersViewModel       CONSTANT)
    Q_PROPERTY(CMappingOperationDatasetViewModel* MappingOperationDatasetViewModel READ MappingOperationDatasetViewModel CONSTANT)
    Q_PROPERTY(CReplayParametersViewModel*        ReplayParametersViewModel        READ ReplayParametersViewModel        CONSTANT)
    Q_PROPERTY(double             BLastBlock         READ BLastBlock         WRITE setBLastBlock         NOTIFY BLastBlockChanged)
    Q_PROPERTY(double             dBLastBlock        READ dBLastBlock        WRITE setdBLastBlock        NOTIFY dBLastBlockChanged)
    Q_PROPERTY(double             BPrimeLastBlock    READ BPrimeLastBlock    WRITE setBPrimeLastBlock    NOTIFY BPrimeLastBlockChanged)
    Q_PROPERTY(double             BxLastBlock        READ BxLastBlock        WRITE setBxLastBlock        NOTIFY BxLastBlockChanged)
    Q_PROPERTY(double             ByLastBlock        READ ByLastBlock        WRITE setByLastBlock        NOTIFY ByLastBlockChanged)
    Q_PROPERTY(double             BzLastBlock        READ BzLastBlock        WRITE setBzLastBlock        NOTIFY BzLastBlockChanged)
    Q_PROPERTY(COrientation*      Orientation        READ Orientation        WRITE setOrientation        NOTIFY OrientationChanged)
    Q_PROPERTY(CPosition*         Position           READ Position           WRITE setPosition           NOTIFY PositionChanged)
    Q_PROPERTY(double             XStart             READ XStart             WRITE setXStart             NOTIFY XStartChanged)
    Q_PROPERTY(double             XStop              READ XStop              WRITE setXStop              NOTIFY XStopChanged)
    Q_PROPERTY(double             YStart             READ YStart             WRITE setYStart             NOTIFY YStartChanged)
    Q_PROPERTY(double             YStop              READ YStop              WRITE setYStop              NOTIFY YStopChanged)
    Q_PROPERTY(double             ZStart             READ ZStart             WRITE setZStart             NOTIFY ZStartChanged)
    Q_PROPERTY(double             ZStop              READ ZStop              WRITE setZStop              NOTIFY ZStopChanged)
    Q_PROPERTY(double             Scale              READ Scale              WRITE setScale              NOTIFY ScaleChanged)
    Q_PROPERTY(double             MaxScale           READ MaxScale           WRITE setMaxScale           NOTIFY MaxScaleChanged)
    Q_PROPERTY(double             PosX               READ PosX               WRITE setPosX               NOTIFY PosXChanged)
    Q_PROPERTY(double             PosY               READ PosY               WRITE setPosY               NOTIFY PosYChanged)
    Q_PROPERTY(double             PosZ               READ PosZ               WRITE setPosZ               NOTIFY PosZChanged)
    Q_PROPERTY(double             QuatX              READ QuatX              WRITE setQuatX              NOTIFY QuatXChanged)
    Q_PROPERTY(double             QuatY              READ QuatY              WRITE setQuatY              NOTIFY QuatYChanged)
    Q_PROPERTY(double             QuatZ              READ QuatZ              WRITE setQuatZ              NOTIFY QuatZChanged)
    Q_PROPERTY(double             QuatScalar         READ QuatScalar         WRITE setQuatScalar         NOTIFY QuatScalarChanged)
    Q_PROPERTY(CAlarm::AlarmState LastAlarmState     READ LastAlarmState     WRITE setLastAlarmState     NOTIFY LastAlarmStateChanged)
    Q_PROPERTY(CAxis::AxisType    LastAlarmAxis      READ LastAlarmAxis      WRITE setLastAlarmAxis      NOTIFY LastAlarmAxisChanged)
    Q_PROPERTY(QString            CommentOverAll     READ CommentOverAll     WRITE setCommentOverAll     NOTIFY CommentOverAllChanged)
    Q_PROPERTY(QString            CommentBlock       READ CommentBlock       WRITE setCommentBlock       NOTIFY CommentBlockChanged)
    Q_PROPERTY(double             SliderValueGraph3D READ SliderValueGraph3D WRITE setSliderValueGraph3D NOTIFY SliderValueGraph3DChanged)
    Q_PROPERTY(bool               CanAcceptNewMeasure READ CanAcceptNewMeasure WRITE setCanAcceptNewMeasure NOTIFY CanAcceptNewMeasureChanged)
    Q_PROPERTY(int                MaxVectorCount     READ MaxVectorCount     WRITE setMaxVectorCount     NOTIFY MaxVectorCountChanged)
    Q_PROPERTY(int                VectorCount        READ VectorCount                                    NOTIFY VectorCountChanged)
    Q_PROPERTY(int                ArrowCount         READ ArrowCount                                     NOTIFY ArrowCountsChanged)
    Q_PROPERTY(int                VisibleArrowCount  READ VisibleArrowCount                              NOTIFY ArrowCountsChanged)
    // clang-format on

public:
    static constexpr double kDefaultSliderValue = 0.1;

    /// `operation` is not owned; it outlives every page view model. Null gives an inert view
    /// model. `context` is the engine's root context (may be null in tests).
    CMappingOperationViewModel(COperationMapping* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CMappingOperationViewModel() override;

    CMeasurementParametersViewModel* MeasurementParametersViewModel() { return &m_MeasurementParametersViewModel; }
    CAlarmParametersMappingViewModel* AlarmParametersViewModel() { return &m_AlarmParametersViewModel; }
    CMappingParametersViewModel* MappingParametersViewModel() { return &m_MappingParametersViewModel; }
    CMappingOperationDatasetViewModel* MappingOperationDatasetViewModel() { return &m_DatasetViewModel; }
    CReplayParametersViewModel* ReplayParametersViewModel() { return &m_ReplayParametersViewModel; }
    CAlarmRearm* AlarmRearm() { return &m_Rearm; }

    double BLastBlock() const { return m_BLastBlock; }
    double dBLastBlock() const { return m_dBLastBlock; }
    double BPrimeLastBlock() const { return m_BPrimeLastBlock; }
    double BxLastBlock() const { return m_BxLastBlock; }
    double ByLastBlock() const { return m_ByLastBlock; }
    double BzLastBlock() const { return m_BzLastBlock; }
    COrientation* Orientation() { return &m_Orientation; }
    CPosition* Position() { return &m_Position; }
    double XStart() const { return m_XStart; }
    double XStop() const { return m_XStop; }
    double YStart() const { return m_YStart; }
    double YStop() const { return m_YStop; }
    double ZStart() const { return m_ZStart; }
    double ZStop() const { return m_ZStop; }
    double Scale() const { return m_Vector.Scale; }
    double MaxScale() const { return m_MaxScale; }
    double PosX() const { return m_Vector.PosX; }
    double PosY() const { return m_Vector.PosY; }
    double PosZ() const { return m_Vector.PosZ; }
    double QuatX() const { return m_Vector.QuatX; }
    double QuatY() const { return m_Vector.QuatY; }
    double QuatZ() const { return m_Vector.QuatZ; }
    double QuatScalar() const { return m_Vector.QuatScalar; }
    CAlarm::AlarmState LastAlarmState() const { return m_LastAlarmState; }
    CAxis::AxisType LastAlarmAxis() const { return m_LastAlarmAxis; }
    QString CommentOverAll() const { return m_CommentOverAll; }
    QString CommentBlock() const { return m_CommentBlock; }
    double SliderValueGraph3D() const { return m_SliderValueGraph3D; }
    bool CanAcceptNewMeasure() const { return m_CanAcceptNewMeasure; }
    int MaxVectorCount() const { return m_MaxVectorCount; }
    /// Number of vectors in the store: the arrows the vector view draws.
    int VectorCount() const { return m_Vectors3D.Size(); }
    /// Arrows drawn in the vector view (0 while it is not shown), and those of them visible.
    int ArrowCount() const { return m_Arrows.Count(); }
    int VisibleArrowCount() const { return m_Arrows.VisibleCount(); }
    /// Scatter series the arrows are drawn with.
    int ArrowSeriesCount() const { return m_Arrows.SeriesCount(); }

    // Live values: assign and emit on every write.
    void setBLastBlock(double value);
    void setdBLastBlock(double value);
    void setBPrimeLastBlock(double value);
    void setBxLastBlock(double value);
    void setByLastBlock(double value);
    void setBzLastBlock(double value);
    /// Copies the numbers (not the object), then emits.
    void setOrientation(COrientation* value);
    void setPosition(CPosition* value);
    void setXStart(double value);
    void setXStop(double value);
    void setYStart(double value);
    void setYStop(double value);
    void setZStart(double value);
    void setZStop(double value);
    void setScale(double value);
    void setMaxScale(double value);
    void setPosX(double value);
    void setPosY(double value);
    void setPosZ(double value);
    void setQuatX(double value);
    void setQuatY(double value);
    void setQuatZ(double value);
    void setQuatScalar(double value);
    void setSliderValueGraph3D(double value);
    // Compare first.
    void setLastAlarmState(CAlarm::AlarmState value);
    void setLastAlarmAxis(CAxis::AxisType value);
    void setCommentOverAll(const QString& value);
    void setCommentBlock(const QString& value);
    void setCanAcceptNewMeasure(bool value);
    void setMaxVectorCount(int value);

    // The page's commands.
    Q_INVOKABLE void resume();
    Q_INVOKABLE void record();
    Q_INVOKABLE void hold();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void end();
    Q_INVOKABLE void start();
    Q_INVOKABLE void step();
    Q_INVOKABLE void playback();
    Q_INVOKABLE void load();
    Q_INVOKABLE void save();
    Q_INVOKABLE void loadParameters();
    Q_INVOKABLE void saveParameters();
    Q_INVOKABLE void setDefaultParameters();
    Q_INVOKABLE void zeroOffset(bool forceCalibration);
    /// Forces the calibration.
    Q_INVOKABLE void zeroOffset();
    Q_INVOKABLE void restoreZeroOffsetToFactory();
    /// Makes vector `blockIndex` of the store the current vector (its eight properties, each
    /// with its signal); an index outside the store changes nothing.
    Q_INVOKABLE void getComputeVector3D(int blockIndex);
    /// The vector view's graph (its Scatter3D item) that the stored vectors are drawn into as
    /// arrows, null when the view goes. The arrows follow the store from then on.
    Q_INVOKABLE void setVectorGraph(QObject* graph);

    /// "<4 model digits>_<serial>_<yyyy-MM-dd_HH.mm.ss>_mapping.qrd.xml" in the default storage
    /// folder; "0000" without four digits in the model. Works without an instrument.
    QString ProposedRecordPath() const;
    /// "MappingParameters-<yyyy.MM.dd-HH.mm.ss>.xml" in the default storage folder.
    QString ProposedParametersPath() const;
    /// The replay delay `start` sets: one display period scaled by the chosen time warp (ms).
    int ReplayDelayMilliseconds() const;

    COperationMapping* Operation() const { return m_Operation.data(); }

signals:
    void BLastBlockChanged(double value);
    void dBLastBlockChanged(double value);
    void BPrimeLastBlockChanged(double value);
    void BxLastBlockChanged(double value);
    void ByLastBlockChanged(double value);
    void BzLastBlockChanged(double value);
    void OrientationChanged(COrientation* value);
    void PositionChanged(CPosition* value);
    void XStartChanged(double value);
    void XStopChanged(double value);
    void YStartChanged(double value);
    void YStopChanged(double value);
    void ZStartChanged(double value);
    void ZStopChanged(double value);
    void ScaleChanged(double value);
    void MaxScaleChanged(double value);
    void PosXChanged(double value);
    void PosYChanged(double value);
    void PosZChanged(double value);
    void QuatXChanged(double value);
    void QuatYChanged(double value);
    void QuatZChanged(double value);
    void QuatScalarChanged(double value);
    void LastAlarmStateChanged(CAlarm::AlarmState value);
    void LastAlarmAxisChanged(CAxis::AxisType value);
    void CommentOverAllChanged(QString value);
    void CommentBlockChanged(QString value);
    void SliderValueGraph3DChanged(double value);
    void CanAcceptNewMeasureChanged(bool value);
    void MaxVectorCountChanged(int value);
    void VectorCountChanged(int value);
    void ArrowCountsChanged();

    /// The vector store was emptied.
    void clear3DPlots();
    /// The vector store was rebuilt in one go (a load, a replay of the dataset): the view
    /// draws every stored vector again.
    void reload3DPlots();
    /// A vector was appended; the current vector properties hold it.
    void newVectorToPlot();
    /// The view shows only the vectors up to the current block.
    void setVisibleUntilChart();

public slots:
    QString GetHelpPageName() override;
    void OnPageActivated() override;
    void DisconnectAll() override;

    void OnNewMeasure(QSharedPointer<CMeasureBlockMapping> block);
    void OnOperationParameterUnitChanged();
    void OnDataSetCleared();
    void OnPlayingBackChanged(bool isPlayingBack);
    void OnMeasureParametersUnitChanged(CUnits::UnitType units);
    void OnMeasureParametersUncertaintyUnitChanged(CUnits::UnitType units);
    void OnAlarmAxisUnitChanged();
    void OnMappingFileLoaded();
    void OnMappingParmsSourceChanged();
    void OnMapperSourceCartesianXStartChanged(double value);
    void OnMapperSourceCartesianXStopChanged(double value);
    void OnMapperSourceCartesianYStartChanged(double value);
    void OnMapperSourceCartesianYStopChanged(double value);
    void OnMapperSourceCartesianZStartChanged(double value);
    void OnMapperSourceCartesianZStopChanged(double value);
    void OnDatasetLoaded();

private:
    CRecordingManagerMapping* RecordingManager() const;
    CDataSetMapping* DataSet() const;
    MappingXmlFile* MappingFile() const;
    QString StorageFolder() const;
    bool AskDataLoss() const;
    /// False while the Mapping box says why the source gives the mapper no position.
    bool SourceIsUsable() const;
    /// The dataset describes the operation's own settings again.
    void PointDataSetAtOperation();
    /// Ends a recording in progress (hold, pause or stop the run, stop the record).
    void StopRecording();

    void UpdateOrientationPosition(const CMeasureBlockMapping& block);
    void UpdateLastBlockValues(const CMeasureBlockMapping& block);
    /// Appends the block's vector to the store; `announce` emits `newVectorToPlot` (a batch
    /// announces itself once, with `reload3DPlots`).
    void UpdateVector3D(const CMeasureBlockMapping& block, bool announce);
    void CheckAlarm(const CMeasureBlockMapping& block);
    /// Grows the 3-D axis bounds so that they hold `position` (the view draws no arrow outside).
    void HoldInAxes(const CPosition& position);
    /// The six 3-D axis bounds, each with its signal.
    void SetAxisBounds(const CAxisBounds3D& bounds);
    void ReplayDataset(const CDataSetMapping::BlockQueue& blocks, bool useReplayIndex);
    void ResetDisplay(bool clearVectors);
    void ResetValues();
    void ApplyAlarmUnitsRule();
    void UpdateMaxVectorCount();
    /// Shows what the operation already holds when the view model is made over data or a run.
    void StartOverHeldData();
    /// Arrows shown while browsing: those up to the current block.
    int ArrowsUpToCurrentBlock() const;
    /// Hides the arrows after the current block (the vector view's own rule), then signals it.
    void ShowArrowsUpToCurrentBlock();

    CMeasurementParametersViewModel m_MeasurementParametersViewModel;
    CAlarmParametersMappingViewModel m_AlarmParametersViewModel;
    CMappingParametersViewModel m_MappingParametersViewModel;
    CMappingOperationDatasetViewModel m_DatasetViewModel;
    CReplayParametersViewModel m_ReplayParametersViewModel;

    double m_BLastBlock = 0.0;
    double m_dBLastBlock = 0.0;
    double m_BPrimeLastBlock = 0.0;
    double m_BxLastBlock = 0.0;
    double m_ByLastBlock = 0.0;
    double m_BzLastBlock = 0.0;
    COrientation m_Orientation;
    CPosition m_Position;
    double m_XStart = 0.0;
    double m_XStop = 1.0;
    double m_YStart = 0.0;
    double m_YStop = 1.0;
    double m_ZStart = 0.0;
    double m_ZStop = 1.0;
    CVector3DRecord m_Vector;  ///< the current vector
    double m_MaxScale = DBL_EPSILON;
    CAlarm::AlarmState m_LastAlarmState = CAlarm::Off;
    CAxis::AxisType m_LastAlarmAxis = CAxis::B;
    QString m_CommentOverAll;
    QString m_CommentBlock;
    double m_SliderValueGraph3D = kDefaultSliderValue;
    bool m_CanAcceptNewMeasure = false;
    int m_MaxVectorCount = 0;
    QPointer<COperationMapping> m_Operation;
    CUnits::UnitType m_OperationUnits = CUnits::UNKNOWN;  ///< the acquisition unit the data held was taken in
    bool m_RebuildVectors = false;
    CVectorStore m_Vectors3D;
    CArrowBatches m_Arrows;  ///< the store drawn in the vector view
    /// A new notice needs 2000 ms without an out-of-limit block, or a change of the alarm's
    /// state or component.
    CAlarmRearm m_Rearm{this};
    QList<QMetaObject::Connection> m_Connections;
};
