// SPDX-License-Identifier: GPL-3.0-or-later
// One source for every fake plug-in library of the plug-in tests; each library is built with
// one FAKE_* definition that selects what its entry point does.
//
// A fake names its objects after the file it was loaded from, so a test can copy one library
// under several names and still tell the objects apart. Start and Stop are recorded in a
// dynamic property of the application object ("fakeCalls"), which the test reads back.
#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "types/plugins/CInstrumentListProvider.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPluginOnTheFly.h"
#include "types/plugins/CMapperPluginStopAndGo.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

QString OwnFileName()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFileName), &info) == 0 || !info.dli_fname) {
        return QStringLiteral("?");
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
}

void Record(const QObject& plugin, const char* call)
{
    QStringList calls = qApp->property("fakeCalls").toStringList();
    calls.append(plugin.objectName() + QLatin1Char(':') + QLatin1String(call));
    qApp->setProperty("fakeCalls", calls);
}

template <typename Base>
class CFake : public Base
{
public:
    CFake() { this->setObjectName(OwnFileName()); }
    void Start() override { Record(*this, "Start"); }
    void Stop() override { Record(*this, "Stop"); }
};

class CFakeProvider : public CInstrumentListProvider
{
public:
    QList<QSharedPointer<CInstrument>> GetInstrumentList() override { return {}; }
    void SetSerialPortSettings(QString, int) override {}
};

class CFakeInstrumentPlugin : public CFake<CInstrumentPlugin>
{
public:
    CInstrumentListProvider* GetInstrumentListProvider() override { return &m_provider; }

private:
    CFakeProvider m_provider;
};

template <typename Base>
class CFakeMapper : public CFake<Base>
{
public:
    explicit CFakeMapper(int mode)
    {
        this->Mode = mode;
        this->Name = this->objectName();
    }
    CPosition GetPosition() override { return CPosition(); }
    COrientation GetOrientation() override { return COrientation(); }
    void OnCloseRequested() override {}
};

class CFakeStopAndGoMapper : public CFakeMapper<CMapperPluginStopAndGo>
{
public:
    explicit CFakeStopAndGoMapper(int mode) : CFakeMapper(mode) {}
    void MoveTo(const CPosition&, const COrientation&) override {}
};

class CFakeTrigger : public CFake<CTriggerPlugin>
{
public:
    CFakeTrigger() { Name = objectName(); }
    void OnCloseRequested() override {}
};

}  // namespace

#if defined(FAKE_INSTRUMENT)
extern "C" Q_DECL_EXPORT CInstrumentPlugin* CreateInstrumentPlugin() { return new CFakeInstrumentPlugin; }
#elif defined(FAKE_INSTRUMENT_NULL)
extern "C" Q_DECL_EXPORT CInstrumentPlugin* CreateInstrumentPlugin() { return nullptr; }
#elif defined(FAKE_INSTRUMENT_THROWS)
extern "C" Q_DECL_EXPORT CInstrumentPlugin* CreateInstrumentPlugin()
{
    throw std::runtime_error("driver cannot start");
}
#elif defined(FAKE_NO_ENTRY_POINT)
extern "C" Q_DECL_EXPORT int SomethingElse() { return 42; }
#elif defined(FAKE_MAPPER_STOPANDGO)
extern "C" Q_DECL_EXPORT CMapperPlugin* CreateMapperPlugin()
{
    return new CFakeStopAndGoMapper(CMapperPlugin::kModeStopAndGo);
}
#elif defined(FAKE_MAPPER_ONTHEFLY)
extern "C" Q_DECL_EXPORT CMapperPlugin* CreateMapperPlugin()
{
    return new CFakeMapper<CMapperPluginOnTheFly>(CMapperPlugin::kModeOnTheFly);
}
#elif defined(FAKE_MAPPER_WRONG_MODE)
// Says "stop-and-go" but is an on-the-fly mapper.
extern "C" Q_DECL_EXPORT CMapperPlugin* CreateMapperPlugin()
{
    return new CFakeMapper<CMapperPluginOnTheFly>(CMapperPlugin::kModeStopAndGo);
}
#elif defined(FAKE_TRIGGER)
extern "C" Q_DECL_EXPORT CTriggerPlugin* CreateTriggerPlugin() { return new CFakeTrigger; }
#else
#error "one FAKE_* definition selects the fake"
#endif
