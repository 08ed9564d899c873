// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

class CPosition;

/// The ranges of the three axes of the Mapping page's vector view. The view draws no arrow whose
/// position lies outside its axes, so the ranges are grown to hold every position shown. A range
/// never reaches an axis empty: a stop that does not lie above its start reads as start + 1.
class CAxisBounds3D
{
public:
    enum Axis
    {
        X = 0,
        Y = 1,
        Z = 2
    };

    /// Holds nothing yet; the first position held sets all three ranges.
    CAxisBounds3D();
    /// The ranges (start, stop) of X, Y and Z as the axes read them.
    CAxisBounds3D(double xStart, double xStop, double yStart, double yStop, double zStart, double zStop);

    /// Widens the ranges just enough to hold `position`.
    void Hold(const CPosition& position);
    /// Whether `position` lies within the three ranges as they read.
    bool Holds(const CPosition& position) const;

    double Start(Axis axis) const;
    /// The stop of `axis`, start + 1 when the range is empty or a single point.
    double Stop(Axis axis) const;

    /// `stop`, or `start` + 1 when `stop` does not lie above `start`.
    static double WidenedStop(double start, double stop);

private:
    std::array<double, 3> m_Start;
    std::array<double, 3> m_Stop;
};
