// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QQmlContext>
#include <QStringList>

#include "presentation/main/CPageViewModel.h"
#include "types/core/CUnits.h"

/// Base of the view models of the four operation pages: the units values are shown in and the
/// tab (section) of the page shown, which selects the help page. GUI thread only.
class COperationViewModel : public CPageViewModel
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(CUnits::UnitType DisplayUnits            READ DisplayUnits            WRITE setDisplayUnits            NOTIFY DisplayUnitsChanged)
    Q_PROPERTY(CUnits::UnitType DisplayUncertaintyUnits READ DisplayUncertaintyUnits WRITE setDisplayUncertaintyUnits NOTIFY DisplayUncertaintyUnitsChanged)
    Q_PROPERTY(int              SectionIndex            READ SectionIndex            WRITE setSectionIndex            NOTIFY SectionIndexChanged)
    // clang-format on

public:
    /// `context` is the engine's root context (not owned; may be null in tests).
    explicit COperationViewModel(QQmlContext* context, QObject* parent = nullptr);
    ~COperationViewModel() override;

    CUnits::UnitType DisplayUnits() const { return m_DisplayUnits; }
    CUnits::UnitType DisplayUncertaintyUnits() const { return m_DisplayUncertaintyUnits; }
    int SectionIndex() const { return m_SectionIndex; }
    void setDisplayUnits(CUnits::UnitType value);
    void setDisplayUncertaintyUnits(CUnits::UnitType value);
    void setSectionIndex(int value);

signals:
    void DisplayUnitsChanged(CUnits::UnitType value);
    void DisplayUncertaintyUnitsChanged(CUnits::UnitType value);
    void SectionIndexChanged(int value);
    void DatasetLoaded();

protected:
    QQmlContext* Context() const { return m_Context.data(); }
    /// The help page of the section shown, from the pages of the sections in order; none for a
    /// section without one.
    QString SectionHelpPage(const QStringList& pages) const { return pages.value(m_SectionIndex); }

private:
    CUnits::UnitType m_DisplayUnits = CUnits::UNKNOWN;
    CUnits::UnitType m_DisplayUncertaintyUnits = CUnits::UNKNOWN;
    int m_SectionIndex = 0;
    QPointer<QQmlContext> m_Context;
};
