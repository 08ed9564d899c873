// SPDX-License-Identifier: GPL-3.0-or-later
// Label formats and smallest ranges of the chart axes, chosen by the span shown.
.pragma library

// The X axis of the time-series charts: [format, smallest range, rounding steps per unit].
function timeAxis(span) {
    if (span <= 0.1)
        return ["%.4f", 0.001, 10000]
    if (span <= 1)
        return ["%.3f", 0.01, 1000]
    if (span <= 10)
        return ["%.2f", 0.01, 100]
    if (span <= 100)
        return ["%.1f", 0.1, 10]
    return ["%.0f", 0.1, 1]
}

// The Y axis of the time-series charts: [format, smallest range].
function valueAxis(min, max) {
    var span = max - min
    if (Math.max(Math.abs(min), Math.abs(max)) > 1000) {
        if (span < 0.01)
            return ["%.7E", 1e-6]
        if (span < 1)
            return ["%.6E", 1e-5]
        if (span < 10)
            return ["%.5E", 1e-4]
        if (span < 100)
            return ["%.4E", 1e-3]
        return ["%.3E", 1e-2]
    }
    if (span < 0.0001)
        return ["%.7f", 1e-6]
    if (span < 0.001)
        return ["%.6f", 1e-5]
    if (span < 0.01)
        return ["%.5f", 1e-4]
    if (span < 1)
        return ["%.4f", 1e-3]
    if (span < 10)
        return ["%.3f", 1e-2]
    if (span < 100)
        return ["%.2f", 1e-1]
    return ["%.1f", 1e-1]
}

// The frequency axis of the spectrum chart.
function frequencyAxis(span) {
    if (span <= 1)
        return "%.3f"
    if (span <= 10)
        return "%.2f"
    return "%.1f"
}

// The range lo .. hi moved by `shift`, as far as it stays within lowest .. highest; a range at
// least as wide as the limits stays where it is.
function shiftWithin(lo, hi, shift, lowest, highest) {
    if (!(hi - lo < highest - lowest))
        return [lo, hi]
    var s = Math.max(lowest - lo, Math.min(shift, highest - hi))
    return [lo + s, hi + s]
}

// lo .. hi widened around its middle to `smallest` when narrower.
function atLeast(lo, hi, smallest) {
    if (hi - lo >= smallest)
        return [lo, hi]
    var mid = (lo + hi) / 2
    return [mid - smallest / 2, mid + smallest / 2]
}

function roundTo(value, steps) {
    return Math.round(value * steps) / steps
}

// A colour of the series: hue in degrees, on the 0..1 scale Qt.hsva takes.
function hueColor(Qt, degrees) {
    return Qt.hsva((degrees % 360) / 360, 1.0, 0.9, 1.0)
}

// The points of the limits staircase: bands given as [upper frequency, limit], ascending.
// Each band with a limit above 0 adds a step from the previous band's upper frequency (0 for the
// first) to its own; the last step is carried on to `maxFrequency` when that lies beyond it.
// Bands whose frequency does not rise are skipped, so the line never steps backwards.
function staircase(bands, maxFrequency) {
    var points = []
    var previous = 0
    var lastLimit = 0
    var lastFrequency = 0
    for (var i = 0; i < bands.length; ++i) {
        var f = bands[i][0]
        var e = bands[i][1]
        if (!(f > previous) && i > 0)
            continue
        if (e > 0) {
            points.push([previous, e])
            points.push([f, e])
        }
        previous = f
        lastLimit = e
        lastFrequency = f
    }
    if (bands.length > 0 && maxFrequency >= 0 && lastLimit > 0 && maxFrequency > lastFrequency)
        points.push([maxFrequency, lastLimit])
    return points
}
