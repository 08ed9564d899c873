// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/CResultsSerializer.h"

class CDataset;
class QTextStream;

/// Writer of the CSV copy of a record: a header block, the acquisition parameters and the
/// samples as ";"-separated rows, always UTF-8. Free-text fields that hold the separator, a
/// quote or a line break are quoted the usual CSV way so the table keeps its shape. The
/// program never reads these files back.
class CCSVResultsSerializer : public CResultsSerializer
{
    Q_OBJECT

public:
    explicit CCSVResultsSerializer(QObject* parent = nullptr);
    ~CCSVResultsSerializer() override;

    bool WriteMapping(CDataSetMapping* dataset, QIODevice* device) override;
    bool WriteMeasurement(CDataSetMeasurement* dataset, QIODevice* device) override;
    /// Not supported: false at once, touching neither the device nor the dataset.
    bool ReadMapping(QIODevice* device, CDataSetMapping* dataset) override;
    bool ReadMeasurement(QIODevice* device, CDataSetMeasurement* dataset) override;

    /// The field as written: unchanged, or in double quotes with inner quotes doubled when it
    /// holds ";", a quote, a line feed or a carriage return.
    static QString QuoteField(const QString& field);

private:
    static void WriteOpening(QTextStream& stream, const CDataset& dataset, const QString& description);
};
