// SPDX-License-Identifier: GPL-3.0-or-later
#include "presentation/connection/CConnectionPageViewModel.h"

#include <QDebug>
#include <QSerialPortInfo>

#include "app/shell/connection/CConnectionPageSettings.h"
#include "app/shell/seams/CClock.h"
#include "engine/instruments/CInstrumentSupervisor.h"
#include "engine/instruments/CInstrumentsList.h"
#include "types/plugins/CInstrument.h"

namespace {

// Feeds the instrument-selection page from the instrument supervisor and carries its choices back
// there. The constructor subscribes to the supervisor, asks it for a fresh list, builds the rows
// and then loads the saved choices with `restore`. From then on, supervisor signals rebuild the
// rows or the identity texts, while a changed choice index sets the matching name and marks the
// page as unsaved. `apply` hands the names and the chosen identity to the supervisor, then
// rebuilds the rows from what was saved. Property writes go through `Assign`, which signals real
// changes only; the instrument rows are the exception and are signalled once per rebuild.
const QString kLabelSeparator = QStringLiteral(" - ");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Used both to build the rows and to look up the saved default among them, so the two cannot drift
// apart. Name "Probe" with serial "42" gives "Probe - 42".
QString InstrumentLabel(const QString& name, const QString& serialNumber)
{
    return name + kLabelSeparator + serialNumber;
}

// An invalid date gives an empty text, so the page shows nothing instead of a made-up day.
QString DateText(const QDateTime& dateTime) { return dateTime.date().toString(kDateFormat); }

// Stores before it emits, so a slot that reads the property back sees the new value. An equal
// value returns without a signal, which keeps two-way QML bindings from calling each other
// endlessly.
template <typename T, typename Signal>
void Assign(CConnectionPageViewModel* object, T& member, const T& value, Signal signal)
{
    if (member == value) {
        return;
    }
    member = value;
    emit(object->*signal)(member);
}

}  // namespace

CConnectionPageViewModel::CConnectionPageViewModel(CInstrumentSupervisor* supervisor, QObject* parent)
    : CPageViewModel(parent), m_InstrumentSupervisor(supervisor), m_ConnectedInstruments(new CInstrumentsList(this))
{
    // The main view model compares this name with its own constant to see that the page is already
    // shown and to ask about unsaved edits. The two texts must stay equal.
    SetName(QStringLiteral("Connection"));
    // QML reads both through pointer properties.
    qRegisterMetaType<CInstrumentsList*>("CInstrumentsList*");
    qRegisterMetaType<CInstrumentSupervisor*>("CInstrumentSupervisor*");

    // Kept as text because the saved rate is text too and is found by exact match: "115200" is
    // index 11.
    for (const char* rate : {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "57600",
                             "115200", "230400", "460800", "921600"}) {
        m_BaudrateNames.append(QString::fromLatin1(rate));
    }

    QStringList ports;
    // The ports are read once per view model. A port plugged in later appears when the page is
    // opened again, since each opening builds a new view model.
    const QList<QSerialPortInfo> available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : available) {
        ports.append(port.portName());
    }
    m_SerialPortNames = ports;
    emit SerialPortNamesChanged(m_SerialPortNames);

    if (m_InstrumentSupervisor) {
        // Subscribed before the refresh below, so an update it reports straight away is not
        // missed. Every handle is kept for `DisconnectAll`.
        m_Connections.append(connect(m_InstrumentSupervisor, &CInstrumentSupervisor::HasActiveInstrumentChanged, this,
                                     &CConnectionPageViewModel::OnHasActiveInstrumentChanged));
        m_Connections.append(connect(m_InstrumentSupervisor, &CInstrumentSupervisor::AvailableInstrumentUpdated, this,
                                     &CConnectionPageViewModel::OnInstrumentListUpdated));
        // The page always shows what the plug-ins report now, not the list of start-up.
        m_InstrumentSupervisor->RefreshAvailableInstruments();
    }
    // Called directly as well, so the rows and texts exist without a supervisor, or when the
    // refresh emits nothing.
    OnInstrumentListUpdated();
    OnHasActiveInstrumentChanged();

    // Connected only after the first row build, whose index changes are not choices of the user.
    // From here on an index change also updates the name that belongs to it.
    m_Connections.append(connect(this, &CConnectionPageViewModel::SelectedDefaultInstrumentIndexChanged, this,
                                 &CConnectionPageViewModel::OnConnectionPageParametersChanged));
    m_Connections.append(connect(this, &CConnectionPageViewModel::SelectedSerialPortNameIndexChanged, this,
                                 &CConnectionPageViewModel::OnConnectionPageParametersChanged));
    m_Connections.append(connect(this, &CConnectionPageViewModel::SelectedBaudrateIndexChanged, this,
                                 &CConnectionPageViewModel::OnConnectionPageParametersChanged));

    // Comes last because it looks the saved values up in the port, rate and instrument lists
    // filled above.
    restore();
}

