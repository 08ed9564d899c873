// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/shell/plugins/CPluginsManager.h"
#include "app/shell/settings/CSettings.h"
#include "types/plugins/CInstrumentPlugin.h"
#include "types/plugins/CMapperPluginOnTheFly.h"
#include "types/plugins/CMapperPluginStopAndGo.h"
#include "types/plugins/CTriggerPlugin.h"

namespace {

// The type is kept beside the text because the tests check at which level a message is logged, not
// just its wording.
struct SLogLine
{
    QtMsgType type;
    QString text;
};

// Global because a Qt message handler is a plain function with no object to write to. init()
// empties it, and a test may clear it midway to count from there.
QList<SLogLine> g_log;
// Set by init() and put back by cleanup(); CaptureMessage() passes messages on to it.
QtMessageHandler g_previousHandler = nullptr;

void CaptureMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_log.append({type, text});
    // Debug messages are recorded but not passed on, so they can be counted without filling the
    // test output. Other types still reach the handler that was there before.
    if (type != QtDebugMsg && g_previousHandler) {
        g_previousHandler(type, context, text);
    }
}

// Counts messages of exactly this type whose text contains `text`, case-sensitively. A warning
// with the same words does not count as an info line.
int CountLines(QtMsgType type, const QString& text)
{
    int count = 0;
    for (const SLogLine& line : qAsConst(g_log)) {
        count += (line.type == type && line.text.contains(text)) ? 1 : 0;
    }
    return count;
}

QString FakeLibrary(const char* name)
{
    // The folder macro must expand to a string literal, since it is joined to its neighbour at
    // compile time. The name "trigger" ends the path with libfake_trigger.so.
    return QStringLiteral(QUVEXAL_FAKE_PLUGIN_DIR "/libfake_") + QLatin1String(name) + QStringLiteral(".so");
}

/// The program's folder of one test case, with its three plug-in folders filled on demand.
class CPluginTree
{
public:
    CPluginTree() { QVERIFY(m_dir.isValid()); }

    QString AppDir() const { return m_dir.path(); }
    QString Folder(const QString& kind) const { return m_dir.path() + QStringLiteral("/quvexal/") + kind; }

    /// Copies the fake `fake` (or the text fixture when `fake` is null) into `kind` as `fileName`.
    bool Add(const QString& kind, const QString& fileName, const char* fake)
    {
        // A kind's folder appears with the first file added to it. A kind that is never added
        // stays missing on disk, which missingOrFailingFolders() relies on.
        QDir().mkpath(Folder(kind));
        const QString source = fake ? FakeLibrary(fake) : QStringLiteral(QUVEXAL_TEST_DATA_DIR "/plugins/readme.txt");
        // QFile::copy() does not overwrite: it returns false when the name is already taken or the
        // source is missing, so callers check the result.
        return QFile::copy(source, Folder(kind) + QLatin1Char('/') + fileName);
    }

private:
    // Removes the folder and the copied libraries when destroyed. The tests declare the tree
    // first, so it outlives the manager that loads from it.
    QTemporaryDir m_dir;
};

// A template because each plug-in kind has its own pointer type. The object names match the
// library file names, so the result shows which files gave a plug-in, and in what order.
template <typename Plugin>
QStringList Names(const QList<Plugin*>& plugins)
{
    QStringList names;
    for (const Plugin* plugin : plugins) {
        names.append(plugin->objectName());
    }
    return names;
}

}  // namespace

