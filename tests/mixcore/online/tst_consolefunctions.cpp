// The editor against the test console, both with their real libraries: the
// link comes up when the editor starts, the console answers the function
// messages that have a reply with the result of its own library, library
// changes made on the console reach the editor's libraries (and are not
// echoed), and library edits made in the editor reach the console's entries.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/library/plugin.h"
#include "mixcore/link/functionreplies.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/link/warningstatus.h"
#include "parambind/memapitask.h"
#include "testconsole/testconsole.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

using namespace ConsoleFunctions;

namespace {

constexpr std::uint32_t kAll = 0x1FFF;
constexpr int kScene = 0;
constexpr int kInPatch = 1;
constexpr int kInputChannel = 3;
constexpr int kGate = 7;
constexpr short kBackupLibrary = 302;
constexpr short kLibLast = 1;
constexpr short kLibEditCopyStatus = 10;
constexpr short kLibEditUndoStatus = 11;
constexpr short kLibEditUndoNum = 12;
constexpr short kInputFader = 39;

class TestConsoleFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(api, nullptr);
        api->functionLink()->setReplyLimitMs(kLimitMs);
        console.setSignOfLifeInterval(20);
        ASSERT_EQ(api->MAPI_associate(&console, &prefs, 0, &services), kOk);
        CorvoIMemAPI* editor = api;
        console.setSink([editor](const QByteArray& m) { editor->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }
    // Online, and the console has answered the initial synchronisation
    // (which ends, without a main window to show warnings in, with the
    // software-version request of unit 11).
    bool online()
    {
        const QByteArray lastRequest = QByteArray::fromHex("F07D302A0B310BF7");
        return waitUntil([&] { return api->MAPI_online() == 3u && console.received().contains(lastRequest); })
               && console.waitUntilDelivered(TestWait::kDeadlineMs);
    }
    // An operation on one of the editor's libraries, under the API lock as the entry objects run them.
    std::int32_t editorLibrary(int kind, const std::function<std::int32_t(CLibraryBase&)>& operation)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kind]);
        api->MAPI_lock(false);
        return result;
    }
    QByteArray editorTitle(int kind, int number)
    {
        char title[17] = {};
        editorLibrary(kind, [&](CLibraryBase& l) { return l.GetTitle(std::uint16_t(number), title); });
        return QByteArray(title, 16);
    }
    QByteArray consoleTitle(int kind, int number)
    {
        char title[17] = {};
        console.consoleLibrary(kind, [&](CLibraryBase& l) { return l.GetTitle(std::uint16_t(number), title); });
        return QByteArray(title, 16);
    }
    // A library function worked on the console, and the editor has taken it.
    std::int32_t onConsole(const char* name, const char* kind, std::vector<std::uint16_t> pairs,
                           std::vector<std::uint8_t> bytes = {}, QByteArray text = {})
    {
        // The editor's library status reaches the console as parameter
        // changes: what is pending goes first, so that it cannot overtake
        // the console's own change.
        if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr))
            task->processSingleElement(kBackupLibrary);
        NS_SyncUtil::TFunctionMsg m;
        m.name = name;
        m.kind = kind;
        m.pairs = std::move(pairs);
        m.bytes = std::move(bytes);
        m.text = std::move(text);
        const std::int32_t result = console.libraryChangeOnConsole(m);
        EXPECT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        QCoreApplication::sendPostedEvents();
        return result;
    }
    // A scene stored in the editor, which the console stores as well.
    void storeSceneInBoth(int number)
    {
        ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase& l) { return l.Store(0, 0, std::uint16_t(number), kAll, false, false); }), 0);
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
        ASSERT_EQ(console.consoleLibrary(kScene, [&](CLibraryBase& l) { return std::int32_t(l.HasValidData(std::uint16_t(number), false)); }), 1);
    }
    // The console's answer to a usage query ("LibExist") from an entry on.
    struct Usage {
        long result = -1;
        bool used = false;
        int first = -1;
        int last = -1;
    };
    Usage askUsage(const char* kind, std::uint16_t from)
    {
        Usage usage;
        NS_SyncUtil::TFunctionMsg exist;
        exist.name = "LibExist";
        exist.kind = kind;
        exist.pairs = {from};
        QByteArray request;
        if (NS_SyncUtil::encodeFunction(request, 0, NS_SyncUtil::TSender::Editor, exist) != 0)
            return usage;
        TLibExistsResponseHandler handler(*api, kind, &usage.used, &usage.first, &usage.last);
        usage.result = handler.wait(request.constData(), int(request.size()), kLimitMs);
        return usage;
    }
    // The entry object of a console-side library entry, as the library lists use it.
    QObject* entry(int kind, int number)
    {
        QObject* object = nullptr;
        EXPECT_EQ(api->MAPI_getLibInfo(kind, short(number), &object, nullptr, false, 0), kOk);
        return object;
    }
    // The worker has sent what was marked and has nothing more to do.
    bool workerIdle()
    {
        MemAPITask* task = api->existingWorker();
        return waitUntil([&] { return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest()); });
    }
    // The function messages the editor sent since the log was cleared.
    int sentFunctions(const char* name)
    {
        int n = 0;
        for (const QByteArray& m : console.received())
            n += m.contains(QByteArray(name));
        return n;
    }

    static constexpr int kLimitMs = 300;
    TestConsole console;
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    MapPrefs prefs;
    NullClientServices services;
};

