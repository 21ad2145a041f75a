// A library operation made on the console while a recall of scene X made in
// the editor is on its way to it: the console takes the two in one order or
// the other, and its message reaches the editor after the editor's own
// recall either way. Once the link is quiet both memories hold the same
// current data, the same scenes and the same selected and last scene, at
// full speed and at MIDI speed. What may have come out otherwise on the
// console is received from it (the host's selective bulk reception, played
// here by a dialog that runs the memory API's recall of the entries handed
// over); the editor sends no data of its own for it. The same for a recall
// of an input channel entry into the input the editor recalls into, and
// when the answer to the editor's recall is lost. A received current scene
// brings along the title and status that its data does not carry.

#include "tests/mixcore/online/recallfixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/paramcoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "platform/host/editorplugin.h"
#include "testconsole/testconsole.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using TestWait::waitUntil;
using TestConsoleSpeed = TestConsole::LinkSpeed;

constexpr std::uint32_t kAll = 0x1FFF;
constexpr int kScene = 0;
constexpr short kInputFader = 39;
constexpr int kFaders = 32;
// The scene's memory area (elements 0 to 124).
constexpr std::uint32_t kSceneElements = 125;
// The input channel library, and the input whose current data the tests
// recall its entries into.
constexpr int kInChannel = 3;
constexpr std::uint16_t kRecalledInput = 5;
// The input patch library and its element.
constexpr int kInPatch = 1;
constexpr short kPatchInInput = 125;
// The current title of every library (its channel the library kind).
constexpr short kBackupLibraryTitle = 291;
// The library status, and its parameters that tell which entry the library
// is on (selected, and last stored or recalled) and whether its current data
// and title were edited since. The undo after them the editor drops where it
// has received an entry or current data, which it cannot undo.
constexpr short kBackupLibrary = 302;
constexpr std::uint32_t kStatusShared = 4;
// The scene's current data, as the memory API and the console address it.
constexpr int kCurrentData = 512;
// Three distinct scenes: the editor recalls X, the console stores S or
// recalls Y.
constexpr std::uint16_t kX = 2;
constexpr std::uint16_t kY = 3;
constexpr std::uint16_t kS = 4;

// The test console, which can make a change of its own right after it has
// taken a message, and can take no notice of the next read-only maximum
// request, as if it had been lost on the way.
class Console : public TestConsole {
public:
    std::atomic<bool> loseReadOnlyMaxRequest {false};

    void setAfterTaking(std::function<void(const QByteArray&)> then)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_afterTaking = std::move(then);
    }

protected:
    void handleMessage(const QByteArray& message) override
    {
        if (message.contains("LibRdMax") && loseReadOnlyMaxRequest.exchange(false))
            return;
        TestConsole::handleMessage(message);
        if (m_afterTaking)
            m_afterTaking(message);
    }

private:
    std::function<void(const QByteArray&)> m_afterTaking;
};

// The host's selective bulk reception dialog as the memory API hands the
// entries over: it runs the memory API's recall of just those entries.
class ReceptionDialog : public QWidget, public IEditorExtensions {
public:
    using Run = std::function<void(const CorvoIMemAPI::TSelection&, bool upload)>;
    explicit ReceptionDialog(Run run) : m_run(std::move(run)) {}
    HResult ppd_save(QVariant*) override { return kOk; }
    HResult ppd_load(const QVariant*) override { return kOk; }
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override
    {
        const auto* set = reinterpret_cast<const CorvoIMemAPI::TSelection*>(
            property(CorvoIMemAPI::kRecallSelectiveProperty).value<quintptr>());
        if (!set)
            return kFailure;
        m_run(*set, property(CorvoIMemAPI::kRecallUploadProperty).toInt() == 1);
        return kOk;
    }
    HResult EX_module(IGenericEditorPluginInterface** out) override
    {
        *out = nullptr;
        return kFailure;
    }

private:
    Run m_run;
};

class ReceptionServices : public RecallServices {
public:
    ReceptionDialog::Run run;
    HResult CS_startWidget(const QUuid*, int, QWidget** window, int, int) override
    {
        *window = new ReceptionDialog(run);
        return kOk;
    }
};

