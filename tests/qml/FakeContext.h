// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small stand-ins for the objects the main window reads from the QML context, with the
// properties and invokables the QML uses and a record of what it called.
//
// Every QML file of the bundle is loaded with these objects and must not produce a single
// warning. A page that reads a context object of its own ("SettingsPageViewModel",
// "ConnectionPageViewModel", "ActiveOperation", ...) adds a fake of it here and sets it in
// tst_QmlResources::CreateEngine. Inline components (`component X: ...`) do not see the file's
// JavaScript imports in Qt 5.15 ("Cannot read property 'DarkText' of null"): use a file.

#include <QAbstractListModel>
#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QQmlContext>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>
#include <cmath>

// Backs the QML context with plain in-memory objects whose state a test can set and inspect. The
// macro generates a property with a getter, a setter that signals real changes only, and a member
// with its start value. The main view model is the hub: its page slots replace the page object in
// the context and then change the loader source, which the QML follows. It also owns the log list
// and the proxy that filters it by level and text. Commands have little effect beyond being
// recorded or counted in public fields.
#define FAKE_PROPERTY(type, name, init)                                       \
    Q_PROPERTY(type name READ Get##name WRITE Set##name NOTIFY name##Changed) \
public:                                                                       \
    type Get##name() const { return m_##name; }                               \
    void Set##name(const type& value)                                         \
    {                                                                         \
        if (m_##name == value) return;                                        \
        m_##name = value;                                                     \
        emit name##Changed(value);                                            \
    }                                                                         \
    Q_SIGNAL void name##Changed(type value);                                  \
                                                                              \
private:                                                                      \
    type m_##name = init;

// A flat, append-only list. Its role numbers 1 to 3 are used as bare numbers in data(), in
// roleNames() and in the proxy's filter, so a change must be made in all three places.
class FakeLogList : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Entry
    {
        QString timestamp;
        int level;
        QString message;
    };
    using QAbstractListModel::QAbstractListModel;
    // A valid parent is a row, and rows have no children; without this check a view could treat
    // the list as a tree.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_entries.size();
    }
    // An index past the end or an unknown role gives an invalid QVariant. That includes
    // Qt::DisplayRole, which is 0, so generic views would show nothing.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_entries.size()) return {};
        const Entry& e = m_entries.at(index.row());
        switch (role) {
            case 1:
                return e.timestamp;
            case 2:
                return e.level;
            case 3:
                return e.message;
            default:
                return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override { return {{1, "timestamp"}, {2, "level"}, {3, "message"}}; }
    void Add(int level, const QString& message)
    {
        // First and last row are both inclusive, so passing the old size twice announces one new
        // row at the end. This must come before the entry is stored.
        beginInsertRows({}, m_entries.size(), m_entries.size());
        // The time is a fixed base plus one second per entry already present, so it doesn't depend
        // on the clock: the first entry gets the base time and the third gets two seconds more.
        const QDateTime t = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589)).addSecs(m_entries.size());
        m_entries.push_back({t.toString(Qt::ISODateWithMs), level, message});
        endInsertRows();
    }

private:
    QVector<Entry> m_entries;
};

// Shows the entries that pass both a minimum level and a text search. Changing either one filters
// all the rows again.
class FakeLogProxy : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int MinLevel READ GetMinLevel WRITE SetMinLevel NOTIFY MinLevelChanged)
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    int GetMinLevel() const { return m_minLevel; }
    void SetMinLevel(int level)
    {
        // Setting the same level again neither filters nor signals, which also stops a two-way
        // binding from looping.
        if (level == m_minLevel) return;
        m_minLevel = level;
        // The rows are filtered before the signal goes out, so a handler of MinLevelChanged
        // already sees the new selection.
        invalidateFilter();
        emit MinLevelChanged(level);
    }
    // Unlike SetMinLevel(), this counts and filters on every call, even when the text has not
    // changed, so a test can tell how often the QML called it.
    Q_INVOKABLE void setFilterString(const QString& text)
    {
        m_filter = text;
        ++filterCalls;
        invalidateFilter();
    }
    QString m_filter;
    int filterCalls = 0;
signals:
    void MinLevelChanged(int value);

protected:
    // Reads level and message from the source model by role number. With a minimum of 2 and the
    // filter "stage", a level 2 message "Stage ready" is shown and the same text at level 1 is
    // not.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex i = sourceModel()->index(row, 0, parent);
        return i.data(2).toInt() >= m_minLevel && i.data(3).toString().contains(m_filter, Qt::CaseInsensitive);
    }

private:
    // Entries of level 1 stay hidden until the QML or a test lowers this.
    int m_minLevel = 2;
};

// The macro ends with private access, so public: has to be repeated before the constructor.
class FakePageViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ GetName CONSTANT)
    FAKE_PROPERTY(bool, HasUnsavedParameter, false)
public:
    explicit FakePageViewModel(const QString& name, QObject* parent = nullptr) : QObject(parent), m_name(name) {}
    QString GetName() const { return m_name; }

private:
    QString m_name;
};

