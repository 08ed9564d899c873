// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/limits/CLimitsFileOwner.h"

// Defines the interface's virtual destructor, so an implementation can be deleted through it.
CLimitsFileOwner::~CLimitsFileOwner() = default;
