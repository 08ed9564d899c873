// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersViewModel.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QVariant>

#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"
#include "engine/operations/COperation.h"

// Keeps the selected alarm state and the `State` property of the stored object equal in both
// directions, reading and writing by property name, so a QObject with such a property is enough.
// The constructor fills the state rows, selects the stored one, follows its changes and connects
// the write-back last. Derived classes add their own properties in the same order through
// FollowStoredProperty and KeepConnection.
CAlarmParametersViewModel::CAlarmParametersViewModel(COperation* operation, QObject* stored, QObject* parent)
    : QObject(parent), m_Operation(operation), m_Stored(stored)
{
    for (const CAlarm::AlarmState state :
         {CAlarm::Off, CAlarm::Notification, CAlarm::Audio, CAlarm::FlagNotification}) {
        m_StateNames << CUtils::AlarmStateToString(state);
        m_States << state;
    }
    if (m_Stored) {
        const auto state = m_Stored->property("State").value<CAlarm::AlarmState>();
        setSelectedStateIndex(IndexOfText(m_StateNames, CUtils::AlarmStateToString(state)));
        FollowStoredProperty("State", "FollowStoredState()");
    }
    KeepConnection(connect(this, &CAlarmParametersViewModel::SelectedStateIndexChanged, this,
                           &CAlarmParametersViewModel::OnSelectedStateIndexChanged));
}

CAlarmParametersViewModel::~CAlarmParametersViewModel()
{
    // The one list also holds the connections made by derived classes, so they need no
    // disconnecting of their own.
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
}

void CAlarmParametersViewModel::FollowStoredProperty(const char* property, const char* slot)
{
    if (!m_Stored) {
        return;
    }
    const QMetaObject* stored = m_Stored->metaObject();
    const int propertyIndex = stored->indexOfProperty(property);
    // During construction metaObject() knows only the slots of the class whose constructor is
    // running and of its bases. Each class must therefore register its own slots from its own
    // constructor.
    const int slotIndex = metaObject()->indexOfSlot(slot);
    Q_ASSERT(propertyIndex >= 0 && slotIndex >= 0);
    // With assertions off, a misspelt name connects nothing, and the box then does not follow that
    // property.
    if (propertyIndex < 0 || slotIndex < 0) {
        return;
    }
    KeepConnection(connect(m_Stored.data(), stored->property(propertyIndex).notifySignal(), this,
                           metaObject()->method(slotIndex)));
}

void CAlarmParametersViewModel::FollowStoredState()
{
    // The stored state already is the one shown; the write-back this starts changes nothing.
    const auto state = m_Stored->property("State").value<CAlarm::AlarmState>();
    setSelectedStateIndex(IndexOfText(m_StateNames, CUtils::AlarmStateToString(state)));
}

void CAlarmParametersViewModel::setStates(const QList<CAlarm::AlarmState>& value)
{
    AssignOnChange(this, m_States, value, &CAlarmParametersViewModel::StatesChanged);
}

void CAlarmParametersViewModel::setStateNames(const QStringList& value)
{
    AssignOnChange(this, m_StateNames, value, &CAlarmParametersViewModel::StateNamesChanged);
}

void CAlarmParametersViewModel::setSelectedStateIndex(int value)
{
    AssignOnChange(this, m_SelectedStateIndex, value, &CAlarmParametersViewModel::SelectedStateIndexChanged);
}

void CAlarmParametersViewModel::setFlagNotification(bool value)
{
    AssignAndEmit(this, m_FlagNotification, value, &CAlarmParametersViewModel::FlagNotificationChanged);
}

void CAlarmParametersViewModel::OnSelectedStateIndexChanged(int index)
{
    if (!m_Stored || index < 0 || index >= m_States.size()) {
        return;
    }
    // The row is looked up in m_States, not in the texts: with the constructor's order index 2
    // stores Audio. m_States and m_StateNames must keep the same order.
    m_Stored->setProperty("State", QVariant::fromValue(m_States.at(index)));
}
