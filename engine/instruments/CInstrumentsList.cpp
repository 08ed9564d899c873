// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/instruments/CInstrumentsList.h"

#include "types/plugins/CInstrument.h"

// Presents instruments to views as a flat list model with a label, a resource name and an
// interface number per row. Rows are appended singly or removed all together, and both edits sit
// between the model's begin and end calls so that attached views stay in step.
CInstrumentsList::CInstrumentsList(QObject* parent) : QAbstractListModel(parent) {}

CInstrumentsList::~CInstrumentsList() = default;

int CInstrumentsList::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children. Counting the rows under a row as well would make
    // generic views and proxies see an endless tree.
    return parent.isValid() ? 0 : m_Instruments.size();
}

QVariant CInstrumentsList::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    // An invalid index has row -1, so this test covers it too.
    if (row < 0 || row >= m_Instruments.size()) {
        return {};
    }
    const QSharedPointer<CInstrument>& instrument = m_Instruments.at(row);
    // AddInstrument() accepts null, which leaves a row without data.
    if (!instrument) {
        return {};
    }
    switch (role) {
        case DisplayLabelRole:
            return QString(instrument->GetName() + QStringLiteral(" - ") + instrument->GetSerialNumber());
        case RessourceNameRole:
            return instrument->GetRessourceName();
        case InterfaceRole:
            return static_cast<int>(instrument->GetInterface());
        default:
            return {};
    }
}

QHash<int, QByteArray> CInstrumentsList::roleNames() const
{
    return {{DisplayLabelRole, "DisplayLabel"}, {RessourceNameRole, "RessourceName"}, {InterfaceRole, "Interface"}};
}

void CInstrumentsList::AddInstrument(QSharedPointer<CInstrument> instrument)
{
    // The new row's index is the old size: with two entries, first and last are both 2.
    const int row = m_Instruments.size();
    beginInsertRows(QModelIndex(), row, row);
    m_Instruments.append(std::move(instrument));
    endInsertRows();
}

void CInstrumentsList::Clear()
{
    beginResetModel();
    m_Instruments.clear();
    endResetModel();
}
