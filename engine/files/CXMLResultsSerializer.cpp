// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/CXMLResultsSerializer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <limits>
#include <memory>

#include "app/shell/seams/CClock.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CRecordText.h"
#include "engine/files/XmlTags.h"
#include "types/core/CFieldIntensityResult.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/core/CTrigger.h"
#include "types/core/CUnits.h"
#include "types/parameters/CMeasurementParameters.h"

namespace {

const QString kRootVersion = QStringLiteral("1.0");
const QString kBodyVersion = QStringLiteral("1.1");
const QString kDatasetVersionOld = QStringLiteral("1.1");  // seven columns: no dB
const QString kDatasetVersion = QStringLiteral("1.2");
const QString kDateTimePattern = QStringLiteral("yyyy.MM.ddTHH:mm:ss");
const QString kOrientationUnit = QStringLiteral("degree");
const QString kParametersSeparator = QStringLiteral(" ");
constexpr int kParameterTokens = 11;

QString ParametersText(const CMeasurementParameters* parameters, const QString& separator)
{
    if (parameters) {
        return parameters->ToString(separator);
    }
    // A dataset without settings still gets a complete, positional parameters text.
    const CMeasurementParameters defaults;
    return defaults.ToString(separator);
}

void AppendTriple(QByteArray& out, double a, double b, double c)
{
    CRecordText::AppendNumber(out, a);
    out += ';';
    CRecordText::AppendNumber(out, b);
    out += ';';
    CRecordText::AppendNumber(out, c);
}

// The reader creates blocks that the pages may still be drawing when the dataset drops them.
template <typename Block>
QSharedPointer<Block> NewBlock()
{
    return QSharedPointer<Block>(new Block, &QObject::deleteLater);
}

// A comment the stream writer would pass through unchanged: printable ASCII, nothing to escape.
bool IsPlainText(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u > 0x7E || u == '<' || u == '>' || u == '&' || u == '"') {
            return false;
        }
    }
    return true;
}

// The position and orientation of a mapping block; nothing for a measurement block.
void AppendPlacement(QByteArray&, const CMeasureBlock&) {}
void AppendPlacement(QByteArray& out, const CMeasureBlockMapping& block)
{
    const CPosition& position = block.GetPosition();
    out += "\n                <position unit=\"\">";
    AppendTriple(out, position.GetX(), position.GetY(), position.GetZ());
    out += "</position>\n                <orientation unit=\"degree\">";
    const COrientation& orientation = block.GetOrientation();
    AppendTriple(out, orientation.GetRoll(), orientation.GetPitch(), orientation.GetYaw());
    out += "</orientation>";
}

// One "measurements" element with the very bytes the auto-formatting stream writer gives at
// this depth (three levels of four blanks), built without it: its per-call cost was most of
// a mapping record's save, at ten samples a block. The sample rows hold only digits, letters
// of "nan"/"inf", signs, points, the separator and line feeds: nothing to escape. False (and
// `out` to be dropped) for a block this cannot write, which then goes through the writer.
template <typename Block>
bool AppendBlockBytes(QByteArray& out, const Block& block)
{
    const QString& comment = block.GetComment();
    if (!IsPlainText(comment)) {
        return false;
    }
    out += "\n            <measurements>\n                <comment>";
    out += comment.toLatin1();
    out += "</comment>";
    AppendPlacement(out, block);
    out += "\n                <flux>";
    if (!CRecordText::AppendBlockRows(out, block, QLatin1String(";"))) {
        return false;
    }
    out += "</flux>\n            </measurements>";
    return true;
}

// The same element through the stream writer, for comments that need escaping or cleaning
// and time stamps the byte rows do not cover.
void WriteTriple(QXmlStreamWriter& writer, QIODevice* device, const QString& tag, const QString& unit, double a,
                 double b, double c)
{
    QByteArray text;
    AppendTriple(text, a, b, c);
    writer.writeStartElement(tag);
    writer.writeAttribute(XmlTags::kUnit, unit);
    writer.writeCharacters(QString());  // numbers need no escaping: written directly
    device->write(text);
    writer.writeEndElement();
}

