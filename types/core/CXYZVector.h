// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// Three live values X, Y and Z published to QML: the one implementation behind a probe
// position (CPosition) and a block's B' vector (CBprimeResult). Every write emits its change
// signal, even an unchanged one.
class QUVEXAL_TYPES_EXPORT CXYZVector : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double X READ GetX WRITE SetX NOTIFY XChanged)
    Q_PROPERTY(double Y READ GetY WRITE SetY NOTIFY YChanged)
    Q_PROPERTY(double Z READ GetZ WRITE SetZ NOTIFY ZChanged)
    // clang-format on
public:
    ~CXYZVector() override;

    double GetX() const { return m_X; }
    double GetY() const { return m_Y; }
    double GetZ() const { return m_Z; }

    void SetX(double value);
    void SetY(double value);
    void SetZ(double value);

signals:
    void XChanged(double X);
    void YChanged(double Y);
    void ZChanged(double Z);

protected:
    explicit CXYZVector(QObject* parent = nullptr);
    // For the classes that are copied: a new parentless object with the same numbers; neither
    // copying nor assigning emits anything.
    CXYZVector(const CXYZVector& other);
    CXYZVector& operator=(const CXYZVector& other);

private:
    double m_X = 0.0;
    double m_Y = 0.0;
    double m_Z = 0.0;
};
