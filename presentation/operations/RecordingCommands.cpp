// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/operations/RecordingCommands.h"

#include <QRegularExpression>

#include "app/shell/seams/CClock.h"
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
    text.remove(QLatin1Char('/'));
    text.remove(QLatin1Char('\\'));
    text.remove(QStringLiteral(".."));
    return text;
}

}  // namespace

namespace RecordingCommands {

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
    const QRegularExpressionMatch digits = QRegularExpression(QStringLiteral("\\d{4}")).match(model);
    const QString serial = instrument ? FileNamePart(instrument->GetSerialNumber()) : QString();
    return folder + QLatin1Char('/') + (digits.hasMatch() ? digits.captured(0) : QStringLiteral("0000")) +
           QLatin1Char('_') + serial + QLatin1Char('_') +
           CClock::CurrentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH.mm.ss")) + QLatin1Char('_') + kind +
           QStringLiteral(".qrd.xml");
}

QString ProposedParametersPath(const QString& folder, const QString& stem)
{
    return folder + QLatin1Char('/') + stem + QLatin1Char('-') +
           CClock::CurrentDateTime().toString(QStringLiteral("yyyy.MM.dd-HH.mm.ss")) + QStringLiteral(".xml");
}

void ShowFileError(const QString& text, const QString& path, const QString& reason)
{
    CUtils::ShowErrorBox(text, reason.isEmpty() ? path : path + QLatin1Char('\n') + reason);
}

void Hold(COperation& operation, CRecordingManager& manager)
{
    manager.SetIsHolding(true);
    if (manager.GetIsPlayingBack()) {
        manager.PauseReplay();
    } else {
        operation.StopSession();
    }
}

void StampRecord(const COperation* operation, CDataset& dataSet)
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    if (instrument) {
        dataSet.SetInstrumentName(instrument->GetModel() + QLatin1Char(' ') + instrument->GetSerialNumber());
        dataSet.SetDate(CClock::CurrentDateTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")));
    }
}

void CalibrateZeroOffset(const COperation* operation, bool forceCalibration)
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    if (instrument) {
        instrument->CalibrateZeroOffset(forceCalibration);
    }
}

void RestoreZeroOffsetToFactory(const COperation* operation)
{
    const QSharedPointer<CInstrument> instrument = ActiveInstrumentOf(operation);
    if (instrument) {
        instrument->RestoreZeroOffsetToFactory();
    }
}

}  // namespace RecordingCommands
