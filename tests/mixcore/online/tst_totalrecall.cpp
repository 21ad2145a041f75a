// The total recall against the real memory API and the test console: every
// entry lands in both directions, with and without Fast Sync; the console's
// refusals; cancellation, a failing library, destruction during a recall;
// a selective recall; the progress total.

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/link/recalllists.h"
#include "mixcore/link/onlinestate.h"
#include "mixcore/link/totalrecalltask.h"
#include "parambind/tresponsehandler.h"
#include "platform/synccompressor/zlibsynccompressor.h"
#include "testconsole/testconsole.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>

#include <optional>

namespace {

constexpr int kPluginKind = LibKindTable::kPluginKindNumber;
constexpr long kCancelledCode = kCancelled;

// The editor's library entries, as the recall reads and writes them.
// stand-in: the memory API's library calls do not yet store or read entries
// (library access through the memory API is built apart); until they do the
// recall is given this access, and then these tests use the memory's own.
class RecallLibrary : public TRecallLibraryAccess {
public:
    long limits(int kind, int recordKind, IMemAPI::TLibData& info) override
    {
        info = {};
        if (kind == kPluginKind) {
            info.lowest = static_cast<unsigned short>((recordKind - 241) * 512);
            info.highest = static_cast<unsigned short>(info.lowest + 1);
        } else {
            info.highest = static_cast<unsigned short>(highest);
        }
        return 0;
    }
    QByteArray read(int kind, int index) override
    {
        std::lock_guard<std::mutex> guard(lock);
        return entries.value({kind, index});
    }
    long store(int kind, int index, const QByteArray& data) override
    {
        std::function<void(int, int)> hook;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (data.isEmpty())
                entries.remove({kind, index});
            else
                entries.insert({kind, index}, data);
            hook = onStore;
        }
        if (hook)
            hook(kind, index);
        return 0;
    }
    QByteArray entry(int kind, int index) { return read(kind, index); }

    std::mutex lock;
    QMap<std::pair<int, int>, QByteArray> entries;
    std::function<void(int kind, int index)> onStore;
    int highest = 3;
};

class RecordingProgress : public IMPClientProgressHandler {
public:
    void progress(void*, int done, int total, const char16_t* text) override
    {
        if (QThread::currentThread() != qApp->thread())
            ++offGuiThread;
        lastDone = done;
        lastTotal = total;
        texts << QString::fromUtf16(text);
    }
    void progressError(void*, HResult code) override { errors << long(code); }

    int lastDone = 0;
    int lastTotal = 0;
    int offGuiThread = 0;
    QStringList texts;
    QList<long> errors;
};

class CountedContext : public IUnknown {
public:
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return ++uses; }
    long Release() override { return --uses; }
    std::atomic<long> uses {1};
};

class RecallServices : public NullClientServices {
public:
    IUnknown* CS_syncContext() override { return &context; }
    IUnknown* CS_queryComponent(const QUuid& id) override
    {
        return id == syncCompressorGuid ? new ZlibSyncCompressor : nullptr;
    }
    CountedContext context;
};

struct Entry {
    std::uint8_t letter;
    int kind;
    int index;
};

// Entry bytes that differ from entry to entry; one gate entry needs two blocks.
QByteArray entryData(int kind, int index)
{
    const int size = kind == 7 && index == 2 ? 5000 : 20 + (index * 37 + (kind + 8) * 11) % 300;
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + index + kind * 3) & 0xFF);
    return data;
}

