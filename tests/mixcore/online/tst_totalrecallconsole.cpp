// A whole total recall between the memory API and the test console, both
// with their real libraries: every library, the slot-card data and the
// current data end equal on both sides, in either direction.

#include "tests/mixcore/online/recallfixture.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/link/corvocmixermemory.h"
#include "testconsole/testconsole.h"

#include <QStringList>

namespace {

constexpr int kPluginKind = LibKindTable::kPluginKindNumber;
constexpr int kLibraryKinds = 12;
constexpr int kSlots = 4;
constexpr int kSlotStride = 512;
constexpr int kBlockSize = 1272;
// Every dirty flag but the console's: an edit the console is not told of.
constexpr unsigned kNotToConsole = 0x1FFF & ~0x20u;
constexpr short kInputFader = 39;
constexpr short kLibrary = 302;
constexpr short kLibLast = 1;

// A slot-card block that tells slot and scene apart.
QByteArray cardBlock(int slot, int scene, int salt)
{
    QByteArray block(kBlockSize, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 3 + slot * 41 + scene * 7 + salt) & 0xFF);
    return block;
}

// Both sides' library data through one interface: the editor's through the
// memory API, the console's through its own memory.
struct Side {
    std::function<CLibraryBase*(int kind)> library;
    std::function<QByteArray(int kind, int index)> data;            // empty: no valid data
    std::function<long(int kind, int index, const QByteArray&)> setData;
    std::function<void(const std::function<void()>&)> locked;     // runs under the side's lock
};

class TotalRecallWithConsole : public RecallFixture {
protected:
    // A whole recall in one direction, with or without Fast Sync; the
    // progress texts are those of this recall alone.
    long recall(bool toConsole, bool fast)
    {
        console.clearReceived();
        setFastSync(fast);
        progress.texts.clear();
        const long result = RecallFixture::recall(toConsole);
        EXPECT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        return result;
    }

    Side editor()
    {
        Side side;
        side.library = [this](int kind) { return api->mixerMemory()->GetLibrary(std::uint32_t(kind)); };
        side.data = [this](int kind, int index) -> QByteArray {
            if (kind >= 0 && kind != kPluginKind && index < 512 && !api->hasValidData(kind, index))
                return {};
            return editorLibData(api, kind, index);
        };
        side.setData = [this](int kind, int index, const QByteArray& data) {
            return long(api->MAPI_setLibData(kind, short(index), 0,
                                             reinterpret_cast<const unsigned char*>(data.constData()),
                                             int(data.size()), true));
        };
        side.locked = [this](const std::function<void()>& work) {
            api->MAPI_lock(true);
            work();
            api->MAPI_lock(false);
        };
        return side;
    }
    Side consoleSide()
    {
        Side side;
        side.library = [this](int kind) {
            CLibraryBase* found = nullptr;
            console.consoleLibrary(kind, [&](CLibraryBase& l) {
                found = &l;
                return 0;
            });
            return found;
        };
        side.data = [this](int kind, int index) { return console.consoleLibraryData(kind, index); };
        side.setData = [this](int kind, int index, const QByteArray& data) {
            return long(console.setConsoleLibraryData(kind, index, data));
        };
        side.locked = [this](const std::function<void()>& work) {
            console.consoleLibrary(0, [&](CLibraryBase&) {
                work();
                return 0;
            });
        };
        return side;
    }

    // Stores entries into every library of a side: the first user entries,
    // one further up and the last, each with a title of its own; every
    // stored scene gets slot-card blocks in the four slots.
    void fill(Side side, int salt)
    {
        side.locked([&] {
            for (int kind = 0; kind < kLibraryKinds; ++kind) {
                CLibraryBase* library = side.library(kind);
                ASSERT_NE(library, nullptr) << kind;
                const int first = int(library->GetReadOnlyMax()) + 1;
                const int last = int(library->GetLibNumMax());
                for (int n : {first, first + 1, first + 4 + salt, last}) {
                    ASSERT_EQ(library->Store(0, 0, std::uint16_t(n), kNotToConsole, false, false), 0)
                        << kind << ":" << n;
                    char title[17];
                    std::snprintf(title, sizeof title, "K%02d N%03d S%d     ", kind, n, salt);
                    ASSERT_EQ(library->SetTitle(std::uint16_t(n), title, kNotToConsole), 0) << kind << ":" << n;
                    if (kind == 0)
                        for (int slot = 0; slot < kSlots; ++slot)
                            ASSERT_EQ(side.setData(kPluginKind, slot * kSlotStride + n, cardBlock(slot, n, salt)), 0);
                }
            }
        });
    }

