// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/connection/CConnectionPageSettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include "app/shell/settings/CSettings.h"
#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/FlatXmlFile.h"

namespace {
const QString kRootTag = QStringLiteral("SETTINGS");
const QString kNameTag = QStringLiteral("Name");
const QString kSerialNumberTag = QStringLiteral("SerialNumber");
const QString kSerialPortTag = QStringLiteral("SerialPort");
const QString kBaudRateTag = QStringLiteral("BaudRate");
}  // namespace

CConnectionPageSettings::CConnectionPageSettings(CSettings* settings)
    : QObject(nullptr), m_FileName(ApplicationConstants::ConnectionSettingsFileName), m_Settings(settings)
{
    Load();
}

CConnectionPageSettings::~CConnectionPageSettings() = default;

QString CConnectionPageSettings::FilePath() const
{
    // Without a folder there is no file: never fall back to the working directory.
    const QString folder = m_Settings ? m_Settings->InstrumentParameterPath() : QString();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(m_FileName);
}

void CConnectionPageSettings::Load()
{
    const QString path = FilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return;
    }

    // Read at start-up: a named pipe or a device in place of the file must not stop it.
    CInputFile input(path);
    QFile& file = input.File();
    QXmlStreamReader reader;
    if (!input.Open(true)) {
        qDebug().noquote().nospace() << "Error: Cannot read file " << path << ": " << input.Reason();
        return;
    }
    reader.setDevice(&file);
    FlatXmlFile::ReadElements(reader, kRootTag, [this](QXmlStreamReader& element) {
        const QStringRef name = element.name();
        if (name == kNameTag) {
            m_Name = element.readElementText();
        } else if (name == kSerialNumberTag) {
            m_SerialNumber = element.readElementText();
        } else if (name == kSerialPortTag) {
            m_SerialPort = element.readElementText();
        } else if (name == kBaudRateTag) {
            m_BaudRate = element.readElementText();
        } else {
            element.skipCurrentElement();
        }
    });
    file.close();

    if (reader.hasError()) {
        qDebug().noquote().nospace() << "Error: Failed to parse file : " << path << " : " << reader.errorString();
    } else if (file.error() != QFileDevice::NoError) {
        qDebug().noquote().nospace() << "Error: Cannot read file " << path << ": " << file.errorString();
    }
}

void CConnectionPageSettings::Save(const QString& port, const QString& baudRate, const QString& name,
                                   const QString& serialNumber)
{
    m_SerialPort = port;
    m_BaudRate = baudRate;
    m_Name = name;
    m_SerialNumber = serialNumber;

    const QString folder = m_Settings ? m_Settings->InstrumentParameterPath() : QString();
    if (!folder.isEmpty() && !QDir(folder).exists()) {
        QDir().mkdir(folder);
    }

    const QString path = FilePath();
    if (path.isEmpty()) {
        qDebug().noquote().nospace() << "Error: Cannot create file : " << m_FileName;
        return;
    }
    // Written to a temporary file and renamed over the old one, so a full disk or a crash
    // never leaves a half-written file that would lose the saved default instrument.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug().noquote().nospace() << "Error: Cannot create file : " << path;
        return;
    }

    // A failed write keeps the previous file whole; the user must know the default is not saved.
    if (!FlatXmlFile::WriteElements(file, kRootTag,
                                    {{kNameTag, m_Name},
                                     {kSerialNumberTag, m_SerialNumber},
                                     {kSerialPortTag, m_SerialPort},
                                     {kBaudRateTag, m_BaudRate}})) {
        qWarning().noquote().nospace() << "Error: Cannot create file : " << path;
    }
}
