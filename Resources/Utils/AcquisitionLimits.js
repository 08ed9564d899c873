// SPDX-License-Identifier: GPL-3.0-or-later
// The values each field of the "Measurement" box may take so that the instrument can apply them
// together with the other settings, and why an end lies where it does.
//
// Writing one field re-derives others (the maximum frequency is half the acquisition rate, a
// block holds the acquisition rate over the display rate samples, the number of bins is the
// maximum frequency over the display rate): a value is offered only when every value it leads
// to lies within the instrument's limits. Each function takes
//   b: the instrument's limits {rateMin, rateMax, displayMin, displayMax, blockMin, blockMax,
//      fmaxMin, fmaxMax, fminMin, fminMax} (missing ones are open),
//   s: the settings in force {continuous, paced, rate, display, block, fmin, fmax}
//      (paced: the block size follows the rates, in the CONTINUOUS and TIMER modes),
// and returns {min, max, minReason, maxReason}; a reason is empty where the instrument's own
// limit is the end.
.pragma library

function hz(v) {
    return Number(v).toFixed(3) + " Hz"
}

function limit(v, open) {
    return typeof v === "number" && isFinite(v) ? v : open
}

function open(b) {
    return {
        rateMin: limit(b.rateMin, 0), rateMax: limit(b.rateMax, Infinity),
        displayMin: limit(b.displayMin, 0), displayMax: limit(b.displayMax, Infinity),
        blockMin: limit(b.blockMin, 1), blockMax: limit(b.blockMax, Infinity),
        fmaxMin: limit(b.fmaxMin, 0), fmaxMax: limit(b.fmaxMax, Infinity),
        fminMin: limit(b.fminMin, 0), fminMax: limit(b.fminMax, Infinity)
    }
}

function range(min, max) {
    return {min: min, max: max, minReason: "", maxReason: ""}
}

// Lowers the upper end of `r` to `value` with `reason`, where that is tighter than the end in force.
function lowerMax(r, value, reason) {
    if (value < r.max) {
        r.max = value
        r.maxReason = reason
    }
}

// Raises the lower end of `r` to `value` with `reason`, where that is tighter than the end in force.
function raiseMin(r, value, reason) {
    if (value > r.min) {
        r.min = value
        r.minReason = reason
    }
}

// " (reason)", or nothing for an end that is the instrument's own.
function inParentheses(reason) {
    return reason !== "" ? " (" + reason + ")" : ""
}

// Acquisition rates the instrument takes whose half, the maximum frequency, is within its bound.
function rateWindow(b) {
    var r = range(b.rateMin, b.rateMax)
    lowerMax(r, 2 * b.fmaxMax, "the maximum frequency, half the acquisition rate, goes up to " + hz(b.fmaxMax))
    raiseMin(r, 2 * b.fmaxMin, "the maximum frequency, half the acquisition rate, goes down to " + hz(b.fmaxMin))
    return r
}

function acquisitionRate(bounds, s) {
    var b = open(bounds)
    var r = rateWindow(b)
    if (s.paced && s.display > 0) {
        lowerMax(r, b.blockMax * s.display, "at a display rate of " + hz(s.display)
                 + " a higher rate needs blocks of more than " + b.blockMax + " samples")
        raiseMin(r, b.blockMin * s.display, "at a display rate of " + hz(s.display)
                 + " a lower rate gives blocks of fewer than " + b.blockMin + " samples")
    }
    return r
}

function frequencyMax(bounds, s) {
    var b = open(bounds)
    var rate = acquisitionRate(bounds, s)
    var r = range(Math.max(b.fmaxMin, rate.min / 2), Math.min(b.fmaxMax, rate.max / 2))
    if (rate.max / 2 < b.fmaxMax)
        r.maxReason = "twice this frequency is the acquisition rate: " + (rate.maxReason !== "" ? rate.maxReason
                                                                                                 : "at most " + hz(rate.max))
    if (rate.min / 2 > b.fmaxMin)
        r.minReason = "twice this frequency is the acquisition rate: " + (rate.minReason !== "" ? rate.minReason
                                                                                                 : "at least " + hz(rate.min))
    return r
}

function frequencyMin(bounds, s) {
    var b = open(bounds)
    var r = range(b.fminMin, b.fminMax)
    lowerMax(r, s.fmax, "the minimum frequency cannot lie above the maximum frequency of " + hz(s.fmax))
    return r
}

function displayRate(bounds, s) {
    var b = open(bounds)
    var r = range(b.displayMin, b.displayMax)
    lowerMax(r, s.rate, "the display rate cannot exceed the acquisition rate of " + hz(s.rate))
    if (s.rate > 0) {
        raiseMin(r, s.rate / b.blockMax, "at an acquisition rate of " + hz(s.rate)
                 + " a lower display rate needs blocks of more than " + b.blockMax + " samples")
        lowerMax(r, s.rate / b.blockMin, "at an acquisition rate of " + hz(s.rate)
                 + " a higher display rate needs blocks of fewer than " + b.blockMin + " samples")
    }
    return r
}

function blockSize(bounds, s) {
    var b = open(bounds)
    var r = range(b.blockMin, b.blockMax)
    if (!s.continuous || !(s.display > 0))
        return r
    // In the CONTINUOUS mode a block size sets the acquisition rate: block size x display rate.
    var rates = rateWindow(b)
    lowerMax(r, Math.floor(rates.max / s.display + 1e-9), "at a display rate of " + hz(s.display)
             + " a larger block needs an acquisition rate above " + hz(rates.max) + inParentheses(rates.maxReason))
    raiseMin(r, Math.ceil(rates.min / s.display - 1e-9), "at a display rate of " + hz(s.display)
             + " a smaller block gives an acquisition rate below " + hz(rates.min) + inParentheses(rates.minReason))
    return r
}

// The bins between the minimum and the maximum frequency, as the field shows them: the number
// of bins (maximum frequency over the display rate) times `factor`, the part of the spectrum
// inside the band. The number of bins sets the display rate, which must stay within its own
// limits.
function bins(bounds, s, factor) {
    if (!(s.fmax > 0) || !(factor > 0))
        return range(-Infinity, Infinity)
    var display = displayRate(bounds, s)
    var r = range(factor * s.fmax / display.max, factor * s.fmax / display.min)
    r.maxReason = "more bins need a display rate below " + hz(display.min) + inParentheses(display.minReason)
    r.minReason = "fewer bins need a display rate above " + hz(display.max) + inParentheses(display.maxReason)
    return r
}

// The tool-tip line of a field whose value lies outside its limits.
function why(r, value) {
    var reason = value > r.max ? r.maxReason : (value < r.min ? r.minReason : "")
    if (reason === "")
        reason = "outside the instrument's limits"
    return reason.charAt(0).toUpperCase() + reason.slice(1) + "."
}
