// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder translation unit; removed once the folder holds real sources.
