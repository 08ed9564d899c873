// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/MappingXmlFile.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>
#include <array>
#include <cmath>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CUtils.h"
#include "engine/files/XmlTags.h"

namespace {

const QString kFileVersion = QStringLiteral("1.0");

enum PointValue
{
    kX,
    kY,
    kZ,
    kRoll,
    kPitch,
    kYaw,
    kPointValueCount
};

int PointValueIndex(const QStringRef& name)
{
    static const std::array<const QString*, kPointValueCount> kNames = {&XmlTags::kAxisX,      &XmlTags::kAxisY,
                                                                        &XmlTags::kAxisZ,      &XmlTags::kAngleRoll,
                                                                        &XmlTags::kAnglePitch, &XmlTags::kAngleYaw};
    for (int i = 0; i < kPointValueCount; ++i) {
        if (name == *kNames[i]) {
            return i;
        }
    }
    return -1;
}

}  // namespace

MappingXmlFile::MappingXmlFile(QObject* parent) : XmlFile(parent) {}

MappingXmlFile::~MappingXmlFile() = default;

void MappingXmlFile::Clear()
{
    m_Positions.clear();
    m_Orientations.clear();
    m_PositionXMin = m_PositionXMax = 0.0;
    m_PositionYMin = m_PositionYMax = 0.0;
    m_PositionZMin = m_PositionZMax = 0.0;
}

void MappingXmlFile::Load()
{
    SetFileLoaded(false);
    Clear();

    const QString path = m_FilePath;
    QFile file(path);
    QXmlStreamReader reader;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SetFileError(true);
        qWarning().noquote() << ApplicationConstants::CannotReadFile + QStringLiteral(" : ") + path;
        CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile, ApplicationConstants::CannotReadFile);
    } else {
        reader.setDevice(&file);
        if (reader.readNextStartElement()) {
            if (reader.name() != XmlTags::kMappingFileRoot ||
                reader.attributes().value(XmlTags::kVersion) != kFileVersion) {
                reader.raiseError(tr("Incorrect file"));
            }
        }
        int pointNumber = 0;
        while (!reader.hasError() && reader.readNextStartElement()) {
            if (reader.name() != XmlTags::kPoint) {
                reader.raiseError(tr("Incorrect file"));
                break;
            }
            ++pointNumber;
            // Each point starts from nothing: a value missing here must not be taken from the
            // previous point, or the mapper would be sent somewhere the file never named.
            std::array<double, kPointValueCount> values{};
            std::array<bool, kPointValueCount> given{};
            while (reader.readNextStartElement()) {
                const int index = PointValueIndex(reader.name());
                if (index < 0) {
                    reader.skipCurrentElement();
                    continue;
                }
                const QString name = reader.name().toString();
                bool ok = false;
                const double value = reader.readElementText().toDouble(&ok);
                if (reader.hasError()) {
                    break;
                }
                if (!ok || !std::isfinite(value)) {
                    reader.raiseError(tr("Incorrect file: %1 of point %2 is not a number").arg(name).arg(pointNumber));
                    break;
                }
                values[index] = value;
                given[index] = true;
            }
            if (reader.hasError()) {
                break;
            }
            if (!given[kX] || !given[kY] || !given[kZ]) {
                reader.raiseError(tr("Incorrect file: point %1 lacks X, Y or Z").arg(pointNumber));
                break;
            }
            WidenRanges(values[kX], values[kY], values[kZ]);
            CPosition position;
            position.SetX(values[kX]);
            position.SetY(values[kY]);
            position.SetZ(values[kZ]);
            m_Positions.append(position);
            COrientation orientation;
            orientation.SetRoll(values[kRoll]);
            orientation.SetPitch(values[kPitch]);
            orientation.SetYaw(values[kYaw]);
            m_Orientations.append(orientation);
        }
        // Read to the end so that broken XML after the last point is noticed too.
        while (!reader.hasError() && !reader.atEnd()) {
            reader.readNext();
        }
        if (reader.hasError()) {
            // Every content fault gets the message, an empty or truncated file included: the
            // page only clears the file name, which the user would not notice on its own.
            CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile, ApplicationConstants::InvalidMappingFile);
            DropPointsAfterFailure();
        }
        SetFileError(reader.hasError());
    }

    file.close();
    if (reader.hasError()) {
        qDebug().noquote() << QStringLiteral("Error: Failed to parse file : ") + path + QStringLiteral(" : ") +
                                  reader.errorString();
    } else if (file.error() != QFileDevice::NoError) {
        qDebug().noquote() << QStringLiteral("Error: Cannot read file ") + path + QStringLiteral(": ") +
                                  file.errorString();
    }

    SetFileLoaded(!m_FileError);
    emit Loaded();
}

