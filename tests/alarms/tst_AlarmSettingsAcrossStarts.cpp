// SPDX-License-Identifier: GPL-3.0-or-later
// The Meter and Mapping alarms as a user meets them over several starts of the program: the
// engine built over the simulated plug-ins and the operation's own parameter file in the
// application-data folder, the page view model built by the main view model as the window
// shows the page, the file written again when the program quits. The limits entered once keep
// their meaning over any number of starts, page visits and parameter files loaded, and the
// alarm box shows what is checked. A refused exposure-limits file is never kept.
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/shell/utils/ApplicationConstants.h"
#include "engine/operations/COperationMeasure.h"
#include "engine/operations/COperationsManager.h"
#include "presentation/main/CMainViewModel.h"
#include "presentation/mapping/CMappingOperationViewModel.h"
#include "presentation/meter/CMeterOperationViewModel.h"
#include "tests/common/CScriptedDialogs.h"
#include "tests/common/CSimulatedEngine.h"

namespace {

struct Alarm
{
    QString state;
    QString axis;
    double minimum = 0.0;
    double maximum = 0.0;
    QString unit;  ///< as the file names it, empty for a file without it
};

/// A parameter file as an earlier version wrote it when `alarm.unit` is empty.
QByteArray ParameterFile(const QString& section, const QString& fieldUnit, const Alarm& alarm)
{
    QString text = QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPERATION_PARAMETERS>\n"
                       "    <MEASUREMENT_PARAMETERS>\n        <Units>%1</Units>\n"
                       "        <UncertaintyUnits>%1</UncertaintyUnits>\n    </MEASUREMENT_PARAMETERS>\n"
                       "    <%2>\n        <Axis>%3</Axis>\n        <State>%4</State>\n"
                       "        <Minimum>%5</Minimum>\n        <Maximum>%6</Maximum>\n")
                       .arg(fieldUnit, section, alarm.axis, alarm.state)
                       .arg(alarm.minimum)
                       .arg(alarm.maximum);
    if (!alarm.unit.isEmpty()) {
        text += QStringLiteral("        <Units>%1</Units>\n").arg(alarm.unit);
    }
    text += QStringLiteral("    </%1>\n</OPERATION_PARAMETERS>\n").arg(section);
    return text.toUtf8();
}

/// The alarm section of a parameter file as it was written.
Alarm AlarmInFile(const QString& path, const QString& section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QDomDocument document;
    document.setContent(&file);
    const QDomElement element = document.documentElement().firstChildElement(section);
    Alarm alarm;
    alarm.state = element.firstChildElement(QStringLiteral("State")).text();
    alarm.axis = element.firstChildElement(QStringLiteral("Axis")).text();
    alarm.minimum = element.firstChildElement(QStringLiteral("Minimum")).text().toDouble();
    alarm.maximum = element.firstChildElement(QStringLiteral("Maximum")).text().toDouble();
    alarm.unit = element.firstChildElement(QStringLiteral("Units")).text();
    return alarm;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

enum class Page
{
    Meter,
    Mapping
};

}  // namespace

Q_DECLARE_METATYPE(Page)

