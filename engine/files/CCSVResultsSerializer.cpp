// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/CCSVResultsSerializer.h"

#include <QIODevice>
#include <QTextStream>

#include "app/shell/seams/CClock.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CRecordText.h"
#include "engine/files/XmlTags.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

// Writes a dataset as separator-delimited text to a device the caller supplies. Both writers
// refuse a null argument or an empty block queue, then let WriteOpening set the encoding and write
// the header before the samples follow. A measurement gets one column heading for all its blocks;
// a mapping repeats position, orientation and headings for each block. CRecordText formats the
// numbers and sample rows, and the stream status after the final flush decides the result.
const QString kDateTimePattern = QStringLiteral("yyyy.MM.ddTHH:mm:ss");
const QString kVersionValue = QStringLiteral("1.0");
const QString kPositionLabel = QStringLiteral("Position (x y z)");
const QString kOrientationLabel = QStringLiteral("Orientation (roll pitch yaw)");

// Both texts go out as they are, so a caller with free text must pass it through QuoteField first.
void WriteLine(QTextStream& stream, const QString& first, const QString& second)
{
    stream << first << XmlTags::kCsvSeparator << second << XmlTags::kCsvLineEnd;
}

void WriteTripleLine(QTextStream& stream, const QString& label, double a, double b, double c)
{
    // Number keeps six significant digits and a '.' decimal point whatever the locale: 0.1234567
    // is written as 0.123457.
    stream << label << XmlTags::kCsvSeparator << CRecordText::Number(a) << XmlTags::kCsvSeparator
           << CRecordText::Number(b) << XmlTags::kCsvSeparator << CRecordText::Number(c) << XmlTags::kCsvLineEnd;
}

}  // namespace

CCSVResultsSerializer::CCSVResultsSerializer(QObject* parent) : CResultsSerializer(parent) {}

CCSVResultsSerializer::~CCSVResultsSerializer() = default;

QString CCSVResultsSerializer::QuoteField(const QString& field)
{
    if (!field.contains(XmlTags::kCsvSeparator) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
        return field;
    }
    QString quoted = field;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: a;"b" becomes "a;""b""".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void CCSVResultsSerializer::WriteOpening(QTextStream& stream, const CDataset& dataset, const QString& description)
{
    // The copy is opened by spreadsheets on any machine: never the locale's 8-bit code page.
    stream.setCodec("UTF-8");
    WriteLine(stream, XmlTags::kCsvSource, ApplicationConstants::FullAppName);
    // This is the moment of writing, not the date stored in the dataset.
    WriteLine(stream, XmlTags::kCsvTimestamp, CClock::CurrentDateTime().toString(kDateTimePattern));
    WriteLine(stream, XmlTags::kCsvDescription, description);
    stream << XmlTags::kCsvLineEnd;
    WriteLine(stream, XmlTags::kCsvType, XmlTags::kBodyType);
    WriteLine(stream, XmlTags::kCsvVersion, kVersionValue);
    WriteLine(stream, XmlTags::kCsvComment, QuoteField(dataset.GetComment()));
    WriteLine(stream, XmlTags::kCsvInstrument, QuoteField(dataset.GetInstrumentName()));
    stream << XmlTags::kCsvLineEnd;
    const CMeasurementParameters* parameters = dataset.GetMeasurementParameters();
    // The parameter text brings its own separators, so it must not be quoted, which would fold it
    // into one field. Without settings, a default-constructed object supplies the text and the
    // section stays present.
    WriteLine(stream, XmlTags::kCsvParameters,
              parameters ? parameters->ToString(XmlTags::kCsvSeparator)
                         : CMeasurementParameters().ToString(XmlTags::kCsvSeparator));
    stream << XmlTags::kCsvLineEnd;
}

bool CCSVResultsSerializer::WriteMeasurement(CDataSetMeasurement* dataset, QIODevice* device)
{
    // Checked before the stream exists, so a refused call leaves the device untouched.
    if (!dataset || !device || dataset->GetMeasureBlocks().empty()) {
        return false;
    }
    QTextStream stream(device);
    WriteOpening(stream, *dataset, XmlTags::kDescriptionMeasurement);
    stream << XmlTags::kColumnHeadings.join(XmlTags::kCsvSeparator) << XmlTags::kCsvLineEnd;
    QString rows;
    for (const auto& block : dataset->GetMeasureBlocks()) {
        rows.clear();
        if (block) {
            CRecordText::AppendBlockRows(rows, *block, XmlTags::kCsvSeparator);
        }
        // AppendBlockRows puts a line feed between rows but none after the last, so the line end
        // here keeps the next block off that row. A null block leaves an empty line.
        stream << rows << XmlTags::kCsvLineEnd;
    }
    stream << XmlTags::kCsvLineEnd;
    // The stream buffers its text, so a failed device write may show in the status only after the
    // flush.
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

bool CCSVResultsSerializer::WriteMapping(CDataSetMapping* dataset, QIODevice* device)
{
    if (!dataset || !device || dataset->GetMeasureBlocks().empty()) {
        return false;
    }
    QTextStream stream(device);
    WriteOpening(stream, *dataset, XmlTags::kDescriptionMapping);
    const QString headings = XmlTags::kColumnHeadings.join(XmlTags::kCsvSeparator);
    QString rows;
    for (const auto& block : dataset->GetMeasureBlocks()) {
        // A null block has no position or orientation to write and is skipped entirely, unlike in
        // WriteMeasurement.
        if (!block) {
            continue;
        }
        const CPosition& position = block->GetPosition();
        WriteTripleLine(stream, kPositionLabel, position.GetX(), position.GetY(), position.GetZ());
        const COrientation& orientation = block->GetOrientation();
        WriteTripleLine(stream, kOrientationLabel, orientation.GetRoll(), orientation.GetPitch(), orientation.GetYaw());
        stream << headings << XmlTags::kCsvLineEnd;
        rows.clear();
        CRecordText::AppendBlockRows(rows, *block, XmlTags::kCsvSeparator);
        // The first line end closes the last row, the second leaves a blank line before the next
        // block's position.
        stream << rows << XmlTags::kCsvLineEnd << XmlTags::kCsvLineEnd;
    }
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

bool CCSVResultsSerializer::ReadMapping(QIODevice*, CDataSetMapping*) { return false; }

bool CCSVResultsSerializer::ReadMeasurement(QIODevice*, CDataSetMeasurement*) { return false; }
