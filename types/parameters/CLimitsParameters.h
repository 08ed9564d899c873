// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "types/TypesExport.h"

// The exposure-limits file chosen by the user (full path) and the name shown for it once the
// file has been read.
class QUVEXAL_TYPES_EXPORT CLimitsParameters : public QObject
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(QString LimitsFilePath READ GetLimitsFilePath WRITE SetLimitsFilePath NOTIFY LimitsFilePathChanged)
    Q_PROPERTY(QString LimitsFileName READ GetLimitsFileName WRITE SetLimitsFileName NOTIFY LimitsFileNameChanged)
    // clang-format on
public:
    explicit CLimitsParameters(QObject* parent = nullptr);
    ~CLimitsParameters() override;

    const QString& GetLimitsFilePath() const { return m_LimitsFilePath; }
    const QString& GetLimitsFileName() const { return m_LimitsFileName; }

    void SetLimitsFilePath(const QString& value);  // emits on every write
    void SetLimitsFileName(const QString& value);

signals:
    void LimitsFilePathChanged(const QString& LimitsFilePath);
    void LimitsFileNameChanged(const QString& LimitsFileName);

private:
    QString m_LimitsFilePath;
    QString m_LimitsFileName;
};
