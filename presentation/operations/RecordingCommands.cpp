// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/RecordingCommands.h"

#include <QDebug>
#include <QObject>
#include <QRegularExpression>

#include "app/shell/seams/CClock.h"
#include "app/shell/seams/CDialogProvider.h"
#include "app/shell/utils/CUtils.h"
#include "engine/data/CDataset.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/operations/COperation.h"
#include "engine/recording/CRecordingManager.h"
#include "types/plugins/CInstrument.h"

namespace {

// A serial number as part of a file name: a driver's text never picks the folder.
QString FileNamePart(QString text)
{
    // The separators go before the dots, because removing them can join two dots: "./." becomes
    // ".." and is then removed as well. In the other order ".." would remain. "A/../12" ends as
    // "A12".
    text.remove(QLatin1Char('/'));
    text.remove(QLatin1Char('\\'));
    text.remove(QStringLiteral(".."));
    return text;
}

}  // namespace

namespace RecordingCommands {

// Gives a strong reference, so the instrument stays alive while the caller uses it even if its
// owner lets go. The result is null without an operation, a supervisor or a living instrument, and
// callers must check it.
QSharedPointer<CInstrument> ActiveInstrumentOf(const COperation* operation)
{
    if (operation == nullptr || operation->GetInstrumentSupervisor() == nullptr) {
        return {};
    }
    return operation->GetInstrumentSupervisor()->GetInstrument().toStrongRef();
}

QString ProposedRecordPath(const COperation* operation, const QString& folder, const QString& kind)
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    const QString model = instrument ? instrument->GetModel() : QString();
    // Takes the first four digits in a row, so a model "AB-12345" gives "1234", while "AB-123" has
    // no match and falls back to "0000".
    const QRegularExpressionMatch digits = QRegularExpression(QStringLiteral("\\d{4}")).match(model);
    const QString serial = instrument ? FileNamePart(instrument->GetSerialNumber()) : QString();
    // Without an instrument the serial number is empty and its two underscores meet, as in
    // "0000__" followed by the time stamp. The time is written with dots because Windows allows no
    // colon in a file name.
    return folder + QLatin1Char('/') + (digits.hasMatch() ? digits.captured(0) : QStringLiteral("0000")) +
           QLatin1Char('_') + serial + QLatin1Char('_') +
           CClock::CurrentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH.mm.ss")) + QLatin1Char('_') + kind +
           QStringLiteral(".qrd.xml");
}

QString ProposedParametersPath(const QString& folder, const QString& stem)
{
    // The folder is joined with a slash even when it is empty, so the result then starts with "/".
    return folder + QLatin1Char('/') + stem + QLatin1Char('-') +
           CClock::CurrentDateTime().toString(QStringLiteral("yyyy.MM.dd-HH.mm.ss")) + QStringLiteral(".xml");
}

void ShowFileError(const QString& text, const QString& path, const QString& reason)
{
    // The reason goes on its own line below the path; without one the path stands alone, with no
    // blank line after it.
    CUtils::ShowErrorBox(text, reason.isEmpty() ? path : path + QLatin1Char('\n') + reason);
}

void Hold(COperation& operation, CRecordingManager& manager)
{
    // The flag is set in both cases, before the source is halted. During a replay only the replay
    // is paused, and the operation's session is not touched.
    manager.SetIsHolding(true);
    if (manager.GetIsPlayingBack()) {
        manager.PauseReplay();
    } else {
        operation.StopSession();
    }
}

// The two checks are independent and the replay goes first. The recording state is read after the
// replay was stopped, and the callback runs at most once, before this returns.
void StopReplayAndRecording(CRecordingManager& manager, const std::function<void()>& stopRecording)
{
    if (manager.GetIsPlayingBack()) {
        manager.StopReplay();
    }
    if (manager.GetIsRecording()) {
        stopRecording();
    }
}

QString AskRecordToLoad(const QString& folder)
{
    return CDialogProvider::Instance().OpenFileName(QObject::tr("Open File"), folder, QObject::tr("XML (*.xml)"));
}

void ShowLoadFailure(CRecordingManager& manager, const QString& path, const QString& invalidText)
{
    // A load error means the file could not be opened, and its text is shown with the path.
    // Otherwise the content was rejected: the user sees the caller's text, and the serializer's
    // detail goes to the log.
    if (!manager.LastLoadError().isEmpty()) {
        // Not opened at all: missing, unreadable, or not a regular file.
        ShowFileError(QObject::tr("Could not load file"), path, manager.LastLoadError());
        return;
    }
    qWarning().noquote() << "Error while loading file:" << manager.GetXMLResultsSerializer()->GetLastError();
    CUtils::ShowErrorBox(QObject::tr("Could not load file"), invalidText);
}

void SaveRecord(CRecordingManager& manager, const QString& proposedPath)
{
    const QString path =
        CDialogProvider::Instance().SaveFileName(QObject::tr("Save File"), proposedPath, QObject::tr("XML (*.xml)"));
    // A cancelled dialog gives an empty path, and the short circuit then skips the save. On
    // failure the path shown comes from the failure record, not from the dialog.
    if (!path.isEmpty() && !manager.Save(path)) {
        const CRecordingManager::SaveFailure& failure = manager.LastSaveFailure();
        ShowFileError(QObject::tr("Could not save file"), failure.path, failure.reason);
    }
}

void SaveParameters(COperation& operation, const QString& proposedPath)
{
    const QString path = CDialogProvider::Instance().SaveFileName(QObject::tr("Save parameters to file"), proposedPath,
                                                                  QObject::tr("XML (*.xml)"));
    // As in SaveRecord, an empty path ends quietly, but here the message names the path the user
    // chose.
    if (!path.isEmpty() && !operation.SaveParameters(path)) {
        ShowFileError(QObject::tr("Could not save file"), path, operation.LastParametersFileError());
    }
}

void StampRecord(const COperation* operation, CDataset& dataSet)
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    // Without an instrument neither the name nor the date is set, so the dataset keeps whatever it
    // held for both.
    if (instrument) {
        dataSet.SetInstrumentName(instrument->GetModel() + QLatin1Char(' ') + instrument->GetSerialNumber());
        dataSet.SetDate(CClock::CurrentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
    }
}

void CalibrateZeroOffset(const COperation* operation, bool forceCalibration)
{
    // The strong reference is held until the call returns, so the instrument cannot be destroyed
    // halfway through by its owner letting go.
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    if (instrument) {
        instrument->CalibrateZeroOffset(forceCalibration);
    }
}

void RestoreZeroOffsetToFactory(const COperation* operation)
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    // Without an active instrument the command ends silently; the caller gets no result to tell
    // the two cases apart.
    if (instrument) {
        instrument->RestoreZeroOffsetToFactory();
    }
}

}  // namespace RecordingCommands
