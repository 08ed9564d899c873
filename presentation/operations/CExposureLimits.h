// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "types/core/CUnits.h"

class LimitsXmlFile;

/// The bands of the exposure-limits file as one page uses them: each limit in the unit the page
/// shows its values in, and one rule for the band a frequency falls in. The limits file holds its
/// limits in the operation's display unit; a loaded record may be shown in another one (a file
/// recorded in µT while the operation measures in mT), so every limit is converted again here.
///
/// Bands count only once the file's limits are converted: before that (and when they cannot be
/// expressed in a field unit) there is nothing to compare with. A light value: build one per use.
class CExposureLimits
{
public:
    /// `file` may be null (no bands). `pageUnit` is the page's `DisplayUnits`.
    CExposureLimits(const LimitsXmlFile* file, CUnits::UnitType pageUnit);

    int Count() const;
    /// Upper frequency of band `index` in Hz; 0 outside the bands.
    double UpperFrequency(int index) const;
    /// Limit of band `index` in the page's unit; 0 outside the bands, NaN when it cannot be
    /// expressed in that unit.
    double Limit(int index) const;
    /// The band `frequency` (Hz) falls in: the first whose upper frequency is at or above it;
    /// -1 beyond the last band or without bands.
    int BandOf(double frequency) const;

private:
    const LimitsXmlFile* m_File;
    CUnits::UnitType m_PageUnit;
};
