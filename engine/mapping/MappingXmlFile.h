// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include "engine/files/XmlFile.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"

/// A mapping file: the points a stop-and-go mapper visits, in order, each with its position
/// (mapper's length unit) and orientation (degrees). Read only; the program has no writer.
///
///     <QuorvaneMappingFile ver="1.0">
///       <point><X>0</X><Y>10</Y><Z>0</Z><Roll>0</Roll><Pitch>0</Pitch><Yaw>90</Yaw></point>
///     </QuorvaneMappingFile>
///
/// A value a point leaves out is carried over from the point before (0 for the first point).
/// A value that is not a finite number is a fault. A fault (wrong root or version, a foreign
/// element, such a value, broken XML) keeps the points read before it, sets `FileError` and
/// shows a message; an empty file only sets `FileError`. The range values start at 0 and are
/// only widened, so each range includes 0.
class MappingXmlFile : public XmlFile
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString              FileName     READ GetFileName     WRITE SetFileName     NOTIFY FileNameChanged)
    Q_PROPERTY(QString              FilePath     READ GetFilePath     WRITE SetFilePath     NOTIFY FilePathChanged)
    Q_PROPERTY(bool                 FileError    READ GetFileError    WRITE SetFileError    NOTIFY FileErrorChanged)
    Q_PROPERTY(bool                 FileLoaded   READ GetFileLoaded   WRITE SetFileLoaded   NOTIFY FileLoadedChanged)
    Q_PROPERTY(double               PositionXMin READ GetPositionXMin WRITE SetPositionXMin NOTIFY PositionXMinChanged)
    Q_PROPERTY(double               PositionXMax READ GetPositionXMax WRITE SetPositionXMax NOTIFY PositionXMaxChanged)
    Q_PROPERTY(double               PositionYMin READ GetPositionYMin WRITE SetPositionYMin NOTIFY PositionYMinChanged)
    Q_PROPERTY(double               PositionYMax READ GetPositionYMax WRITE SetPositionYMax NOTIFY PositionYMaxChanged)
    Q_PROPERTY(double               PositionZMin READ GetPositionZMin WRITE SetPositionZMin NOTIFY PositionZMinChanged)
    Q_PROPERTY(double               PositionZMax READ GetPositionZMax WRITE SetPositionZMax NOTIFY PositionZMaxChanged)
    Q_PROPERTY(QList<CPosition>*    Positions    READ GetPositions    CONSTANT)
    Q_PROPERTY(QList<COrientation>* Orientations READ GetOrientations CONSTANT)
    // clang-format on

public:
    explicit MappingXmlFile(QObject* parent = nullptr);
    ~MappingXmlFile() override;

    /// Reads the file named by `FilePath`; emits `Loaded` at the end whatever the outcome.
    void Load();
    /// Empties both lists and sets the six range values to 0, without signals.
    void Clear();

    QString GetFileName() const { return m_FileName; }
    QString GetFilePath() const { return m_FilePath; }
    bool GetFileError() const { return m_FileError; }
    bool GetFileLoaded() const { return m_FileLoaded; }
    double GetPositionXMin() const { return m_PositionXMin; }
    double GetPositionXMax() const { return m_PositionXMax; }
    double GetPositionYMin() const { return m_PositionYMin; }
    double GetPositionYMax() const { return m_PositionYMax; }
    double GetPositionZMin() const { return m_PositionZMin; }
    double GetPositionZMax() const { return m_PositionZMax; }
    QList<CPosition>* GetPositions() { return &m_Positions; }
    QList<COrientation>* GetOrientations() { return &m_Orientations; }
    const QList<CPosition>& Positions() const { return m_Positions; }
    const QList<COrientation>& Orientations() const { return m_Orientations; }

    void SetFileName(const QString& value);
    void SetFilePath(const QString& value);
    void SetFileError(bool value);
    void SetFileLoaded(bool value);
    void SetPositionXMin(double value);
    void SetPositionXMax(double value);
    void SetPositionYMin(double value);
    void SetPositionYMax(double value);
    void SetPositionZMin(double value);
    void SetPositionZMax(double value);

signals:
    void FileNameChanged(const QString& value);
    void FilePathChanged(const QString& value);
    void FileErrorChanged(bool value);
    void FileLoadedChanged(bool value);
    void PositionXMinChanged(double value);
    void PositionXMaxChanged(double value);
    void PositionYMinChanged(double value);
    void PositionYMaxChanged(double value);
    void PositionZMinChanged(double value);
    void PositionZMaxChanged(double value);
    void Loaded();

private:
    void WidenRanges(double x, double y, double z);
    /// "Incorrect file" with the line where reading stopped and what was wrong there.
    static QString IncorrectFile(qint64 line, const QString& detail = QString());

    QString m_FileName;
    QString m_FilePath;
    bool m_FileError = false;
    bool m_FileLoaded = false;
    double m_PositionXMin = 0.0;
    double m_PositionXMax = 0.0;
    double m_PositionYMin = 0.0;
    double m_PositionYMax = 0.0;
    double m_PositionZMin = 0.0;
    double m_PositionZMax = 0.0;
    QList<CPosition> m_Positions;
    QList<COrientation> m_Orientations;
};

Q_DECLARE_METATYPE(QList<CPosition>*)
Q_DECLARE_METATYPE(QList<COrientation>*)
