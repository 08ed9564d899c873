// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

/// What an operation page reads of the main view model: the window size switches and the
/// states of the two side menus. For tests that show a page without the main window.
class CPageMainViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool SmallWindowSize MEMBER m_small NOTIFY SmallWindowSizeChanged)
    Q_PROPERTY(bool PageMenuExpanded MEMBER m_pageMenu NOTIFY PageMenuExpandedChanged)
    Q_PROPERTY(bool ParameterMenuExpanded MEMBER m_parameterMenu NOTIFY ParameterMenuExpandedChanged)
    Q_PROPERTY(double MainWindowHeight MEMBER m_height NOTIFY MainWindowHeightChanged)
public:
    explicit CPageMainViewModel(double height, QObject* parent = nullptr) : QObject(parent), m_height(height) {}

    bool m_small = false;
    bool m_pageMenu = false;
    bool m_parameterMenu = false;
    double m_height;
signals:
    void SmallWindowSizeChanged();
    void PageMenuExpandedChanged();
    void ParameterMenuExpandedChanged();
    void MainWindowHeightChanged();
};
