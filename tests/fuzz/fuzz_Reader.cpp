// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for one of the program's file readers, chosen by QUVEXAL_FUZZ_READER at
// build time. Every input must give a clean success or failure that keeps the reader's
// promises (see ReaderProbes); a broken promise aborts, as a crash or a sanitizer report does.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "probes/ReaderProbes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ReaderProbes::Reader* reader = [] {
        const ReaderProbes::Reader* found = ReaderProbes::FindReader(QStringLiteral(QUVEXAL_FUZZ_READER));
        if (found == nullptr) {
            std::fprintf(stderr, "No reader named %s\n", QUVEXAL_FUZZ_READER);
            std::abort();
        }
        return found;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const ReaderProbes::Outcome& outcome : reader->probe(bytes, false)) {
        if (!outcome.faults.isEmpty()) {
            std::fprintf(stderr, "%s, read as %s: %s\n", reader->name, qPrintable(outcome.reading),
                         qPrintable(outcome.faults.join(QStringLiteral("; "))));
            std::abort();
        }
    }
    return 0;
}