// The settings page's view model, with the values and commands the page reads.
class FakeSettingsPageViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ GetName CONSTANT)
    FAKE_PROPERTY(bool, HasUnsavedParameter, false)
    FAKE_PROPERTY(QString, InstrumentParameterPath, QStringLiteral("/home/field/.local/share/Quvexal"))
    FAKE_PROPERTY(QString, InstrumentParameterPathShort, QStringLiteral("/home/field/.local/share/Quvexal"))
    FAKE_PROPERTY(QString, DefaultStoragePath, QStringLiteral("/home/field/Documents"))
    FAKE_PROPERTY(QString, DefaultStoragePathShort, QStringLiteral("/home/field/Documents"))
    FAKE_PROPERTY(bool, SaveRecordingsAsCsv, false)
    FAKE_PROPERTY(bool, CheckForNewVersion, true)
    FAKE_PROPERTY(qulonglong, MeasurementMaxMeasurementCount, 120000)
    FAKE_PROPERTY(qulonglong, MappingMaxMeasurementCount, 1000000)
    FAKE_PROPERTY(uint, LogMaxHistoryCount, 200)
public:
    explicit FakeSettingsPageViewModel(QObject* parent = nullptr) : QObject(parent) {}
    QString GetName() const { return QStringLiteral("Settings"); }
    // This and the next two commands only note their name. They change no property, so
    // HasUnsavedParameter keeps its value after a save.
    Q_INVOKABLE void save() { calls << QStringLiteral("save"); }
    Q_INVOKABLE void restore() { calls << QStringLiteral("restore"); }
    Q_INVOKABLE void restoreDefaults() { calls << QStringLiteral("restoreDefaults"); }
    QStringList calls;
};

class FakeUtils : public QObject
{
    Q_OBJECT
public:
    /// The folder dialog answers `folderAnswer` ("" = cancelled) and keeps "title | folder".
    QString folderAnswer;
    QStringList folderRequests;
    // The request is recorded before the answer is given, so a cancelled dialog leaves a trace
    // too.
    Q_INVOKABLE QString selectFolder(const QString& title, const QString& folder)
    {
        folderRequests << title + QStringLiteral(" | ") + folder;
        return folderAnswer;
    }
    // Units count from 1: 1 gives "T", 3 gives "µT" and 16, the last, gives "%". A number outside
    // that range gives a single space, not an empty text.
    Q_INVOKABLE QString getUnitText(int unit) const
    {
        static const QStringList texts = {"T",   "mT",   "µT",   "nT",  "G",  "kG", "mG", "MHzp",
                                          "A/m", "kA/m", "mA/m", "ADC", "Hz", "°",  "dB", "%"};
        return unit >= 1 && unit <= texts.size() ? texts.at(unit - 1) : QStringLiteral(" ");
    }
    // Four decimals, padded on the left to 12 characters so that the points line up: 3.14159
    // becomes "3.1416" after six spaces. Longer numbers are not cut.
    Q_INVOKABLE QString doubleToStringPointAlignment(double value) const
    {
        return QString::number(value, 'f', 4).rightJustified(12);
    }
    // Keeps about significantNb digits by giving fewer decimals to larger numbers; a negative
    // count means 5. With 5 digits, 0.5 gives "0.5000" and 12.345 gives "12.345". From four
    // integer digits on the decimals are dropped by rounding down, so 12345.6 gives "12345".
    Q_INVOKABLE QString doubleToString(double value, int significantNb, bool leftSpacePadding) const
    {
        const int s = significantNb >= 0 ? significantNb : 5;
        const double down = std::floor(value);
        const bool negative = value < 0;
        const QString intText = QString::number(down, 'f', 0);
        // The minus sign is not a digit: "-13" counts as two.
        const int d = intText.size() - (negative ? 1 : 0);
        QString text;
        if (down == 0.0 || (value > -1 && value < 0))
            text = QString::number(value, 'f', std::max(0, s - 1));
        else if (d >= 4)
            text = intText;
        else
            text = QString::number(value, 'f', std::max(0, s - d));
        // The width counts digits and sign but not the decimal point. With 5 digits a positive
        // number gets two spaces and a negative one gets one, so "12.345" and "-12.345" both end
        // up 8 characters long.
        const int width = s + (negative ? 1 : 0);
        if (leftSpacePadding && width < 7) text.prepend(QString(7 - width, QLatin1Char(' ')));
        return text;
    }
    Q_INVOKABLE QString doubleToString(double value, int significantNb) const
    {
        return doubleToString(value, significantNb, false);
    }
    Q_INVOKABLE QString doubleToString(double value) const { return doubleToString(value, 5, false); }
    // Six significant digits in the shorter notation: 1200 gives "1200", but 1234567 gives
    // "1.23457e+06".
    Q_INVOKABLE QString intToString(double value) const { return QString::number(value, 'g', 6); }
    Q_INVOKABLE QString fileNameFromPath(const QString& path) const { return QFileInfo(path).fileName(); }
    // Fixed answers here and in the next two methods, so the QML takes the same branches on
    // whatever machine runs the test.
    Q_INVOKABLE bool isTouchDevice() const { return false; }
    Q_INVOKABLE bool isUnix() const { return true; }
    Q_INVOKABLE bool isLinux() const { return true; }
    // Counts from 1, like the units, but a number outside 1 to 4 gives an empty text.
    Q_INVOKABLE QString getTriggerText(int trigger) const
    {
        static const QStringList texts = {"Continuous", "Immediate", "Timer", "External"};
        return trigger >= 1 && trigger <= 4 ? texts.at(trigger - 1) : QString();
    }
};

