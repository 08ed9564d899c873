// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderProbes.h"

namespace ReaderProbes {

// Keeps the table that ties each reader's name to its probe, and looks readers up in it by name.
const QList<Reader>& Readers()
{
    static const QList<Reader> kReaders = {
        {"RecordFile", &ReadRecordFile},
        {"LimitsFile", &ReadLimitsFile},
        {"MappingFile", &ReadMappingFile},
        {"ApplicationSettings", &ReadApplicationSettings},
        {"ConnectionSettings", &ReadConnectionSettings},
        {"OperationParameters", &ReadOperationParameters},
        {"VersionsFile", &ReadVersionsFile},
    };
    return kReaders;
}

// The comparison is exact and case-sensitive. The returned pointer stays valid because the table
// is static.
const Reader* FindReader(const QString& name)
{
    for (const Reader& reader : Readers()) {
        if (name == QLatin1String(reader.name)) {
            return &reader;
        }
    }
    return nullptr;
}

}  // namespace ReaderProbes