// The main view model may already have called `DisconnectAll` before the deferred deletion; the
// second run then finds an empty list and does nothing.
CConnectionPageViewModel::~CConnectionPageViewModel() { DisconnectAll(); }

// Becomes the file name of the help page: the main view model adds the folder and ".html" to it.
QString CConnectionPageViewModel::GetHelpPageName() { return QStringLiteral("connection"); }

// Nothing is left to load here, since the constructor has already filled the page.
void CConnectionPageViewModel::OnPageActivated() {}

// Cuts the view model's connections to itself as well as those to the supervisor, so after this an
// index change no longer updates the names or the unsaved mark. There is no way back short of a
// new object.
void CConnectionPageViewModel::DisconnectAll()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections)) {
        disconnect(connection);
    }
    m_Connections.clear();
}

// Row 0 is "None", then come the available instruments, then possibly the saved default that is
// absent. Two instruments plugged in and an absent default make four rows. Names and identities
// are appended in pairs, because `apply` uses the row number of one list to read the other.
void CConnectionPageViewModel::OnInstrumentListUpdated()
{
    m_ConnectedInstruments->Clear();
    m_InstrumentNames.clear();
    m_InstrumentIdentities.clear();

    m_InstrumentNames.append(tr("None"));
    m_InstrumentIdentities.append(InstrumentIdentity());

    const CConnectionPageSettings* saved =
        m_InstrumentSupervisor ? m_InstrumentSupervisor->GetConnectionPageSettings() : nullptr;
    // Without saved settings both texts stay empty, and the extra row below is not added.
    const QString savedName = saved ? saved->GetName() : QString();
    const QString savedSerialNumber = saved ? saved->GetSerialNumber() : QString();

    bool savedFound = false;
    if (m_InstrumentSupervisor) {
        const QList<QSharedPointer<CInstrument>> instruments = m_InstrumentSupervisor->GetAvailableInstruments();
        for (const QSharedPointer<CInstrument>& instrument : instruments) {
            if (!instrument) {
                continue;
            }
            m_ConnectedInstruments->AddInstrument(instrument);
            m_InstrumentNames.append(InstrumentLabel(instrument->GetName(), instrument->GetSerialNumber()));
            m_InstrumentIdentities.append(InstrumentIdentity(instrument->GetName(), instrument->GetSerialNumber()));
            // The serial number alone decides, so a saved instrument that now reports another name
            // does not get a second row.
            if (instrument->GetSerialNumber() == savedSerialNumber) {
                savedFound = true;
            }
        }
    }
    // The saved default stays choosable while it is not plugged in.
    if (!savedFound && !savedName.isEmpty() && !savedSerialNumber.isEmpty()) {
        m_InstrumentNames.append(InstrumentLabel(savedName, savedSerialNumber));
        m_InstrumentIdentities.append(InstrumentIdentity(savedName, savedSerialNumber));
    }
    // Sent after both lists are complete and before the indexes move, so a view already has the
    // rows an index refers to.
    emit InstrumentNamesChanged(m_InstrumentNames);

    UpdateActiveInstrumentIndex();
    UpdateSelectedDefaultInstrumentIndex();
}

