// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

/// Common base of every page view model.
///
/// A page view model lives from the moment its page is shown until another page is shown:
/// the main view model creates it, calls `OnPageActivated`, publishes it to QML and, when the
/// page is left, calls `DisconnectAll` and schedules it for deferred deletion, so a signal
/// already queued for it can no longer reach the page it served. QML tells the current page by
/// `Name`. GUI thread only.
class CPageViewModel : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString Name                READ Name                CONSTANT)
    Q_PROPERTY(bool    HasUnsavedParameter READ HasUnsavedParameter WRITE setHasUnsavedParameter NOTIFY HasUnsavedParameterChanged)
    // clang-format on

public:
    explicit CPageViewModel(QObject* parent = nullptr);
    ~CPageViewModel() override;

    QString Name() const { return m_Name; }
    bool HasUnsavedParameter() const { return m_HasUnsavedParameter; }
    void setHasUnsavedParameter(bool value);

signals:
    void HasUnsavedParameterChanged(bool value);

public slots:
    /// The base name of the page's help file (without folder and extension).
    virtual QString GetHelpPageName() = 0;
    /// Called by the page switcher right after construction.
    virtual void OnPageActivated();
    /// Undoes the connections the view model made to outside objects. Called by the page
    /// switcher before the view model is released and by the destructors; must be safe to call
    /// more than once.
    virtual void DisconnectAll();

protected:
    /// Set once by each derived constructor.
    void SetName(const QString& name) { m_Name = name; }

private:
    QString m_Name;
    bool m_HasUnsavedParameter = false;
};