class tst_AlarmSettingsAcrossStarts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    CSimulatedEngine m_engine;
    std::unique_ptr<QQmlEngine> m_qml;
    std::unique_ptr<CMainViewModel> m_main;

    static QString SettingsFile(Page page)
    {
        return QDir(ApplicationConstants::AppDataFolder)
            .filePath(page == Page::Meter ? ApplicationConstants::MeasureSettingsFileName
                                          : ApplicationConstants::MappingSettingsFileName);
    }
    static QString Section(Page page)
    {
        return page == Page::Meter ? QStringLiteral("ALARM_METER_PARAMETERS")
                                   : QStringLiteral("ALARM_MAPPING_PARAMETERS");
    }

    /// A start of the program up to the page shown; `keep` starts over the files of the last.
    void StartAndShow(Page page, bool keep)
    {
        CSimulatedEngine::Options options;
        options.keepApplicationData = keep;
        m_engine.Start(options);
        m_qml = std::make_unique<QQmlEngine>();
        m_main = std::make_unique<CMainViewModel>(&m_engine.Settings(), m_qml->rootContext(), &m_engine.Manager(),
                                                  &m_engine.Supervisor());
        Show(page);
    }
    void Show(Page page)
    {
        if (page == Page::Meter) {
            m_main->displayMeterPage();
        } else {
            m_main->displayMappingPage();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// Quits as the program does: the active operation writes its file.
    void Quit()
    {
        if (m_main) {
            m_main->DeactivateOperation();
        }
        m_main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_qml.reset();
        m_engine.Stop();
    }

    CAlarmParametersRangeViewModel* Box(Page page) const
    {
        CPageViewModel* shown = m_main->pActivePageViewModel();
        if (page == Page::Meter) {
            auto* meter = qobject_cast<CMeterOperationViewModel*>(shown);
            return meter ? meter->AlarmParametersViewModel() : nullptr;
        }
        auto* mapping = qobject_cast<CMappingOperationViewModel*>(shown);
        return mapping ? mapping->AlarmParametersViewModel() : nullptr;
    }
    COperationViewModel* ShownPage() const
    {
        return qobject_cast<COperationViewModel*>(m_main->pActivePageViewModel());
    }

private slots:
    void cleanup() { Quit(); }

    void limitsKeepTheirMeaningOverThreeStarts_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("unitInFile");  // empty: a file of an earlier version
        QTest::newRow("Meter, earlier file") << Page::Meter << "";
        QTest::newRow("Mapping, earlier file") << Page::Mapping << "";
        QTest::newRow("Meter, unit stored") << Page::Meter << "mT";
        QTest::newRow("Mapping, unit stored") << Page::Mapping << "mT";
    }
    void limitsKeepTheirMeaningOverThreeStarts()
    {
        QFETCH(Page, page);
        QFETCH(QString, unitInFile);
        CScriptedDialogs dialogs;
        QDir(ApplicationConstants::AppDataFolder).removeRecursively();
        const Alarm entered{QStringLiteral("Notification"), QStringLiteral("B"), 0.04, 0.049, unitInFile};
        QVERIFY(WriteFile(SettingsFile(page), ParameterFile(Section(page), QStringLiteral("mT"), entered)));

        for (int start = 1; start <= 3; ++start) {
            StartAndShow(page, true);
            CAlarmParametersRangeViewModel* box = Box(page);
            QVERIFY(box);
            QCOMPARE(ShownPage()->DisplayUnits(), CUnits::MILLI_TESLA);
            QCOMPARE(box->DisplayAlarmUnits(), CUnits::MILLI_TESLA);
            QCOMPARE(box->Minimum(), 0.04);
            QCOMPARE(box->Maximum(), 0.049);
            QCOMPARE(box->StateNames().value(box->SelectedStateIndex()), QStringLiteral("Notification"));
            // Visiting another page and coming back changes nothing either.
            Show(page == Page::Meter ? Page::Mapping : Page::Meter);
            Show(page);
            QCOMPARE(Box(page)->Minimum(), 0.04);
            QCOMPARE(Box(page)->Maximum(), 0.049);
            Quit();

            const Alarm written = AlarmInFile(SettingsFile(page), Section(page));
            QVERIFY2(written.minimum == 0.04 && written.maximum == 0.049,
                     qPrintable(QStringLiteral("start %1: %2 .. %3 %4")
                                    .arg(start)
                                    .arg(written.minimum)
                                    .arg(written.maximum)
                                    .arg(written.unit)));
            QCOMPARE(written.unit, QStringLiteral("mT"));
            QCOMPARE(written.state, QStringLiteral("Notification"));
        }
    }

    void loadedParameterFileIsWhatTheBoxShows_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("Meter") << Page::Meter;
        QTest::newRow("Mapping") << Page::Mapping;
    }
    void loadedParameterFileIsWhatTheBoxShows()
    {
        QFETCH(Page, page);
        CScriptedDialogs dialogs;
        StartAndShow(page, false);
        CAlarmParametersRangeViewModel* box = Box(page);
        QVERIFY(box);
        QCOMPARE(box->DisplayAlarmUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(box->SelectedStateIndex(), 0);  // "Off"

        // A file saved with its limits in µT, loaded through "Load params.".
        const QString path = m_dir.filePath(QStringLiteral("loaded.xml"));
        const Alarm saved{QStringLiteral("Audio"), QStringLiteral("Bz"), -20.0, 45.0, QStringLiteral("µT")};
        QVERIFY(WriteFile(path, ParameterFile(Section(page), QStringLiteral("mT"), saved)));
        dialogs.fileAnswers << path;
        QMetaObject::invokeMethod(m_main->pActivePageViewModel(), "loadParameters");
        QCOMPARE(dialogs.fileDialogs.size(), 1);

        QCOMPARE(box, Box(page));
        QCOMPARE(box->StateNames().value(box->SelectedStateIndex()), QStringLiteral("Audio"));
        QCOMPARE(box->AxisNames().value(box->SelectedAxisIndex()), QStringLiteral("Bz"));
        QCOMPARE(box->DisplayAlarmUnits(), CUnits::MILLI_TESLA);
        QCOMPARE(box->Minimum(), -0.02);
        QCOMPARE(box->Maximum(), 0.045);

        Quit();
        const Alarm written = AlarmInFile(SettingsFile(page), Section(page));
        QCOMPARE(written.unit, QStringLiteral("µT"));
        QCOMPARE(written.maximum, 45.0);
    }

    void refusedLimitsFileIsNotKept()
    {
        CScriptedDialogs dialogs;
        const QString good = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/three_bands_uT.xml");
        const QString refused = QStringLiteral(QUVEXAL_TEST_DATA_DIR "/limits/negative_limit.xml");
        StartAndShow(Page::Meter, false);
        m_main->displaySpectrumPage();
        COperationMeasure& measure = *m_engine.Manager().GetOperationMeasure();
        CLimitsParameters& limits = *measure.GetOperationParameters()->GetLimitsParameters();
        // As the Limits box sets a chosen file: its name, then its path.
        limits.SetLimitsFileName(QStringLiteral("three_bands_uT.xml"));
        limits.SetLimitsFilePath(good);
        QVERIFY(measure.GetLimitsFileLoaded());
        QCOMPARE(measure.getLimitsCount(), 3);
        const double highest = measure.getExposure(0);

        limits.SetLimitsFileName(QStringLiteral("negative_limit.xml"));
        limits.SetLimitsFilePath(refused);
        QCOMPARE(dialogs.MessageLines(),
                 QStringList{QStringLiteral("Could not load file | The file is not a valid Quorvane XML limits file\n"
                                            "Incorrect file: band 2: the exposure limit is negative")});
        // The limits in force before are still those checked.
        QVERIFY(measure.GetLimitsFileLoaded());
        QCOMPARE(measure.getLimitsCount(), 3);
        QCOMPARE(measure.getExposure(0), highest);
        QCOMPARE(limits.GetLimitsFilePath(), good);
        Quit();

        // The next starts find the file in force, and say nothing.
        for (int start = 2; start <= 3; ++start) {
            dialogs.messages.clear();
            StartAndShow(Page::Meter, true);
            COperationMeasure& next = *m_engine.Manager().GetOperationMeasure();
            QCOMPARE(next.GetOperationParameters()->GetLimitsParameters()->GetLimitsFilePath(), good);
            QVERIFY(next.GetLimitsFileLoaded());
            QCOMPARE(next.getLimitsCount(), 3);
            QCOMPARE(dialogs.MessageLines(), QStringList());
            Quit();
        }

        // A parameter file that names a refused file (as an earlier version kept it) says so
        // once; the next start names no file.
        QVERIFY(WriteFile(SettingsFile(Page::Meter),
                          "<?xml version=\"1.0\"?>\n<OPERATION_PARAMETERS><LIMITS_PARAMETERS><LimitsFilePath>" +
                              refused.toUtf8() +
                              "</LimitsFilePath><LimitsFileName>negative_limit.xml</LimitsFileName>"
                              "</LIMITS_PARAMETERS></OPERATION_PARAMETERS>\n"));
        dialogs.messages.clear();
        StartAndShow(Page::Meter, true);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(!m_engine.Manager().GetOperationMeasure()->GetLimitsFileLoaded());
        Quit();
        dialogs.messages.clear();
        StartAndShow(Page::Meter, true);
        QCOMPARE(dialogs.messages.size(), 0);
        QCOMPARE(m_engine.Manager()
                     .GetOperationMeasure()
                     ->GetOperationParameters()
                     ->GetLimitsParameters()
                     ->GetLimitsFilePath(),
                 QString());
    }
};

QTEST_MAIN(tst_AlarmSettingsAcrossStarts)
#include "tst_AlarmSettingsAcrossStarts.moc"
