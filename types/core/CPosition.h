// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// A probe position in the mapper's own length unit.
class QUVEXAL_TYPES_EXPORT CPosition : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double X READ GetX WRITE SetX NOTIFY XChanged)
    Q_PROPERTY(double Y READ GetY WRITE SetY NOTIFY YChanged)
    Q_PROPERTY(double Z READ GetZ WRITE SetZ NOTIFY ZChanged)
    // clang-format on
public:
    explicit CPosition(QObject* parent = nullptr);
    ~CPosition() override;

    // A copy is a new parentless object with the same numbers; neither copying nor assigning
    // emits anything, so lists of poses and a mapper's answer can be stored quietly.
    CPosition(const CPosition& other);
    CPosition& operator=(const CPosition& other);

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
