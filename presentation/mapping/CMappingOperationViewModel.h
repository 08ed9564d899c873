// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

#include "engine/operations/COperationMapping.h"
#include "presentation/operations/COperationViewModel.h"

/// The view model of the Mapping page (named "MappingOperation"). For now it carries the name QML tells the page
/// by and the help page of each section; the page's values and commands are added here.
class CMappingOperationViewModel : public COperationViewModel
{
    Q_OBJECT
public:
    /// `operation` is not owned; it outlives every page view model.
    CMappingOperationViewModel(COperationMapping* operation, QQmlContext* context, QObject* parent = nullptr);
    ~CMappingOperationViewModel() override;

public slots:
    QString GetHelpPageName() override;

private:
    QPointer<COperationMapping> m_Operation;
};
