// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include "engine/operations/COperation.h"
#include "presentation/operations/COperationViewModel.h"

/// The view model of the Meter page (named "MeterOperation"). For now it carries the name QML tells the page
/// by and the help page of each section; the page's values and commands are added here.
class CMeterOperationViewModel : public COperationViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned; it outlives every page view model.
    CMeterOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CMeterOperationViewModel() override;

public slots:
    QString GetHelpPageName() override;

private:
    QPointer<COperation> m_Operation;
};
