// SPDX-License-Identifier: GPL-3.0-or-later
// The exposure-limits file, loaded by the measure operation as the limits box makes it: a new
// limits-file path, then a change of the display unit, which reads the file again.

#include "FuzzSupport.h"
#include "ReaderProbes.h"
#include "engine/limits/LimitsXmlFile.h"
#include "engine/operations/COperationMeasure.h"
#include "tests/common/CScriptedDialogs.h"
#include "types/parameters/CLimitsParameters.h"
#include "types/parameters/CMeasurementParameters.h"

namespace ReaderProbes {

namespace {

// Writes the input to a scratch file, points a fresh measure operation at it and compares what the
// operation, its limits file and the scripted dialogs say about the load. Setting the path makes
// the operation read the file, so the error flag is examined straight afterwards. The summary is
// taken before the second change of unit and therefore shows the state under the first one. When
// no bands are held, trimming drops the space that the empty list leaves at the end.
QString Describe(COperationMeasure& operation)
{
    LimitsXmlFile* file = operation.GetLimitsFile();
    QStringList limits;
    // The list stops after four bands while the count stays complete: six bands give "bands=6"
    // followed by four frequency:limit pairs.
    for (int i = 0; i < file->GetCount() && i < 4; ++i) {
        limits << QString::number(file->GetUpperFrequency(i), 'g', 6) + QLatin1Char(':') +
                      QString::number(file->GetExposureLimit(i), 'g', 6);
    }
    return QStringLiteral("bands=%1 loaded=%2 %3")
        .arg(file->GetCount())
        .arg(operation.GetLimitsFileLoaded() ? 1 : 0)
        .arg(limits.join(QLatin1Char(' ')))
        .trimmed();
}

}  // namespace

QList<Outcome> ReadLimitsFile(const QByteArray& bytes, bool describe)
{
    FuzzSupport::EnsureApplication();
    const QString path = FuzzSupport::ScratchFolder() + QStringLiteral("/limits.xml");
    FuzzSupport::WriteFile(path, bytes);

    Outcome outcome;
    outcome.reading = QStringLiteral("limits");
    {
        // This scope destroys the operation before the dialogs and the message capture, and all
        // three before the deferred deletions run below.
        FuzzSupport::CCapturedMessages messages;
        CScriptedDialogs dialogs;
        COperationMeasure operation(&FuzzSupport::Settings(), &FuzzSupport::Plugins(), &FuzzSupport::Supervisor());
        CMeasurementParameters* measurement = operation.MeasurementParameters();
        CLimitsParameters* limits = operation.GetOperationParameters()->GetLimitsParameters();
        LimitsXmlFile* file = operation.GetLimitsFile();
        // Fixes the starting unit, so that the later switch to gauss is a real change whatever the
        // default settings hold.
        measurement->SetDisplayUnits(CUnits::MILLI_TESLA);

        limits->SetLimitsFilePath(path);
        outcome.ok = !file->GetFileError();
        if (!outcome.ok) {
            // A box with an empty informative text counts as no message, just as no box at all
            // does.
            outcome.error = dialogs.messages.isEmpty() ? QString() : dialogs.messages.first().informativeText;
            if (outcome.error.isEmpty()) {
                outcome.faults << QStringLiteral("failed without a message box");
            }
            // A failed load has to clear three things together: the bands, the loaded flag and the
            // file name. Any one of them left over is a fault.
            if (file->GetCount() != 0 || operation.GetLimitsFileLoaded() || !limits->GetLimitsFileName().isEmpty()) {
                outcome.faults << QStringLiteral("failed but left the limits loaded: ") + Describe(operation);
            }
        } else {
            if (!operation.GetLimitsFileLoaded() || limits->GetLimitsFileName() != path) {
                outcome.faults << QStringLiteral("read but not marked loaded");
            }
            // A good file may hold no bands and then has nothing to convert, so the flag is
            // demanded only from one band up.
            if (file->GetCount() > 0 && !file->GetConverted()) {
                outcome.faults << QStringLiteral("read but not converted");
            }
            if (!dialogs.messages.isEmpty()) {
                outcome.faults << QStringLiteral("read but showed ") + dialogs.MessageLines().join(QLatin1Char(';'));
            }
        }
        if (describe) {
            outcome.summary = Describe(operation);
        }
        // Another display unit reads the file again and converts from the file's units afresh.
        const int bands = file->GetCount();
        // The unit changes after a failed load too, but only a good load is compared, since only
        // then is the band count a promise to keep.
        measurement->SetDisplayUnits(CUnits::GAUSS);
        if (outcome.ok && (file->GetCount() != bands || file->GetFileError())) {
            outcome.faults << QStringLiteral("reads differently for another display unit");
        }
    }
    FuzzSupport::FlushDeferredDeletes();
    return {outcome};
}

}  // namespace ReaderProbes