// The memory's shape, to read the editor's parameter changes.
class Counts : public NS_SyncUtil::IElementCounts {
public:
    explicit Counts(const CorvoIMemAPI& api) : m_api(api) {}
    int numElements() const override { return m_api.MAPI_getNumElements(nullptr); }
    int numParams(int e) const override { return m_api.MAPI_getNumParams(short(e), nullptr); }
    int numChannels(int e) const override { return m_api.MAPI_getNumChannels(short(e), nullptr); }

private:
    const CorvoIMemAPI& m_api;
};

struct Crossing {
    const char* id; // the test's name
    const char* what;
    // The console's operation on its scenes.
    const char* name;
    std::vector<std::uint16_t> pairs;
    QByteArray text;
    // Taken by the console before the editor's recall (true), or right
    // after it.
    bool consoleFirst;
    // What the editor receives from the console afterwards: kind/index of
    // each entry handed over for reception, nothing when none.
    QStringList received;
};

const QString kEntryS = QStringLiteral("0/4");
const QString kCurrent = QStringLiteral("0/512");

// The receptions handed over, one a line.
std::string receptions(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

void PrintTo(const Crossing& c, std::ostream* out)
{
    *out << c.what;
}

const Crossing kCrossings[] = {
    {"StoreFirst", "the console stores scene S, then takes the recall", "LibStr__", {kS, 512}, {}, true, {kEntryS}},
    {"StoreAfter", "the console takes the recall, then stores scene S", "LibStr__", {kS, 512}, {}, false, {kEntryS}},
    {"RecallFirst", "the console recalls scene Y, then takes the recall", "LibRcl__", {kY, 512}, {}, true,
     {kCurrent}},
    {"RecallAfter", "the console takes the recall, then recalls scene Y", "LibRcl__", {kY, 512}, {}, false,
     {kCurrent}},
    {"TitleOfTheRecalledFirst", "the console titles scene X, then takes the recall", "LibTitl_", {kX},
     "Crossed Title X ", true, {kCurrent}},
    {"TitleOfAnotherFirst", "the console titles scene Y, then takes the recall", "LibTitl_", {kY}, "Crossed Title Y ",
     true, {}},
};

std::string speedName(TestConsoleSpeed speed)
{
    return speed == TestConsoleSpeed::Midi ? "MidiSpeed" : "FullSpeed";
}

// The editor linked to the test console, whose link runs at the test's speed
// once the scenes are prepared.
class CrossingTest : public ::testing::Test {
protected:
    virtual TestConsoleSpeed speed() const = 0;

    void SetUp() override
    {
        services.run = [this](const CorvoIMemAPI::TSelection& set, bool upload) {
            QStringList entries;
            for (auto it = set.cbegin(); it != set.cend(); ++it)
                for (qsizetype i = 0; i < it->size(); ++i)
                    if (it->testBit(i))
                        entries << QStringLiteral("%1/%2").arg(it.key()).arg(i);
            received << (upload ? QStringLiteral("send ") : QString()) + entries.join(QLatin1Char(' '));
            CorvoIMemAPI::TSelection copy = set;
            EXPECT_EQ(api->MAPI_totalRecallEx(&copy, upload, 0, &progress, nullptr, nullptr), kOk);
        };
        ASSERT_TRUE(linkToTestConsole(api, console, prefs, services));
        QObject::connect(api->companion(), &CorvoIMemAPIQObject::recallFinished, api->companion(),
                         [this](long result) { finished << result; });
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    std::int32_t editorLibrary(const std::function<std::int32_t(CLibraryBase&)>& operation, int kind = kScene)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kind]);
        api->MAPI_lock(false);
        return result;
    }
    // Nothing is on its way in either direction, the editor has nothing left
    // to send, and what it handed over for reception has come in.
    bool quiet()
    {
        MemAPITask* task = api->existingWorker();
        const auto linkQuiet = [&] {
            return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)
                   && waitUntil([&] {
                          return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest());
                      })
                   && console.waitUntilDelivered(TestWait::kDeadlineMs)
                   && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
        };
        if (!linkQuiet())
            return false;
        if (!api->selectiveBulkRequests(false, false))
            return true;
        return waitUntil([&] {
                   return !api->selectiveBulkRequests(false, false) && finished.size() == received.size();
               })
               && linkQuiet();
    }
    // Input faders 1 to 32 at base + channel in the editor, and so on the
    // console.
    void setFaders(int base)
    {
        for (int c = 0; c < kFaders; ++c)
            ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, short(c), base + c, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kInputFader, 0, kFaders - 1) == base + kFaders - 1; }));
    }
    // Scenes X, Y and S stored with distinct faders in both memories, scene
    // Y recalled, and other faders again in the current data.
    void prepare(int base)
    {
        console.setLinkSpeed(TestConsoleSpeed::Full);
        for (const std::uint16_t n : {kX, kY, kS}) {
            ASSERT_NO_FATAL_FAILURE(setFaders(base + 40 * n));
            ASSERT_EQ(editorLibrary([n](CLibraryBase& l) { return l.Store(0, 0, n, kAll, false, false); }), 0);
            ASSERT_TRUE(quiet());
        }
        ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kY, kAll, false, false); }), 0);
        ASSERT_TRUE(quiet());
        ASSERT_NO_FATAL_FAILURE(setFaders(base));
        ASSERT_TRUE(quiet());
        ASSERT_EQ(differences(), "") << "before the crossing";
        console.clearReceived();
    }
    // A library operation worked on the console: applied there at once and
    // sent to the editor.
    void onConsole(const Crossing& c, const QByteArray& kind = QByteArrayLiteral("SCENE___"))
    {
        NS_SyncUtil::TFunctionMsg m;
        m.name = c.name;
        m.kind = kind;
        m.pairs = c.pairs;
        m.text = c.text;
        EXPECT_EQ(console.libraryChangeOnConsole(m), 0) << c.name;
    }
    // Every address of the scene's area and of the input patch, of their
    // libraries' current titles and shared status whose value differs between
    // the two memories, and every block of theirs (scenes X, Y and S, and the
    // current data) and of `more` whose bytes differ, one a line.
    std::string differences(const std::vector<std::pair<int, int>>& more = {})
    {
        std::string out;
        api->MAPI_lock(true);
        const CMixerMemory* editor = api->mixerMemory();
        auto compare = [&](std::uint32_t e, std::uint32_t parameters, std::uint32_t channels) {
            const CElement* element = editor->GetElement(e);
            for (std::uint32_t p = 0; p < std::min(parameters, element->GetNumParams()); ++p) {
                for (std::uint32_t c = 0; c < std::min(channels, element->GetChannels()); ++c) {
                    const std::int32_t ours = element->GetIndParamCore(c, p, kPreviewStateCurrent);
                    const std::int32_t theirs = console.consoleValue(int(e), int(p), int(c));
                    if (ours != theirs)
                        out += std::to_string(e) + "/" + std::to_string(p) + "/" + std::to_string(c) + " "
                               + std::to_string(ours) + ":" + std::to_string(theirs) + "\n";
                }
            }
        };
        for (std::uint32_t e = 0; e < kSceneElements; ++e)
            compare(e, ~0u, ~0u);
        compare(kPatchInInput, ~0u, ~0u);
        // Their channels are the library kinds: the scene's and the input patch's.
        compare(kBackupLibraryTitle, ~0u, kInPatch + 1);
        compare(kBackupLibrary, kStatusShared, kInPatch + 1);
        api->MAPI_lock(false);
        std::vector<std::pair<int, int>> blocks {
            {kScene, kX}, {kScene, kY}, {kScene, kS}, {kScene, kCurrentData}, {kInPatch, kCurrentData}};
        blocks.insert(blocks.end(), more.cbegin(), more.cend());
        for (const auto& [kind, index] : blocks) {
            const QByteArray ours = editorLibData(api, kind, index);
            const QByteArray theirs = console.consoleLibraryData(kind, index);
            if (ours != theirs) {
                int apart = 0;
                for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i)
                    apart += i >= ours.size() || i >= theirs.size() || ours[i] != theirs[i];
                out += "block " + std::to_string(kind) + "/" + std::to_string(index) + ": " + std::to_string(apart)
                       + " bytes apart\n";
            }
        }
        return out;
    }
    // What the editor sent that moves library data: its library functions
    // (by name), its bulk requests (letter and index), the blocks it sent
    // and its changes of the scene's memory area (by count).
    std::string dataSent()
    {
        std::string functions;
        std::string requests;
        int blocks = 0;
        int sceneChanges = 0;
        const Counts counts(*api);
        for (const QByteArray& m : console.received()) {
            NS_SyncUtil::TMessageView view;
            if (NS_SyncUtil::parseMessage(m, 0, view) != 0)
                continue;
            NS_SyncUtil::TFunctionHead head;
            NS_SyncUtil::TBulkRequest request;
            NS_SyncUtil::TParamChange change;
            if (view.msgClass == 1 && view.type == 0 && NS_SyncUtil::decodeFunctionHead(view, head) == 0)
                functions += head.name.toStdString() + " ";
            else if (view.msgClass == 2 && NS_SyncUtil::decodeBulkRequest(view, request) == 0)
                requests += std::string(1, char(request.letter)) + std::to_string(request.index) + " ";
            else if (view.msgClass == 0)
                ++blocks;
            else if (view.msgClass == 1
                     && NS_SyncUtil::decodeParamChange(view, counts, NS_SyncUtil::TSender::Editor, change) == 0
                     && change.element < int(kSceneElements))
                ++sceneChanges;
        }
        return "functions: " + functions + "| requests: " + requests + "| blocks: " + std::to_string(blocks)
               + " | scene changes: " + std::to_string(sceneChanges);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    Console console;
    MapPrefs prefs;
    ReceptionServices services;
    RecordingProgress progress;
    QStringList received;
    QList<long> finished;
};

