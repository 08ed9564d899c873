// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSharedPointer>

class CInstrument;

/// The instruments offered on the instrument-selection page, one row each.
///
/// Values are read from the instrument at the moment of each `data` call; the model does not
/// watch the instruments, so a changed name shows when the row is read again.
class CInstrumentsList : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        DisplayLabelRole = Qt::UserRole + 1,  ///< "Name - SerialNumber"
        RessourceNameRole,
        InterfaceRole,  ///< `CInstrumentInterface::Interface` as an integer
    };

    explicit CInstrumentsList(QObject* parent = nullptr);
    ~CInstrumentsList() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void AddInstrument(QSharedPointer<CInstrument> instrument);
    void Clear();

private:
    QList<QSharedPointer<CInstrument>> m_Instruments;
};
