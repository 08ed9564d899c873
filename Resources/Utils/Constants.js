// SPDX-License-Identifier: GPL-3.0-or-later
// Names the QML shares with the view models: page names, page files and log levels.
.pragma library

// ActivePageViewModel.Name of each page
var MeterPageName = "MeterOperation"
var SpectrumPageName = "SpectrumOperation"
var AcAnalysisPageName = "AcAnalysisOperation"
var MappingPageName = "MappingOperation"
var SettingsPageName = "Settings"
var ConnectionPageName = "Connection"

// Images
var ImagesPath = "qrc:///Resources/Images/"
var MenuImagesPath = "qrc:///Resources/Images/Menu/"

// Log levels, in the order of LogMessageLevel.eLevel (the combo-box index is the level)
var LogLevelNames = ["Debug", "Info", "Warning", "Critical", "Fatal"]
var LogLevelRowColors = ["white", "#DCDCDC", "#D3D3D3", "#C0C0C0", "#A9A9A9"]
var LogLevelIcons = ["Info.svg", "Info.svg", "Warning.svg", "Error.svg", "Error.svg"]
var LogLevelTints = ["gray", "black", "yellow", "red", "red"]

// File URLs handed back by the platform dialogs
function localPathFromUrl(url, isUnix) {
    var text = url.toString()
    var prefix = isUnix ? "file://" : "file:///"
    if (text.indexOf(prefix) === 0)
        text = text.substring(prefix.length)
    // A URL keeps escapes such as %20 for blanks; a name that is no valid escape stays as it is.
    try {
        return decodeURIComponent(text)
    } catch (e) {
        return text
    }
}
