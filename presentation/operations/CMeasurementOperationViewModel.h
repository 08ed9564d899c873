// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include "engine/operations/COperationMeasure.h"
#include "presentation/operations/COperationViewModel.h"
#include "presentation/parameters/CReplayParametersViewModel.h"

/// Base of the Meter, Spectrum and AC-analysis page view models: the commands of the record,
/// replay and file bar they share (hold, resume, record, stop, end, playback, step, load,
/// save, parameter files, zero offset), run on the measure operation and its recording
/// manager, and the units shown, which follow the acquisition settings or a loaded file.
///
/// Every question and file dialog goes through the dialog provider; the time stamps of the
/// proposed names and of a recording come from the program's clock. None of the commands
/// needs an active instrument to be safe: without one, `record` names no instrument and the
/// zero-offset commands do nothing. GUI thread only.
class CMeasurementOperationViewModel : public COperationViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CReplayParametersViewModel* ReplayParametersViewModel READ ReplayParametersViewModel CONSTANT)
    Q_PROPERTY(QString                     CommentOverAll            READ CommentOverAll            WRITE setCommentOverAll NOTIFY CommentOverAllChanged)
    // clang-format on

public:
    /// `operation` is the measure operation (not owned; it outlives every page view model).
    /// Anything else, or null, gives a view model whose commands do nothing.
    CMeasurementOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CMeasurementOperationViewModel() override;

    CReplayParametersViewModel* ReplayParametersViewModel() { return &m_ReplayParametersViewModel; }
    QString CommentOverAll() const { return m_CommentOverAll; }
    void setCommentOverAll(const QString& value);  // compares first

    Q_INVOKABLE void hold();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void record();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void end();
    Q_INVOKABLE void start();
    Q_INVOKABLE void step();
    Q_INVOKABLE void playback();
    Q_INVOKABLE void load();
    Q_INVOKABLE void save();
    /// Refused while recording (the box's button is disabled then).
    Q_INVOKABLE void loadParameters();
    Q_INVOKABLE void saveParameters();
    Q_INVOKABLE void zeroOffset(bool forceCalibration);
    Q_INVOKABLE void zeroOffset();
    Q_INVOKABLE void restoreZeroOffsetToFactory();

    /// The name `save` proposes: "<4 model digits>_<serial>_<yyyy-MM-dd_HH.mm.ss>_measurement.qrd.xml"
    /// in the default storage folder; "0000" without four digits in the model, the serial
    /// number stripped of path separators and "..". Works without an instrument.
    QString ProposedRecordPath() const;
    /// "MeasurementParameters-<yyyy.MM.dd-HH.mm.ss>.xml" in the default storage folder.
    QString ProposedParametersPath() const;

    COperationMeasure* Operation() const { return m_Operation.data(); }

public slots:
    void OnMeasureParametersUnitChanged(CUnits::UnitType units);
    void OnMeasureParametersUncertaintyUnitChanged(CUnits::UnitType units);

signals:
    void CommentOverAllChanged(QString value);

protected:
    CRecordingManagerMeasure* RecordingManager() const;
    CDataSetMeasurement* DataSet() const;
    /// The folder the file dialogs start in (the setting DefaultStoragePath).
    QString StorageFolder() const;

private:
    bool AskDataLoss() const;
    /// The dataset describes the operation's own settings again.
    void PointDataSetAtOperation();
    /// Ends a recording in progress (hold, pause or stop the run, stop the record).
    void StopRecording();
    /// The part of `stop` after a replay was stopped.
    void ShowUnitsOfOperation();

    CReplayParametersViewModel m_ReplayParametersViewModel;
    QString m_CommentOverAll;
    QPointer<COperationMeasure> m_Operation;
    QList<QMetaObject::Connection> m_Connections;
};
