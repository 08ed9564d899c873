// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>

#include "engine/limits/CLimitsFileOwner.h"
#include "engine/limits/LimitsXmlFile.h"
#include "engine/operations/COperation.h"
#include "engine/recording/CRecordingManagerMeasure.h"

class CMeasureBlock;
class CPluginsManager;
class CSettings;

/// The operation "MeterSpectrumAc" behind the Meter, Spectrum and AC-analysis pages: blocks of
/// the active instrument go into the recording manager and on to the page as `NewMeasure`;
/// replayed blocks take the same signal. It also holds the exposure-limits file the Spectrum
/// and AC-analysis pages compare with.
class COperationMeasure : public COperation, public CLimitsFileOwner
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CRecordingManagerMeasure* RecordingManager READ GetRecordingManager CONSTANT)
    Q_PROPERTY(LimitsXmlFile*            LimitsFile       READ GetLimitsFile       CONSTANT)
    Q_PROPERTY(bool                      LimitsFileLoaded READ GetLimitsFileLoaded WRITE SetLimitsFileLoaded NOTIFY LimitsFileLoadedChanged)
    // clang-format on

public:
    /// Default acquisition settings when the operation's own file cannot be read.
    static constexpr double kDefaultAcquisitionRate = 20.0;
    static constexpr double kDefaultDisplayRate = 10.0;
    static constexpr int kDefaultAveraging = 10;

    /// None of the three is owned; all outlive the operation.
    COperationMeasure(CSettings* settings, CPluginsManager* pluginsManager, CInstrumentSupervisor* supervisor,
                      QObject* parent = nullptr);
    ~COperationMeasure() override;

    CRecordingManagerMeasure* GetRecordingManager() { return &m_RecordingManager; }
    LimitsXmlFile* GetLimitsFile() { return &m_LimitsFile; }
    bool GetLimitsFileLoaded() const { return m_LimitsFileLoaded; }
    void SetLimitsFileLoaded(bool value);

    Q_INVOKABLE void clearLimitsFile();
    Q_INVOKABLE int getLimitsCount() const;
    /// Band `index`'s upper frequency (Hz); 0.0 for an index outside the bands.
    Q_INVOKABLE double getFrequency(int index) const;
    /// The active instrument's highest settable frequency, or -1.0 without an instrument.
    Q_INVOKABLE double getMaxFrequency() const;
    /// Band `index`'s limit in the display unit; 0.0 for an index outside the bands.
    Q_INVOKABLE double getExposure(int index) const;

    // CLimitsFileOwner
    CMeasurementParameters* LimitsOwnerMeasurementParameters() override;
    CLimitsParameters* LimitsOwnerLimitsParameters() override;
    bool LimitsOwnerFileLoaded() const override;
    void SetLimitsOwnerFileLoaded(bool loaded) override;

signals:
    void LimitsFileLoadedChanged(bool value);
    void NewMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock);

public slots:
    void OnNewMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock);
    void OnReplayMeasure(QSharedPointer<CMeasureBlock> pMeasureBlock);
    void OnLimitsFilePathChanged();

    quint64 GetMaxMeasurementCount() override;
    void Activate() override;
    void Deactivate() override;
    void WriteOperationParameters(QXmlStreamWriter& writer) override;
    void ReadOperationParameters(const QDomElement& element) override;

protected:
    CRecordingManager* Recording() override { return &m_RecordingManager; }

private:
    CRecordingManagerMeasure m_RecordingManager;
    LimitsXmlFile m_LimitsFile;
    bool m_LimitsFileLoaded = false;
    CSettings* m_Settings = nullptr;
};
