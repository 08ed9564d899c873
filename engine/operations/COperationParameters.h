// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "engine/mapping/CMappingParameters.h"
#include "engine/recording/CReplayParameters.h"
#include "types/parameters/CAlarmParametersAcAnalysis.h"
#include "types/parameters/CAlarmParametersMapping.h"
#include "types/parameters/CAlarmParametersMeter.h"
#include "types/parameters/CAlarmParametersSpectrum.h"
#include "types/parameters/CLimitsParameters.h"
#include "types/parameters/CMeasurementParameters.h"

/// Every setting the user edits on the pages of one operation. Each operation has a holder of
/// its own, so the two operations keep separate settings even for the same kind of object.
///
/// The objects are held by value (no parent) and live exactly as long as the holder; QML and
/// the parameter panels reach them through the constant pointer properties.
class COperationParameters : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CMeasurementParameters*     MeasurementParameters     READ GetMeasurementParameters     CONSTANT)
    Q_PROPERTY(CMappingParameters*         MappingParameters         READ GetMappingParameters         CONSTANT)
    Q_PROPERTY(CLimitsParameters*          LimitsParameters          READ GetLimitsParameters          CONSTANT)
    Q_PROPERTY(CReplayParameters*          ReplayParameters          READ GetReplayParameters          CONSTANT)
    Q_PROPERTY(CAlarmParametersMeter*      AlarmParametersMeter      READ GetAlarmParametersMeter      CONSTANT)
    Q_PROPERTY(CAlarmParametersSpectrum*   AlarmParametersSpectrum   READ GetAlarmParametersSpectrum   CONSTANT)
    Q_PROPERTY(CAlarmParametersAcAnalysis* AlarmParametersAcAnalysis READ GetAlarmParametersAcAnalysis CONSTANT)
    Q_PROPERTY(CAlarmParametersMapping*    AlarmParametersMapping    READ GetAlarmParametersMapping    CONSTANT)
    // clang-format on

public:
    explicit COperationParameters(QObject* parent = nullptr);
    ~COperationParameters() override;

    CMeasurementParameters* GetMeasurementParameters() { return &m_MeasurementParameters; }
    /// Not used by either operation's run; the mapping operation keeps its own.
    CMappingParameters* GetMappingParameters() { return &m_MappingParameters; }
    CLimitsParameters* GetLimitsParameters() { return &m_LimitsParameters; }
    CReplayParameters* GetReplayParameters() { return &m_ReplayParameters; }
    CAlarmParametersMeter* GetAlarmParametersMeter() { return &m_AlarmParametersMeter; }
    CAlarmParametersSpectrum* GetAlarmParametersSpectrum() { return &m_AlarmParametersSpectrum; }
    CAlarmParametersAcAnalysis* GetAlarmParametersAcAnalysis() { return &m_AlarmParametersAcAnalysis; }
    CAlarmParametersMapping* GetAlarmParametersMapping() { return &m_AlarmParametersMapping; }

private:
    // Declaration order is construction order; they are destroyed in reverse.
    CMeasurementParameters m_MeasurementParameters;
    CMappingParameters m_MappingParameters;
    CLimitsParameters m_LimitsParameters;
    CReplayParameters m_ReplayParameters;
    CAlarmParametersMeter m_AlarmParametersMeter;
    CAlarmParametersSpectrum m_AlarmParametersSpectrum;
    CAlarmParametersAcAnalysis m_AlarmParametersAcAnalysis;
    CAlarmParametersMapping m_AlarmParametersMapping;
};