class RecallCrossing : public CrossingTest,
                       public ::testing::WithParamInterface<std::tuple<TestConsoleSpeed, Crossing>> {
protected:
    TestConsoleSpeed speed() const override { return std::get<0>(GetParam()); }
};

TEST_P(RecallCrossing, AConsoleLibraryOperationCrossingARecallLeavesBothMemoriesEqual)
{
    const Crossing& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    console.setLinkSpeed(speed());
    if (c.consoleFirst) {
        // Its message stays on the wire until the console has taken the
        // editor's recall.
        console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
        onConsole(c);
    } else {
        console.setAfterTaking([this, c](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                onConsole(c);
        });
    }
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kX, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    console.setAfterTaking({});
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(receptions(received), receptions(c.received));
    // The recall, and the console's data asked for: the scene block handed
    // over for reception.
    const std::string request = c.received.isEmpty()          ? ""
                                : c.received.front() == kCurrent ? "M512 "
                                                                 : "M" + std::to_string(kS) + " ";
    EXPECT_EQ(dataSent(), "functions: LibRcl__ | requests: " + request + "| blocks: 0 | scene changes: 0");
}

INSTANTIATE_TEST_SUITE_P(Crossings, RecallCrossing,
                         ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                                            ::testing::ValuesIn(kCrossings)),
                         [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, Crossing>>& info) {
                             return std::string(std::get<1>(info.param).id) + "_" + speedName(std::get<0>(info.param));
                         });

