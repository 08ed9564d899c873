// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include "engine/operations/COperationParameters.h"
#include "types/core/CTrigger.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CTriggerPlugin.h"

class CDataset;
class CInstrumentSupervisor;
class CPluginsManager;
class CRecordingManager;
class QDomElement;
class QXmlStreamWriter;

/// What the measure and the mapping operation share: the name, the run flag, the parameter
/// objects with their parameter file, the start and stop of a run with its trigger plug-in,
/// and the virtual operations through which the manager and the page view models drive either
/// operation without knowing which it is.
///
/// The operation never keeps the instrument: every call that needs it takes a strong reference
/// from the supervisor for that call only and does nothing instrument-related without one.
/// GUI thread only.
class COperation : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString               Name                READ GetName                WRITE SetName              NOTIFY NameChanged)
    Q_PROPERTY(bool                  SessionInProgress   READ GetSessionInProgress   WRITE SetSessionInProgress NOTIFY SessionInProgressChanged)
    Q_PROPERTY(COperationParameters* OperationParameters READ GetOperationParameters CONSTANT)
    Q_PROPERTY(CInstrument*          Instrument          READ GetInstrument          CONSTANT)
    // clang-format on

public:
    /// `supervisor` and `pluginsManager` are not owned and must outlive the operation.
    COperation(CInstrumentSupervisor* supervisor, CPluginsManager* pluginsManager, QObject* parent = nullptr);
    ~COperation() override;

    QString GetName() const { return m_Name; }
    void SetName(const QString& value);
    bool GetSessionInProgress() const { return m_SessionInProgress; }
    void SetSessionInProgress(bool value);
    COperationParameters* GetOperationParameters() { return &m_OperationParameters; }
    /// The active instrument at the moment of reading, null when there is none. The pointer is
    /// for the caller's current statement only (QML bindings re-read it).
    CInstrument* GetInstrument() const;
    CInstrumentSupervisor* GetInstrumentSupervisor() const { return m_InstrumentSupervisor; }

    /// Shortcut to the acquisition settings inside the parameter holder.
    CMeasurementParameters* MeasurementParameters() { return m_OperationParameters.GetMeasurementParameters(); }

    /// Reads a parameter file the user chose; true when it was read (false leaves every value
    /// as it was, except after a fault inside the elements, see the source). A file that is
    /// missing returns false silently; any other fault is logged as a warning with its reason.
    bool LoadParameters(const QString& path);
    /// `LoadParameters` on the application-data folder joined with `fileName`.
    bool LoadParametersFile(const QString& fileName);
    /// Writes the parameter file at `path`; false when it could not be written, which keeps
    /// the previous file and is logged as a warning with the reason.
    bool SaveParameters(const QString& path);
    /// Creates the application-data folder when needed, then `SaveParameters` there.
    bool SaveParametersFile(const QString& fileName);
    /// Why the last LoadParameters or SaveParameters failed, for the user's message box.
    const QString& LastParametersFileError() const { return m_LastParametersFileError; }

    /// In the EXTERNAL trigger mode, starts the selected trigger plug-in (or warns that none is
    /// set); in every other mode nothing.
    void StartTriggerPlugin();
    /// Stops the trigger plug-in that `StartTriggerPlugin` started, even if the selection or the
    /// mode has changed since; nothing when none was started.
    void StopTriggerPlugin();

    /// The trigger plug-in that is running because of this operation, or null.
    CTriggerPlugin* GetStartedTriggerPlugin() const { return m_StartedTriggerPlugin.data(); }

signals:
    void NameChanged(QString value);
    void SessionInProgressChanged(bool value);
    /// The measurement section of a parameter file has been read.
    void OnLoadMeasParametersDone();

