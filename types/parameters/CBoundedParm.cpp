// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/parameters/CBoundedParm.h"

// Stores three independent numbers and announces each write, even an unchanged one; no setter
// checks that minimum, default and maximum are in order.
CBoundedParm::CBoundedParm(QObject* parent) : QObject(parent) {}

CBoundedParm::~CBoundedParm() = default;

void CBoundedParm::SetMin(double value)
{
    m_Min = value;
    emit MinChanged(m_Min);
}

void CBoundedParm::SetMax(double value)
{
    m_Max = value;
    emit MaxChanged(m_Max);
}

void CBoundedParm::SetDefault(double value)
{
    m_Default = value;
    emit DefaultChanged(m_Default);
}