class RecallCrossingAtSpeed : public CrossingTest, public ::testing::WithParamInterface<TestConsoleSpeed> {
protected:
    TestConsoleSpeed speed() const override { return GetParam(); }
};

// Scenes that link different input patches: of the two scene recalls the
// console took, the last one holds for the patch as for the scene.
TEST_P(RecallCrossingAtSpeed, ASceneRecallCrossingOneThatLinksAnotherPatchLeavesBothPatchesEqual)
{
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    // Input patch entries 1 and 2 patch input 1 from sources 3 and 4; scene
    // X links entry 1, scene Y entry 2.
    for (const std::uint16_t entry : {1, 2}) {
        ASSERT_EQ(api->MAPI_setIndParam(kPatchInInput, 0, 0, entry + 2, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kPatchInInput, 0, 0) == entry + 2; }));
        const auto store = [entry](CLibraryBase& l) { return l.Store(0, 0, entry, kAll, false, false); };
        ASSERT_EQ(editorLibrary(store, kInPatch), 0);
        ASSERT_TRUE(quiet());
    }
    // The link names the entry's number plus one.
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.SetInPatch(kX, 2, true, kAll); }), 0);
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.SetInPatch(kY, 3, true, kAll); }), 0);
    ASSERT_TRUE(quiet());
    ASSERT_EQ(differences(), "") << "before the crossing";
    console.clearReceived();

    console.setLinkSpeed(speed());
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"", "", "LibRcl__", {kY, 512}, {}, true, {}});
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kX, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(console.consoleValue(kPatchInInput, 0, 0), 3) << "the console recalled scene X last";
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(receptions(received), "0/512 1/512");
}

