// SPDX-License-Identifier: GPL-3.0-or-later
// Maps one column of a chart model onto one series; the charts create one per series.
import QtQuick 2.15
import QtCharts 2.15

VXYModelMapper {
}
