// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/parameters/CAlarmParametersRangeViewModel.h"

#include "app/shell/utils/PropertySetters.h"
#include "presentation/parameters/AlarmLimits.h"

namespace {

// Shows the stored alarm limits in the page's unit and writes edits back in that unit. Changes of
// the stored object and unit switches run through FollowStoredLimits, edits through WriteLimits;
// both raise m_Syncing, so the signals caused by one do not start the other. The list of
// components goes to the axis base, and its order is the order of the rows.
const QList<CAxis::AxisType> kAllAxes{CAxis::B, CAxis::BBprime, CAxis::Bx, CAxis::By, CAxis::Bz, CAxis::dB};

}  // namespace

CAlarmParametersRangeViewModel::CAlarmParametersRangeViewModel(COperation* operation, CAlarmParametersRange* stored,
                                                               QObject* parent)
    : CAlarmParametersAxisViewModel(operation, stored, kAllAxes, parent), m_Stored(stored)
{
    if (m_Stored) {
        setMinimum(m_Stored->GetMinimum());
        setMaximum(m_Stored->GetMaximum());
        setDisplayAlarmUnits(m_Stored->GetDisplayAlarmUnits());
        for (const char* property : {"Minimum", "Maximum", "DisplayAlarmUnits"}) {
            FollowStoredProperty(property, "FollowStoredLimits()");
        }
    }
    KeepConnection(connect(this, &CAlarmParametersRangeViewModel::MinimumChanged, this,
                           &CAlarmParametersRangeViewModel::OnMinimumChanged));
    KeepConnection(connect(this, &CAlarmParametersRangeViewModel::MaximumChanged, this,
                           &CAlarmParametersRangeViewModel::OnMaximumChanged));
}

CAlarmParametersRangeViewModel::~CAlarmParametersRangeViewModel() = default;

void CAlarmParametersRangeViewModel::setDisplayAlarmUnits(CUnits::UnitType value)
{
    // The unit is set before the limits are converted into it, and listeners get the limit signals
    // before the unit signal.
    m_DisplayAlarmUnits = value;
    FollowStoredLimits();
    emit DisplayAlarmUnitsChanged(m_DisplayAlarmUnits);
}

void CAlarmParametersRangeViewModel::setMinimum(double value)
{
    AssignOnChange(this, m_Minimum, value, &CAlarmParametersRangeViewModel::MinimumChanged);
}

void CAlarmParametersRangeViewModel::setMaximum(double value)
{
    AssignOnChange(this, m_Maximum, value, &CAlarmParametersRangeViewModel::MaximumChanged);
}

void CAlarmParametersRangeViewModel::FollowStoredLimits()
{
    if (!m_Stored || m_Syncing) {
        return;
    }
    const AlarmLimits::Range shown = AlarmLimits::In(*m_Stored, m_DisplayAlarmUnits);
    // Without the flag the first setter would write back a half-converted pair: when the page goes
    // from mT to µT with 0.04 to 1 mT stored, the minimum becomes 40 and WriteLimits would store
    // it beside the old maximum 1.
    m_Syncing = true;
    setMinimum(shown.minimum);
    setMaximum(shown.maximum);
    m_Syncing = false;
}

void CAlarmParametersRangeViewModel::OnMinimumChanged(double /*value*/) { WriteLimits(); }

void CAlarmParametersRangeViewModel::OnMaximumChanged(double /*value*/) { WriteLimits(); }

void CAlarmParametersRangeViewModel::WriteLimits()
{
    if (!m_Stored || m_Syncing) {
        return;
    }
    // The new unit is stored while the stored limits are still the old numbers. With a 1 mT
    // maximum stored and 500 entered in µT, an unguarded FollowStoredLimits would read 1 µT and
    // overwrite the 500 before it is stored.
    m_Syncing = true;
    // Without a unit of the page the limits are taken in the stored unit.
    if (m_DisplayAlarmUnits != CUnits::UNKNOWN && m_DisplayAlarmUnits != m_Stored->GetDisplayAlarmUnits()) {
        m_Stored->SetDisplayAlarmUnits(m_DisplayAlarmUnits);
    }
    m_Stored->SetMinimum(m_Minimum);
    m_Stored->SetMaximum(m_Maximum);
    m_Syncing = false;
}
