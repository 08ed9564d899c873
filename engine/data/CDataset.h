// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "types/core/CUnits.h"

class CMeasurementParameters;
class CSettings;

/// The bounded window of measure blocks an operation keeps, with what a record file needs to
/// know about them (comment, acquisition settings, instrument, date, file name). The block
/// queue itself lives in the two subclasses, one per block type.
class CDataset : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString                 Comment               READ GetComment               WRITE SetComment               NOTIFY CommentChanged)
    Q_PROPERTY(qulonglong              ResultsCount          READ GetResultsCount          WRITE SetResultsCount          NOTIFY ResultsCountChanged)
    Q_PROPERTY(bool                    Cleared               READ GetCleared               WRITE SetCleared               NOTIFY ClearedChanged)
    Q_PROPERTY(CMeasurementParameters* MeasurementParameters READ GetMeasurementParameters WRITE SetMeasurementParameters NOTIFY MeasurementParametersChanged)
    Q_PROPERTY(QString                 InstrumentName        READ GetInstrumentName        WRITE SetInstrumentName        NOTIFY InstrumentNameChanged)
    Q_PROPERTY(QString                 Date                  READ GetDate                  WRITE SetDate                  NOTIFY DateChanged)
    Q_PROPERTY(QString                 FilePath              READ GetFilePath              WRITE SetFilePath              NOTIFY FilePathChanged)
    // clang-format on

public:
    explicit CDataset(CSettings* settings, QObject* parent = nullptr);
    ~CDataset() override;

    QString GetComment() const { return m_comment; }
    void SetComment(const QString& comment);  // compares first
    qulonglong GetResultsCount() const { return m_resultsCount; }
    void SetResultsCount(qulonglong count);  // compares first
    bool GetCleared() const { return m_cleared; }
    void SetCleared(bool cleared);  // always signals
    /// Not owned, unless it was handed over with AdoptMeasurementParameters.
    CMeasurementParameters* GetMeasurementParameters() const { return m_measurementParameters; }
    void SetMeasurementParameters(CMeasurementParameters* parameters);  // always signals
    QString GetInstrumentName() const { return m_instrumentName; }
    void SetInstrumentName(const QString& name);  // always signals
    QString GetDate() const { return m_date; }
    void SetDate(const QString& date);  // always signals
    QString GetFilePath() const { return m_filePath; }
    void SetFilePath(const QString& filePath);  // always signals

    /// Makes `parameters` (parentless, e.g. built by the record reader) the dataset's settings
    /// and takes ownership of it. A previously adopted object is released with deferred
    /// deletion, since a view model may still be reading it in the current event.
    void AdoptMeasurementParameters(CMeasurementParameters* parameters);

    /// Number of blocks in the window.
    virtual int BlockCount() const = 0;
    /// Removes every block and resets comment, names, date, count; signals `Cleared`.
    virtual void Clear() = 0;

    CSettings* GetSettings() const { return m_settings; }

signals:
    void CommentChanged(QString value);
    void ResultsCountChanged(qulonglong value);
    void ClearedChanged(bool value);
    void MeasurementParametersChanged(CMeasurementParameters* value);
    void InstrumentNameChanged(QString value);
    void DateChanged(QString value);
    void FilePathChanged(QString value);
    void MeasurementParametersUpdated(CUnits::UnitType units);

public slots:
    void OnMeasurementParametersUpdated();

private:
    QString m_comment;
    qulonglong m_resultsCount = 0;
    bool m_cleared = false;
    CMeasurementParameters* m_measurementParameters = nullptr;
    QString m_instrumentName;
    QString m_date;
    QString m_filePath;
    CSettings* m_settings = nullptr;
    CMeasurementParameters* m_ownedParameters = nullptr;  // child of this dataset
};
