// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// How an instrument is attached.
class QUVEXAL_TYPES_EXPORT CInstrumentInterface : public QObject
{
    Q_OBJECT
public:
    enum Interface
    {
        // Numbering starts at 1, so a zero-initialised variable matches no enumerator, not even
        // Unknown.
        Unknown = 1,
        USB = 2,
        Ethernet = 3,
        Serial = 4
    };
    // Registers the names with the meta-object, so QMetaEnum can turn values into text.
    Q_ENUM(Interface)

    explicit CInstrumentInterface(QObject* parent = nullptr);
    ~CInstrumentInterface() override;
};