public slots:
    virtual quint64 GetMaxMeasurementCount() = 0;
    /// Loads the operation's own parameter file (or its defaults) and connects the active
    /// instrument's blocks.
    virtual void Activate() = 0;
    /// Saves the operation's own parameter file and disconnects the instrument's blocks.
    virtual void Deactivate() = 0;
    virtual void StartSession();
    virtual void StopSession();
    /// Leaves the recording manager holding with nothing recorded, loaded, played or unsaved,
    /// no comments, and its dataset empty (which also cancels a pending end of replay).
    virtual void ResetSession();
    /// The recording manager's `HasUnsavedData`.
    virtual bool HasUnsavedData();
    /// The recording manager's `IsDataSetEmpty`.
    virtual bool IsDataSetEmpty();
    /// The plug-in manager's trigger plug-ins; null without a plug-in manager.
    virtual const QList<CTriggerPlugin*>* GetTriggerPlugins();
    /// The operation's own sections of the parameter file, inside the root element.
    virtual void WriteOperationParameters(QXmlStreamWriter& writer) = 0;
    virtual void ReadOperationParameters(const QDomElement& element) = 0;

protected:
    /// Acquisition settings an operation starts with when its own parameter file cannot be read.
    struct AcquisitionDefaults
    {
        double acquisitionRate;
        double displayRate;
        int averaging;
        CTrigger::TriggerMode triggerMode;
        bool adcUnitOff;  ///< also switches the ADC-unit display off
    };
    /// `LoadParametersFile(fileName)`, or `defaults` applied in one configuration when the file
    /// cannot be read.
    void LoadParametersFileOrDefaults(const QString& fileName, const AcquisitionDefaults& defaults);
    /// Makes the measurement and display unit one that the active instrument offers (its first
    /// one when the held unit is not), so that no page shows values without a unit.
    void SelectInstrumentUnit();
    /// The operation's own recording manager.
    virtual CRecordingManager* Recording() = 0;
    CPluginsManager* PluginsManager() const { return m_PluginsManager; }

    /// Strong reference to the active instrument for the length of one call, or null.
    QSharedPointer<CInstrument> ActiveInstrument() const;

    /// Connects the active instrument's blocks to `slot` (automatic and unique, so a driver may
    /// emit from its own thread and activating twice never delivers a block twice). An
    /// instrument connected earlier and no longer active is disconnected first.
    template <typename T>
    void ConnectInstrumentBlocks(T* receiver, void (T::*slot)(QSharedPointer<CMeasureBlock>))
    {
        const QSharedPointer<CInstrument> instrument = ActiveInstrument();
        if (m_BlockSource && m_BlockSource != instrument.data()) {
            DisconnectInstrumentBlocks();
        }
        m_ReceivesBlocks = true;
        if (instrument) {
            connect(instrument.data(), &CInstrument::OnNewMeasureBlock, receiver, slot, Qt::UniqueConnection);
            m_BlockSource = instrument.data();
        }
    }
    /// Disconnects the blocks of the instrument connected last and of the active instrument.
    void DisconnectInstrumentBlocks();
    /// False from deactivation on. A block a driver thread queued before the disconnection is
    /// still delivered afterwards; the operation drops it, so an inactive operation's dataset
    /// stays as the switch left it.
    bool ReceivesBlocks() const { return m_ReceivesBlocks; }
    /// False for a block the instrument says it took in another unit than the one in force: a
    /// block still in flight when the unit changed. Such a block is neither recorded nor shown.
    /// A block that names no unit is taken to be in the unit in force.
    bool IsInUnitInForce(const CMeasureBlock& block);

private:
    void WriteParameters(QXmlStreamWriter& writer);
    void ReadMeasurementParameters(const QDomElement& section, CInstrument* instrument);
    void ReadLimitsParameters(const QDomElement& section);

    QString m_Name;
    QString m_LastParametersFileError;
    bool m_SessionInProgress = false;
    COperationParameters m_OperationParameters;
    CInstrumentSupervisor* m_InstrumentSupervisor = nullptr;
    CPluginsManager* m_PluginsManager = nullptr;
    QPointer<CTriggerPlugin> m_StartedTriggerPlugin;
    QPointer<CInstrument> m_BlockSource;  ///< the instrument whose blocks reach this operation
    bool m_ReceivesBlocks = false;
};
