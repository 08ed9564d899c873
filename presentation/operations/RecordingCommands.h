// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedPointer>
#include <QString>
#include <functional>

class CDataset;
class CInstrument;
class COperation;
class CRecordingManager;

/// The steps of the record, replay and file bar that every operation page runs alike, whatever
/// its operation and recording manager. The page view models keep their commands and call
/// these for the shared part.
namespace RecordingCommands {

/// Strong reference to the active instrument of `operation` for the length of one call; null
/// without an operation, a supervisor or an active instrument.
QSharedPointer<CInstrument> ActiveInstrumentOf(const COperation* operation);

/// "<4 model digits>_<serial>_<yyyy-MM-dd_HH.mm.ss>_<kind>.qrd.xml" in `folder`, the time from
/// the program's clock: "0000" without four digits in the model, the serial number stripped of
/// path separators and "..", both empty without an instrument.
QString ProposedRecordPath(const COperation* operation, const QString& folder, const QString& kind);
/// "<stem>-<yyyy.MM.dd-HH.mm.ss>.xml" in `folder`, the time from the program's clock.
QString ProposedParametersPath(const QString& folder, const QString& stem);

/// The error box of a file command: `text` (for example "Could not save file") with the file
/// and the reason of the failure as the informative text.
void ShowFileError(const QString& text, const QString& path, const QString& reason);

/// Holds the run: a replay pauses, a live session stops.
void Hold(COperation& operation, CRecordingManager& manager);
/// Ends a replay, then a recording through `stopRecording` (the page's own step, which also
/// shows the record's comment); what does not run is left alone.
void StopReplayAndRecording(CRecordingManager& manager, const std::function<void()>& stopRecording);

/// The "Open File" dialog for a record in `folder`; empty when the user cancels.
QString AskRecordToLoad(const QString& folder);
/// The message of a record that did not load from `path`: the reason when the file could not be
/// opened at all, else `invalidText` (the reader's own reason goes to the log).
void ShowLoadFailure(CRecordingManager& manager, const QString& path, const QString& invalidText);
/// The "Save File" dialog at `proposedPath`, then the save; a failed save says which file and why.
void SaveRecord(CRecordingManager& manager, const QString& proposedPath);
/// The "Save parameters to file" dialog at `proposedPath`, then the save of the operation's
/// parameters; a failure says which file and why.
void SaveParameters(COperation& operation, const QString& proposedPath);
/// Writes the active instrument's model and serial number and the time into a new record;
/// nothing without an instrument.
void StampRecord(const COperation* operation, CDataset& dataSet);

/// Zero-offset calibration of the active instrument; nothing without one.
void CalibrateZeroOffset(const COperation* operation, bool forceCalibration);
/// The factory zero offset back on the active instrument; nothing without one.
void RestoreZeroOffsetToFactory(const COperation* operation);

}  // namespace RecordingCommands
