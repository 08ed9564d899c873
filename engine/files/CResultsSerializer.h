// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class CDataSetMapping;
class CDataSetMeasurement;
class QIODevice;

/// Writes and reads a dataset without its caller knowing the format. The caller opens the
/// device before and closes it after, and calls exactly one operation per opened device.
class CResultsSerializer : public QObject
{
    Q_OBJECT

public:
    explicit CResultsSerializer(QObject* parent = nullptr);
    ~CResultsSerializer() override;

    /// False, with nothing written, when the dataset holds no block.
    virtual bool WriteMapping(CDataSetMapping* dataset, QIODevice* device) = 0;
    virtual bool WriteMeasurement(CDataSetMeasurement* dataset, QIODevice* device) = 0;
    /// Fill an already cleared dataset; true when the file was understood.
    virtual bool ReadMapping(QIODevice* device, CDataSetMapping* dataset) = 0;
    virtual bool ReadMeasurement(QIODevice* device, CDataSetMeasurement* dataset) = 0;
};
