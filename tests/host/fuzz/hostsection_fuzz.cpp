// The host's section of a session file: any bytes either load or are refused
// with a failure; nothing reads past the section or opens a window here (no
// main window, so only the reading runs).
#include "host/clientservices.h"

#include <QDataStream>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "hostsection_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    HostClientServices services(nullptr);
    // Session files hold the section in the Qt 3 stream format.
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    const HResult result = services.CS_loadViaStream(in);
    if (result != kOk && result != kFailure)
        std::abort();
    return 0;
}
