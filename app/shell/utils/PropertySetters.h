// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The one style of the view models' property setters: one line each,
/// `void C::setX(T value) { AssignOnChange(this, m_X, value, &C::XChanged); }`.

/// Assigns `value` and emits `signal` with it, changed or not: for the values a page shows
/// again for every block (QML redraws on the signal) and for pulse properties set true then
/// false.
template <typename Owner, typename T, typename Signal>
void AssignAndEmit(Owner* owner, T& member, const T& value, Signal signal)
{
    member = value;
    emit(owner->*signal)(member);
}

/// Assigns `value` and emits `signal` with it only when it differs from what the member holds.
template <typename Owner, typename T, typename Signal>
void AssignOnChange(Owner* owner, T& member, const T& value, Signal signal)
{
    if (member == value) {
        return;
    }
    member = value;
    emit(owner->*signal)(member);
}
