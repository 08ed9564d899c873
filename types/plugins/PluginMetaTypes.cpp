// SPDX-License-Identifier: GPL-3.0-or-later
#include "types/plugins/PluginMetaTypes.h"

#include <QList>
#include <QMetaType>
#include <QSharedPointer>

#include "types/core/CMeasureBlock.h"
#include "types/core/CMeasureBlockMapping.h"
#include "types/core/COrientation.h"
#include "types/core/CPosition.h"
#include "types/plugins/CInstrument.h"
#include "types/plugins/CTriggerPlugin.h"

void RegisterPluginMetaTypes()
{
    // A queued connection looks its argument types up by the name written in the signal, so
    // every type is registered under the spelling the signals use.
    qRegisterMetaType<QSharedPointer<CMeasureBlock>>("QSharedPointer<CMeasureBlock>");
    qRegisterMetaType<QSharedPointer<CMeasureBlockMapping>>("QSharedPointer<CMeasureBlockMapping>");
    qRegisterMetaType<CPosition>("CPosition");
    qRegisterMetaType<COrientation>("COrientation");
    qRegisterMetaType<CBoundedParm*>("CBoundedParm*");
    qRegisterMetaType<CMeasurementParameters*>("CMeasurementParameters*");
    qRegisterMetaType<CTriggerPlugin*>("CTriggerPlugin*");
    qRegisterMetaType<CInstrumentInterface::Interface>("CInstrumentInterface::Interface");
    qRegisterMetaType<QList<float>>("QList<float>");
    qRegisterMetaType<QList<CUnits::UnitType>>("QList<CUnits::UnitType>");
    qRegisterMetaType<QList<CTrigger::TriggerMode>>("QList<CTrigger::TriggerMode>");
}

namespace {
void RegisterOnLoad() { RegisterPluginMetaTypes(); }
}  // namespace
Q_CONSTRUCTOR_FUNCTION(RegisterOnLoad)