TEST_F(TestConsoleFunctions, TheLinkComesUpAndTheConsolesReadOnlyMaximumIsApplied)
{
    console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.SetUserReadOnlyMax(5, kAll, false); });
    ASSERT_TRUE(online());
    // The initial synchronisation asked for the read-only maximum; the
    // console's answer reaches the editor's scene memory.
    ASSERT_TRUE(waitUntil([&] {
        return editorLibrary(kScene, [](CLibraryBase& l) { return std::int32_t(l.GetUserReadOnlyMax()); }) == 5;
    }));
}

TEST_F(TestConsoleFunctions, FunctionsWithARepliesAreAnsweredWithTheConsolesResults)
{
    ASSERT_TRUE(online());
    EXPECT_EQ(sendLibStoreRecallCommand(api, {kScene, 7, 0, 0}, "LibStr__"), 0);
    EXPECT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return std::int32_t(l.HasValidData(7, false)); }), 1);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {kGate, 10, 0, 3}, "LibStr__"), 0);
    EXPECT_EQ(sendLibEditCommand(api, eLibClear, 10, 10, 10, "GATE____"), 0);
    EXPECT_EQ(console.consoleLibrary(kGate, [](CLibraryBase& l) { return std::int32_t(l.HasValidData(10, false)); }), 0);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {kInputChannel, 12, 0, 5}, "LibStr__"), 0);
    EXPECT_EQ(sendProtectCommand(api, {kInputChannel, 12, 1}), 0);
    EXPECT_EQ(console.consoleLibrary(kInputChannel, [](CLibraryBase& l) { return l.GetProtect(12); }), 1);
    // The console's own refusals come back: an empty entry cannot be protected, a protected one not stored over.
    EXPECT_EQ(sendProtectCommand(api, {kInputChannel, 13, 1}), -3);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {kInputChannel, 12, 0, 5}, "LibStr__"), -11);
    EXPECT_EQ(sendLibReadOnlyMaxRequest(api, true), 0);

    const Usage usage = askUsage("INCHNNL_", 0);
    EXPECT_EQ(usage.result, 0);
    EXPECT_TRUE(usage.used);
    EXPECT_EQ(usage.first, 12);
    EXPECT_EQ(usage.last, 12);
}

TEST_F(TestConsoleFunctions, OtherFunctionsAreTakenWithoutAReply)
{
    ASSERT_TRUE(online());
    const int delivered = console.deliveredCount();
    const int received = console.receivedCount();
    EXPECT_EQ(sendPairCommand(api, 3, 4, "PAIRONCP"), 0);
    EXPECT_EQ(sendLibGPICommand(api, 0, 5, 1, 2), 0);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibRcl__"), 0);
    // The console has taken all three (it answers, if at all, while it
    // takes a message), and whatever it queued has left.
    ASSERT_TRUE(waitUntil([&] { return console.receivedCount() >= received + 3; }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(console.deliveredCount(), delivered);
}

TEST_F(TestConsoleFunctions, ASilentConsoleLeavesTheWaitToItsLimit)
{
    ASSERT_TRUE(online());
    console.setSilent(true);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), TResponseHandler::kNoReply);
    EXPECT_GE(t.elapsed(), kLimitMs - 10);
    console.setSilent(false);
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 0}, "LibStr__"), 0);
}

