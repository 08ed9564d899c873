// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include "presentation/charts/CChart2DFieldsData.h"

class CMeasurementParameters;
class CSettings;

/// The field chart whose smoothing filter the user picks in the "Smoothing filter" box: the
/// filter's mode and length, their names for the view, and their copy in the application
/// settings (read by `ReadAveragingSettings`, written back on every change, saved to the file
/// by `saveAveragingParameter`). A change of mode or length runs the filter again over the
/// kept samples.
class CChart2DSmoothedFieldsData : public CChart2DFieldsData
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(uint           AveragingCount     READ GetAveragingCount     WRITE SetAveragingCount     NOTIFY AveragingCountChanged)
    Q_PROPERTY(AveragingModes AveragingMode      READ GetAveragingMode      WRITE SetAveragingMode      NOTIFY AveragingModeChanged)
    Q_PROPERTY(int            AveragingModeIndex READ GetAveragingModeIndex WRITE SetAveragingModeIndex NOTIFY AveragingModeIndexChanged)
    Q_PROPERTY(QStringList    AveragingModeNames READ GetAveragingModeNames WRITE SetAveragingModeNames NOTIFY AveragingModeNamesChanged)
    // clang-format on

public:
    enum AveragingModes
    {
        Off = 0,
        Exponential = 1,
        Moving = 2
    };
    Q_ENUM(AveragingModes)

    explicit CChart2DSmoothedFieldsData(COperationParameters* parameters, QObject* parent = nullptr);
    ~CChart2DSmoothedFieldsData() override;

    uint GetAveragingCount() const { return m_AveragingCount; }
    AveragingModes GetAveragingMode() const { return m_AveragingMode; }
    int GetAveragingModeIndex() const { return m_AveragingModeIndex; }
    QStringList GetAveragingModeNames() const { return m_AveragingModeNames; }
    void SetAveragingCount(uint value);                    // on change
    void SetAveragingMode(AveragingModes value);           // on change
    void SetAveragingModeIndex(int value);                 // on change
    void SetAveragingModeNames(const QStringList& value);  // on change

    /// Writes the settings file (the filter choice is already in the settings).
    Q_INVOKABLE void saveAveragingParameter();

signals:
    void AveragingCountChanged(uint AveragingCount);
    void AveragingModeChanged(AveragingModes AveragingMode);
    void AveragingModeIndexChanged(int AveragingModeIndex);
    void AveragingModeNamesChanged(QStringList AveragingModeNames);

public slots:
    void onAveragingModeIndexChange();
    void onAveragingCountIndexChange();

protected:
    /// The application settings of the owning operation's dataset, null without an operation.
    virtual CSettings* Settings() const = 0;
    /// Called when the mode or the length changed, before the change is signalled.
    virtual void AveragingChanged() {}
    /// Takes the filter's mode and length from the settings (the derived constructor calls it).
    void ReadAveragingSettings();
    /// One sample period of the acquisition rate in `parameters` becomes the smallest X span;
    /// a rate that is not positive changes nothing.
    void FollowAcquisitionRate(const CMeasurementParameters& parameters);

private:
    uint m_AveragingCount = 1;
    AveragingModes m_AveragingMode = Off;
    int m_AveragingModeIndex = 0;
    QStringList m_AveragingModeNames;
};
