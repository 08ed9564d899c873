// SPDX-License-Identifier: GPL-3.0-or-later
// An empty line between the controls of a parameter box.
import QtQuick 2.15

Item {
    implicitWidth: 1
    implicitHeight: 5
}
