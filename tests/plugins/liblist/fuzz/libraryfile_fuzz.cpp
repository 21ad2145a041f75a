// Library files from anywhere, loaded into a scene page's file list of six
// entries: a file is either refused, with a message and no entry written, or
// taken whole: every entry emptied, then each record of the file written to
// the entry of its number (a card slot's record of the card slot's size),
// each of them one the entry takes, and no entry given two of a kind.
#include "mixcore/library/smtcoder.h"
#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/clibtemplatefile.h"
#include "tests/parambind/stubmemapixtnd.h"
#include "tests/plugins/liblist/recordchecksum.h"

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
constexpr int kEntries = 6;
constexpr int kEntrySize = 60;
constexpr int kCardRecordSize = 1272;
constexpr unsigned short kSceneCategory = 0x10;

int g_writes = 0;
bool g_badWrite = false;

// What an entry takes as its main record, as the console's entries check
// it: a record of the entry's size that holds its checksum.
bool takes(const QByteArray& record)
{
    return record.size() == kEntrySize && LibListTest::checksumHolds(record);
}

// An entry that checks a record as it takes it, and each write made to it.
class Entry : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool lib_check_buffer(const QByteArray& record) const { return takes(record); }
    // The main record and the card records of this load, by category.
    std::map<unsigned short, QByteArray> written;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            const QByteArray bytes = property(name.constData()).toByteArray();
            ++g_writes;
            if (name.startsWith("lib_buffer_plugin")) {
                g_badWrite |= bytes.size() != 0 && bytes.size() != kCardRecordSize;
                written[static_cast<unsigned short>(0xF0 + (name.back() - '0'))] = bytes;
            } else if (name == "lib_buffer") {
                g_badWrite |= !takes(bytes);
                written[kSceneCategory] = bytes;
            } else if (name == "lib_buffer_all") {
                g_badWrite |= bytes.size() != 0;
                written.clear();
            }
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
            *info = {0, kEntries, 0, kEntrySize, 0};
        if (!entry)
            return kOk;
        if (index < 0 || index > kEntries)
            return kFailure;
        auto& e = m_entries[index];
        if (!e)
            e = std::make_unique<Entry>();
        *entry = e.get();
        return kOk;
    }
    HResult MAPI_setLibFileDirty(int, bool) override { return kOk; }
    HResult MAPI_setLibFileName(int, const QString&) override { return kOk; }
    Entry* entry(int index) const
    {
        const auto found = m_entries.find(index);
        return found == m_entries.end() ? nullptr : found->second.get();
    }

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

// Whether every entry holds what the file gives it, nothing else.
bool holdsTheFile(const Api& api, const QByteArray& bytes)
{
    std::map<int, std::map<unsigned short, QByteArray>> expected;
    CSmtDataDecoder decoder;
    if (!decoder.Start(0, bytes.constData(), static_cast<unsigned long>(bytes.size()), 0))
        return false;
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* data = decoder.GetData(&category, &index, &length)) {
        // A file that names an entry twice holds no one content for it.
        if (expected[index].count(category))
            return false;
        expected[index][category] = QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
    }
    // Every record has its entry.
    if (!expected.empty() && (expected.begin()->first < 1 || expected.rbegin()->first > kEntries))
        return false;
    for (int index = 1; index <= kEntries; ++index) {
        std::map<unsigned short, QByteArray> given;
        for (const auto& [category, data] : expected[index])
            if (!data.isEmpty())
                given[category] = data;
        std::map<unsigned short, QByteArray> held;
        if (const Entry* e = api.entry(index))
            for (const auto& [category, data] : e->written)
                if (!data.isEmpty())
                    held[category] = data;
        if (held != given)
            return false;
    }
    return true;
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
    if (list.rows().size() != kEntries)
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
    if (file.DSL_loadViaStream(stream, 0) != kOk || messages != 0 || g_badWrite || !holdsTheFile(api, bytes))
        std::abort();
    return 0;
}

#include "libraryfile_fuzz.moc"