TEST_F(TestConsoleFunctions, ASceneStoredOnTheConsoleAppearsInTheEditorWithItsTitle)
{
    ASSERT_TRUE(online());
    console.clearReceived();
    ASSERT_EQ(onConsole("LibStr__", "SCENE___", {5, 512}), 0);
    ASSERT_EQ(onConsole("LibTitl_", "SCENE___", {5}, {}, "Console Scene 5 "), 0);
    ASSERT_TRUE(waitUntil([&] { return editorTitle(kScene, 5) == "Console Scene 5 "; }));
    EXPECT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return std::int32_t(l.HasValidData(5, true)); }), 1);
    // What came from the console is not sent back.
    EXPECT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    EXPECT_EQ(sentFunctions("LibStr__"), 0);
    EXPECT_EQ(sentFunctions("LibTitl_"), 0);
}

TEST_F(TestConsoleFunctions, AnEntryObjectFollowsWhatIsDoneOnTheConsole)
{
    ASSERT_TRUE(online());
    QObject* entry = nullptr;
    ASSERT_EQ(api->MAPI_getLibInfo(kGate, 20, &entry, nullptr, false, 0), kOk);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->property("lib_valid").toBool());

    ASSERT_EQ(onConsole("LibStr__", "GATE____", {20, 3}), 0);
    ASSERT_EQ(onConsole("LibTitl_", "GATE____", {20}, {}, "Console Gate    "), 0);
    ASSERT_TRUE(waitUntil([&] { return entry->property("lib_title").toString() == "Console Gate    "; }));
    EXPECT_TRUE(entry->property("lib_valid").toBool());
    EXPECT_FALSE(entry->property("lib_protect").toBool());
    ASSERT_EQ(onConsole("LibPrtc_", "GATE____", {20}, {1}), 0);
    ASSERT_TRUE(waitUntil([&] { return entry->property("lib_protect").toBool(); }));

    // The entry object reads what the editor's library holds, and that is
    // the console's entry.
    const QByteArray consoleEntry = console.consoleLibraryData(kGate, 20);
    ASSERT_FALSE(consoleEntry.isEmpty());
    EXPECT_EQ(entry->property("lib_buffer").toByteArray(), consoleEntry);

    ASSERT_EQ(onConsole("LibPrtc_", "GATE____", {20}, {0}), 0);
    ASSERT_TRUE(waitUntil([&] { return !entry->property("lib_protect").toBool(); }));
}

TEST_F(TestConsoleFunctions, TitleCommentAndMIDIMessageEditedInTheEditorReachTheConsolesEntry)
{
    ASSERT_TRUE(online());
    storeSceneInBoth(6);
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.SetTitle(6, "Edited Title    ", kAll); }), 0);
    const char comment[] = "a comment from the editor";
    ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase& l) { return l.SetComment(6, comment, 25, kAll); }), 0);
    std::array<std::uint16_t, 20> words {};
    for (std::uint16_t i = 0; i < 20; ++i)
        words[i] = i < 3 ? std::uint16_t(0xB0 + i) : 258;
    ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase& l) { return l.SetMIDIMessage(6, words.data(), true, kAll); }), 0);
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));

    ASSERT_TRUE(waitUntil([&] { return consoleTitle(kScene, 6) == "Edited Title    "; }));
    char text[33] = {};
    ASSERT_TRUE(waitUntil([&] {
        console.consoleLibrary(kScene, [&](CLibraryBase& l) { return l.GetComment(6, text); });
        return std::strcmp(text, "a comment from the editor       ") == 0;
    }));
    std::array<std::uint16_t, 20> seen {};
    bool transmit = false;
    ASSERT_TRUE(waitUntil([&] {
        console.consoleLibrary(kScene, [&](CLibraryBase& l) { return l.GetMIDIMessage(6, seen.data(), &transmit); });
        return seen == words && transmit;
    }));
}

struct ConsoleChange {
    const char* what;
    const char* name;
    std::vector<std::uint16_t> pairs;
    std::vector<std::uint8_t> bytes;
    QByteArray text;
    // True when the editor's scene 6 (or its library) shows the change.
    std::function<bool(CLibraryBase&)> shows;
};