// Finds the active instrument by serial number and requires it to be connected. The index counts
// in the supervisor's list, without the "None" row: the first instrument is 0 here but 1 among the
// default choices.
void CConnectionPageViewModel::UpdateActiveInstrumentIndex()
{
    // Reset first, so every early return below leaves no row marked. Listeners may therefore see
    // -1 briefly before the row is set again.
    setActiveInstrumentIndex(-1);
    if (!m_InstrumentSupervisor || !m_InstrumentSupervisor->GetHasActiveInstrument()) {
        return;
    }
    // The supervisor hands out a weak pointer; the instrument can be gone although one was just
    // reported as active.
    const QSharedPointer<CInstrument> active = m_InstrumentSupervisor->GetInstrument().toStrongRef();
    if (!active) {
        return;
    }
    const QList<QSharedPointer<CInstrument>> instruments = m_InstrumentSupervisor->GetAvailableInstruments();
    // The last matching row wins, as the list is scanned to its end.
    for (int i = 0; i < instruments.size(); ++i) {
        const QSharedPointer<CInstrument>& instrument = instruments.at(i);
        if (instrument && instrument->GetSerialNumber() == active->GetSerialNumber() && instrument->GetIsConnected()) {
            setActiveInstrumentIndex(i);
        }
    }
}

// Takes the supervisor's default instrument if there is one, else the row whose label matches the
// saved settings, else "None".
void CConnectionPageViewModel::UpdateSelectedDefaultInstrumentIndex()
{
    if (!m_InstrumentSupervisor) {
        setSelectedDefaultInstrumentIndex(m_InstrumentNames.isEmpty() ? -1 : 0);
        return;
    }
    const QSharedPointer<CInstrument> defaultInstrument = m_InstrumentSupervisor->GetDefaultInstrument();
    if (defaultInstrument) {
        const int position = m_InstrumentSupervisor->GetAvailableInstruments().indexOf(defaultInstrument);
        // The shift makes room for "None": position 1 selects row 2, and an instrument that is not
        // in the list gives -1 + 1 = 0, which is "None" itself.
        setSelectedDefaultInstrumentIndex(position + 1);
        return;
    }
    const CConnectionPageSettings* saved = m_InstrumentSupervisor->GetConnectionPageSettings();
    // Finds the extra row of a default that is not plugged in, since that row was built with the
    // same label function.
    const int position = m_InstrumentNames.indexOf(InstrumentLabel(saved->GetName(), saved->GetSerialNumber()));
    if (m_InstrumentNames.isEmpty()) {
        setSelectedDefaultInstrumentIndex(-1);
    } else {
        setSelectedDefaultInstrumentIndex(position >= 0 ? position : 0);
    }
}

// Copies the identity into plain texts, so the page holds no pointer to an instrument that may
// vanish.
void CConnectionPageViewModel::OnHasActiveInstrumentChanged()
{
    const QSharedPointer<CInstrument> active =
        (m_InstrumentSupervisor && m_InstrumentSupervisor->GetHasActiveInstrument())
            ? m_InstrumentSupervisor->GetInstrument().toStrongRef()
            : QSharedPointer<CInstrument>();
    if (active) {
        setSerialNumber(active->GetSerialNumber().trimmed());
        setManufacturer(active->GetManufacturer().trimmed());
        setModel(active->GetModel().trimmed());
        setElectronicsVersion(active->GetElectronicsVersion().trimmed());
        setProbeVersion(active->GetProbeVersion().trimmed());
        setFirmwareVersion(active->GetFirmwareVersion().trimmed());
        setCalibrationDate(DateText(active->GetCalibrationDate()));
        setManufacturingDate(DateText(active->GetManufacturingDate()));
        // Day 365 still counts as valid and day 366 does not. For an invalid calibration date Qt
        // counts 0 days, so the mark stays off.
        setCalibrationOutOfDate(active->GetCalibrationDate().daysTo(CClock::CurrentDateTime()) >
                                kCalibrationValidityDays);
        return;
    }
    // Emptied one by one, so nothing of the previous instrument stays on the page.
    setSerialNumber(QString());
    setManufacturer(QString());
    setModel(QString());
    setElectronicsVersion(QString());
    setProbeVersion(QString());
    setFirmwareVersion(QString());
    setCalibrationDate(QString());
    setManufacturingDate(QString());
    setCalibrationOutOfDate(false);
}

