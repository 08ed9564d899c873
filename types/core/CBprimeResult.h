// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// The B′ vector of one block, shown by the Meter page in place of the last sample's
// components for AC values.
class QUVEXAL_TYPES_EXPORT CBprimeResult : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double X READ GetX WRITE SetX NOTIFY XChanged)
    Q_PROPERTY(double Y READ GetY WRITE SetY NOTIFY YChanged)
    Q_PROPERTY(double Z READ GetZ WRITE SetZ NOTIFY ZChanged)
    // clang-format on
public:
    explicit CBprimeResult(QObject* parent = nullptr);
    ~CBprimeResult() override;

    double GetX() const { return m_X; }
    double GetY() const { return m_Y; }
    double GetZ() const { return m_Z; }

    // Live values: every write emits, even an unchanged one.
    void SetX(double value);
    void SetY(double value);
    void SetZ(double value);

signals:
    void XChanged(double X);
    void YChanged(double Y);
    void ZChanged(double Z);

private:
    double m_X = 0.0;
    double m_Y = 0.0;
    double m_Z = 0.0;
};