    // Where the two sides differ: every stored entry of every library, the
    // slot-card blocks of every scene, the current data of every row a full
    // recall moves (slot-card current data only when sent).
    QStringList differences(bool withCardCurrentData)
    {
        Side ours = editor();
        Side theirs = consoleSide();
        QStringList out;
        const auto compare = [&](int kind, int index, const QByteArray& a, const QByteArray& b) {
            if (a != b)
                out << QStringLiteral("%1:%2 (%3 / %4 bytes)").arg(kind).arg(index).arg(a.size()).arg(b.size());
        };
        for (int kind = 0; kind < kLibraryKinds; ++kind) {
            CLibraryBase* library = ours.library(kind);
            for (int n = int(library->GetLibNumMin()); n <= int(library->GetLibNumMax()); ++n)
                compare(kind, n, ours.data(kind, n), theirs.data(kind, n));
        }
        for (int slot = 0; slot < kSlots; ++slot)
            for (int scene = 1; scene <= 500; ++scene) {
                const int index = slot * kSlotStride + scene;
                compare(kPluginKind, index, ours.data(kPluginKind, index), theirs.data(kPluginKind, index));
            }
        const int last = api->MAPI_getIndParam(kLibrary, kLibLast, 0, false, nullptr);
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            if ((row->transferMask & 0x06) != 0x06)
                continue;
            for (int i = 0; i < row->currentDataCount; ++i) {
                if (row->kindNumber == kPluginKind) {
                    if (withCardCurrentData)
                        compare(kPluginKind, int(row->indexBase) + row->currentDataIndex + i,
                                ours.data(kPluginKind, int(row->indexBase) + last),
                                theirs.data(kPluginKind, int(row->indexBase) + row->currentDataIndex + i));
                    continue;
                }
                const int index = row->currentDataIndex + i;
                compare(row->kindNumber, index, ours.data(row->kindNumber, index),
                        theirs.data(row->kindNumber, index));
            }
        }
        return out;
    }
};

TEST_F(TotalRecallWithConsole, SendingMakesTheConsolesLibrariesCardDataAndCurrentDataTheEditors)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "with Fast Sync" : "without Fast Sync");
        const int salt = fast ? 2 : 0;
        ASSERT_NO_FATAL_FAILURE(fill(editor(), salt));
        // The console holds entries of its own, some where the editor has none.
        ASSERT_NO_FATAL_FAILURE(fill(consoleSide(), salt + 1));
        // The cards run the data of the scene recalled last.
        api->MAPI_lock(true);
        ASSERT_EQ(api->mixerMemory()->GetLibrary(0)->Recall(0, 0, 2, kNotToConsole, false, false), 0);
        api->MAPI_lock(false);
        ASSERT_EQ(api->MAPI_getIndParam(kLibrary, kLibLast, 0, false, nullptr), 2);
        api->MAPI_setIndParam(kInputFader, 0, 5, 700 + salt, 0, IMemAPI::ePostNone);
        console.setConsoleValue(kInputFader, 0, 5, 100);
        ASSERT_FALSE(differences(true).isEmpty());

        EXPECT_EQ(recall(true, fast), 0);
        EXPECT_TRUE(progress.lastText().startsWith(QStringLiteral("Operation succeeded"))) << progress.lastText().toStdString();
        EXPECT_EQ(progress.sawFastSync(), fast);
        EXPECT_TRUE(progress.errors.isEmpty());
        const QStringList differ = differences(true);
        EXPECT_TRUE(differ.isEmpty()) << differ.size() << " differ: " << differ.mid(0, 20).join(", ").toStdString();
        for (int slot = 0; slot < kSlots; ++slot)
            EXPECT_EQ(console.consoleLibraryData(kPluginKind, slot * kSlotStride + 501), cardBlock(slot, 2, salt))
                << slot;
        EXPECT_EQ(console.consoleValue(kInputFader, 0, 5), 700 + salt);
        // The current scene carries the scene recalled last to the console,
        // and the editor keeps it when the console's current scene comes back.
        EXPECT_EQ(console.consoleValue(kLibrary, kLibLast, 0), 2);
        EXPECT_EQ(api->MAPI_getIndParam(kLibrary, kLibLast, 0, false, nullptr), 2);
        // A scene the console no longer has took its card data with it: no
        // slot of it is cleared one by one.
        int cardClears = 0;
        for (const QByteArray& m : console.received())
            cardClears += m.contains("LibClr__PLUGIN__") ? 1 : 0;
        EXPECT_EQ(cardClears, 0);
    }
}

TEST_F(TotalRecallWithConsole, ReceivingMakesTheEditorsLibrariesCardDataAndCurrentDataTheConsoles)
{
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "with Fast Sync" : "without Fast Sync");
        const int salt = fast ? 2 : 0;
        ASSERT_NO_FATAL_FAILURE(fill(consoleSide(), salt));
        ASSERT_NO_FATAL_FAILURE(fill(editor(), salt + 1));
        ASSERT_EQ(console.consoleLibrary(0, [](CLibraryBase& scenes) {
            return scenes.Recall(0, 0, 2, kNotToConsole, false, false);
        }), 0);
        console.setConsoleValue(kInputFader, 0, 5, 300 + salt);
        ASSERT_FALSE(differences(false).isEmpty());

        EXPECT_EQ(recall(false, fast), 0);
        EXPECT_TRUE(progress.lastText().startsWith(QStringLiteral("Operation succeeded"))) << progress.lastText().toStdString();
        EXPECT_TRUE(progress.errors.isEmpty());
        const QStringList differ = differences(false);
        EXPECT_TRUE(differ.isEmpty()) << differ.size() << " differ: " << differ.mid(0, 20).join(", ").toStdString();
        EXPECT_EQ(api->MAPI_getIndParam(kInputFader, 0, 5, false, nullptr), 300 + salt);
        EXPECT_EQ(api->MAPI_getIndParam(kLibrary, kLibLast, 0, false, nullptr), 2);
        // Slot-card data is asked for only where the console has a scene,
        // in each of the four slots.
        int scenes = 0;
        for (int n = 1; n <= 500; ++n)
            scenes += console.consoleLibraryData(0, n).isEmpty() ? 0 : 1;
        int cardRequests = 0;
        for (const QByteArray& m : console.received())
            cardRequests += m.startsWith(QByteArray::fromHex("F07D202A0B4E")) ? 1 : 0;
        EXPECT_EQ(cardRequests, scenes * kSlots);
    }
}

} // namespace
