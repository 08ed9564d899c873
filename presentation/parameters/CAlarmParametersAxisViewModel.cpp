// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersAxisViewModel.h"

#include <QVariant>

#include "app/shell/utils/CUtils.h"
#include "app/shell/utils/PropertySetters.h"

// Adds the component choice to the alarm box: the rows are filled first, then the stored `Axis`
// picks the row, and the write-back is connected last. Afterwards a chosen row goes through
// SelectedAxisIndexChanged into the stored object, and the change signal of that object comes back
// through FollowStoredAxis, where the comparing setter ends the loop. Row i of the names belongs
// to entry i of m_Axis.
CAlarmParametersAxisViewModel::CAlarmParametersAxisViewModel(COperation* operation, QObject* stored,
                                                             const QList<CAxis::AxisType>& axes, QObject* parent)
    : CAlarmParametersViewModel(operation, stored, parent)
{
    for (const CAxis::AxisType axis : axes) {
        m_AxisNames << CUtils::AxisTypeToDisplayString(axis);
        m_Axis << axis;
    }
    if (StoredParameters() != nullptr) {
        const auto axis = StoredParameters()->property("Axis").value<CAxis::AxisType>();
        setSelectedAxisIndex(IndexOfText(m_AxisNames, CUtils::AxisTypeToDisplayString(axis)));
        FollowStoredProperty("Axis", "FollowStoredAxis()");
    }
    KeepConnection(connect(this, &CAlarmParametersAxisViewModel::SelectedAxisIndexChanged, this,
                           &CAlarmParametersAxisViewModel::OnSelectedAxisIndexChanged));
}

CAlarmParametersAxisViewModel::~CAlarmParametersAxisViewModel() = default;

void CAlarmParametersAxisViewModel::FollowStoredAxis()
{
    // A component that is not offered has no row and gives -1. With the rows B, B·B', Bx, By, Bz a
    // stored By selects row 3.
    const auto axis = StoredParameters()->property("Axis").value<CAxis::AxisType>();
    setSelectedAxisIndex(IndexOfText(m_AxisNames, CUtils::AxisTypeToDisplayString(axis)));
}

void CAlarmParametersAxisViewModel::setAxis(const QList<CAxis::AxisType>& value)
{
    AssignOnChange(this, m_Axis, value, &CAlarmParametersAxisViewModel::AxisChanged);
}

void CAlarmParametersAxisViewModel::setAxisNames(const QStringList& value)
{
    AssignOnChange(this, m_AxisNames, value, &CAlarmParametersAxisViewModel::AxisNamesChanged);
}

void CAlarmParametersAxisViewModel::setSelectedAxisIndex(int value)
{
    AssignOnChange(this, m_SelectedAxisIndex, value, &CAlarmParametersAxisViewModel::SelectedAxisIndexChanged);
}

void CAlarmParametersAxisViewModel::OnSelectedAxisIndexChanged(int index)
{
    // Index -1 writes nothing, so a stored component outside the offered ones stays as it is.
    if (StoredParameters() == nullptr || index < 0 || index >= m_Axis.size()) {
        return;
    }
    StoredParameters()->setProperty("Axis", QVariant::fromValue(m_Axis.at(index)));
}