void CConnectionPageViewModel::OnConnectionPageParametersChanged()
{
    // An index of -1 or past the end leaves the name as it was. With no serial port present, the
    // saved port name thus survives index 0 and is saved again by `apply`.
    if (m_SelectedBaudrateIndex >= 0 && m_SelectedBaudrateIndex < m_BaudrateNames.size()) {
        setSelectedBaudrateName(m_BaudrateNames.at(m_SelectedBaudrateIndex));
    }
    if (m_SelectedSerialPortNameIndex >= 0 && m_SelectedSerialPortNameIndex < m_SerialPortNames.size()) {
        setSelectedSerialPortName(m_SerialPortNames.at(m_SelectedSerialPortNameIndex));
    }
    // Index changes made while the saved values are first loaded are not edits, so they do not
    // mark the page.
    if (m_Restored) {
        setHasUnsavedParameter(true);
    }
}

// The names are set before the indexes, because an index change overwrites its name with the list
// entry. On the first call, a saved "COM7" among "COM3" and "COM4" ends as index 0 and name
// "COM3".
void CConnectionPageViewModel::restore()
{
    const CConnectionPageSettings* saved =
        m_InstrumentSupervisor ? m_InstrumentSupervisor->GetConnectionPageSettings() : nullptr;
    const QString savedBaudRate = saved ? saved->GetBaudRate() : QString();
    const QString savedPort = saved ? saved->GetSerialPort() : QString();

    setSelectedBaudrateName(savedBaudRate);
    setSelectedSerialPortName(savedPort);
    // A value that is not found gives -1, raised here to the first entry. The cast gives
    // `std::max` two arguments of one type whatever integer type the list uses.
    setSelectedBaudrateIndex(std::max(0, static_cast<int>(m_BaudrateNames.indexOf(savedBaudRate))));
    setSelectedSerialPortNameIndex(std::max(0, static_cast<int>(m_SerialPortNames.indexOf(savedPort))));
    UpdateSelectedDefaultInstrumentIndex();
    m_Restored = true;
}

void CConnectionPageViewModel::apply()
{
    if (!m_InstrumentSupervisor) {
        return;
    }
    // Text that is no decimal number, or one too large for an int, is passed on as rate 0. The
    // text itself is still what gets saved below.
    bool isNumber = false;
    int baudRate = m_SelectedBaudrateName.toInt(&isNumber, 10);
    if (!isNumber) {
        baudRate = 0;
    }
    m_InstrumentSupervisor->SetSerialPortSettings(m_SelectedSerialPortName, baudRate);

    // Stays a pair of empty texts for "None" or for no choice, which saves that there is no
    // default instrument.
    InstrumentIdentity identity;
    if (m_SelectedDefaultInstrumentIndex >= 1 && m_SelectedDefaultInstrumentIndex < m_InstrumentIdentities.size()) {
        identity = m_InstrumentIdentities.at(m_SelectedDefaultInstrumentIndex);
    }
    m_InstrumentSupervisor->SaveConnectionSettings(m_SelectedSerialPortName, m_SelectedBaudrateName, identity.first,
                                                   identity.second);
    // Rebuilt after saving, since the row for an absent default depends on the saved settings. The
    // rebuild can move the default index and so mark the page again, which is why the mark is
    // cleared last.
    OnInstrumentListUpdated();
    setHasUnsavedParameter(false);
}

// `index` counts in the supervisor's list, not in `InstrumentNames`. A value out of range connects
// nothing.
void CConnectionPageViewModel::setActiveInstrument(int index)
{
    if (!m_InstrumentSupervisor) {
        return;
    }
    const QList<QSharedPointer<CInstrument>> instruments = m_InstrumentSupervisor->GetAvailableInstruments();
    if (index >= 0 && index < instruments.size()) {
        m_InstrumentSupervisor->SetActiveInstrument(instruments.at(index));
    }
    // Read back from the supervisor instead of taken from `index`, so a connection that did not
    // come about is not shown as active.
    UpdateActiveInstrumentIndex();
}

void CConnectionPageViewModel::clearActiveInstrument()
{
    qDebug() << "Active instrument cleared";
    if (m_InstrumentSupervisor) {
        m_InstrumentSupervisor->ClearActiveInstrument();
    }
    UpdateActiveInstrumentIndex();
}