TEST_F(TestConsoleFunctions, LibraryChangesOnTheConsoleChangeTheEditorsLibraries)
{
    ASSERT_TRUE(online());
    storeSceneInBoth(6);
    storeSceneInBoth(8);
    const ConsoleChange changes[] = {
        // A store over a stored scene, and its undo.
        {"store", "LibStr__", {6, 512}, {}, {}, [](CLibraryBase& l) { return (l.GetUndoStatus() & 1) != 0; }},
        {"store undo", "LibStrUd", {0, 0}, {}, {}, [](CLibraryBase& l) { return l.HasValidData(6, true) == 1; }},
        {"title", "LibTitl_", {6}, {}, "From The Console",
         [](CLibraryBase& l) { char t[17] = {}; l.GetTitle(6, t); return std::strcmp(t, "From The Console") == 0; }},
        {"input patch link", "LibLink_", {6, 12}, {1}, "INPATCH_",
         [](CLibraryBase& l) { std::uint16_t n = 0; bool on = false; l.GetInPatch(6, &n, &on); return n == 12 && on; }},
        {"HA link", "LibLink_", {6, 7}, {0}, "HA______",
         [](CLibraryBase& l) { std::uint16_t n = 0; bool on = true; l.GetHALink(6, &n, &on); return n == 7 && !on; }},
        {"comment", "LibCmnt_", {6}, {}, QByteArray("console comment").leftJustified(32, ' '),
         [](CLibraryBase& l) { char c[33] = {}; l.GetComment(6, c); return QByteArray(c).startsWith("console comment "); }},
        {"MIDI message", "LibMidi_", {6, 0xC0, 5, 259, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1},
         {}, [](CLibraryBase& l) {
             std::uint16_t w[20] = {}; bool on = false; l.GetMIDIMessage(6, w, &on);
             return on && w[0] == 0xC0 && w[1] == 5 && w[2] == 259 && w[3] == 0; }},
        {"date and time", "LibTime_", {6, 2009}, {2, 14, 21, 30, 5}, {},
         [](CLibraryBase& l) { DateTimeRecord d{}; l.GetDateTime(6, &d);
             return d.year == 9 && d.month == 2 && d.day == 14 && d.hour == 21 && d.minute == 30 && d.second == 5; }},
        {"GPI output", "LibGpi__", {6}, {3, 2},
         {}, [](CLibraryBase& l) { std::uint8_t v = 0; l.GetGPIOutControl(6, 3, &v); return v == 2; }},
        {"remote and transport", "LibTrns_", {6}, {1, 4},
         {}, [](CLibraryBase& l) { std::uint8_t r = 0, t = 0; l.GetRemoteTransport(6, &r, &t); return r == 1 && t == 4; }},
        {"recall-safe master", "LibSlct_", {6}, {1},
         {}, [](CLibraryBase& l) { bool on = false; l.GetRecallSafeMaster(6, &on); return on; }},
        {"program-change delay", "LibDelay", {6}, {1, 12},
         {}, [](CLibraryBase& l) { std::uint8_t d = 0; bool on = false; l.GetPGMDelay(6, &d, &on); return d == 12 && on; }},
        {"protect", "LibPrtc_", {6}, {1}, {}, [](CLibraryBase& l) { return l.GetProtect(6) == 1; }},
        {"copy", "LibCpy__", {8}, {}, {},
         [this](CLibraryBase&) {
             return api->MAPI_getIndParam(kBackupLibrary, kLibEditCopyStatus, kScene, false, nullptr) == 1; }},
        {"paste", "LibPst__", {8, 0, 9}, {}, {},
         [](CLibraryBase& l) { return l.HasValidData(9, false) == 1; }},
        {"cut", "LibCut__", {9}, {}, {},
         [](CLibraryBase& l) { return l.HasValidData(9, false) == 0; }},
        {"edit undo", "LibEdtUd", {0}, {}, {},
         [](CLibraryBase& l) { return l.HasValidData(9, false) == 1; }},
        {"clear", "LibClr__", {8}, {}, {},
         [](CLibraryBase& l) { return l.HasValidData(8, false) == 0; }},
        // The last stored scene was 6; the recall of 9 is undone.
        {"recall", "LibRcl__", {9, 512}, {}, {},
         [this](CLibraryBase&) { return api->MAPI_getIndParam(kBackupLibrary, kLibLast, 0, false, nullptr) == 9; }},
        {"recall undo", "LibRclUd", {0}, {}, {},
         [this](CLibraryBase&) { return api->MAPI_getIndParam(kBackupLibrary, kLibLast, 0, false, nullptr) == 6; }},
    };
    console.clearReceived();
    for (const ConsoleChange& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(onConsole(c.name, "SCENE___", c.pairs, c.bytes, c.text), 0);
        EXPECT_TRUE(waitUntil([&] { return editorLibrary(kScene, [&](CLibraryBase& l) { return std::int32_t(c.shows(l)); }) == 1; }));
    }
    // The editor's scene 6 record still holds a valid checksum after all its extras changed.
    EXPECT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return std::int32_t(l.HasValidData(6, true)); }), 1);
    // Nothing the console did goes back to it.
    EXPECT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    for (const ConsoleChange& c : changes)
        EXPECT_EQ(sentFunctions(c.name), 0) << c.what;
}