void WritePlacement(QXmlStreamWriter&, QIODevice*, const CMeasureBlock&) {}
void WritePlacement(QXmlStreamWriter& writer, QIODevice* device, const CMeasureBlockMapping& block)
{
    const CPosition& position = block.GetPosition();
    WriteTriple(writer, device, XmlTags::kPosition, QString(), position.GetX(), position.GetY(), position.GetZ());
    const COrientation& orientation = block.GetOrientation();
    WriteTriple(writer, device, XmlTags::kOrientation, kOrientationUnit, orientation.GetRoll(), orientation.GetPitch(),
                orientation.GetYaw());
}

template <typename Block>
void WriteBlockWithWriter(QXmlStreamWriter& writer, QIODevice* device, const Block& block)
{
    writer.writeStartElement(XmlTags::kMeasurements);
    writer.writeTextElement(XmlTags::kComment, CRecordText::XmlSafe(block.GetComment()));
    WritePlacement(writer, device, block);
    QString rows;
    CRecordText::AppendBlockRows(rows, block, XmlTags::kColumnSeparator);
    writer.writeStartElement(XmlTags::kFlux);
    writer.writeCharacters(QString());  // closes the start tag
    device->write(rows.toLatin1());
    writer.writeEndElement();  // flux
    writer.writeEndElement();  // measurements
}

// The writer's many small writes go to memory first and reach the file in large pieces.
class ChunkedOutput
{
public:
    explicit ChunkedOutput(QIODevice* device) : m_device(device) { m_buffer.open(QIODevice::WriteOnly); }
    QIODevice* Device() { return &m_buffer; }
    void FlushIfLarge()
    {
        if (m_buffer.size() >= kChunkBytes) {
            Flush();
        }
    }
    bool Flush()
    {
        const bool ok = m_buffer.size() == 0 || m_device->write(m_buffer.data()) == m_buffer.size();
        m_buffer.buffer().clear();
        m_buffer.seek(0);
        m_ok = m_ok && ok;
        return m_ok;
    }

private:
    static constexpr qint64 kChunkBytes = 1 << 20;
    QIODevice* m_device;
    QBuffer m_buffer;
    bool m_ok = true;
};

}  // namespace

CXMLResultsSerializer::CXMLResultsSerializer(QObject* parent) : CResultsSerializer(parent) {}

CXMLResultsSerializer::~CXMLResultsSerializer() = default;

// ---- Writing ---------------------------------------------------------------------------------

void CXMLResultsSerializer::WriteHeader(QXmlStreamWriter& writer, const QString& description) const
{
    writer.writeStartDocument();
    writer.writeStartElement(XmlTags::kRecordRoot);
    writer.writeAttribute(XmlTags::kVersion, kRootVersion);
    writer.writeStartElement(XmlTags::kHeader);
    writer.writeTextElement(XmlTags::kSource, ApplicationConstants::FullAppName);
    writer.writeTextElement(XmlTags::kDateTime, CClock::CurrentDateTime().toString(kDateTimePattern));
    writer.writeTextElement(XmlTags::kDescription, description);
    writer.writeEndElement();  // header
}

void CXMLResultsSerializer::WriteDatasetStart(QXmlStreamWriter& writer, const CDataset& dataset,
                                              const QString& datasetType) const
{
    writer.writeStartElement(XmlTags::kBody);
    writer.writeAttribute(XmlTags::kType, XmlTags::kBodyType);
    writer.writeAttribute(XmlTags::kVersion, kBodyVersion);
    writer.writeTextElement(XmlTags::kComment, CRecordText::XmlSafe(dataset.GetComment()));
    writer.writeTextElement(XmlTags::kInstrument, CRecordText::XmlSafe(dataset.GetInstrumentName()));
    writer.writeStartElement(XmlTags::kDataset);
    writer.writeAttribute(XmlTags::kType, datasetType);
    writer.writeAttribute(XmlTags::kVersion, kDatasetVersion);
    writer.writeStartElement(XmlTags::kHeadings);
    writer.writeAttribute(XmlTags::kColumnSeparatorTag, XmlTags::kColumnSeparator);
    writer.writeCharacters(XmlTags::kColumnHeadings.join(XmlTags::kColumnSeparator));
    writer.writeEndElement();  // headings
    writer.writeTextElement(XmlTags::kParameters,
                            ParametersText(dataset.GetMeasurementParameters(), kParametersSeparator));
}

void CXMLResultsSerializer::WriteEnd(QXmlStreamWriter& writer) const
{
    writer.writeEndElement();  // dataset
    writer.writeEndElement();  // body
    writer.writeEndElement();  // root
    writer.writeEndDocument();
}