// Each test builds its own folder tree, settings and manager, so tests share only the captured log
// and the application's "fakeCalls" property, both reset in init().
class tst_CPluginsManager : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and again before each data row, so counts start
    // from zero for every row.
    void init()
    {
        g_log.clear();
        // The calls made on the fakes are read back from this property. It sits on the application
        // object, so entries from an earlier test would remain if it were not emptied.
        QCoreApplication::instance()->setProperty("fakeCalls", QStringList());
        g_previousHandler = qInstallMessageHandler(CaptureMessage);
    }
    // Runs after a failed test too. If the old handler were not restored, the next init() would
    // get CaptureMessage() back as the previous handler, and forwarding a warning would then call
    // itself without end.
    void cleanup() { qInstallMessageHandler(g_previousHandler); }

    // No file is added, so the paths are worked out from the program's folder alone and do not
    // depend on the folders existing.
    void computedFoldersAreBesideTheProgram()
    {
        CPluginTree tree;
        CSettings settings(tree.AppDir());
        QCOMPARE(settings.InstrumentDriverPluginsPath(), tree.Folder(QStringLiteral("instrument")));
        QCOMPARE(settings.MapperPluginsPath(), tree.Folder(QStringLiteral("mapper")));
        QCOMPARE(settings.TriggerPluginsPath(), tree.Folder(QStringLiteral("trigger")));
    }

    void loadsInSuffixThenNameOrder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same suffix: by file name")
            << QStringList{"libb.so", "liba.so", "libc.so"} << QStringList{"liba.so", "libb.so", "libc.so"};
        // "plugin" sorts before "so", so zzz.plugin loads first although its name comes last.
        QTest::newRow("lower suffix first, whatever the name")
            << QStringList{"aaa.so", "zzz.plugin"} << QStringList{"zzz.plugin", "aaa.so"};
        // The suffix of "driver" is empty, and an empty string sorts before "so".
        QTest::newRow("no suffix sorts first") << QStringList{"a.so", "driver"} << QStringList{"driver", "a.so"};
        // Upper-case letters have lower codes than lower-case ones, so "SO" comes before "so" and
        // b.SO goes ahead of a.so.
        QTest::newRow("suffix compared case-sensitively") << QStringList{"a.so", "b.SO"} << QStringList{"b.SO", "a.so"};
        QTest::newRow("name compared case-sensitively")
            << QStringList{"b.so", "C.so", "a.so"} << QStringList{"C.so", "a.so", "b.so"};
    }
    void loadsInSuffixThenNameOrder()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        CPluginTree tree;
        for (const QString& file : qAsConst(files)) {
            // The same fake is copied under every name, so nothing but the file name can decide
            // the order.
            QVERIFY(tree.Add(QStringLiteral("instrument"), file, "instrument"));
        }
        // A directory named like a library must add nothing to the list of plug-ins.
        QDir().mkpath(tree.Folder(QStringLiteral("instrument")) + QStringLiteral("/a-subfolder.so"));
        CSettings settings(tree.AppDir());
        // The manager is given the address of the settings, so they are declared before it and
        // destroyed after it.
        CPluginsManager manager(&settings);
        manager.LoadPlugins();

        QCOMPARE(Names(manager.GetInstrumentPlugins()), expected);
        for (const QString& file : qAsConst(expected)) {
            // Exactly one line per file shows that no library is reported as loaded twice.
            QCOMPARE(CountLines(QtInfoMsg, QStringLiteral("library %1 loaded").arg(file)), 1);
        }
        manager.UnloadPlugins();
    }

    // A text file, a library without the entry point, one whose entry point returns null and
    // one whose entry point throws: each is logged and skipped, the good one still loads.
    void badFilesAreLoggedAndSkipped()
    {
        CPluginTree tree;
        const QString instrument = QStringLiteral("instrument");
        QVERIFY(tree.Add(instrument, QStringLiteral("readme.txt"), nullptr));
        QVERIFY(tree.Add(instrument, QStringLiteral("libanoentry.so"), "no_entry_point"));
        QVERIFY(tree.Add(instrument, QStringLiteral("libbnull.so"), "instrument_null"));
        QVERIFY(tree.Add(instrument, QStringLiteral("libcthrows.so"), "instrument_throws"));
        // The prefixes a, b, c and z set the load order: the good library comes after the three
        // bad ones, so it loads only if none of them ends the loop. The text file comes last, as
        // "so" sorts before "txt".
        QVERIFY(tree.Add(instrument, QStringLiteral("libzgood.so"), "instrument"));
        CSettings settings(tree.AppDir());
        CPluginsManager manager(&settings);
        manager.LoadPlugins();

        QCOMPARE(Names(manager.GetInstrumentPlugins()), QStringList{"libzgood.so"});
        QCOMPARE(CountLines(QtInfoMsg, QStringLiteral("Loading Instrument plugin in ") + tree.Folder(instrument)), 1);
        QCOMPARE(CountLines(QtInfoMsg, QStringLiteral("readme.txt")), 1);  // the loader's error text
        QCOMPARE(CountLines(QtDebugMsg, QStringLiteral("Could not create instrument plugin from the loaded library")),
                 1);
        QCOMPARE(CountLines(QtWarningMsg, QStringLiteral("driver cannot start")), 1);
        for (const char* file : {"libanoentry.so", "libbnull.so", "libcthrows.so", "libzgood.so"}) {
            // This line reports the library, not the plug-in: all four libraries get one, though
            // only libzgood.so ends up in the list.
            QCOMPARE(CountLines(QtInfoMsg, QStringLiteral("library %1 loaded").arg(QLatin1String(file))), 1);
        }
        QCOMPARE(CountLines(QtWarningMsg, QStringLiteral("Unable to load any instrument plugins")), 0);
        manager.UnloadPlugins();
    }

    void missingOrFailingFolders_data()
    {
        QTest::addColumn<QString>("instrumentFile");  // empty: no instrument folder
        QTest::addColumn<QByteArray>("fake");         // empty: the text fixture
        QTest::addColumn<int>("warnings");
        QTest::newRow("no instrument folder") << QString() << QByteArray() << 1;
        QTest::newRow("only a text file") << QStringLiteral("notes.txt") << QByteArray() << 1;
        // The warning depends on libraries loaded, not on plug-ins obtained: here the list stays
        // empty and yet no warning is expected.
        QTest::newRow("a library that yields nothing still counts as loaded")
            << QStringLiteral("libnull.so") << QByteArray("instrument_null") << 0;
    }
    void missingOrFailingFolders()
    {
        QFETCH(QString, instrumentFile);
        QFETCH(QByteArray, fake);
        QFETCH(int, warnings);
        CPluginTree tree;
        // Without a file name Add() is not called, so the instrument folder does not exist at all.
        if (!instrumentFile.isEmpty()) {
            // An empty QByteArray still gives a non-null constData(), so emptiness is turned into
            // nullptr here; otherwise Add() would look for a library with no name instead of
            // taking the text fixture.
            QVERIFY(
                tree.Add(QStringLiteral("instrument"), instrumentFile, fake.isEmpty() ? nullptr : fake.constData()));
        }
        CSettings settings(tree.AppDir());
        CPluginsManager manager(&settings);
        manager.LoadInstrumentPlugins();
        QCOMPARE(CountLines(QtWarningMsg, QStringLiteral("Unable to load any instrument plugins")), warnings);
        QVERIFY(manager.GetInstrumentPlugins().isEmpty());

        // Missing mapper and trigger folders: empty lists and not a word.
        g_log.clear();
        manager.LoadMapperPlugins();
        manager.LoadTriggerPlugins();
        QVERIFY(manager.GetMapperPlugins().isEmpty());
        QVERIFY(manager.GetTriggerPlugins().isEmpty());
        // The whole log is counted, so even a debug message would fail this.
        QCOMPARE(g_log.size(), 0);
    }

    void mapperLoaderTriesAFailedFileTwiceQuietly()
    {
        CPluginTree tree;
        QVERIFY(tree.Add(QStringLiteral("mapper"), QStringLiteral("notes.txt"), nullptr));
        CSettings settings(tree.AppDir());
        CPluginsManager manager(&settings);
        manager.LoadMapperPlugins();
        QCOMPARE(CountLines(QtDebugMsg, QStringLiteral("notes.txt")), 2);
        // The total equals the two lines counted above, so the mapper loader logs nothing else at
        // any level, not even a line naming the folder.
        QCOMPARE(g_log.size(), 2);
    }

    // A mapper whose Mode names the other interface would make the mapping operation cast to
    // null; it is refused at load time, with a warning.
    void mapperWhoseModeDoesNotMatchItsClassIsRefused()
    {
        CPluginTree tree;
        const QString mapper = QStringLiteral("mapper");
        QVERIFY(tree.Add(mapper, QStringLiteral("liba_stopandgo.so"), "mapper_stopandgo"));
        // Sorted between the two good mappers, so the test also shows that a refusal does not stop
        // the files after it from loading.
        QVERIFY(tree.Add(mapper, QStringLiteral("libb_wrongmode.so"), "mapper_wrong_mode"));
        QVERIFY(tree.Add(mapper, QStringLiteral("libc_onthefly.so"), "mapper_onthefly"));
        CSettings settings(tree.AppDir());
        CPluginsManager manager(&settings);
        manager.LoadMapperPlugins();

        const QList<CMapperPlugin*> mappers = manager.GetMapperPlugins();
        // A failed comparison leaves the test here, so at(0) and at(1) below are reached only with
        // two mappers in this order.
        QCOMPARE(Names(mappers), (QStringList{"liba_stopandgo.so", "libc_onthefly.so"}));
        // Type information crosses the library boundary: the casts the mapping operation
        // makes work on objects created in the plug-ins.
        QVERIFY(dynamic_cast<CMapperPluginStopAndGo*>(mappers.at(0)));
        // The failed cast shows that the first mapper offers one interface and not both.
        QVERIFY(!dynamic_cast<CMapperPluginOnTheFly*>(mappers.at(0)));
        QVERIFY(dynamic_cast<CMapperPluginOnTheFly*>(mappers.at(1)));
        QCOMPARE(CountLines(QtWarningMsg, QStringLiteral("libb_wrongmode.so")), 1);
        manager.UnloadPlugins();
    }

    void unloadStopsEveryObjectInOrderAndDeletesItLater()
    {
        CPluginTree tree;
        // libi2.so is added before libi1.so, so the stop order checked below follows the sorted
        // load order and not the order of copying.
        QVERIFY(tree.Add(QStringLiteral("instrument"), QStringLiteral("libi2.so"), "instrument"));
        QVERIFY(tree.Add(QStringLiteral("instrument"), QStringLiteral("libi1.so"), "instrument"));
        QVERIFY(tree.Add(QStringLiteral("mapper"), QStringLiteral("libm.so"), "mapper_onthefly"));
        QVERIFY(tree.Add(QStringLiteral("trigger"), QStringLiteral("libt.so"), "trigger"));
        CSettings settings(tree.AppDir());
        CPluginsManager manager(&settings);
        manager.LoadPlugins();
        QCOMPARE(manager.GetTriggerPlugins().size(), 1);
        QCOMPARE(manager.GetTriggerPlugins().first()->Name, QStringLiteral("libt.so"));

        // A QPointer turns null when its object is destroyed, so the test can ask whether an
        // object still exists without touching it. The pointers are gathered now because unloading
        // empties the manager's lists.
        QList<QPointer<QObject>> objects;
        for (QObject* object : manager.GetInstrumentPlugins()) objects.append(object);
        for (QObject* object : manager.GetMapperPlugins()) objects.append(object);
        for (QObject* object : manager.GetTriggerPlugins()) objects.append(object);
        QCOMPARE(objects.size(), 4);

        manager.UnloadPlugins();
        // Instruments stop first, then mappers, then triggers, each kind in load order. The calls
        // are already recorded here, before any object is deleted.
        QCOMPARE(QCoreApplication::instance()->property("fakeCalls").toStringList(),
                 (QStringList{"libi1.so:Stop", "libi2.so:Stop", "libm.so:Stop", "libt.so:Stop"}));
        QVERIFY(manager.GetInstrumentPlugins().isEmpty());
        QVERIFY(manager.GetMapperPlugins().isEmpty());
        QVERIFY(manager.GetTriggerPlugins().isEmpty());
        for (const QPointer<QObject>& object : qAsConst(objects)) {
            QVERIFY(object);  // deferred, not deleted on the spot
        }
        // Deferred deletions wait for an event loop, and none runs in this test, so they are
        // delivered by hand; a null receiver means those of all objects. The destructors are
        // plug-in code, so the libraries must still be loaded at this point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QObject>& object : qAsConst(objects)) {
            QVERIFY(!object);
        }
    }

    void objectsNeverUnloadedGoWithTheManager()
    {
        CPluginTree tree;
        QVERIFY(tree.Add(QStringLiteral("instrument"), QStringLiteral("libi.so"), "instrument"));
        QVERIFY(tree.Add(QStringLiteral("mapper"), QStringLiteral("libm.so"), "mapper_onthefly"));
        QVERIFY(tree.Add(QStringLiteral("trigger"), QStringLiteral("libt.so"), "trigger"));
        CSettings settings(tree.AppDir());
        QList<QPointer<QObject>> objects;
        {
            // The inner block ends the manager's life while the QPointers outside it remain to be
            // checked.
            CPluginsManager manager(&settings);
            manager.LoadPlugins();
            for (QObject* object : manager.GetInstrumentPlugins()) objects.append(object);
            for (QObject* object : manager.GetMapperPlugins()) objects.append(object);
            for (QObject* object : manager.GetTriggerPlugins()) objects.append(object);
            // Makes sure there is something to check: with an empty list the loop below would pass
            // without testing anything.
            QCOMPARE(objects.size(), 3);
        }
        for (const QPointer<QObject>& object : qAsConst(objects)) {
            // No posted events are delivered first, so the manager's destructor must delete the
            // objects directly and not through deleteLater().
            QVERIFY(!object);
        }
        // Destroying the manager deletes the objects without calling Stop() on them; only
        // UnloadPlugins() does that, so a caller who needs a proper stop must unload first.
        QVERIFY(QCoreApplication::instance()->property("fakeCalls").toStringList().isEmpty());
    }
};

// Creates a QCoreApplication, which the "fakeCalls" property and the posted deletions need, and
// requires no display.
QTEST_GUILESS_MAIN(tst_CPluginsManager)
#include "tst_CPluginsManager.moc"
