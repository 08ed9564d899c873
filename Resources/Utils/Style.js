// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes, fonts and colours shared by every page, so one change restyles the whole window.
.pragma library

// Frame of the main window
var MainMenuWidth = 117
var MainMenuButtonHeight = 116
var StatusBarHeight = 50
var SmallMainMenuClosedWidth = 60
var SmallMainMenuExpandedWidth = 180
var SmallMainMenuButtonHeight = 80
var MainWindowMinimumWidth = 954
var MainWindowMinimumHeight = 698
var SmallWindowWidthLimit = 1024
var PageMargin = 10

// Pages
var ParametersPanelWidth = 210
var TabWidth = 100
var TabHeight = 30
var TextButtonHeight = 30
var TextButtonWidth = 120
var TableRowHeight = 30
var TableTextSize = 8

// Fonts
var LetterFontFamily = "QVN Oxygen"
var NumberFontFamily = "Oxygen Mono"
var DefaultPointSize = 10
var ToolTipTextFontSize = 8

// Lines
var BorderWidth = 1
var FocusBorderWidth = 2

// Colours
var LightGrey = "#f0f0f0"
var DarkGrey = "#cdcdcd"
var BorderColor = "#c5c5c5"
var DarkText = "#505050"
var LightText = "#828282"
var AccentColor = "#0078d7"
var ToolTipBackground = "#ffffe0"
var DisabledBackground = "#f6f6f6"
var White = "#ffffff"
var ValidColor = "#74ba63"
var ErrorColor = "#a85151"
var UndefinedColor = "#ababab"
var UnderTargetColor = "#6CA6CD"
var OverTargetColor = "#FFD700"
var SelectedRowColor = "#77c3ff"
var AlternateRowColor = "#e0e0e0"
var PressedImageTint = "#404040"

// Tool-tip delays (ms)
var ToolTipDelay = 1000
var ToolTipShortDelay = 500
var ToolTipTimeout = 5000