template <typename Dataset>
bool CXMLResultsSerializer::WriteRecord(Dataset& dataset, QIODevice* device, const QString& description,
                                        const QString& datasetType) const
{
    if (!device || dataset.GetMeasureBlocks().empty()) {
        return false;
    }
    ChunkedOutput output(device);
    QXmlStreamWriter writer(output.Device());
    writer.setAutoFormatting(true);
    WriteHeader(writer, description);
    WriteDatasetStart(writer, dataset, datasetType);
    // Between two blocks the writer stands at the dataset's depth with no tag open, so blocks
    // written around it leave it exactly as it would have left itself.
    QByteArray bytes;
    for (const auto& block : dataset.GetMeasureBlocks()) {
        if (!block) {
            continue;
        }
        bytes.clear();
        if (AppendBlockBytes(bytes, *block)) {
            output.Device()->write(bytes);
        } else {
            WriteBlockWithWriter(writer, output.Device(), *block);
        }
        output.FlushIfLarge();
    }
    WriteEnd(writer);
    return output.Flush() && !writer.hasError();
}

bool CXMLResultsSerializer::WriteMeasurement(CDataSetMeasurement* dataset, QIODevice* device)
{
    return dataset && WriteRecord(*dataset, device, XmlTags::kDescriptionMeasurement, XmlTags::kDatasetTypeMeasurement);
}

bool CXMLResultsSerializer::WriteMapping(CDataSetMapping* dataset, QIODevice* device)
{
    return dataset && WriteRecord(*dataset, device, XmlTags::kDescriptionMapping, XmlTags::kDatasetTypeMapping);
}

// ---- Reading ---------------------------------------------------------------------------------

bool CXMLResultsSerializer::ReadMeasurement(QIODevice* device, CDataSetMeasurement* dataset)
{
    return Read(device, dataset, Kind::Measurement);
}

bool CXMLResultsSerializer::ReadMapping(QIODevice* device, CDataSetMapping* dataset)
{
    return Read(device, dataset, Kind::Mapping);
}

QString CXMLResultsSerializer::StreamErrorText(const QXmlStreamReader& reader)
{
    return tr("%1 (line %2, column %3)").arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber());
}

bool CXMLResultsSerializer::Fail(const QString& error)
{
    m_lastError = error;
    return false;
}

bool CXMLResultsSerializer::Read(QIODevice* device, CDataset* dataset, Kind kind)
{
    m_lastError.clear();
    m_timestamps = CRecordText::TimestampParser();
    if (!dataset) {
        return Fail(tr("No dataset to read into"));
    }
    bool ok = false;
    if (!device || device->peek(1).isEmpty()) {
        ok = Fail(tr("The file is empty"));
    } else {
        QXmlStreamReader reader(device);
        if (!reader.readNextStartElement()) {
            // Something is there but no element: a cut declaration or root tag, bad bytes.
            ok = Fail(reader.hasError() ? StreamErrorText(reader) : tr("The file is empty"));
        } else {
            ok = ReadRoot(reader, dataset, kind);
            // Whatever follows the root must still be well-formed: a second root, a stray end
            // tag or an unterminated comment means the file is not what was written.
            while (ok && !reader.atEnd()) {
                reader.readNext();
            }
            // The element loops stop quietly at a stream error; a damaged file must not pass
            // as a short recording.
            if (ok && reader.hasError()) {
                ok = Fail(StreamErrorText(reader));
            }
        }
    }
    m_text = QString();  // a long flux must not stay held by the serializer
    if (!ok) {
        dataset->Clear();
    }
    return ok;
}