class TotalRecall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(linkToTestConsole(api, console, prefs, services));
        setup.listMs = 3000;
        setup.usageMs = 3000;
        setup.bulk.ackMs = 3000;
        setup.bulk.entryMs = 3000;
        setup.bulk.drainMs = 60;
        setup.access = &library;
        api->setRecallSetup(setup);
        QObject::connect(api->companion(), &CorvoIMemAPIQObject::recallFinished, api->companion(),
                         [this](long result) { finished = result; });
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // Starts a recall on the GUI thread and waits for its end.
    long recall(bool toConsole, CorvoIMemAPI::TSelection* selection = nullptr, unsigned int what = 0)
    {
        finished.reset();
        EXPECT_EQ(api->MAPI_totalRecallEx(selection, toConsole, what, &progress, nullptr, nullptr), kOk);
        EXPECT_TRUE(waitUntil([&] { return finished.has_value(); }));
        return finished.value_or(-1);
    }

    // Every entry a full recall moves: the current data of the rows a full
    // recall takes, and entries 1 to 3 of every library.
    QList<Entry> fullRecallEntries(bool withPluginCurrent) const
    {
        QList<Entry> out;
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            const bool plugin = row->kindNumber == kPluginKind;
            if ((row->transferMask & 0x06) == 0x06 && (!plugin || withPluginCurrent))
                for (int i = 0; i < row->currentDataCount; ++i)
                    out.append({row->bulkType, row->kindNumber, int(plugin ? row->indexBase : 0) + row->currentDataIndex + i});
            if (row->kindNumber >= 0 && !plugin && (row->transferMask & 0x02))
                for (int n = 1; n <= library.highest; ++n)
                    out.append({row->bulkType, row->kindNumber, n});
        }
        return out;
    }
    int receivedMatching(const QByteArray& hexStart, const QByteArray& containing = {}) const
    {
        int n = 0;
        for (const QByteArray& m : console.received())
            n += m.startsWith(QByteArray::fromHex(hexStart)) && m.contains(containing) ? 1 : 0;
        return n;
    }
    void setFastSync(bool on)
    {
        prefs.values.insert(Pref::FastSyncA, on ? 1 : 0);
        prefs.values.insert(Pref::FastSyncB, on ? 1 : 0);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    TestConsole console;
    MapPrefs prefs;
    RecallServices services;
    RecallLibrary library;
    RecordingProgress progress;
    TTotalRecallSetup setup;
    std::optional<long> finished;
};

// The request for kKA316Host (the prologue's first address).
const QByteArray kPrologueStart = "F07D302A0B08010101F7";

TEST_F(TotalRecall, AWholeRecallLandsEveryEntryInBothDirectionsWithAndWithoutFastSync)
{
    for (bool fast : {false, true}) {
        setFastSync(fast);
        // Receive: the console's entries come into the editor.
        const QList<Entry> entries = fullRecallEntries(false);
        {
            std::lock_guard<std::mutex> guard(library.lock);
            library.entries.clear();
        }
        for (const Entry& e : entries)
            console.setBulkEntry(e.letter, e.index, entryData(e.kind, e.index));
        progress.texts.clear();
        EXPECT_EQ(recall(false), 0) << fast;
        for (const Entry& e : entries)
            EXPECT_EQ(library.entry(e.kind, e.index), entryData(e.kind, e.index)) << fast << " " << e.kind << ":" << e.index;
        EXPECT_EQ(progress.texts.filter(" via Fast Sync").isEmpty(), !fast);
        EXPECT_EQ(console.consoleValue(398, 1, 0), 0) << "the codec is off after the recall";
        EXPECT_EQ(console.consoleValue(366, 0, 1), 0) << "the console knows the synchronisation has ended";

        // Send: the editor's entries go to the console (with another content).
        const QList<Entry> sent = fullRecallEntries(true);
        const int last = api->MAPI_getIndParam(302, 1, 0, false, nullptr);
        {
            std::lock_guard<std::mutex> guard(library.lock);
            library.entries.clear();
            for (const Entry& e : sent)
                library.entries.insert({e.kind, e.index}, entryData(e.kind + 1, e.index));
            for (int slot = 0; slot < 4; ++slot)
                library.entries.insert({kPluginKind, slot * 512 + last}, entryData(40 + slot, 0));
        }
        EXPECT_EQ(recall(true), 0) << fast;
        for (const Entry& e : sent) {
            const QByteArray expected = e.kind == kPluginKind ? entryData(40 + (e.index - 501) / 512, 0)
                                                              : entryData(e.kind + 1, e.index);
            EXPECT_EQ(console.bulkEntry(e.letter, e.index), expected) << fast << " " << e.kind << ":" << e.index;
        }
    }
    EXPECT_EQ(progress.offGuiThread, 0) << "progress is reported on the GUI thread";
    EXPECT_TRUE(progress.errors.isEmpty());
}

