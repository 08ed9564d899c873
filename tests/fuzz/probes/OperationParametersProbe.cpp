// SPDX-License-Identifier: GPL-3.0-or-later
// The operation-parameter file, loaded by both operations as the pages load a file the user
// chose, with an instrument connected. A good load, saved and loaded again, must save the same.
#include <QFile>
#include <QSharedPointer>
#include <QXmlStreamReader>
#include <type_traits>

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperationMapping.h"
#include "engine/operations/COperationMeasure.h"
#include "tests/common/CFakeInstrument.h"
#include "tests/common/CScriptedDialogs.h"
#include "types/parameters/CMeasurementParameters.h"

namespace ReaderProbes {

namespace {

// Loads the same file into a measure and a mapping operation and puts each good load through a
// round trip: save, load into a second operation, save again, and compare the bytes. Every
// operation starts from the same units and, for mapping, the same position source, so that
// differences come from the loaded file. When a description is wanted, a save made before the load
// serves as the baseline, and entries that appear only afterwards form the summary. The instrument
// and the supervisor are shared by all runs in the process, while the operations are new each
// time.
void ConnectInstrument()
{
    // The initialiser of a local static runs once, so later inputs find the same instrument still
    // connected.
    static const bool connected = [] {
        // Lives as long as the process, like the supervisor that holds it.
        static QSharedPointer<CFakeInstrument> instrument = QSharedPointer<CFakeInstrument>::create();
        instrument->SetUnitList({CUnits::MILLI_TESLA, CUnits::TESLA, CUnits::GAUSS});
        FuzzSupport::Supervisor().SetActiveInstrument(instrument);
        return true;
    }();
    Q_UNUSED(connected);
}

/// Every element holding text as "path/of/element=text", in file order.
QStringList Flatten(const QByteArray& xml)
{
    QStringList entries;
    QStringList path;
    QString text;
    QXmlStreamReader reader(xml);
    // The loop also ends on malformed XML, because the reader is at its end after an error;
    // entries collected so far are kept.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                path << reader.name().toString();
                // Clearing at each start and each end keeps a parent's indentation out of its
                // child, and a child's text out of its parent.
                text.clear();
                break;
            case QXmlStreamReader::Characters:
                // Text is appended because the reader may deliver one element's text in several
                // pieces.
                text += reader.text();
                break;
            case QXmlStreamReader::EndElement:
                if (!text.trimmed().isEmpty()) {
                    // The root name is left out: c with text 5, inside b, inside root a, gives
                    // "b/c=5". This has to happen before the element's name is taken off the path.
                    entries << path.mid(1).join(QLatin1Char('/')) + QLatin1Char('=') + text;
                }
                text.clear();
                path.removeLast();
                break;
            default:
                break;
        }
    }
    return entries;
}

/// An operation as the program has it when a file is loaded: in the connected instrument's
/// first unit and, for mapping, with the grid chosen as the position source (so that the grid
/// is written, and seen).
template <typename Operation>
void AsInTheProgram(Operation& operation)
{
    CMeasurementParameters* measurement = operation.MeasurementParameters();
    measurement->SetUnits(CUnits::MILLI_TESLA);
    measurement->SetUncertaintyUnits(CUnits::GetUncertaintyUnit(CUnits::MILLI_TESLA));
    // The condition is settled at compile time, so the mapping calls are not compiled for the
    // measure operation, which need not have them.
    if constexpr (std::is_same_v<Operation, COperationMapping>) {
        CMappingParameters* mapping = operation.GetMappingParameters();
        mapping->SetMapperSource(mapping->GetMapperSourceCartesian());
    }
}

// Returns the bytes as they stand on disk after saving, or an empty array when the file can't be
// opened. Each call with the same path replaces the previous save.
QByteArray Saved(COperation& operation, const QString& path)
{
    operation.SaveParameters(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the whole check for one kind of operation. A failed load returns before the round trip, but
// the check of the acquisition settings comes earlier and holds for good and failed loads alike.
template <typename Operation>
Outcome LoadInto(const QString& reading, const QString& path, bool describe)
{
    Outcome outcome;
    outcome.reading = reading;
    const QString copy = FuzzSupport::ScratchFolder() + QStringLiteral("/saved-parameters.xml");
    FuzzSupport::CCapturedMessages messages;
    CScriptedDialogs dialogs;
    Operation operation(&FuzzSupport::Settings(), &FuzzSupport::Plugins(), &FuzzSupport::Supervisor());
    AsInTheProgram(operation);
    // The baseline must be saved before the load, and it is skipped when nobody asks for a
    // summary.
    const QByteArray before = describe ? Saved(operation, copy) : QByteArray();
    outcome.ok = operation.LoadParameters(path);
    if (!outcome.ok) {
        outcome.error = messages.FirstWarning();
        if (outcome.error.isEmpty()) {
            outcome.faults << QStringLiteral("failed without a message");
        }
    }
    if (!operation.MeasurementParameters()->GetApplyConfiguration()) {
        outcome.faults << QStringLiteral("left the acquisition settings half applied");
    }
    if (!outcome.ok) {
        return outcome;
    }
    // This save also leaves the file that the second operation loads further down.
    const QByteArray first = Saved(operation, copy);
    if (describe) {
        const QStringList fresh = Flatten(before);
        QStringList changed;
        // Lists new and changed entries only: a value going from 3 to 5 appears as its path with
        // "=5", while an entry that vanished isn't mentioned.
        for (const QString& entry : Flatten(first)) {
            if (!fresh.contains(entry)) {
                changed << entry;
            }
        }
        outcome.summary = changed.isEmpty() ? QStringLiteral("unchanged") : changed.join(QLatin1Char(' '));
    }
    // A second operation is used because the first still holds the loaded values and would hide
    // any that the saved file lacks.
    Operation reloaded(&FuzzSupport::Settings(), &FuzzSupport::Plugins(), &FuzzSupport::Supervisor());
    AsInTheProgram(reloaded);
    if (!reloaded.LoadParameters(copy)) {
        outcome.faults << QStringLiteral("its own file does not load");
    } else {
        // This overwrites the file just loaded, which does no harm to the comparison because the
        // first save is held in memory.
        const QByteArray second = Saved(reloaded, copy);
        if (second != first) {
            outcome.faults << QStringLiteral("its own file loads differently");
            FuzzSupport::DumpForInspection(reading + QStringLiteral("-first.xml"), first);
            FuzzSupport::DumpForInspection(reading + QStringLiteral("-second.xml"), second);
        }
    }
    return outcome;
}

}  // namespace

QList<Outcome> ReadOperationParameters(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    ConnectInstrument();
    const QString path = FuzzSupport::ScratchFolder() + QStringLiteral("/parameters.xml");
    FuzzSupport::WriteFile(path, bytes);
    QList<Outcome> outcomes = {LoadInto<COperationMeasure>(QStringLiteral("measure"), path, describe),
                               LoadInto<COperationMapping>(QStringLiteral("mapping"), path, describe)};
    // By now the operations of both runs are destroyed, so deletions they queued can be carried
    // out.
    FuzzSupport::FlushDeferredDeletes();
    return outcomes;
}

}  // namespace ReaderProbes
