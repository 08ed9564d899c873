// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument-selection page on a virtual display with the real view model: it loads
// without a QML warning, Connect and Disconnect drive the supervisor, the identity follows,
// an old calibration is shown in red, the choices count as unsaved until Save, and the saved
// settings reach the file.

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/connection/CConnectionPageSettings.h"
#include "app/shell/seams/CClock.h"
#include "app/shell/settings/CSettings.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "presentation/connection/CConnectionPageViewModel.h"
#include "tests/common/CFakeInstrument.h"
#include "tests/common/CFakeInstrumentListProvider.h"
#include "tests/common/QmlTestSupport.h"

namespace {

const QDateTime kNow(QDate(2026, 12, 18), QTime(12, 0));

}  // namespace

class tst_InstrumentSelectionPage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<CFakeInstrumentListProvider> m_provider;
    std::unique_ptr<CInstrumentSupervisor> m_supervisor;
    std::unique_ptr<CConnectionPageViewModel> m_viewModel;
    std::unique_ptr<CQmlPageHost> m_host;
    CFixedClock m_clock{kNow};
    const CClock* m_previousClock = nullptr;

    CFakeInstrument* Instrument(int row)
    {
        return static_cast<CFakeInstrument*>(m_provider->instruments.at(row).data());
    }

    /// Searches the visual tree as well as the object tree: delegates and loaded items are
    /// not always object children of the page.
    static QObject* FindIn(QObject* object, const QString& name)
    {
        if (!object) {
            return nullptr;
        }
        if (object->objectName() == name) {
            return object;
        }
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems()) {
                if (QObject* found = FindIn(child, name)) {
                    return found;
                }
            }
        }
        for (QObject* child : object->children()) {
            if (QObject* found = FindIn(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename T = QQuickItem>
    T* Find(const char* name) const
    {
        return qobject_cast<T*>(FindIn(m_host->Window()->contentItem(), QString::fromLatin1(name)));
    }

    void Click(QQuickItem* item)
    {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        QmlTestSupport::ClickCentre(item);
    }

    void Grab(const QString& name, bool settle = true)
    {
        if (settle) {
            QTest::qWait(100);
        }
        QVERIFY(QmlTestSupport::SaveScreenshot(m_host->Window()->grabWindow(), name));
    }

    /// Opens the combo box and clicks the entry of `row`.
    void Choose(QQuickItem* combo, int row)
    {
        QVERIFY(combo);
        auto* box = qvariant_cast<QQuickItem*>(combo->property("comboBox"));
        QVERIFY(box);
        Click(box);
        auto* popup = qvariant_cast<QObject*>(box->property("popup"));
        QTRY_VERIFY(popup->property("opened").toBool());
        // Keyboard selection is exact whatever the entry height.
        box->forceActiveFocus();
        const int from = box->property("highlightedIndex").toInt() >= 0 ? box->property("highlightedIndex").toInt()
                                                                        : box->property("currentIndex").toInt();
        for (int i = from; i < row; ++i) {
            QTest::keyClick(m_host->Window(), Qt::Key_Down);
        }
        for (int i = from; i > row; --i) {
            QTest::keyClick(m_host->Window(), Qt::Key_Up);
        }
        QTest::keyClick(m_host->Window(), Qt::Key_Return);
        QTRY_VERIFY(!popup->property("visible").toBool());
    }

private slots:
    void initTestCase()
    {
        QmlTestSupport::CollectWarnings();
        m_previousClock = CClock::SetInstance(&m_clock);
        QVERIFY(QmlTestSupport::LoadApplicationFonts());
    }
    void cleanupTestCase() { CClock::SetInstance(m_previousClock); }

    void init()
    {
        QVERIFY(m_folder.isValid());
        m_settings = std::make_unique<CSettings>(QCoreApplication::applicationDirPath());
        m_settings->setInstrumentParameterPath(m_folder.path());
        CConnectionPageSettings(m_settings.get())
            .Save(QString(), QStringLiteral("9600"), QStringLiteral("QVX Old"), QStringLiteral("C300"));
        m_provider = std::make_unique<CFakeInstrumentListProvider>();
        auto lab = QSharedPointer<CFakeInstrument>::create(QStringLiteral("A100"), QStringLiteral("QVX Lab"));
        lab->SetRessourceName(QStringLiteral("usb://0x1f3a/0x0042/A100"));
        lab->SetInterface(CInstrumentInterface::USB);
        lab->SetCalibrationDate(kNow.addDays(-100));
        auto field = QSharedPointer<CFakeInstrument>::create(QStringLiteral("B200"), QStringLiteral("QVX Field"));
        field->SetRessourceName(QStringLiteral("/dev/ttyUSB0"));
        field->SetInterface(CInstrumentInterface::Serial);
        field->SetManufacturer(QStringLiteral("Quorvane"));
        field->SetFirmwareVersion(QStringLiteral("4.2.1"));
        field->SetCalibrationDate(kNow.addDays(-366));
        m_provider->instruments = {lab, field};
        m_supervisor = std::make_unique<CInstrumentSupervisor>(m_settings.get());
        m_supervisor->AddInstrumentListProvider(m_provider.get());
        m_viewModel = std::make_unique<CConnectionPageViewModel>(m_supervisor.get());

        m_host = std::make_unique<CQmlPageHost>();
        m_host->Context()->setContextProperty(QStringLiteral("ConnectionPageViewModel"), m_viewModel.get());
        m_host->Show(QUrl(QStringLiteral("qrc:/Resources/Pages/InstrumentSelectionPage.qml")), QSize(940, 780));
    }
    void cleanup()
    {
        m_host.reset();
        m_viewModel.reset();
        m_supervisor.reset();
        m_provider.reset();
        m_settings.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(QmlTestSupport::TakeWarnings().isEmpty(), "QML warnings");
    }

    void connectAndDisconnectByClicking()
    {
        auto* list = Find("instrumentList");
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QCOMPARE(Find("defaultInstrumentCombo")->property("currentText").toString(), QStringLiteral("QVX Old - C300"));
        Grab(QStringLiteral("instrument-selection.png"));

        // The connection blocks the window; the busy indicator is up while it does.
        bool busyShownWhileConnecting = false;
        Instrument(1)->onConnect = [&]() {
            busyShownWhileConnecting = Find<QObject>("connectBusyPopup")->property("visible").toBool();
            Grab(QStringLiteral("instrument-selection-connecting.png"), false);
        };
        Click(Find("connectButton1"));
        QTRY_COMPARE(m_viewModel->ActiveInstrumentIndex(), 1);
        QVERIFY(busyShownWhileConnecting);
        QCOMPARE(Instrument(1)->connectCalls, 1);
        QTRY_VERIFY(!Find<QObject>("connectBusyPopup")->property("visible").toBool());
        QTRY_VERIFY(Find("disconnectButton1")->isVisible());
        QVERIFY(!Find("connectButton1")->isVisible());
        QVERIFY(Find("connectButton0")->isVisible());
        // The keyboard focus waits on the button that undoes the connection, and shows it.
        QTRY_COMPARE(m_host->Window()->activeFocusItem(), Find("disconnectButton1"));
        QVERIFY(Find("disconnectButton1")->property("visualFocus").toBool());
        QCOMPARE(Find("informationManufacturer")->property("text").toString(), QStringLiteral("Quorvane"));
        QCOMPARE(Find("informationFirmwareVersion")->property("text").toString(), QStringLiteral("4.2.1"));
        QCOMPARE(Find("informationCalibrationDate")->property("text").toString(), QStringLiteral("2025-12-17"));
        QCOMPARE(Find("informationCalibrationDate")->property("color").value<QColor>(), QColor(Qt::red));
        Grab(QStringLiteral("instrument-selection-connected.png"));

        // Taking the other instrument: the old calibration warning goes with it.
        Click(Find("connectButton0"));
        QTRY_COMPARE(m_viewModel->ActiveInstrumentIndex(), 0);
        QCOMPARE(Instrument(1)->GetIsConnected(), false);
        QTRY_COMPARE(Find("informationCalibrationDate")->property("color").value<QColor>(), QColor("#505050"));

        Click(Find("disconnectButton0"));
        QTRY_COMPARE(m_viewModel->ActiveInstrumentIndex(), -1);
        QTRY_VERIFY(Find("connectButton0")->isVisible());
        QTRY_COMPARE(m_host->Window()->activeFocusItem(), Find("connectButton0"));
        QVERIFY(Find("connectButton0")->property("visualFocus").toBool());
        QCOMPARE(Find("informationSerialNumber")->property("text").toString(), QString());
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
    }

    void choicesAreUnsavedUntilSave()
    {
        // A refresh of the list rebuilds the box; that is not an edit.
        emit m_provider->InstrumentListUpdated();
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);

        Choose(Find("defaultInstrumentCombo"), 2);
        QCOMPARE(m_viewModel->SelectedDefaultInstrumentIndex(), 2);
        QCOMPARE(m_viewModel->HasUnsavedParameter(), true);
        // The box still follows the view model after the user's choice: a rebuilt list puts the
        // saved default back (the choice is not saved yet), and the box shows it.
        emit m_provider->InstrumentListUpdated();
        QCOMPARE(m_viewModel->SelectedDefaultInstrumentIndex(), 3);
        QTRY_COMPARE(Find("defaultInstrumentCombo")->property("currentText").toString(),
                     QStringLiteral("QVX Old - C300"));
        Choose(Find("defaultInstrumentCombo"), 2);
        QCOMPARE(m_viewModel->SelectedDefaultInstrumentIndex(), 2);

        Click(Find("serialSettingsTab"));
        QQuickItem* baud = nullptr;
        QTRY_VERIFY((baud = Find("baudRateCombo")) != nullptr);
        QTRY_COMPARE(baud->property("currentText").toString(), QStringLiteral("9600"));
        Choose(baud, 14);
        QCOMPARE(m_viewModel->SelectedBaudrateName(), QStringLiteral("921600"));
        Grab(QStringLiteral("instrument-selection-serial.png"));

        Click(Find("connectionSaveButton"));
        QCOMPARE(m_viewModel->HasUnsavedParameter(), false);
        QCOMPARE(m_provider->serialPortSettings.last().second, 921600);
        CConnectionPageSettings file(m_settings.get());
        QCOMPARE(file.GetName(), QStringLiteral("QVX Field"));
        QCOMPARE(file.GetSerialNumber(), QStringLiteral("B200"));
        QCOMPARE(file.GetBaudRate(), QStringLiteral("921600"));

        // Back on the first tab the box shows the saved default.
        Click(Find("instrumentTab"));
        QTRY_VERIFY(Find("defaultInstrumentCombo"));
        QCOMPARE(Find("defaultInstrumentCombo")->property("currentText").toString(),
                 QStringLiteral("QVX Field - B200"));
    }

    // At the size the main window first gives the page, every row of the instrument
    // information shows without scrolling, the calibration date (the row that turns red) too.
    void informationShowsWholeAtTheFirstWindowSize()
    {
        // 1094 x 838 less the frame, the page menu, the status bar and the page margins.
        const QSize pageSize(1094 - 2 - 117 - 2 * 10, 838 - 2 - 50 - 10);
        m_host->Window()->resize(pageSize);
        m_host->Page()->setSize(pageSize);
        Click(Find("connectButton1"));
        QTRY_COMPARE(m_viewModel->ActiveInstrumentIndex(), 1);
        QTest::qWait(100);
        auto* view = Find("instrumentInformationView");
        QVERIFY(view);
        auto* flickable = qvariant_cast<QQuickItem*>(view->property("contentItem"));
        QCOMPARE(flickable->property("contentY").toDouble(), 0.0);
        for (const char* row : {"informationManufacturer", "informationSerialNumber", "informationFirmwareVersion",
                                "informationCalibrationDate"}) {
            QQuickItem* value = Find(row);
            QVERIFY2(value, row);
            const QRectF shown = value->mapRectToItem(flickable, QRectF(0, 0, value->width(), value->height()));
            QVERIFY2(shown.top() >= 0 && shown.bottom() <= flickable->height(),
                     qPrintable(QStringLiteral("%1 at %2..%3, view %4")
                                    .arg(QLatin1String(row))
                                    .arg(shown.top())
                                    .arg(shown.bottom())
                                    .arg(flickable->height())));
        }
        QCOMPARE(Find("informationCalibrationDate")->property("text").toString(), QStringLiteral("2025-12-17"));
        Grab(QStringLiteral("instrument-selection-first-size.png"));
    }

    // Each tab is built anew when it is shown; it comes back scrolled as it was left.
    void tabsKeepTheirScrollPosition()
    {
        const QSize small(940, 520);
        m_host->Window()->resize(small);
        m_host->Page()->setSize(small);
        QTest::qWait(50);
        auto flickable = [&] {
            auto* view = Find("instrumentInformationView");
            return view ? qvariant_cast<QQuickItem*>(view->property("contentItem")) : nullptr;
        };
        QVERIFY(flickable());
        const double range = flickable()->property("contentHeight").toDouble() - flickable()->height();
        QVERIFY2(range > 50, qPrintable(QString::number(range)));
        flickable()->setProperty("contentY", range);
        Click(Find("serialSettingsTab"));
        QTRY_VERIFY(Find("baudRateCombo"));
        Click(Find("instrumentTab"));
        QTRY_VERIFY(flickable());
        QCOMPARE(flickable()->property("contentY").toDouble(), range);
    }

    // The default-instrument box keeps its width; its list shows the longest entry whole, and
    // the box shows an entry it cuts as a tool tip.
    void defaultInstrumentListShowsWholeEntries()
    {
        auto* combo = Find("defaultInstrumentCombo");
        auto* box = qvariant_cast<QQuickItem*>(combo->property("comboBox"));
        QCOMPARE(box->width(), 200.0);
        auto longName = QSharedPointer<CFakeInstrument>::create(QStringLiteral("QS24-01187-LONGSERIAL"),
                                                                QStringLiteral("QMT-3A Simulated three-axis probe"));
        m_provider->instruments.append(longName);
        emit m_provider->InstrumentListUpdated();
        QTRY_COMPARE(box->property("count").toInt(), 5);  // "None", three listed, the saved one absent
        Click(box);
        auto* popup = qvariant_cast<QObject*>(box->property("popup"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::qWait(100);
        // Wide enough for "QMT-3A Simulated three-axis probe - QS24-01187-LONGSERIAL".
        QFontMetricsF metrics(box->property("font").value<QFont>());
        const double needed =
            metrics.horizontalAdvance(QStringLiteral("QMT-3A Simulated three-axis probe - QS24-01187-LONGSERIAL"));
        QVERIFY2(popup->property("width").toDouble() >= needed + 20, qPrintable(popup->property("width").toString()));
        // Its right edge stays under the box's right edge, inside the page.
        QCOMPARE(popup->property("x").toDouble() + popup->property("width").toDouble(), box->width());
        Grab(QStringLiteral("instrument-selection-default-list.png"));
        QTest::keyClick(m_host->Window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());

        // Chosen, the long entry is cut in the box; resting the mouse on it shows it whole.
        Choose(combo, 3);
        QCOMPARE(box->width(), 200.0);
        auto* tip = FindIn(box, QStringLiteral("entryToolTip"));
        QVERIFY(tip);
        QVERIFY(!tip->property("visible").toBool());
        QTest::mouseMove(m_host->Window(), box->mapToScene(QPointF(box->width() / 2, box->height() / 2)).toPoint());
        QTRY_VERIFY(tip->property("visible").toBool());
        QCOMPARE(tip->property("text").toString(),
                 QStringLiteral("QMT-3A Simulated three-axis probe - QS24-01187-LONGSERIAL"));
        Grab(QStringLiteral("instrument-selection-default-tooltip.png"));
    }

    void loadsWithoutViewModel()
    {
        // As the resource load test and component previews show it: empty, no warning.
        QQmlEngine engine;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Resources/Pages/InstrumentSelectionPage.qml")));
        std::unique_ptr<QObject> page(component.create());
        QVERIFY(page);
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(tst_InstrumentSelectionPage)
#include "tst_InstrumentSelectionPage.moc"
