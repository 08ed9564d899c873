// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/charts/ChartScaling.h"

#include <algorithm>
#include <cmath>

namespace ChartScaling {

namespace {

double NextNiceStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double factor = std::round(step / power);
    if (factor < 1.5) {
        return 2.0 * power;
    }
    if (factor < 3.5) {
        return 5.0 * power;
    }
    return 10.0 * power;
}

}  // namespace

double NiceNumber(bool ceiling, double x)
{
    if (!(x > 0.0) || !std::isfinite(x)) {
        return 0.0;
    }
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double fraction = x / power;
    double factor = 10.0;
    if (ceiling) {
        if (fraction <= 1.0) {
            factor = 1.0;
        } else if (fraction <= 2.0) {
            factor = 2.0;
        } else if (fraction <= 5.0) {
            factor = 5.0;
        }
    } else {
        if (fraction < 1.5) {
            factor = 1.0;
        } else if (fraction < 3.0) {
            factor = 2.0;
        } else if (fraction < 7.0) {
            factor = 5.0;
        }
    }
    return factor * power;
}

NiceRange NiceRangeFor(double yMin, double yMax, bool* valid)
{
    NiceRange range;
    if (!std::isfinite(yMin) || !std::isfinite(yMax)) {
        if (valid) {
            *valid = false;
        }
        return range;
    }
    if (yMax < yMin) {
        std::swap(yMin, yMax);
    }
    // A span lost in the rounding of its values has no step of its own: widen it around its
    // middle by a tenth of the value (or by 1 around zero).
    const double middle = 0.5 * (yMin + yMax);
    const double magnitude = std::max(std::fabs(yMin), std::fabs(yMax));
    if (yMax - yMin <= magnitude * 1e-6) {
        const double half = magnitude > 0.0 ? magnitude * 0.1 : 1.0;
        yMin = middle - half;
        yMax = middle + half;
    }
    double step = NiceNumber(false, (yMax - yMin) / (kMaxTicks - 1));
    double lo = std::floor(yMin / step);
    double hi = std::ceil(yMax / step);
    // Too many ticks: take the next nice step (1 -> 2 -> 5 -> 10) until they fit, so that the
    // ticks stay on nice values whatever the count.
    while (hi - lo + 1.0 > kMaxTicks) {
        step = NextNiceStep(step);
        lo = std::floor(yMin / step);
        hi = std::ceil(yMax / step);
    }
    range.min = lo * step;
    range.max = hi * step;
    range.ticks = static_cast<int>(hi - lo) + 1;
    if (valid) {
        *valid = true;
    }
    return range;
}

}  // namespace ChartScaling
