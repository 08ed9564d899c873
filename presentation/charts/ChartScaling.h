// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The "nice" axis arithmetic of the charts: steps of 1, 2 or 5 times a power of ten.
namespace ChartScaling {

/// Tick count a Y range aims at; a range never gets more.
constexpr int kMaxTicks = 11;

/// The nice step near `x`: rounded (ceiling false: below 1.5 gives 1, below 3 gives 2, below 7
/// gives 5, else 10) or raised (ceiling true: at most 1, 2, 5, else 10), times the power of ten
/// of `x`. A value that is not a positive finite number gives 0.
double NiceNumber(bool ceiling, double x);

struct NiceRange
{
    double min = 0.0;
    double max = 0.0;
    int ticks = 0;
};

/// A range covering yMin .. yMax whose ends and ticks fall on a nice step, with at most
/// kMaxTicks ticks. The step is derived from the span alone, so the same input always gives the
/// same range. A zero span is widened around its value first. `valid` is false (and the range
/// left empty) when either bound is not finite.
NiceRange NiceRangeFor(double yMin, double yMax, bool* valid);

}  // namespace ChartScaling
