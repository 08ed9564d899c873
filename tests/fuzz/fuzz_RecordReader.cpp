// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the record-file reader: any bytes, read as a measurement and as a
// mapping record, must give a clean success or failure, never a crash, leak or hang.
#include <QBuffer>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

#include "app/shell/settings/CSettings.h"
#include "engine/data/CDataSetMapping.h"
#include "engine/data/CDataSetMeasurement.h"
#include "engine/files/CXMLResultsSerializer.h"

namespace {
QCoreApplication* Application()
{
    static int argc = 1;
    static char name[] = "fuzz_RecordReader";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

void Silence(QtMsgType, const QMessageLogContext&, const QString&) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QCoreApplication* app = Application();
    static CSettings* settings = [] {
        qInstallMessageHandler(Silence);
        return new CSettings(QCoreApplication::applicationDirPath());
    }();
    Q_UNUSED(app);

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    {
        CXMLResultsSerializer serializer;
        CDataSetMeasurement measurement(settings);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const bool ok = serializer.ReadMeasurement(&buffer, &measurement);
        if (!ok && (measurement.BlockCount() != 0 || serializer.GetLastError().isEmpty())) {
            __builtin_trap();  // a failure must leave no blocks and say why
        }
        CDataSetMapping mapping(settings);
        buffer.seek(0);
        const bool mapped = serializer.ReadMapping(&buffer, &mapping);
        if (!mapped && (mapping.BlockCount() != 0 || serializer.GetLastError().isEmpty())) {
            __builtin_trap();
        }
    }
    // The reader's blocks are released with deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