// List edits made on the console, followed in the editor: after each step
// both scene lists read as the console's list edits leave them, written out
// here as tables rather than worked out by the library class both sides
// share. An insert overwrites whatever rotates in from scene 500, data or
// not; the undo of a cut puts the clipboard back into the cut number.
TEST_F(TestConsoleFunctions, ListEditsOnTheConsoleLeaveBothSceneListsAsTheConsoleDoes)
{
    ASSERT_TRUE(online());
    using Titles = std::map<int, QByteArray>; // scene number: title, empty for no data
    const Titles before = {{10, "Scene A"}, {11, "Scene B"}, {12, "Scene C"}, {497, ""},
                           {498, "Scene X"}, {499, "Scene Y"}, {500, "Scene Z"}};
    for (const auto& [number, title] : before) {
        if (title.isEmpty())
            continue;
        ASSERT_EQ(onConsole("LibStr__", "SCENE___", {std::uint16_t(number), 512}), 0);
        ASSERT_EQ(onConsole("LibTitl_", "SCENE___", {std::uint16_t(number)}, {}, title.leftJustified(16, ' ')), 0);
    }
    const auto reads = [&](const Titles& expected, auto&& titleOf, auto&& validOf) {
        for (const auto& [number, title] : expected) {
            if (validOf(number) != !title.isEmpty())
                return false;
            if (!title.isEmpty() && titleOf(number) != title.leftJustified(16, ' '))
                return false;
        }
        return true;
    };
    const auto consoleReads = [&](const Titles& expected) {
        return reads(expected, [&](int n) { return consoleTitle(kScene, n); }, [&](int n) {
            return console.consoleLibrary(kScene, [&](CLibraryBase& l) { return std::int32_t(l.HasValidData(std::uint16_t(n), false)); }) == 1;
        });
    };
    const auto editorReads = [&](const Titles& expected) {
        return reads(expected, [&](int n) { return editorTitle(kScene, n); }, [&](int n) {
            return editorLibrary(kScene, [&](CLibraryBase& l) { return std::int32_t(l.HasValidData(std::uint16_t(n), false)); }) == 1;
        });
    };
    ASSERT_TRUE(consoleReads(before));
    ASSERT_TRUE(waitUntil([&] { return editorReads(before); }));

    const struct {
        const char* what;
        const char* name;
        std::vector<std::uint16_t> pairs;
        Titles after;
        int copyStatus;
    } steps[] = {
        {"copy scene 12", "LibCpy__", {12}, before, 1},
        {"insert at 499 with 500 full", "LibIns__", {499, 0, 499},
         {{10, "Scene A"}, {11, "Scene B"}, {12, "Scene C"}, {497, ""}, {498, "Scene X"}, {499, "Scene C"},
          {500, "Scene Y"}}, 1},
        {"cut scene 10", "LibCut__", {10},
         {{10, "Scene B"}, {11, "Scene C"}, {12, ""}, {497, "Scene X"}, {498, "Scene C"}, {499, "Scene Y"},
          {500, ""}}, 1},
        {"copy scene 11", "LibCpy__", {11},
         {{10, "Scene B"}, {11, "Scene C"}, {12, ""}, {497, "Scene X"}, {498, "Scene C"}, {499, "Scene Y"},
          {500, ""}}, 1},
        {"undo of the cut", "LibEdtUd", {0},
         {{10, "Scene C"}, {11, "Scene B"}, {12, "Scene C"}, {497, ""}, {498, "Scene X"}, {499, "Scene C"},
          {500, "Scene Y"}}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(onConsole(step.name, "SCENE___", step.pairs), 0);
        EXPECT_TRUE(consoleReads(step.after));
        EXPECT_TRUE(waitUntil([&] { return editorReads(step.after); }));
        EXPECT_EQ(api->MAPI_getIndParam(kBackupLibrary, kLibEditCopyStatus, kScene, false, nullptr), step.copyStatus);
    }
}

// The console links a scene to an output patch entry: both scenes read the
// link the message carries (number and switch), and only that link changes.
TEST_F(TestConsoleFunctions, AnOutputPatchLinkSetOnTheConsoleReachesTheEditorsScene)
{
    ASSERT_TRUE(online());
    storeSceneInBoth(6);
    struct Links {
        std::uint16_t in = 0, out = 0, ha = 0;
        bool inOn = false, outOn = false, haOn = false;
        bool operator==(const Links&) const = default;
    };
    const auto linksOf = [](CLibraryBase& l) {
        Links k;
        l.GetInPatch(6, &k.in, &k.inOn);
        l.GetOutPatch(6, &k.out, &k.outOn);
        l.GetHALink(6, &k.ha, &k.haOn);
        return k;
    };
    Links stored;
    editorLibrary(kScene, [&](CLibraryBase& l) { stored = linksOf(l); return 0; });
    for (const auto& [linked, on] : {std::pair<std::uint16_t, bool> {12, true}, {5, false}}) {
        SCOPED_TRACE(linked);
        ASSERT_EQ(onConsole("LibLink_", "SCENE___", {6, linked}, {std::uint8_t(on)}, "OUTPATCH"), 0);
        Links expected = stored;
        expected.out = linked;
        expected.outOn = on;
        EXPECT_EQ(console.consoleLibrary(kScene, [&](CLibraryBase& l) { return std::int32_t(linksOf(l) == expected); }), 1);
        EXPECT_TRUE(waitUntil([&] {
            return editorLibrary(kScene, [&](CLibraryBase& l) { return std::int32_t(linksOf(l) == expected); }) == 1;
        }));
    }
}

TEST_F(TestConsoleFunctions, AnInputPatchStoredOnTheConsoleIsStoredInTheEditorAndAClearedSceneLosesItsCardData)
{
    ASSERT_TRUE(online());
    ASSERT_EQ(onConsole("LibStr__", "INPATCH_", {3, 512}), 0);
    EXPECT_TRUE(waitUntil([&] { return editorLibrary(kInPatch, [](CLibraryBase& l) { return std::int32_t(l.HasValidData(3, true)); }) == 1; }));

    // A scene cleared on the console loses its slot-card data in the editor.
    storeSceneInBoth(11);
    std::uint8_t block[CPlugin::kBlockSize];
    CPlugin::DefaultBlock(block);
    CPlugin* cards = api->mixerMemory()->pluginStore();
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase&) { return cards->SetData(2, 11, block, sizeof block, false); }), 0);
    ASSERT_EQ(onConsole("LibClr__", "SCENE___", {11}), 0);
    std::uint8_t now[CPlugin::kBlockSize] = {1};
    EXPECT_TRUE(waitUntil([&] {
        editorLibrary(kScene, [&](CLibraryBase&) { return cards->GetData(2, 11, now); });
        return std::all_of(now, now + sizeof now, [](std::uint8_t b) { return b == 0; });
    }));
}

