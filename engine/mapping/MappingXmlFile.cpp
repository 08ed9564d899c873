// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/mapping/MappingXmlFile.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>
#include <array>
#include <cmath>
#include <cstddef>

#include "app/shell/utils/ApplicationConstants.h"
#include "app/shell/utils/CInputFile.h"
#include "app/shell/utils/CUtils.h"
#include "engine/files/XmlTags.h"

namespace {

// Turns a mapping XML file into two parallel lists, positions and orientations, plus the X, Y and
// Z extremes. Load clears the old result, checks the root element and its version, then gathers
// each point's values and stores them once the point has been read whole. Faults are raised on the
// XML reader itself, so one error state stops the loops and decides the error and loaded flags.
// The setters emit only on a real change.
const QString kFileVersion = QStringLiteral("1.0");

// Slots of the value array filled while reading a point. The count must stay last, as it sizes
// that array and the name table.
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
    // Same order as PointValue, since the position found here is used as the slot. Swapping two
    // entries would swap coordinates without any error.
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
    // Dropped first, so a second successful load still signals the change from false to true.
    SetFileLoaded(false);
    Clear();

    // One copy serves both the opening and the reports, even if a slot changes FilePath during the
    // load.
    const QString path = m_FilePath;
    // Never waits on a named pipe or a device given in place of a file.
    CInputFile input(path);
    QFile& file = input.File();
    QXmlStreamReader reader;
    if (!input.Open(true)) {
        SetFileError(true);
        qWarning().noquote() << ApplicationConstants::CannotReadFile + QStringLiteral(" : ") + path +
                                    QStringLiteral(" : ") + input.Reason();
        CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile,
                             ApplicationConstants::CannotReadFile + QLatin1Char('\n') + input.Reason());
    } else {
        // Noted before reading, so that the message below can be held back for a file of zero
        // bytes.
        const bool empty = file.size() == 0;
        reader.setDevice(&file);
        if (reader.readNextStartElement()) {
            if (reader.name() != XmlTags::kMappingFileRoot ||
                reader.attributes().value(XmlTags::kVersion) != kFileVersion) {
                // The raised error also keeps the point loop below from starting.
                reader.raiseError(IncorrectFile(reader.lineNumber()));
            }
        }
        // Gathered once for the whole file: a value a point leaves out is the one the point
        // before gave (0 before the first point).
        std::array<double, kPointValueCount> values{};
        while (!reader.hasError() && reader.readNextStartElement()) {
            if (reader.name() != XmlTags::kPoint) {
                reader.raiseError(IncorrectFile(reader.lineNumber()));
                break;
            }
            // Ends at the closing tag of the point, or on an error; the check after the loop tells
            // the two apart.
            while (reader.readNextStartElement()) {
                const int index = PointValueIndex(reader.name());
                if (index < 0) {
                    // An unknown element inside a point is passed over with all its content,
                    // whereas one directly under the root is a fault.
                    reader.skipCurrentElement();
                    continue;
                }
                const QString name = reader.name().toString();
                // Taken while the reader is still on the start tag, because reading the text may
                // move it to a later line.
                const qint64 line = reader.lineNumber();
                bool ok = false;
                const double value = reader.readElementText().toDouble(&ok);
                if (reader.hasError()) {
                    break;
                }
                // Read as 0, a mistyped coordinate would send the probe towards the origin.
                if (!ok || !std::isfinite(value)) {
                    reader.raiseError(IncorrectFile(line, tr("%1 is not a number").arg(name)));
                    break;
                }
                // A repeated element overwrites the earlier one, so the last value given in a
                // point counts.
                values[static_cast<std::size_t>(index)] = value;
            }
            if (reader.hasError()) {
                break;  // the point being read is not kept; those before it are
            }
            // Reached only by points read whole, so a faulty point never affects the ranges.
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
            // Both lists grow together, so one index gives the position and orientation of the
            // same point.
            m_Orientations.append(orientation);
        }
        ReadToEnd(reader);
        // An empty file leaves the reader in its own error state, without a message.
        if (reader.hasError() && !empty) {
            CUtils::ShowErrorBox(ApplicationConstants::CouldNotLoadFile, ApplicationConstants::InvalidMappingFile);
        }
        // Also clears the error of an earlier load when this one succeeds.
        SetFileError(reader.hasError());
    }

    CloseAndReport(file, reader, path);
    SetFileLoaded(!m_FileError);
    emit Loaded();
}

QString MappingXmlFile::IncorrectFile(qint64 line, const QString& detail)
{
    const QString where = detail.isEmpty() ? tr("line %1").arg(line) : tr("line %1: %2").arg(line).arg(detail);
    return tr("Incorrect file") + QStringLiteral(" (") + where + QLatin1Char(')');
}

// Goes through the setters, so each widening is signalled. From cleared ranges, X values 5, 8 and
// -2 move the maximum to 5 and then 8, and the minimum from 0 to -2.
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

void MappingXmlFile::SetFileName(const QString& value)
{
    if (value == m_FileName) {
        return;
    }
    m_FileName = value;
    emit FileNameChanged(m_FileName);
}

// Only stores the path; nothing is read until Load is called.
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
    // An exact comparison, so even the smallest difference counts as a change; the other range
    // setters do the same.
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
