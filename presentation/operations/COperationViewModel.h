// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QQmlContext>
#include <QStringList>

#include "presentation/main/CPageViewModel.h"
#include "types/core/CUnits.h"

class CFieldIntensityResult;
class CMeasureBlock;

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
    // Compare first, emit only on a change.
    void setDisplayUnits(CUnits::UnitType value);
    void setDisplayUncertaintyUnits(CUnits::UnitType value);
    void setSectionIndex(int value);

    /// `DisplayUnits` := `units`, then the uncertainty follows it: `DisplayUncertaintyUnits`
    /// becomes the uncertainty unit of `units` unless it is shown in percent.
    void SetDisplayUnitsFromMeasurement(CUnits::UnitType units);
    /// The second half of SetDisplayUnitsFromMeasurement, for the current `DisplayUnits`.
    void ApplyUncertaintyUnitRule();

    /// Sets every sample's `dBConverted` (with its signal) to `DbDisplayValue`. Null is ignored.
    void ComputeDbDisplayValues(CMeasureBlock* block) const;
    /// The uncertainty of `sample` as shown: `dB` converted from `DisplayUnits` to
    /// `DisplayUncertaintyUnits`, or in percent of `B` (not a number when B is about zero or the
    /// uncertainty is above 9 %).
    float DbDisplayValue(const CFieldIntensityResult& sample) const;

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
    /// Assigns `DisplayUncertaintyUnits` without telling anybody (a load re-announces the
    /// unit even when it did not change).
    void SetDisplayUncertaintyUnitsQuietly(CUnits::UnitType value) { m_DisplayUncertaintyUnits = value; }

private:
    CUnits::UnitType m_DisplayUnits = CUnits::UNKNOWN;
    CUnits::UnitType m_DisplayUncertaintyUnits = CUnits::UNKNOWN;
    int m_SectionIndex = 0;
    QPointer<QQmlContext> m_Context;
};