// The console's slot-card data lives with its scenes: the usage of
// "PLUGIN__" is the scenes', one slot's entry clears alone, and a cleared
// scene takes the data of every slot with it.
TEST_F(TestConsoleFunctions, TheConsolesSlotCardDataFollowsItsScenes)
{
    ASSERT_TRUE(online());
    constexpr int kPlugin = 1965;
    const QByteArray block(int(CPlugin::kBlockSize), '\x5A');
    const QByteArray empty(int(CPlugin::kBlockSize), '\0');
    ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 9, kAll, false, false); }), 0);
    for (int slot : {0, 1, 2})
        ASSERT_EQ(console.setConsoleLibraryData(kPlugin, slot * 512 + 9, block), 0);

    const Usage usage = askUsage("PLUGIN__", 1);
    EXPECT_EQ(usage.result, 0);
    EXPECT_TRUE(usage.used);
    EXPECT_EQ(usage.first, 9);
    EXPECT_EQ(usage.last, 9);

    EXPECT_EQ(sendLibEditCommand(api, eLibClear, 512 + 9, 512 + 9, 512 + 9, "PLUGIN__"), 0);
    EXPECT_EQ(console.consoleLibraryData(kPlugin, 512 + 9), empty);
    EXPECT_EQ(console.consoleLibraryData(kPlugin, 9), block);
    EXPECT_EQ(sendLibEditCommand(api, eLibClear, 9, 9, 9, "SCENE___"), 0);
    for (int slot : {0, 1, 2})
        EXPECT_EQ(console.consoleLibraryData(kPlugin, slot * 512 + 9), empty) << slot;
}