TEST_F(TotalRecall, TheProgressTotalIsTheSumOfEveryPhaseAndAnUnusedEntryIsClearedWithoutARequest)
{
    for (const Entry& e : fullRecallEntries(false))
        if (e.kind != 0 || e.index != 3)
            console.setBulkEntry(e.letter, e.index, entryData(e.kind, e.index));
    // Scene 3 is unused on the console.
    library.entries.insert({0, 3}, "old");
    ASSERT_EQ(recall(false), 0);
    EXPECT_TRUE(library.entry(0, 3).isEmpty());
    EXPECT_EQ(library.entry(0, 2), entryData(0, 2));
    EXPECT_EQ(receivedMatching("F07D202A0B4D0003"), 0) << "no bulk request for scene 3";
    int libraryJobs = 0;
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
        if ((row->transferMask & 0x06) == 0x06 && row->kindNumber != kPluginKind)
            libraryJobs += row->currentDataCount;
        if (row->kindNumber >= 0 && row->kindNumber != kPluginKind && (row->transferMask & 0x02))
            libraryJobs += library.highest; // entries 1 to 3
    }
    const int expected = 1 + 2 * RecallLists::countJobs(*api, RecallLists::consoleInformation(), false)
        + RecallLists::countJobs(*api, OnlineState::initialSyncList(), false)
        + RecallLists::countJobs(*api, RecallLists::prologue(), false)
        + RecallLists::countJobs(*api, RecallLists::epilogue(), false) + libraryJobs + 4;
    EXPECT_EQ(progress.lastTotal, expected);
    EXPECT_EQ(progress.lastDone, expected);
    EXPECT_TRUE(progress.texts.last().startsWith("Operation succeeded [")) << progress.texts.last().toStdString();
}

TEST_F(TotalRecall, TheConsolesStateRefusesTheRecallBeforeAnyPrologue)
{
    struct Case {
        const char* what;
        bool toConsole;
        int element, parameter, channel;
        long expected;
    };
    const Case cases[] = {
        {"start-up synchronisation", false, 399, 2, 0, -666},
        {"loading", false, 399, 3, 0, -665},
        {"load lock when sending", true, 328, 16, 0, -664},
    };
    for (const Case& c : cases) {
        console.setConsoleValue(c.element, c.parameter, c.channel, 1);
        api->MAPI_setIndParam(short(c.element), short(c.parameter), short(c.channel), 1, 0, IMemAPI::ePostNone);
        console.clearReceived();
        progress.errors.clear();
        EXPECT_EQ(recall(c.toConsole), c.expected) << c.what;
        EXPECT_EQ(receivedMatching(kPrologueStart), 0) << c.what;
        EXPECT_EQ(receivedMatching("F07D002A"), 0) << c.what << ": no bulk block";
        EXPECT_EQ(progress.errors, QList<long>({c.expected})) << c.what;
        EXPECT_TRUE(progress.texts.last().startsWith("Failure [")) << c.what;
        EXPECT_EQ(console.consoleValue(366, 0, 1), 0) << c.what;
        console.setConsoleValue(c.element, c.parameter, c.channel, 0);
        api->MAPI_setIndParam(short(c.element), short(c.parameter), short(c.channel), 0, 0, IMemAPI::ePostNone);
    }
}

TEST_F(TotalRecall, ACancelDuringAWaitEndsTheRecallAtOnceAndWritesNoEntry)
{
    setup.bulk.entryMs = 30000;
    api->setRecallSetup(setup);
    // Gate entry 12 of three blocks, whose first block gets lost: the
    // reception waits with two blocks it cannot use.
    library.highest = 15;
    console.setBulkEntry('G', 12, QByteArray(3 * 3556 - 10, '\x11'));
    console.dropNextBulkBlocks(1);
    CorvoIMemAPI::TSelection selection;
    selection[7] = QBitArray(16);
    selection[7].setBit(12);
    finished.reset();
    ASSERT_EQ(api->MAPI_totalRecallEx(&selection, false, 0, &progress, nullptr, nullptr), kOk);
    ASSERT_TRUE(waitUntil([&] { return receivedMatching("F07D202A0B47000C") == 1; }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));

    QElapsedTimer clock;
    clock.start();
    api->MAPI_cancelRecall();
    EXPECT_LT(clock.elapsed(), 5000) << "the wait of 30 s was ended";
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(*finished, kCancelledCode);
    EXPECT_TRUE(library.entry(7, 12).isEmpty()) << "no half-written entry";
    EXPECT_TRUE(progress.errors.isEmpty()) << "a cancel is not reported as a failure";
    EXPECT_FALSE(api->totalRecallInProgress());
}

TEST_F(TotalRecall, AFailingLibraryStopsTheRecallAndIsNamed)
{
    setup.bulk.entryMs = 300;
    api->setRecallSetup(setup);
    for (const Entry& e : fullRecallEntries(false))
        console.setBulkEntry(e.letter, e.index, entryData(e.kind, e.index));
    // Once the EQ library is in, the console loses every block.
    library.onStore = [this](int kind, int index) {
        if (kind == 5 && index == library.highest)
            console.dropNextBulkBlocks(1000);
    };
    EXPECT_EQ(recall(false), TBulkTransfer::kNoReply);
    EXPECT_EQ(progress.errors, QList<long>({TBulkTransfer::kNoReply}));
    EXPECT_TRUE(progress.texts.last().contains("Gate Library")) << progress.texts.last().toStdString();
    EXPECT_TRUE(library.entry(7, 1).isEmpty());
    EXPECT_TRUE(library.entry(8, 1).isEmpty()) << "the libraries after it are not touched";
    EXPECT_EQ(console.consoleValue(366, 0, 1), 0);
}

