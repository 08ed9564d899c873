// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>

/// Filters the log list by message text and by minimum level for the log dialog.
class CLogFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int MinLevel READ MinLevel WRITE setMinLevel NOTIFY MinLevelChanged)

public:
    explicit CLogFilterProxyModel(QObject* parent = nullptr);
    ~CLogFilterProxyModel() override;

    int MinLevel() const { return m_minLevel; }
    void setMinLevel(int level);

    /// Shows only messages containing `string`, ignoring case; no pattern syntax. The empty
    /// string shows every message.
    Q_INVOKABLE void setFilterString(const QString& string);

signals:
    void MinLevelChanged(int value);

public slots:
    void OnMinLevelChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_minLevel = 2;  // WARNING
};
