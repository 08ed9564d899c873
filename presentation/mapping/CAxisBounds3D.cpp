// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/mapping/CAxisBounds3D.h"

#include <algorithm>
#include <limits>

#include "types/core/CPosition.h"

namespace {

// Keeps a start and a stop per axis and grows them to take in positions. Hold works on the raw
// stored values, while Stop and Holds read the stop through WidenedStop, so a range built from one
// point reads as one unit wide although it is stored as a point.
std::array<double, 3> Coordinates(const CPosition& position)
{
    return {position.GetX(), position.GetY(), position.GetZ()};
}

}  // namespace

CAxisBounds3D::CAxisBounds3D()
{
    // The inverted infinities let the first position win both min and max: holding x = 3 stores 3
    // to 3, which Stop reads as 4.
    m_Start.fill(std::numeric_limits<double>::infinity());
    m_Stop.fill(-std::numeric_limits<double>::infinity());
}

CAxisBounds3D::CAxisBounds3D(double xStart, double xStop, double yStart, double yStop, double zStart, double zStop)
    : m_Start{xStart, yStart, zStart},
      m_Stop{WidenedStop(xStart, xStop), WidenedStop(yStart, yStop), WidenedStop(zStart, zStop)}
{
}

void CAxisBounds3D::Hold(const CPosition& position)
{
    const std::array<double, 3> coordinates = Coordinates(position);
    for (std::size_t axis = 0; axis < coordinates.size(); ++axis) {
        m_Start[axis] = std::min(m_Start[axis], coordinates[axis]);
        m_Stop[axis] = std::max(m_Stop[axis], coordinates[axis]);
    }
}

bool CAxisBounds3D::Holds(const CPosition& position) const
{
    const std::array<double, 3> coordinates = Coordinates(position);
    for (int axis = X; axis <= Z; ++axis) {
        const double value = coordinates[static_cast<std::size_t>(axis)];
        // Written as a negated test so that a NaN coordinate counts as outside.
        if (!(value >= Start(static_cast<Axis>(axis)) && value <= Stop(static_cast<Axis>(axis)))) {
            return false;
        }
    }
    return true;
}

double CAxisBounds3D::Start(Axis axis) const { return m_Start[static_cast<std::size_t>(axis)]; }

double CAxisBounds3D::Stop(Axis axis) const
{
    return WidenedStop(m_Start[static_cast<std::size_t>(axis)], m_Stop[static_cast<std::size_t>(axis)]);
}

double CAxisBounds3D::WidenedStop(double start, double stop) { return stop > start ? stop : start + 1.0; }
