// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class CMeasurementParameters;
class CLimitsParameters;

/// What an exposure-limits file needs from the operation that owns it: the display unit (and
/// its change signal) of the operation's acquisition settings, the limits-file path and name,
/// and the operation's "limits file loaded" flag. The measure operation implements it; tests
/// implement it with plain objects.
///
/// Both parameter objects must exist when the limits file is constructed (it connects to the
/// display-unit signal at once) and outlive it.
class CLimitsFileOwner
{
public:
    virtual ~CLimitsFileOwner();

    virtual CMeasurementParameters* LimitsOwnerMeasurementParameters() = 0;
    virtual CLimitsParameters* LimitsOwnerLimitsParameters() = 0;
    virtual bool LimitsOwnerFileLoaded() const = 0;
    virtual void SetLimitsOwnerFileLoaded(bool loaded) = 0;
};