// The console's answer to the request behind the editor's recall is lost:
// when the wait for it ends without it, the scene the console stored before
// it took the recall is still received.
TEST_P(RecallCrossingAtSpeed, AStoreCrossingARecallWhoseAnswerIsLostIsStillReceived)
{
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    console.setLinkSpeed(speed());
    console.loseReadOnlyMaxRequest = true;
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"", "", "LibStr__", {kS, 512}, {}, true, {}});
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kX, kAll, false, false); }), 0);
    // The request has reached the console, and the store the editor: the
    // wait ends as at its reply limit, without an answer.
    ASSERT_TRUE(waitUntil([&] { return !console.loseReadOnlyMaxRequest; }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    api->abortResponseHandler();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(receptions(received), kEntryS.toStdString());
}

// A channel library: the console recalls input channel entry B into input
// 6, then takes the editor's recall of entry A into the same input. Both end
// on A.
TEST_P(RecallCrossingAtSpeed, AChannelRecallCrossingOneIntoTheSameInputLeavesBothMemoriesEqual)
{
    constexpr std::uint16_t kA = 2;
    constexpr std::uint16_t kB = 3;
    constexpr int kValueA = 601;
    constexpr int kValueB = 602;
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    const auto setFader = [&](int value) {
        ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, kRecalledInput, value, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kInputFader, 0, kRecalledInput) == value; }));
    };
    for (const auto& [entry, value] : {std::pair {kA, kValueA}, std::pair {kB, kValueB}}) {
        ASSERT_NO_FATAL_FAILURE(setFader(value));
        const auto store = [entry](CLibraryBase& l) { return l.Store(0, kRecalledInput, entry, kAll, false, false); };
        ASSERT_EQ(editorLibrary(store, kInChannel), 0);
        ASSERT_TRUE(quiet());
    }
    ASSERT_NO_FATAL_FAILURE(setFader(603));
    ASSERT_TRUE(quiet());
    const std::vector<std::pair<int, int>> channelBlocks {
        {kInChannel, kA}, {kInChannel, kB}, {kInChannel, kCurrentData + kRecalledInput}};
    ASSERT_EQ(differences(channelBlocks), "") << "before the crossing";
    console.clearReceived();

    console.setLinkSpeed(speed());
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"", "", "LibRcl__", {kB, kRecalledInput}, {}, true, {}}, QByteArrayLiteral("INCHNNL_"));
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, kRecalledInput, kA, kAll, false, false); },
                            kInChannel),
              0);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(console.consoleValue(kInputFader, 0, kRecalledInput), kValueA) << "the console recalled entry A last";
    EXPECT_EQ(differences(channelBlocks), "");
    EXPECT_EQ(receptions(received), "3/517");
}

// The console's current scene, which the console asks the editor to fetch
// ("LibUnRcl") after a recall of its own: received, it brings the title and
// the status along that its data does not carry whole.
TEST_P(RecallCrossingAtSpeed, AReceivedCurrentSceneBringsTheConsolesTitleAndStatus)
{
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    onConsole({"", "", "LibTitl_", {kY}, "Received Scene Y", true, {}});
    ASSERT_TRUE(quiet());
    // Recalled on the console, which tells the editor to fetch it.
    ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, kY, kAll, false, false); }),
              0);
    console.setLinkSpeed(speed());
    NS_SyncUtil::TFunctionMsg unrecall;
    unrecall.name = "LibUnRcl";
    unrecall.kind = "SCENE___";
    unrecall.pairs = {kY, 512};
    QByteArray bytes;
    ASSERT_EQ(NS_SyncUtil::encodeFunction(bytes, 0, NS_SyncUtil::TSender::Console, unrecall), 0);
    console.inject(bytes);
    ASSERT_TRUE(waitUntil([&] { return api->selectiveBulkRequests(false, false) != nullptr; }));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(receptions(received), kCurrent.toStdString());
    EXPECT_EQ(differences(), "");
}

INSTANTIATE_TEST_SUITE_P(Speeds, RecallCrossingAtSpeed,
                         ::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                         [](const ::testing::TestParamInfo<TestConsoleSpeed>& info) { return speedName(info.param); });

} // namespace
