// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/COrientation.h"

// Keeps three angles and signals each setter call; values are neither clamped nor wrapped, so 370
// stays 370.
COrientation::COrientation(QObject* parent) : QObject(parent) {}

COrientation::~COrientation() = default;

// QObject can't be copied, so the base is built fresh: the source's connections and object name
// aren't carried over.
COrientation::COrientation(const COrientation& other)
    : QObject(nullptr), m_Roll(other.m_Roll), m_Pitch(other.m_Pitch), m_Yaw(other.m_Yaw)
{
}

// The target keeps its own parent and connections.
COrientation& COrientation::operator=(const COrientation& other)
{
    m_Roll = other.m_Roll;
    m_Pitch = other.m_Pitch;
    m_Yaw = other.m_Yaw;
    return *this;
}

void COrientation::SetRoll(double value)
{
    m_Roll = value;
    emit RollChanged(m_Roll);
}

void COrientation::SetPitch(double value)
{
    m_Pitch = value;
    emit PitchChanged(m_Pitch);
}

void COrientation::SetYaw(double value)
{
    m_Yaw = value;
    emit YawChanged(m_Yaw);
}