bool CXMLResultsSerializer::ReadRoot(QXmlStreamReader& reader, CDataset* dataset, Kind kind)
{
    if (reader.name() != XmlTags::kRecordRoot || reader.attributes().value(XmlTags::kVersion) != kRootVersion) {
        return Fail(kind == Kind::Measurement ? tr("The file is not a valid Quorvane XML measurement file")
                                              : tr("The file is not a valid Quorvane XML mapping file"));
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == XmlTags::kHeader) {
            while (reader.readNextStartElement()) {
                if (reader.name() == XmlTags::kDateTime) {
                    dataset->SetDate(reader.readElementText());
                } else {
                    reader.skipCurrentElement();
                }
            }
        } else if (reader.name() == XmlTags::kBody && reader.attributes().value(XmlTags::kType) == XmlTags::kBodyType) {
            if (!ReadBody(reader, dataset, kind)) {
                return false;
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return true;
}

bool CXMLResultsSerializer::ReadBody(QXmlStreamReader& reader, CDataset* dataset, Kind kind)
{
    const QString version = reader.attributes().value(XmlTags::kVersion).toString();
    if (version != kBodyVersion) {
        return Fail(tr("The Quorvane XML record file body is not supported. (read body v%1).").arg(version));
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == XmlTags::kInstrument) {
            dataset->SetInstrumentName(reader.readElementText());
        } else if (reader.name() == XmlTags::kComment) {
            dataset->SetComment(reader.readElementText());
        } else if (reader.name() == XmlTags::kDataset) {
            if (!ReadDataset(reader, dataset, kind)) {
                return false;
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return true;
}

bool CXMLResultsSerializer::ReadDataset(QXmlStreamReader& reader, CDataset* dataset, Kind kind)
{
    if (kind == Kind::Measurement) {
        m_resultsCounter = 0;
    }
    const QString& expectedType =
        kind == Kind::Measurement ? XmlTags::kDatasetTypeMeasurement : XmlTags::kDatasetTypeMapping;
    if (reader.name() != XmlTags::kDataset || reader.attributes().value(XmlTags::kType) != expectedType) {
        return Fail(tr("The file does not contain a ") + XmlTags::kDataset + tr(" of type ") + expectedType);
    }
    m_datasetVersion = reader.attributes().value(XmlTags::kVersion).toString();
    if (m_datasetVersion != kDatasetVersionOld && m_datasetVersion != kDatasetVersion) {
        return Fail(tr("The measurement dataset type is not supported. (read body v%1).").arg(m_datasetVersion));
    }

    auto* measurementDataset = kind == Kind::Measurement ? static_cast<CDataSetMeasurement*>(dataset) : nullptr;
    auto* mappingDataset = kind == Kind::Mapping ? static_cast<CDataSetMapping*>(dataset) : nullptr;
    m_columnSeparator.clear();
    while (reader.readNextStartElement()) {
        if (reader.name() == XmlTags::kHeadings) {
            m_columnSeparator = reader.attributes().value(XmlTags::kColumnSeparatorTag).toString();
            reader.skipCurrentElement();
        } else if (reader.name() == XmlTags::kParameters) {
            ReadParameters(reader.readElementText(), dataset);
        } else if (reader.name() == XmlTags::kMeasurements) {
            bool ok = false;
            if (measurementDataset) {
                auto block = NewBlock<CMeasureBlock>();
                measurementDataset->GetMeasureBlocks().push_back(block);
                ok = ReadBlock(reader, *block, nullptr);
            } else {
                auto block = NewBlock<CMeasureBlockMapping>();
                mappingDataset->GetMeasureBlocks().push_back(block);
                ok = ReadBlock(reader, *block, block.data());
            }
            if (!ok) {
                return false;
            }
        } else {
            reader.skipCurrentElement();
        }
    }

    if (measurementDataset) {
        // The window's count is that of every kept block, also when a body holds two datasets.
        qulonglong samples = 0;
        for (const auto& block : measurementDataset->GetMeasureBlocks()) {
            samples += static_cast<qulonglong>(block->GetResults().size());
        }
        dataset->SetResultsCount(samples);
    } else {
        dataset->SetResultsCount(mappingDataset->GetMeasureBlocks().size());
    }
    return true;
}

bool CXMLResultsSerializer::ReadBlock(QXmlStreamReader& reader, CMeasureBlock& block,
                                      CMeasureBlockMapping* mappingBlock)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == XmlTags::kComment) {
            block.SetComment(reader.readElementText());
        } else if (reader.name() == XmlTags::kFlux) {
            ReadText(reader);
            ReadFlux(m_text, block);
        } else if (mappingBlock && (reader.name() == XmlTags::kPosition || reader.name() == XmlTags::kOrientation)) {
            const bool isPosition = reader.name() == XmlTags::kPosition;
            ReadText(reader);
            // Exactly three parts around two separators.
            const QStringView text(m_text);
            const QChar separator = XmlTags::kColumnSeparator.at(0);
            const qsizetype first = text.indexOf(separator);
            const qsizetype second = first < 0 ? -1 : text.indexOf(separator, first + 1);
            if (second < 0 || text.indexOf(separator, second + 1) >= 0) {
                return Fail(isPosition
                                ? tr("The file holds a malformed position (line %1)").arg(reader.lineNumber())
                                : tr("The file holds a malformed orientation (line %1)").arg(reader.lineNumber()));
            }
            const double a = CRecordText::ParseDouble(text.left(first));
            const double b = CRecordText::ParseDouble(text.mid(first + 1, second - first - 1));
            const double c = CRecordText::ParseDouble(text.mid(second + 1));
            if (isPosition) {
                CPosition& position = mappingBlock->GetPosition();
                position.SetX(a);
                position.SetY(b);
                position.SetZ(c);
            } else {
                COrientation& orientation = mappingBlock->GetOrientation();
                orientation.SetRoll(a);
                orientation.SetPitch(b);
                orientation.SetYaw(c);
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return true;
}

void CXMLResultsSerializer::ReadText(QXmlStreamReader& reader)
{
    // QXmlStreamReader::readElementText, token for token and with its error, into one buffer
    // kept from block to block instead of a new string each time.
    m_text.resize(0);
    for (;;) {
        switch (reader.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                m_text.append(reader.text());
                break;
            case QXmlStreamReader::EndElement:
                return;
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::Comment:
                break;
            default:
                if (!reader.hasError()) {
                    reader.raiseError(QCoreApplication::translate("QXmlStream", "Expected character data."));
                }
                return;
        }
    }
}

void CXMLResultsSerializer::ReadFlux(const QString& text, CMeasureBlock& block)
{
    // An empty element is no sample at all (not one sample of empty fields).
    if (text.trimmed().isEmpty()) {
        return;
    }
    // A file without "headings" before its blocks still uses the one separator ever written.
    const QString separator = m_columnSeparator.isEmpty() ? XmlTags::kColumnSeparator : m_columnSeparator;
    const int rowWidth = m_datasetVersion == kDatasetVersion ? 8 : 7;

    const QChar* data = text.constData();
    const qsizetype size = text.size();
    auto& results = block.GetResults();
    results.reserve(results.size() + static_cast<int>(std::count(data, data + size, QLatin1Char('\n'))) + 1);

    // A sample's fields are gathered first and handed over in one go when it is complete: a
    // fresh sample starts with dB unknown (the seven-column rows have none).
    struct Row
    {
        QDateTime timestamp;
        QString timestampText;  // kept only for a stamp no QDateTime can hold
        quint64 nanoseconds = 0;
        float values[6] = {};  // B, B.B', Bx, By, Bz, dB (index 5)
        quint16 temperature = 0;
    };
    Row row;
    bool rowOpen = false;
    auto commit = [&results, &row]() {
        auto sample = QSharedPointer<CFieldIntensityResult>::create();
        sample->SetTimestamp(row.timestamp);
        if (!row.timestampText.isEmpty()) {
            sample->SetTimestampText(row.timestampText);
        }
        sample->SetNanoseconds(row.nanoseconds);
        sample->SetB(row.values[0]);
        sample->SetBBprime(row.values[1]);
        sample->SetBx(row.values[2]);
        sample->SetBy(row.values[3]);
        sample->SetBz(row.values[4]);
        sample->SetTemperature(row.temperature);
        sample->SetdB(row.values[5]);
        results.append(std::move(sample));
    };

    int column = 0;
    const bool singleChar = separator.size() == 1;
    const QChar sepChar = separator.at(0);
    // A number field is read in the same pass that finds its end, unless the separator could
    // be part of a number.
    const bool numbersEndAtSeparator = singleChar && !sepChar.isDigit() && !QStringView(u".eE+-").contains(sepChar);
    qsizetype start = 0;
    while (start <= size) {
        // Fields end at the separator (taken literally) or at a line feed; a short line takes
        // its missing fields from the next one, as the column count runs on over line ends.
        qsizetype end = start;
        qsizetype next = 0;
        if (numbersEndAtSeparator && column != 0 && column != 6) {
            double value = 0.0;
            const QChar* stop = CRecordText::ParseNumberPrefix(data + start, data + size, value);
            if (stop && (stop == data + size || *stop == sepChar || *stop == QLatin1Char('\n'))) {
                row.values[column == 7 ? 5 : column - 1] = static_cast<float>(value);
                end = stop - data;
                column = column + 1 == rowWidth ? 0 : column + 1;
                if (end >= size) {
                    break;
                }
                start = end + 1;
                continue;
            }
        }
        if (singleChar) {
            while (end < size && data[end] != sepChar && data[end] != QLatin1Char('\n')) {
                ++end;
            }
            next = end + 1;
        } else {
            const qsizetype sepAt = text.indexOf(separator, static_cast<int>(start));
            qsizetype lineAt = text.indexOf(QLatin1Char('\n'), static_cast<int>(start));
            if (lineAt < 0) {
                lineAt = size;
            }
            if (sepAt >= 0 && sepAt < lineAt) {
                end = sepAt;
                next = sepAt + separator.size();
            } else {
                end = lineAt;
                next = lineAt + 1;
            }
        }
        const QStringView field(data + start, end - start);
        if (column == 0 && field.isEmpty() && end >= size) {
            break;  // a trailing line feed or separator starts no sample
        }

        if (column == 0) {
            if (rowOpen) {
                commit();
            }
            row = Row();
            row.values[5] = std::numeric_limits<float>::quiet_NaN();
            rowOpen = true;
            ++m_resultsCounter;
        }
        switch (column) {
            case 0:
                m_timestamps.Parse(field, row.timestamp, row.nanoseconds, &row.timestampText);
                break;
            case 6:
                row.temperature = CRecordText::ParseUShort(field);
                break;
            case 7:
                row.values[5] = static_cast<float>(CRecordText::ParseDouble(field));
                break;
            default:
                row.values[column - 1] = static_cast<float>(CRecordText::ParseDouble(field));
                break;
        }
        column = column + 1 == rowWidth ? 0 : column + 1;
        if (end >= size) {
            break;
        }
        start = next;
    }
    if (rowOpen) {
        commit();
    }
}

void CXMLResultsSerializer::ReadParameters(const QString& text, CDataset* dataset) const
{
    // Tokens are positional. The unit text of UNKNOWN is one blank, which the blank separator
    // would split into an extra empty token; it is folded back into "Units=" first.
    QStringList tokens = text.split(kParametersSeparator, Qt::KeepEmptyParts);
    for (int i = 1; i < tokens.size(); ++i) {
        if (tokens[i].isEmpty() && tokens[i - 1].endsWith(QLatin1Char('='))) {
            tokens[i - 1] += kParametersSeparator;
            tokens.removeAt(i);
            --i;
        }
    }

    auto parameters = std::make_unique<CMeasurementParameters>();
    // Stored as the file says: the coupling rules between rates, block size and bins must not
    // rewrite recorded values, and they run only through the object's own change signals.
    const QSignalBlocker blocker(parameters.get());
    for (int position = 0; position < tokens.size() && position < kParameterTokens; ++position) {
        const QStringList pair = tokens[position].split(QLatin1Char('='));
        if (pair.size() != 2) {
            continue;
        }
        const QString& value = pair[1];
        switch (position) {
            case 0: {
                const CUnits::UnitType unit = CUnits::GetUnitFromText(value);
                parameters->SetUnits(unit);
                parameters->SetDisplayUnits(unit);
                parameters->SetUncertaintyUnits(CUnits::GetUncertaintyUnit(unit));
                break;
            }
            case 1:
                parameters->SetRange(static_cast<float>(CRecordText::ParseDouble(value)));
                break;
            case 2:
                parameters->SetAutoRange(value.toInt() != 0);
                break;
            case 3:
                parameters->SetTriggerMode(CTrigger::GetTriggerFromText(value));
                break;
            case 4:
                parameters->SetAcquisitionRate(CRecordText::ParseDouble(value));
                break;
            case 5:
                parameters->SetDisplayRate(CRecordText::ParseDouble(value));
                break;
            case 6:
                parameters->SetAveraging(value.toInt());
                break;
            case 7:
                parameters->SetFrequencyMin(CRecordText::ParseDouble(value));
                break;
            case 8:
                parameters->SetFrequencyMax(CRecordText::ParseDouble(value));
                break;
            case 9:
                parameters->SetNumberOfBins(CRecordText::ParseDouble(value));
                break;
            case 10:
                parameters->SetBlockSize(value.toInt());
                break;
            default:
                break;
        }
    }
    // The dataset owns what the reader built; the operation's own object is never replaced.
    dataset->AdoptMeasurementParameters(parameters.release());
}