// Edits made just before a store reach the console ahead of it, whatever the
// worker was doing when the store came: the console's log has every change
// before "LibStr__", and its scene 5 brings back the values the editor
// stored. Every burst runs a few rounds, since the worker may be anywhere in
// its work when the store is made.
TEST_F(TestConsoleFunctions, EditsMadeJustBeforeAStoreReachTheConsoleAheadOfIt)
{
    ASSERT_TRUE(online());
    const unsigned int all = api->MAPI_dirtyAllFlags(nullptr);
    const struct {
        const char* what;
        int faders;
    } bursts[] = {{"one input fader", 1}, {"every input fader", 64}};
    int base = 100;
    for (const auto& burst : bursts) {
        for (int round = 0; round < 5; ++round, base += 2) {
            SCOPED_TRACE(std::string(burst.what) + ", round " + std::to_string(round));
            console.clearReceived();
            QList<QByteArray> changes;
            for (int channel = 0; channel < burst.faders; ++channel) {
                ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, short(channel), base + channel, all, IMemAPI::ePostToConsole), kOk);
                changes << paramChange(kInputFader, 0, channel, base + channel);
            }
            ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 5, kAll, false, false); }), 0);
            ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));

            const QList<QByteArray> log = console.received();
            const auto store = std::find_if(log.cbegin(), log.cend(), [](const QByteArray& m) { return m.contains("LibStr__"); });
            ASSERT_NE(store, log.cend());
            for (const QByteArray& change : changes) {
                const auto sent = std::find(log.cbegin(), log.cend(), change);
                EXPECT_TRUE(sent < store) << "after the store: " << change.toHex().toStdString();
            }
            // Recalled on the console after its faders moved away, scene 5
            // brings the editor's values back.
            for (int channel = 0; channel < burst.faders; ++channel)
                ASSERT_TRUE(console.setConsoleValue(kInputFader, 0, channel, 0));
            ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, 5, kAll, false, false); }), 0);
            for (int channel = 0; channel < burst.faders; ++channel)
                EXPECT_EQ(console.consoleValue(kInputFader, 0, channel), base + channel) << "channel " << channel;
        }
    }
}

// The console refuses a store, a clear or a protection the editor made, or
// does not answer: the warning line tells the user, the console keeps its
// entry, and the editor's entry is made the console's again: read back from
// the console (queued for selective reception), or, for a refused
// protection, whose only change was the flag, with the flag put back.
TEST_F(TestConsoleFunctions, WhatTheConsoleDoesNotDoIsReportedAndTheEditorsEntryFollowsTheConsole)
{
    ASSERT_TRUE(online());
    QList<std::pair<int, int>> readBack;
    std::mutex readBackLock;
    TFunctionLink::Neighbours hooks;
    hooks.pushSelectiveRecall = [&](int kind, int index) {
        std::lock_guard<std::mutex> guard(readBackLock);
        readBack << std::pair {kind, index};
    };
    api->functionLink()->setNeighbours(hooks);
    storeSceneInBoth(5);
    ASSERT_EQ(editorLibrary(kGate, [](CLibraryBase& l) { return l.Store(0, 3, 10, kAll, false, false); }), 0);
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    // Protected on the console alone; scene 7 only in the editor.
    ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.SetProtect(5, true, kAll); }), 0);
    ASSERT_EQ(console.consoleLibrary(kGate, [](CLibraryBase& l) { return l.SetProtect(10, true, kAll); }), 0);
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 7, 0x1FDF, false, false); }), 0);
    ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return std::int32_t(l.HasValidData(7, false)); }), 0);

    const struct {
        const char* what;
        int kind;
        int number;
        bool silent;
        std::function<std::int32_t(CLibraryBase&)> operation;
        const char* warning;
        bool readBack; // else the protection is put back
    } cases[] = {
        {"store over a scene protected on the console", kScene, 5, false,
         [](CLibraryBase& l) { return l.Store(0, 0, 5, kAll, false, false); },
         "The console refused the store of Scene 5: Protected error. (-11)", true},
        {"clear of a gate entry protected on the console", kGate, 10, false,
         [](CLibraryBase& l) { return l.Clear(10, kAll); },
         "The console refused the clear of Gate Library 10: Protected error. (-11)", true},
        {"protection of a scene the console does not hold", kScene, 7, false,
         [](CLibraryBase& l) { return l.SetProtect(7, true, kAll); },
         "The console refused the protection of Scene 7: Not available error. (-3)", false},
        {"store the console does not answer", kScene, 8, true,
         [](CLibraryBase& l) { return l.Store(0, 0, 8, kAll, false, false); },
         "The console did not answer the store of Scene 8: Timeout error. (1460)", true},
    };
    const unsigned int key = WarningStatus::keyOf(WarningStatus::kLibraryNotDoneLevel, WarningStatus::kLibraryNotDoneNumber);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard<std::mutex> guard(readBackLock);
            readBack.clear();
        }
        const QByteArray consoleEntry = console.consoleLibraryData(c.kind, c.number);
        console.setSilent(c.silent);
        ASSERT_EQ(editorLibrary(c.kind, c.operation), 0);
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
        console.setSilent(false);

        EXPECT_EQ(api->warningStatus()->queuedText(key).toStdString(), c.warning);
        EXPECT_EQ(console.consoleLibraryData(c.kind, c.number), consoleEntry) << "the console kept its entry";
        std::lock_guard<std::mutex> guard(readBackLock);
        if (c.readBack) {
            EXPECT_EQ(readBack, (QList<std::pair<int, int>> {{c.kind, c.number}}));
        } else {
            EXPECT_TRUE(readBack.isEmpty());
            EXPECT_EQ(editorLibrary(c.kind, [&](CLibraryBase& l) { return l.GetProtect(std::uint16_t(c.number)); }), 0);
        }
    }
}

