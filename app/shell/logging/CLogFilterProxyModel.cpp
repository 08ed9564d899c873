// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/logging/CLogFilterProxyModel.h"

#include "app/shell/logging/CLogMessageList.h"

// Narrows the log list by two tests that a row must both pass: the base class matches the message
// text, and filterAcceptsRow compares the level. A new minimum level reaches the rows through
// MinLevelChanged, whose slot invalidates the filter.
CLogFilterProxyModel::CLogFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setFilterRole(CLogMessageList::MessageRole);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &CLogFilterProxyModel::MinLevelChanged, this, &CLogFilterProxyModel::OnMinLevelChanged);
}

CLogFilterProxyModel::~CLogFilterProxyModel() = default;

void CLogFilterProxyModel::setMinLevel(int level)
{
    if (level == m_minLevel) {
        return;
    }
    m_minLevel = level;
    emit MinLevelChanged(m_minLevel);
}

void CLogFilterProxyModel::setFilterString(const QString& string)
{
    setFilterRole(CLogMessageList::MessageRole);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterFixedString(string);
}

void CLogFilterProxyModel::OnMinLevelChanged() { invalidateFilter(); }

bool CLogFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent) || !sourceModel()) {
        return false;
    }
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) {
        return false;
    }
    // With the default minimum of 2, levels 2 to 4 stay and 0 and 1 go. The validity test matters
    // because an invalid variant converts to 0 and would pass a minimum of 0.
    const QVariant level = index.data(CLogMessageList::LevelRole);
    return level.isValid() && level.toInt() >= m_minLevel;
}
