// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/core/CFieldIntensityResult.h"

#include <limits>

// Stores the values of one sample and announces them through change signals. The seven flux
// setters store and then emit without comparing, so a repeated reading still reaches the
// listeners; the temperature setter alone filters repeats. The converted uncertainty starts as
// NaN, so it can't be mistaken for a real 0.
CFieldIntensityResult::CFieldIntensityResult(QObject* parent)
    : CTimestampableResult(parent), m_dBConverted(std::numeric_limits<tFlux>::quiet_NaN())
{
}

CFieldIntensityResult::~CFieldIntensityResult() = default;

void CFieldIntensityResult::SetBx(tFlux value)
{
    m_Bx = value;
    emit BxChanged(m_Bx);
}

void CFieldIntensityResult::SetBy(tFlux value)
{
    m_By = value;
    emit ByChanged(m_By);
}

void CFieldIntensityResult::SetBz(tFlux value)
{
    m_Bz = value;
    emit BzChanged(m_Bz);
}

void CFieldIntensityResult::SetB(tFlux value)
{
    m_B = value;
    emit BChanged(m_B);
}

void CFieldIntensityResult::SetdB(tFlux value)
{
    m_dB = value;
    emit dBChanged(m_dB);
}

void CFieldIntensityResult::SetBBprime(tFlux value)
{
    m_BBprime = value;
    emit BBprimeChanged(m_BBprime);
}

void CFieldIntensityResult::SetdBConverted(tFlux value)
{
    m_dBConverted = value;
    emit dBConvertedChanged(m_dBConverted);
}

void CFieldIntensityResult::SetTemperature(quint16 value)
{
    // The member starts at 0, so a first write of 0 emits nothing; going from 0 to 25 emits once,
    // a second 25 not at all.
    if (value == m_Temperature) {
        return;
    }
    m_Temperature = value;
    emit TemperatureChanged(m_Temperature);
}
