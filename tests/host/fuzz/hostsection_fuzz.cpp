// The host's part of a session file, as it follows the session's head: the
// preference section, then the host's own section of open windows. Any bytes
// either load or are refused with a failure; a refused preference section
// leaves the preferences as they were. Nothing reads past a section or opens
// a window here (no main window, so only the reading runs).
#include "host/clientservices.h"
#include "host/preferencestore.h"

#include <QDataStream>
#include <QDir>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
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

// The store's file is never written: the store stays inside a batch that
// never ends, so a loaded section changes only the values in memory.
PreferenceStore& preferences()
{
    static PreferenceStore* store = [] {
        auto* s = new PreferenceStore(QDir(QDir::tempPath()).filePath(QStringLiteral("hostsection_fuzz.ini")));
        s->PQ_batch(true);
        return s;
    }();
    return *store;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "host section fuzz: %s\n", what);
        std::abort();
    }
}

// A few preferences that sessions carry, to see that a refusal keeps them.
QVariantList sample(const PreferenceStore& store)
{
    QVariantList values;
    for (int id : {0, 5, 10, 14, 22, 1024})
        values.append(store.PQ_value(id));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Session files hold the sections in the Qt 3 stream format.
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);

    PreferenceStore& store = preferences();
    const QVariantList before = sample(store);
    const HResult prefs = store.PQ_load(in, 0);
    check(prefs == kOk || prefs == kFailure, "preference section: neither loaded nor refused");
    if (prefs != kOk) {
        check(sample(store) == before, "a refused preference section changed the preferences");
        return 0; // the host's section lies behind the preferences
    }

    HostClientServices services(nullptr);
    const HResult result = services.CS_loadViaStream(in);
    check(result == kOk || result == kFailure, "host section: neither loaded nor refused");
    return 0;
}
