// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include "engine/operations/COperation.h"
#include "presentation/operations/COperationViewModel.h"

/// The view model of the Spectrum page (named "SpectrumOperation"). For now it carries the name QML tells the page
/// by and the help page of each section; the page's values and commands are added here.
class CSpectrumOperationViewModel : public COperationViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned; it outlives every page view model.
    CSpectrumOperationViewModel(COperation* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CSpectrumOperationViewModel() override;

public slots:
    QString GetHelpPageName() override;

private:
    QPointer<COperation> m_Operation;
};
