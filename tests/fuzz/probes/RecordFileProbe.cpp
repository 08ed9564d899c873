// SPDX-License-Identifier: GPL-3.0-or-later
// The record file, read as the recording managers read it: once as a measurement and once as a
// mapping record. A good read must survive being written and read again unchanged.
#include <QBuffer>
#include <QRegularExpression>

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "app/shell/settings/CSettings.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CXMLResultsSerializer.h"
#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"

namespace ReaderProbes {

namespace {

// Reads the input once into each kind of dataset, with a new serializer and dataset for each
// reading. A good read that yields blocks is written, read into another dataset and written again,
// and the two written texts are compared instead of the datasets. Read is specialised and Write
// overloaded by dataset type, so that one ReadAs template serves both kinds. The time of writing
// is removed before comparing, since it may differ between two otherwise equal files.
template <typename Dataset>
bool Read(CXMLResultsSerializer& serializer, const QByteArray& bytes, Dataset& dataset);

// The data must be set before the buffer is opened, because QBuffer ignores setData while open.
// The buffer is local, so each read starts at the first byte.
template <>
bool Read(CXMLResultsSerializer& serializer, const QByteArray& bytes, CDataSetMeasurement& dataset)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return serializer.ReadMeasurement(&buffer, &dataset);
}

// The mapping counterpart: the dataset's type alone decides which serializer call interprets the
// bytes.
template <>
bool Read(CXMLResultsSerializer& serializer, const QByteArray& bytes, CDataSetMapping& dataset)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return serializer.ReadMapping(&buffer, &dataset);
}

// The buffer is opened for writing only, yet data() still returns everything written, so it
// needn't be reopened.
QByteArray Write(CDataSetMeasurement& dataset)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CXMLResultsSerializer().WriteMeasurement(&dataset, &buffer);
    return buffer.data();
}

QByteArray Write(CDataSetMapping& dataset)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CXMLResultsSerializer().WriteMapping(&dataset, &buffer);
    return buffer.data();
}

/// The written file without the time of writing.
QByteArray Timeless(QByteArray bytes)
{
    // Without this, writes at 10:00:01 and 10:00:02 would count as different. Excluding the
    // opening bracket from the match keeps it inside one element, so nothing between two dates is
    // removed.
    static const QRegularExpression kDate(QStringLiteral("<dateTime8601>[^<]*</dateTime8601>"));
    return QString::fromUtf8(bytes).remove(kDate).toUtf8();
}

template <typename Dataset>
QString Describe(const Dataset& dataset)
{
    int samples = 0;
    // Adds up the results of all blocks: blocks with 2 and 1 results give "blocks=2 samples=3".
    for (const auto& block : dataset.GetMeasureBlocks()) {
        samples += block->GetResults().size();
    }
    return QStringLiteral("blocks=%1 samples=%2").arg(dataset.BlockCount()).arg(samples);
}

template <typename Dataset>
Outcome ReadAs(const QString& reading, const QByteArray& bytes, bool describe)
{
    Outcome outcome;
    outcome.reading = reading;
    // Declared outside the inner scope, so that messages logged while the datasets are destroyed
    // and the deferred deletions run are captured too.
    FuzzSupport::CCapturedMessages messages;
    {
        CXMLResultsSerializer serializer;
        Dataset dataset(&FuzzSupport::Settings());
        outcome.ok = Read(serializer, bytes, dataset);
        if (describe) {
            outcome.summary = Describe(dataset);
        }
        if (!outcome.ok) {
            // The text comes from the serializer itself; a line that was merely logged doesn't
            // count as a message here.
            outcome.error = serializer.GetLastError();
            if (outcome.error.isEmpty()) {
                outcome.faults << QStringLiteral("failed without a message");
            }
            // A failed read must leave the dataset empty, even if the error came after some blocks
            // had been read.
            if (dataset.BlockCount() != 0) {
                outcome.faults << QStringLiteral("failed but kept %1 blocks").arg(dataset.BlockCount());
            }
        } else if (dataset.BlockCount() > 0) {
            // What the program writes from this dataset must read back and write again the same.
            const QByteArray first = Write(dataset);
            // A new serializer and dataset make sure that nothing from the first read carries over
            // into the second.
            CXMLResultsSerializer again;
            Dataset reread(&FuzzSupport::Settings());
            if (!Read(again, first, reread)) {
                outcome.faults << QStringLiteral("its own copy does not read: ") + again.GetLastError();
            } else {
                const QByteArray second = Write(reread);
                if (Timeless(second) != Timeless(first)) {
                    outcome.faults << QStringLiteral("its own copy reads differently");
                    // Both files are dumped with their dates, so a date difference between them
                    // isn't the reason for the fault.
                    FuzzSupport::DumpForInspection(reading + QStringLiteral("-first.xml"), first);
                    FuzzSupport::DumpForInspection(reading + QStringLiteral("-second.xml"), second);
                }
            }
        }
    }
    // The datasets are gone at this point, so the blocks they released can be deleted before the
    // next reading.
    FuzzSupport::FlushDeferredDeletes();
    return outcome;
}

}  // namespace

QList<Outcome> ReadRecordFile(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    return {ReadAs<CDataSetMeasurement>(QStringLiteral("measurement"), bytes, describe),
            ReadAs<CDataSetMapping>(QStringLiteral("mapping"), bytes, describe)};
}

}  // namespace ReaderProbes