TEST_F(TotalRecall, ASelectiveRecallMovesOnlyTheChosenEntries)
{
    library.highest = 15;
    for (int n = 1; n <= 15; ++n)
        console.setBulkEntry('G', n, entryData(7, n));
    console.setBulkEntry('M', 512, entryData(0, 512));
    CorvoIMemAPI::TSelection selection;
    selection[7] = QBitArray(13);
    selection[7].setBit(12);
    selection[0] = QBitArray(513);
    selection[0].setBit(512); // the current scene
    console.clearReceived();
    EXPECT_EQ(recall(false, &selection), 0);
    EXPECT_EQ(receivedMatching("F07D202A"), 2) << "two bulk requests";
    EXPECT_EQ(library.entry(7, 12), entryData(7, 12));
    EXPECT_EQ(library.entry(0, 512), entryData(0, 512));
    EXPECT_EQ(library.entries.size(), 2);
    EXPECT_EQ(receivedMatching("F07D302A0B00", "LibExist"), 0) << "no usage query when receiving";
    EXPECT_EQ(receivedMatching(kPrologueStart), 0) << "no prologue";

    // Sending the same selection sends only those entries.
    console.clearReceived();
    EXPECT_EQ(recall(true, &selection), 0);
    EXPECT_EQ(receivedMatching("F07D002A"), 2) << "one block each";
}

TEST_F(TotalRecall, ResettingOrDestroyingTheMemoryApiDuringARecallCancelsItFirst)
{
    setup.listMs = 30000;
    api->setRecallSetup(setup);
    // A console change that asks for a selective reception, before the console falls silent.
    console.inject(consoleFunction("LibUnStr", "GATE____", {5, 0}));
    ASSERT_TRUE(waitUntil([&] { return api->selectiveBulkRequests(false, false) != nullptr; }));
    console.setSilent(true);

    for (bool destroy : {false, true}) {
        finished.reset();
        ASSERT_EQ(api->MAPI_totalRecallEx(nullptr, false, 0, &progress, nullptr, nullptr), kOk);
        ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));
        EXPECT_EQ(api->MAPI_totalRecallEx(nullptr, true, 0, &progress, nullptr, nullptr), kFailure)
            << "one recall at a time";
        QElapsedTimer clock;
        clock.start();
        if (!destroy) {
            // The selective hand-over waits for the recall.
            api->startSelectiveBulkReception();
            EXPECT_NE(api->selectiveBulkRequests(false, false), nullptr);
            api->reset2defaults(true);
            EXPECT_EQ(finished, std::optional<long>(kCancelledCode));
            EXPECT_FALSE(api->totalRecallInProgress());
        } else {
            console.setSink(nullptr);
            EXPECT_EQ(api->Release(), 0);
            api = nullptr;
        }
        EXPECT_LT(clock.elapsed(), 10000) << destroy;
        EXPECT_EQ(services.context.uses.load(), 1) << destroy << ": the context reference was given back";
    }
}

TEST_F(TotalRecall, TheProgressDialogShowsWhileTheRecallRunsAndItsCancelEndsIt)
{
    setup.listMs = 30000;
    api->setRecallSetup(setup);
    console.setSilent(true);
    QProgressDialog dialog;
    finished.reset();
    ASSERT_EQ(api->MAPI_totalRecallEx(nullptr, false, 0, &progress, nullptr, &dialog), kOk);
    ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    auto* cancel = dialog.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(*finished, long(kUserCancelled));
    EXPECT_EQ(progress.errors, QList<long>({long(kUserCancelled)}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TotalRecall, AnotherThreadWaitsForTheResultAndCanCancelThroughTheCancelWord)
{
    console.setSilent(true);
    setup.listMs = 30000;
    api->setRecallSetup(setup);
    long cancelWord = 0;
    std::atomic<long> result {1};
    std::thread caller([&] { result = api->MAPI_totalRecall(nullptr, false, 0, &progress, &cancelWord); });
    ASSERT_TRUE(waitUntil([&] { return TResponseHandler::handlerCount(*api) > 0; }));
    cancelWord = 1223;
    ASSERT_TRUE(waitUntil([&] { return result.load() != 1; }));
    caller.join();
    EXPECT_EQ(result.load(), 1223);
    EXPECT_FALSE(api->totalRecallInProgress());
}

} // namespace
