// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "engine/files/CRecordText.h"
#include "engine/files/CResultsSerializer.h"

class CDataset;
class CFieldIntensityResult;
class CMeasureBlock;
class CMeasureBlockMapping;
class QXmlStreamReader;
class QXmlStreamWriter;

/// Writer and reader of the XML record file ("QuorvaneXmlRecord").
///
/// A failed read leaves the reason in LastError and an empty dataset: a damaged file never
/// shows as a partial recording.
class CXMLResultsSerializer : public CResultsSerializer
{
    Q_OBJECT
    Q_PROPERTY(QString LastError READ GetLastError)

public:
    explicit CXMLResultsSerializer(QObject* parent = nullptr);
    ~CXMLResultsSerializer() override;

    bool WriteMapping(CDataSetMapping* dataset, QIODevice* device) override;
    bool WriteMeasurement(CDataSetMeasurement* dataset, QIODevice* device) override;
    bool ReadMapping(QIODevice* device, CDataSetMapping* dataset) override;
    bool ReadMeasurement(QIODevice* device, CDataSetMeasurement* dataset) override;

    /// Why the last read failed; empty after a successful one.
    QString GetLastError() const { return m_lastError; }
    /// Samples read by the last measurement read.
    qulonglong GetResultsCounter() const { return m_resultsCounter; }
    /// The "ver" of the dataset element read last.
    QString GetDatasetVersion() const { return m_datasetVersion; }

private:
    enum class Kind
    {
        Measurement,
        Mapping
    };

    void WriteHeader(QXmlStreamWriter& writer, const QString& description) const;
    void WriteDatasetStart(QXmlStreamWriter& writer, const CDataset& dataset, const QString& datasetType) const;
    void WriteEnd(QXmlStreamWriter& writer) const;
    template <typename Dataset>
    bool WriteRecord(Dataset& dataset, QIODevice* device, const QString& description, const QString& datasetType) const;

    bool Read(QIODevice* device, CDataset* dataset, Kind kind);
    bool ReadRoot(QXmlStreamReader& reader, CDataset* dataset, Kind kind);
    bool ReadBody(QXmlStreamReader& reader, CDataset* dataset, Kind kind);
    bool ReadDataset(QXmlStreamReader& reader, CDataset* dataset, Kind kind);
    bool ReadBlock(QXmlStreamReader& reader, CMeasureBlock& block, CMeasureBlockMapping* mappingBlock);
    void ReadText(QXmlStreamReader& reader);
    void ReadFlux(const QString& text, CMeasureBlock& block);
    void ReadParameters(const QString& text, CDataset* dataset) const;
    bool Fail(const QString& error);
    /// The stream reader's own error text with the line and column where it stopped.
    static QString StreamErrorText(const QXmlStreamReader& reader);

    QString m_lastError;
    qulonglong m_resultsCounter = 0;
    QString m_datasetVersion;
    QString m_columnSeparator;
    QString m_text;                             // the element text being read
    CRecordText::TimestampParser m_timestamps;  // its per-second cache spans blocks
};
