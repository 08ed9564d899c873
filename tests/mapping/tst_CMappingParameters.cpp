// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QtTest>

#include "engine/mapping/CMappingParameters.h"
#include "types/plugins/CMapperPluginStopAndGo.h"

namespace {

// A mapper that does nothing: the test needs only an object that can be selected and deleted, so
// the overrides are empty or return defaults.
class CIdleMapper : public CMapperPluginStopAndGo
{
public:
    void Start() override {}
    void Stop() override {}
    CPosition GetPosition() override { return CPosition(); }
    COrientation GetOrientation() override { return COrientation(); }
    void OnCloseRequested() override {}
    void MoveTo(const CPosition&, const COrientation&) override {}
};

}  // namespace

class tst_CMappingParameters : public QObject
{
    Q_OBJECT

private slots:
    void selectionAndSignals()
    {
        CMappingParameters parameters;
        QVERIFY(parameters.GetSelectedMapper() == nullptr);
        QVERIFY(parameters.GetMapperSource() == nullptr);

        QSignalSpy sourceChanged(&parameters, &CMappingParameters::MapperSourceChanged);
        QSignalSpy forwarded(&parameters, &CMappingParameters::SourceChanged);
        // The source starts as null, so the first call is a change and the second is not. Unlike
        // the axis setters, this one signals real changes only.
        parameters.SetMapperSource(parameters.GetMapperSourceFile());
        parameters.SetMapperSource(parameters.GetMapperSourceFile());
        QCOMPARE(sourceChanged.count(), 1);
        // Forwarding has no such filter: each call emits SourceChanged.
        parameters.ForwardSourceChanged();
        parameters.ForwardSourceChanged();
        QCOMPARE(forwarded.count(), 2);

        // The plug-in objects are deleted at shutdown; the selection must not dangle.
        auto* mapper = new CIdleMapper;
        QSignalSpy mapperChanged(&parameters, &CMappingParameters::SelectedMapperChanged);
        parameters.SetSelectedMapper(mapper);
        parameters.SetSelectedMapper(mapper);
        QCOMPARE(mapperChanged.count(), 1);
        QCOMPARE(parameters.GetSelectedMapper(), mapper);
        // Deleted while still selected, and without SetSelectedMapper(nullptr) first, so the
        // selection has to clear itself when the object goes.
        delete mapper;
        QVERIFY(parameters.GetSelectedMapper() == nullptr);
    }

    void typeNames()
    {
        CMappingParameters parameters;
        QCOMPARE(parameters.GetMapperSourceCartesian()->GetTypeName(), QStringLiteral("Cartesian"));
        QCOMPARE(parameters.GetMapperSourceFile()->GetTypeName(), QStringLiteral("File"));
        // A value without a name of its own gets a fixed text back, not an empty string.
        QCOMPARE(CMapperPositionSource::TypeName(static_cast<CMapperPositionSource::eType>(3)),
                 QStringLiteral("Error"));
        // Without a QObject parent, Qt's parent-child cleanup does not delete the source, so its
        // lifetime must be managed in another way.
        QVERIFY(parameters.GetMapperSourceCartesian()->parent() == nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_CMappingParameters)
#include "tst_CMappingParameters.moc"
