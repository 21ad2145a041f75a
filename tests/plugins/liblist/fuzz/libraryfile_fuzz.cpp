// Library files from anywhere, loaded into a scene page's file list of six
// entries: a file is either refused, with a message and no entry written, or
// taken whole, every entry written with nothing (emptied) or with data of
// the entry's size (a card slot's record size for card data).
#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/clibtemplatefile.h"
#include "tests/parambind/stubmemapixtnd.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDynamicPropertyChangeEvent>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kScene = 0;
constexpr int kEntrySize = 60;
constexpr int kCardRecordSize = 1272;

int g_writes = 0;
bool g_badWrite = false;

// An entry that checks what is written to it.
class Entry : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            const qsizetype size = property(name.constData()).toByteArray().size();
            ++g_writes;
            if (name.startsWith("lib_buffer_plugin"))
                g_badWrite |= size != 0 && size != kCardRecordSize;
            else if (name == "lib_buffer")
                g_badWrite |= size != kEntrySize;
            else if (name == "lib_buffer_all")
                g_badWrite |= size != 0;
        }
        return QObject::event(e);
    }
};

class Api : public StubMemAPIxtnd {
public:
    HResult MAPI_getLibInfo(int kind, short index, QObject** entry, TLibData* info, bool, unsigned char) const override
    {
        if (entry)
            *entry = nullptr;
        if (kind != kScene)
            return kFailure;
        if (info)
            *info = {0, 6, 0, kEntrySize, 0};
        if (!entry)
            return kOk;
        if (index < 0 || index > 6)
            return kFailure;
        auto& e = m_entries[index];
        if (!e)
            e = std::make_unique<Entry>();
        *entry = e.get();
        return kOk;
    }
    HResult MAPI_setLibFileDirty(int, bool) override { return kOk; }
    HResult MAPI_setLibFileName(int, const QString&) override { return kOk; }

private:
    mutable std::map<int, std::unique_ptr<Entry>> m_entries;
};

QApplication& application()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "libraryfile_fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
    int messages = 0;
    CListUserDialogs dialogs;
    dialogs.question = [](QWidget*, const QString&, const QString&) { return false; };
    dialogs.critical = [&messages](QWidget*, const QString&, const QString&) { ++messages; };
    CListUserDialogs::setDefaults(dialogs);

    Api api;
    CListWidge list;
    CLibTemplateFile file;
    file.setMemApi(&api);
    file.setListWidge(&list);
    file.getValues(kScene);
    if (list.rows().size() != 6)
        std::abort();

    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    g_writes = 0;
    g_badWrite = false;
    const HResult checked = file.DSL_okToLoad(nullptr, 0, device);
    if (g_writes != 0 || (checked != kOk && messages != 1) || (checked == kOk && messages != 0))
        std::abort();
    if (checked != kOk)
        return 0;
    QDataStream stream(&device);
    if (file.DSL_loadViaStream(stream, 0) != kOk || messages != 0 || g_badWrite)
        std::abort();
    return 0;
}
