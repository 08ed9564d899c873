// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "types/TypesExport.h"

// The minimum, maximum and default an instrument states for one of its settings. Filled by
// the instrument plug-in; the parameter panel takes the limits of its inputs from it.
class QUVEXAL_TYPES_EXPORT CBoundedParm : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(double Min     READ GetMin     WRITE SetMin     NOTIFY MinChanged)
    Q_PROPERTY(double Max     READ GetMax     WRITE SetMax     NOTIFY MaxChanged)
    Q_PROPERTY(double Default READ GetDefault WRITE SetDefault NOTIFY DefaultChanged)
    // clang-format on
public:
    explicit CBoundedParm(QObject* parent = nullptr);
    ~CBoundedParm() override;

    double GetMin() const { return m_Min; }
    double GetMax() const { return m_Max; }
    double GetDefault() const { return m_Default; }

    void SetMin(double value);      // emits on every write
    void SetMax(double value);      // emits on every write
    void SetDefault(double value);  // emits on every write

signals:
    void MinChanged(double Min);
    void MaxChanged(double Max);
    void DefaultChanged(double Default);

private:
    double m_Min = 0.0;
    double m_Max = 0.0;
    double m_Default = 0.0;
};