void MappingXmlFile::WidenRanges(double x, double y, double z)
{
    if (x > m_PositionXMax) {
        SetPositionXMax(x);
    }
    if (x < m_PositionXMin) {
        SetPositionXMin(x);
    }
    if (y > m_PositionYMax) {
        SetPositionYMax(y);
    }
    if (y < m_PositionYMin) {
        SetPositionYMin(y);
    }
    if (z > m_PositionZMax) {
        SetPositionZMax(z);
    }
    if (z < m_PositionZMin) {
        SetPositionZMin(z);
    }
}

void MappingXmlFile::DropPointsAfterFailure()
{
    m_Positions.clear();
    m_Orientations.clear();
    SetPositionXMin(0.0);
    SetPositionXMax(0.0);
    SetPositionYMin(0.0);
    SetPositionYMax(0.0);
    SetPositionZMin(0.0);
    SetPositionZMax(0.0);
}

void MappingXmlFile::SetFileName(const QString& value)
{
    if (value == m_FileName) {
        return;
    }
    m_FileName = value;
    emit FileNameChanged(m_FileName);
}

void MappingXmlFile::SetFilePath(const QString& value)
{
    if (value == m_FilePath) {
        return;
    }
    m_FilePath = value;
    emit FilePathChanged(m_FilePath);
}

void MappingXmlFile::SetFileError(bool value)
{
    if (value == m_FileError) {
        return;
    }
    m_FileError = value;
    emit FileErrorChanged(m_FileError);
}

void MappingXmlFile::SetFileLoaded(bool value)
{
    if (value == m_FileLoaded) {
        return;
    }
    m_FileLoaded = value;
    emit FileLoadedChanged(m_FileLoaded);
}

void MappingXmlFile::SetPositionXMin(double value)
{
    if (value == m_PositionXMin) {
        return;
    }
    m_PositionXMin = value;
    emit PositionXMinChanged(m_PositionXMin);
}

void MappingXmlFile::SetPositionXMax(double value)
{
    if (value == m_PositionXMax) {
        return;
    }
    m_PositionXMax = value;
    emit PositionXMaxChanged(m_PositionXMax);
}

void MappingXmlFile::SetPositionYMin(double value)
{
    if (value == m_PositionYMin) {
        return;
    }
    m_PositionYMin = value;
    emit PositionYMinChanged(m_PositionYMin);
}

void MappingXmlFile::SetPositionYMax(double value)
{
    if (value == m_PositionYMax) {
        return;
    }
    m_PositionYMax = value;
    emit PositionYMaxChanged(m_PositionYMax);
}

void MappingXmlFile::SetPositionZMin(double value)
{
    if (value == m_PositionZMin) {
        return;
    }
    m_PositionZMin = value;
    emit PositionZMinChanged(m_PositionZMin);
}

void MappingXmlFile::SetPositionZMax(double value)
{
    if (value == m_PositionZMax) {
        return;
    }
    m_PositionZMax = value;
    emit PositionZMaxChanged(m_PositionZMax);
}
