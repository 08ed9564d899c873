// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "engine/operations/COperation.h"
#include "types/core/CAlarm.h"

/// Shared base of the alarm view models behind the "Alarm" box: the alarm states with their
/// texts, the selected one, and the page's out-of-limit flag. A chosen index is written into
/// the `State` of the operation's alarm-parameters object of the page; an index outside the
/// list writes nothing.
///
/// Each level of the family reads the stored values first and connects its own write-backs
/// last, so building a view model writes nothing into the operation. The box follows every
/// change of the stored object (a parameter file loaded, another view model's edit), so it
/// never shows other settings than those checked. GUI thread only.
class CAlarmParametersViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QList<CAlarm::AlarmState> States             READ States             WRITE setStates             NOTIFY StatesChanged)
    Q_PROPERTY(QStringList               StateNames         READ StateNames         WRITE setStateNames         NOTIFY StateNamesChanged)
    Q_PROPERTY(int                       SelectedStateIndex READ SelectedStateIndex WRITE setSelectedStateIndex NOTIFY SelectedStateIndexChanged)
    Q_PROPERTY(bool                      FlagNotification   READ FlagNotification   WRITE setFlagNotification   NOTIFY FlagNotificationChanged)
    // clang-format on

public:
    ~CAlarmParametersViewModel() override;

    QList<CAlarm::AlarmState> States() const { return m_States; }
    QStringList StateNames() const { return m_StateNames; }
    int SelectedStateIndex() const { return m_SelectedStateIndex; }
    bool FlagNotification() const { return m_FlagNotification; }
    // Compare first.
    void setStates(const QList<CAlarm::AlarmState>& value);
    void setStateNames(const QStringList& value);
    void setSelectedStateIndex(int value);
    /// Assigns and emits on every write: the alarm check raises and clears it per block.
    void setFlagNotification(bool value);

    /// The operation's alarm-parameters object this view model edits (not owned).
    QObject* StoredParameters() const { return m_Stored.data(); }

signals:
    void StatesChanged(QList<CAlarm::AlarmState> value);
    void StateNamesChanged(QStringList value);
    void SelectedStateIndexChanged(int value);
    void FlagNotificationChanged(bool value);

public slots:
    void OnSelectedStateIndexChanged(int index);

protected:
    /// `stored` is one of the alarm-parameters objects of `operation`'s parameters; it must
    /// have a `State` property. Neither is owned. Null makes an inert view model.
    CAlarmParametersViewModel(COperation* operation, QObject* stored, QObject* parent);

    COperation* Operation() const { return m_Operation.data(); }
    /// Keeps `connection` to be broken by the destructor.
    void KeepConnection(const QMetaObject::Connection& connection) { m_Connections << connection; }
    /// The position of `text` in `names`, -1 when absent.
    static int IndexOfText(const QStringList& names, const QString& text) { return names.indexOf(text); }
    /// Connects the change signal of the stored object's `property` to this object's `slot`
    /// (a normalised signature without arguments, e.g. "FollowStoredState()"); kept like the
    /// other connections.
    void FollowStoredProperty(const char* property, const char* slot);

private slots:
    void FollowStoredState();

private:
    QList<CAlarm::AlarmState> m_States;
    QStringList m_StateNames;
    int m_SelectedStateIndex = -1;
    bool m_FlagNotification = false;
    QPointer<COperation> m_Operation;
    QPointer<QObject> m_Stored;
    QList<QMetaObject::Connection> m_Connections;
};
