// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// A probe orientation in degrees.
class QUVEXAL_TYPES_EXPORT COrientation : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double Roll  READ GetRoll  WRITE SetRoll  NOTIFY RollChanged)
    Q_PROPERTY(double Pitch READ GetPitch WRITE SetPitch NOTIFY PitchChanged)
    Q_PROPERTY(double Yaw   READ GetYaw   WRITE SetYaw   NOTIFY YawChanged)
    // clang-format on
public:
    explicit COrientation(QObject* parent = nullptr);
    ~COrientation() override;

    // A copy is a new parentless object with the same numbers; neither copying nor assigning
    // emits anything, so lists of poses and a mapper's answer can be stored quietly.
    COrientation(const COrientation& other);
    COrientation& operator=(const COrientation& other);

    double GetRoll() const { return m_Roll; }
    double GetPitch() const { return m_Pitch; }
    double GetYaw() const { return m_Yaw; }

    // Live values: every write emits, even an unchanged one.
    void SetRoll(double value);
    void SetPitch(double value);
    void SetYaw(double value);

signals:
    void RollChanged(double Roll);
    void PitchChanged(double Pitch);
    void YawChanged(double Yaw);

private:
    double m_Roll = 0.0;
    double m_Pitch = 0.0;
    double m_Yaw = 0.0;
};
