// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

#include "presentation/parameters/CAlarmParametersViewModel.h"
#include "types/core/CAxis.h"

/// The alarm view models that also watch one field component: the components offered with
/// their display texts and the selected one, written into the stored `Axis`.
class CAlarmParametersAxisViewModel : public CAlarmParametersViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QList<CAxis::AxisType> Axis              READ Axis              WRITE setAxis              NOTIFY AxisChanged)
    Q_PROPERTY(QStringList            AxisNames         READ AxisNames         WRITE setAxisNames         NOTIFY AxisNamesChanged)
    Q_PROPERTY(int                    SelectedAxisIndex READ SelectedAxisIndex WRITE setSelectedAxisIndex NOTIFY SelectedAxisIndexChanged)
    // clang-format on

public:
    ~CAlarmParametersAxisViewModel() override;

    QList<CAxis::AxisType> Axis() const { return m_Axis; }
    QStringList AxisNames() const { return m_AxisNames; }
    int SelectedAxisIndex() const { return m_SelectedAxisIndex; }
    // Compare first.
    void setAxis(const QList<CAxis::AxisType>& value);
    void setAxisNames(const QStringList& value);
    void setSelectedAxisIndex(int value);

signals:
    void AxisChanged(QList<CAxis::AxisType> value);
    void AxisNamesChanged(QStringList value);
    void SelectedAxisIndexChanged(int value);

public slots:
    void OnSelectedAxisIndexChanged(int index);

protected:
    /// `stored` must also have an `Axis` property; `axes` are the components offered, in order.
    CAlarmParametersAxisViewModel(COperation* operation, QObject* stored, const QList<CAxis::AxisType>& axes,
                                  QObject* parent);

private slots:
    void FollowStoredAxis();

private:
    QList<CAxis::AxisType> m_Axis;
    QStringList m_AxisNames;
    int m_SelectedAxisIndex = -1;
};