// Compares pointers, not contents. The new list must not be null, as the next rebuild clears and
// fills it without a test.
void CConnectionPageViewModel::setConnectedInstruments(CInstrumentsList* value)
{
    Assign(this, m_ConnectedInstruments, value, &CConnectionPageViewModel::ConnectedInstrumentsChanged);
}
void CConnectionPageViewModel::setSerialPortNames(const QStringList& value)
{
    Assign(this, m_SerialPortNames, value, &CConnectionPageViewModel::SerialPortNamesChanged);
}
void CConnectionPageViewModel::setBaudrateNames(const QStringList& value)
{
    Assign(this, m_BaudrateNames, value, &CConnectionPageViewModel::BaudrateNamesChanged);
}
// Changes the labels alone: `apply` keeps saving the stored identity of the row, and the next
// rebuild replaces these texts.
void CConnectionPageViewModel::setInstrumentNames(const QStringList& value)
{
    Assign(this, m_InstrumentNames, value, &CConnectionPageViewModel::InstrumentNamesChanged);
}
// Does not move the index. The link runs one way, from index to name.
void CConnectionPageViewModel::setSelectedSerialPortName(const QString& value)
{
    Assign(this, m_SelectedSerialPortName, value, &CConnectionPageViewModel::SelectedSerialPortNameChanged);
}
void CConnectionPageViewModel::setSelectedBaudrateName(const QString& value)
{
    Assign(this, m_SelectedBaudrateName, value, &CConnectionPageViewModel::SelectedBaudrateNameChanged);
}
void CConnectionPageViewModel::setSelectedBaudrateIndex(int value)
{
    Assign(this, m_SelectedBaudrateIndex, value, &CConnectionPageViewModel::SelectedBaudrateIndexChanged);
}
void CConnectionPageViewModel::setSelectedSerialPortNameIndex(int value)
{
    Assign(this, m_SelectedSerialPortNameIndex, value, &CConnectionPageViewModel::SelectedSerialPortNameIndexChanged);
}
// Has no name to follow it; `apply` reads the identity of this row directly.
void CConnectionPageViewModel::setSelectedDefaultInstrumentIndex(int value)
{
    Assign(this, m_SelectedDefaultInstrumentIndex, value,
           &CConnectionPageViewModel::SelectedDefaultInstrumentIndexChanged);
}
// Moves the marked row without connecting anything; `setActiveInstrument` does that.
void CConnectionPageViewModel::setActiveInstrumentIndex(int value)
{
    Assign(this, m_ActiveInstrumentIndex, value, &CConnectionPageViewModel::ActiveInstrumentIndexChanged);
}
void CConnectionPageViewModel::setSerialNumber(const QString& value)
{
    Assign(this, m_SerialNumber, value, &CConnectionPageViewModel::SerialNumberChanged);
}
void CConnectionPageViewModel::setCalibrationDate(const QString& value)
{
    Assign(this, m_CalibrationDate, value, &CConnectionPageViewModel::CalibrationDateChanged);
}
void CConnectionPageViewModel::setManufacturingDate(const QString& value)
{
    Assign(this, m_ManufacturingDate, value, &CConnectionPageViewModel::ManufacturingDateChanged);
}
void CConnectionPageViewModel::setManufacturer(const QString& value)
{
    Assign(this, m_Manufacturer, value, &CConnectionPageViewModel::ManufacturerChanged);
}
void CConnectionPageViewModel::setModel(const QString& value)
{
    Assign(this, m_Model, value, &CConnectionPageViewModel::ModelChanged);
}
void CConnectionPageViewModel::setElectronicsVersion(const QString& value)
{
    Assign(this, m_ElectronicsVersion, value, &CConnectionPageViewModel::ElectronicsVersionChanged);
}
void CConnectionPageViewModel::setProbeVersion(const QString& value)
{
    Assign(this, m_ProbeVersion, value, &CConnectionPageViewModel::ProbeVersionChanged);
}
void CConnectionPageViewModel::setFirmwareVersion(const QString& value)
{
    Assign(this, m_FirmwareVersion, value, &CConnectionPageViewModel::FirmwareVersionChanged);
}
void CConnectionPageViewModel::setCalibrationOutOfDate(bool value)
{
    Assign(this, m_CalibrationOutOfDate, value, &CConnectionPageViewModel::CalibrationOutOfDateChanged);
}