// The library status an edit in the editor leaves is the console's own
// once it has taken the edit, and is not sent; nor is what a console's own
// operation changes in it: after a scene copied by a drag (the list writes
// the copy into the entry) is taken back with Undo, a store made later on
// the console makes the editor send nothing.
TEST_F(TestConsoleFunctions, TheLibraryStatusOfAnUndoneCopyGoesWithTheUndoNotWithALaterStoreOnTheConsole)
{
    ASSERT_TRUE(online());
    storeSceneInBoth(5);
    const struct {
        const char* what;
        const char* kind;
        std::vector<std::uint16_t> pairs;
    } consoleStores[] = {
        {"an input channel stored on the console", "INCHNNL_", {20, 3}},
        {"a scene stored on the console", "SCENE___", {8, 512}},
        {"a scene stored over on the console", "SCENE___", {5, 512}},
    };
    for (const auto& store : consoleStores) {
        SCOPED_TRACE(store.what);
        QObject* five = entry(kScene, 5);
        QObject* six = entry(kScene, 6);
        ASSERT_TRUE(five && six);
        // The copy, and a while later its undo.
        six->setProperty("lib_clear_undo", true);
        six->setProperty("lib_buffer_all", five->property("lib_buffer_all"));
        ASSERT_TRUE(six->property("lib_valid").toBool());
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
        ASSERT_TRUE(workerIdle());
        console.clearReceived();
        six->setProperty("lib_undo", true);
        ASSERT_FALSE(six->property("lib_valid").toBool());
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
        ASSERT_TRUE(workerIdle());
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        // The undo went to the console as a clear of scene 6, alone; the
        // console's clear leaves the status there.
        const QList<QByteArray> undo = console.received();
        EXPECT_EQ(sentFunctions("LibClr__"), 1);
        EXPECT_FALSE(undo.contains(paramChange(kBackupLibrary, kLibEditUndoStatus, 0, 2)));
        EXPECT_FALSE(undo.contains(paramChange(kBackupLibrary, kLibEditUndoNum, 0, 6)));
        EXPECT_EQ(console.consoleValue(kBackupLibrary, kLibEditUndoStatus, 0), 2);
        EXPECT_EQ(console.consoleValue(kBackupLibrary, kLibEditUndoNum, 0), 6);

        console.clearReceived();
        ASSERT_EQ(console.libraryChangeOnConsole([&] {
            NS_SyncUtil::TFunctionMsg m;
            m.name = "LibStr__";
            m.kind = store.kind;
            m.pairs = store.pairs;
            return m;
        }()), 0);
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        ASSERT_TRUE(workerIdle());
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
        for (const QByteArray& m : console.received())
            ADD_FAILURE() << "sent after the console's store: " << m.toHex().toStdString();
    }
}

} // namespace