class FakeMainViewModel : public QObject
{
    Q_OBJECT
    FAKE_PROPERTY(QString, LoaderSource, QString())
    FAKE_PROPERTY(bool, LoaderSourceChanging, false)
    FAKE_PROPERTY(bool, SmallWindowSize, false)
    FAKE_PROPERTY(bool, PageMenuExpanded, false)
    FAKE_PROPERTY(bool, ParameterMenuExpanded, false)
    FAKE_PROPERTY(QString, InstrumentModel, QStringLiteral("--"))
    FAKE_PROPERTY(QString, InstrumentSerialNumber, QStringLiteral("--"))
    FAKE_PROPERTY(QString, InstrumentStatus, QStringLiteral("--"))
    FAKE_PROPERTY(QString, LastLogMessages, QString())
    Q_PROPERTY(
        double MainWindowHeight READ GetMainWindowHeight WRITE SetMainWindowHeight NOTIFY MainWindowHeightChanged)
    Q_PROPERTY(QObject* LogMessageList READ GetLogMessageList CONSTANT)
    Q_PROPERTY(QObject* LogMessageProxy READ GetLogMessageProxy CONSTANT)
public:
    // The context is not owned and must outlive this object, because each page switch writes to
    // it.
    explicit FakeMainViewModel(QQmlContext* context, QObject* parent = nullptr) : QObject(parent), m_context(context)
    {
        m_proxy.setSourceModel(&m_list);
    }
    double GetMainWindowHeight() const { return m_height; }
    // Written by hand without the macro's comparison: each write signals, even when the height is
    // the same.
    void SetMainWindowHeight(double h)
    {
        m_height = h;
        emit MainWindowHeightChanged(h);
    }
    // Returns a member by address. QML takes no ownership of an object it reads from a property,
    // so it will not try to delete it.
    QObject* GetLogMessageList() { return &m_list; }
    QObject* GetLogMessageProxy() { return &m_proxy; }

    // Switches like the real view model: unload, swap the page view model, load.
    void Show(const QString& name, const QString& file)
    {
        calls << name;
        // Raised before anything else changes, so that QML bound to it can let go of the old page
        // while that page's view model is still in the context.
        SetLoaderSourceChanging(true);
        // Earlier page objects are not deleted here but live until this object does, so a binding
        // of the outgoing page never reads a destroyed one.
        auto* page = new FakePageViewModel(name, this);
        // Must come before the new source, since a page reads ActivePageViewModel as soon as it
        // loads.
        m_context->setContextProperty(QStringLiteral("ActivePageViewModel"), page);
        // Showing the current page again leaves this value as it is and sends no signal; only the
        // two changes of the flag reach the QML.
        SetLoaderSource(file);
        SetLoaderSourceChanging(false);
    }

    FakeLogList m_list;
    FakeLogProxy m_proxy;
    // Holds the page names passed to Show(), such as "MeterOperation", and "help", in the order of
    // the calls.
    QStringList calls;
    QStringList ignoredVersions;
    // The answer to exit requests; closing is refused until a test sets this to true.
    bool allowExit = false;
    int exitRequests = 0;

public slots:
    void displayMeterPage() { Show(QStringLiteral("MeterOperation"), QStringLiteral("Pages/MeterPage.qml")); }
    void displaySpectrumPage() { Show(QStringLiteral("SpectrumOperation"), QStringLiteral("Pages/SpectrumPage.qml")); }
    void displayAcAnalysisPage()
    {
        Show(QStringLiteral("AcAnalysisOperation"), QStringLiteral("Pages/AcAnalysisPage.qml"));
    }
    void displayMappingPage() { Show(QStringLiteral("MappingOperation"), QStringLiteral("Pages/MappingPage.qml")); }
    void displayInstrumentSelectionPage()
    {
        Show(QStringLiteral("Connection"), QStringLiteral("Pages/InstrumentSelectionPage.qml"));
    }
    void displaySettingsPage() { Show(QStringLiteral("Settings"), QStringLiteral("Pages/SettingsPage.qml")); }
    // Recorded only: the current page and its view model stay.
    void displayHelp() { calls << QStringLiteral("help"); }
    // Counts each request, so a test can tell a refused exit from one that was never asked for.
    bool exitApplicationAllowed()
    {
        ++exitRequests;
        return allowExit;
    }

public:
    Q_INVOKABLE void ignoreSoftwareUpdate(const QString& version) { ignoredVersions << version; }

signals:
    void MainWindowHeightChanged(double value);

private:
    QQmlContext* m_context;
    double m_height = 0;
};
