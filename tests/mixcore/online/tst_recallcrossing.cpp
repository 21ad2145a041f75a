// A library operation made on the console while a recall of scene X made in
// the editor is on its way to it: the console takes the two in one order or
// the other, and its message reaches the editor after the editor's own
// recall either way. Once the link is quiet both memories hold the same
// current data, scenes, current titles, library status and undo state, at
// full speed and at MIDI speed, and the status names the scene the console
// took last; so they do after a further recall undo on the console. What
// may have come out otherwise on the console is received from it (the
// host's selective bulk reception, played here by a dialog that runs the
// memory API's recall of the entries handed over); the editor sends no data
// and no status of its own for it. The same for scenes that link input
// patches, for two recalls on their way at once, for recalls of an input
// channel and of the head amps, and when the answer to the editor's recall
// is lost. A received current scene brings along the title and status that
// its data does not carry, and a user's edit made while it is on its way
// stays. So does it when the console recalled a scene of its own and has
// the editor fetch it: the rest of the edited channel comes from the
// console, and an edit that reached the console before its recall gives way
// to the scene.

#include "tests/mixcore/online/crossingfixture.h"

#include <atomic>
#include <memory>
#include <ostream>
#include <tuple>

namespace {

using namespace CrossingTests;

constexpr int kScene = 0;
constexpr short kInputFader = 39;
constexpr int kFaders = 32;
// The input channel library, and the input whose current data the tests
// recall its entries into.
constexpr int kInChannel = 3;
constexpr std::uint16_t kRecalledInput = 5;
// The input patch library and its element.
constexpr int kInPatch = 1;
constexpr short kPatchInInput = 125;
// Three distinct scenes: the editor recalls X, the console stores S or
// recalls Y; and their titles.
constexpr std::uint16_t kX = 2;
constexpr std::uint16_t kY = 3;
constexpr std::uint16_t kS = 4;
constexpr const char* kTitleX = "Scene X         ";
constexpr const char* kTitleY = "Scene Y         ";
constexpr const char* kTitleS = "Scene S         ";

const QString kEntryS = QStringLiteral("0/4");
const QString kCurrent = QStringLiteral("0/512");
// The current scene and the current data of the libraries a scene links:
// what a change of the scene an editor recall recalls may change (its
// links), and what a recall undo of the console that the editor does not
// follow writes.
const QString kLinked = QStringLiteral("0/512 1/512 2/512 11/512");

// The blocks compared besides the elements: scenes X, Y and S, the current
// scene and the current input patch.
const std::vector<std::pair<int, int>> kSceneBlocks {
    {kScene, kX}, {kScene, kY}, {kScene, kS}, {kScene, kCurrentData}, {kInPatch, kCurrentData}};

// The editor linked to the test console, with scenes X, Y and S prepared.
class SceneCrossingTest : public CrossingTest {
protected:
    // Input faders 1 to 32 at base + channel in the editor, and so on the
    // console.
    void setFaders(int base)
    {
        for (int c = 0; c < kFaders; ++c)
            ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, short(c), base + c, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kInputFader, 0, kFaders - 1) == base + kFaders - 1; }));
    }
    // Scenes X, Y and S stored with distinct faders and titles in both
    // memories, scene Y recalled, and other faders again in the current data.
    void prepare(int base)
    {
        console.setLinkSpeed(TestConsoleSpeed::Full);
        for (const auto& [n, title] : {std::pair {kX, kTitleX}, std::pair {kY, kTitleY}, std::pair {kS, kTitleS}}) {
            ASSERT_NO_FATAL_FAILURE(setFaders(base + 40 * n));
            ASSERT_EQ(sceneLibrary([n](CLibraryBase& l) { return l.Store(0, 0, n, kAll, false, false); }), 0);
            ASSERT_EQ(sceneLibrary([n, title](CLibraryBase& l) { return l.SetTitle(n, title, kAll); }), 0);
            ASSERT_TRUE(quiet());
        }
        ASSERT_EQ(sceneLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kY, kAll, false, false); }), 0);
        ASSERT_TRUE(quiet());
        ASSERT_NO_FATAL_FAILURE(setFaders(base));
        ASSERT_TRUE(quiet());
        ASSERT_EQ(differences(), "") << "before the crossing";
        startRecording();
    }
    std::int32_t sceneLibrary(const std::function<std::int32_t(CLibraryBase&)>& operation)
    {
        return editorLibrary(operation, kScene);
    }
    std::int32_t recallX() { return sceneLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kX, kAll, false, false); }); }
    // Right when the console sends the current scene the editor asked for,
    // the user sets a value (on the GUI thread, as a control does); the
    // scene stays on the wire until the console has taken the edit.
    void editWhileTheSceneIsOnItsWay(short element, short parameter, short channel, int value)
    {
        const QByteArray edit = paramChange(element, parameter, channel, value);
        console.setBeforeTaking([=, this](const QByteArray& m) {
            NS_SyncUtil::TMessageView view;
            NS_SyncUtil::TBulkRequest request;
            if (NS_SyncUtil::parseMessage(m, 0, view) != 0 || view.msgClass != 2
                || NS_SyncUtil::decodeBulkRequest(view, request) != 0 || request.letter != 'M'
                || request.index != kCurrentData)
                return;
            console.holdWireToEditorUntil([edit](const QByteArray& taken) { return taken == edit; });
            QMetaObject::invokeMethod(
                api->companion(),
                [=, this] {
                    EXPECT_EQ(api->MAPI_setIndParam(element, parameter, channel, value, kAll, IMemAPI::ePostToConsole),
                              kOk);
                },
                Qt::QueuedConnection);
        });
    }
    // The console recalls a scene itself and has the editor fetch its
    // current scene ("LibUnRcl"), as after a recall the editor cannot
    // follow; once the link is quiet the editor has received it.
    void receiveTheConsolesRecall(std::uint16_t scene)
    {
        ASSERT_EQ(console.consoleLibrary(
                      kScene, [scene](CLibraryBase& l) { return l.Recall(0, 0, scene, kAll, false, false); }),
                  0);
        NS_SyncUtil::TFunctionMsg unrecall;
        unrecall.name = "LibUnRcl";
        unrecall.kind = "SCENE___";
        unrecall.pairs = {scene, 512};
        QByteArray bytes;
        ASSERT_EQ(NS_SyncUtil::encodeFunction(bytes, 0, NS_SyncUtil::TSender::Console, unrecall), 0);
        const qsizetype before = received.size();
        console.inject(bytes);
        ASSERT_TRUE(waitUntil([&] { return received.size() > before && finished.size() == received.size(); }));
        ASSERT_TRUE(quiet());
    }
    std::string differences(const std::vector<std::pair<int, int>>& more = {}, const std::vector<short>& elements = {})
    {
        std::vector<std::pair<int, int>> blocks = kSceneBlocks;
        blocks.insert(blocks.end(), more.cbegin(), more.cend());
        return CrossingTest::differences(blocks, elements);
    }
};

class SceneCrossingAtSpeed : public SceneCrossingTest, public ::testing::WithParamInterface<TestConsoleSpeed> {
protected:
    TestConsoleSpeed speed() const override { return GetParam(); }
};

// ---------------------------------------------------------------- one console operation on the scenes

struct Crossing {
    const char* id; // the test's name
    const char* what;
    // Taken on the console, and so by the editor, before the crossing.
    std::vector<ConsoleOp> before;
    // The console's operation on its scenes.
    ConsoleOp op;
    // Taken by the console before the editor's recall (true), or right
    // after it.
    bool consoleFirst;
    // What the editor receives from the console afterwards: kind/index of
    // each entry handed over for reception, nothing when none.
    QStringList received;
    // What the editor sends meanwhile (dataSent).
    const char* sent;
    // The scene both memories' status names as selected and as last, and
    // the current title.
    int named;
    const char* title;
    // The scene it names after a further recall undo on the console.
    int namedAfterUndo;
};

void PrintTo(const Crossing& c, std::ostream* out)
{
    *out << c.what;
}

const ConsoleOp kCopyS {"LibCpy__", {kS}, {}};
const ConsoleOp kStoreX {"LibStr__", {kX, 512}, {}};

// The recall alone leaves the editor, besides what it receives: the bulk
// requests of the current scene, of scene S, of the current scene and the
// current data of the libraries it links (with scene X), and the scene's
// edit undo, which a reception of the scene memory clears on both sides.
constexpr const char* kSentAlone = "functions: LibRcl__ | requests: | blocks: 0 | scene changes: 0 | status changes: 0";
constexpr const char* kSentCurrent =
    "functions: LibRcl__ | requests: M512 | blocks: 0 | scene changes: 0 | status changes: 1";
constexpr const char* kSentEntryS =
    "functions: LibRcl__ | requests: M4 | blocks: 0 | scene changes: 0 | status changes: 1";
constexpr const char* kSentLinked =
    "functions: LibRcl__ | requests: R512 O512 W512 M512 | blocks: 0 | scene changes: 0 | status changes: 1";
constexpr const char* kSentEntryXAndLinked =
    "functions: LibRcl__ | requests: R512 O512 W512 M512 M2 | blocks: 0 | scene changes: 0 | status changes: 1";

const Crossing kCrossings[] = {
    {"StoreFirst", "the console stores scene S, then takes the recall", {}, {"LibStr__", {kS, 512}, {}}, true,
     {kEntryS}, kSentEntryS, kX, kTitleX, kS},
    {"StoreAfter", "the console takes the recall, then stores scene S", {}, {"LibStr__", {kS, 512}, {}}, false,
     {kEntryS}, kSentEntryS, kS, kTitleX, kY},
    {"RecallFirst", "the console recalls scene Y, then takes the recall", {}, {"LibRcl__", {kY, 512}, {}}, true,
     {kCurrent}, kSentCurrent, kX, kTitleX, kY},
    {"RecallAfter", "the console takes the recall, then recalls scene Y", {}, {"LibRcl__", {kY, 512}, {}}, false,
     {kCurrent}, kSentCurrent, kY, kTitleY, kX},
    {"TitleOfTheRecalledFirst", "the console titles scene X, then takes the recall", {},
     {"LibTitl_", {kX}, "Crossed Title X "}, true, {kCurrent}, kSentCurrent, kX, "Crossed Title X ", kY},
    {"TitleOfAnotherFirst", "the console titles scene Y, then takes the recall", {},
     {"LibTitl_", {kY}, "Crossed Title Y "}, true, {}, kSentAlone, kX, kTitleX, kY},
    {"StoreOfTheRecalledFirst", "the console stores scene X, then takes the recall", {}, kStoreX, true,
     {QStringLiteral("0/2 ") + kLinked}, kSentEntryXAndLinked, kX, kTitleY, kX},
    {"StoreUndoOfTheRecalledFirst", "the console undoes a store of scene X, then takes the recall", {kStoreX},
     {"LibStrUd", {0, 0}, {}}, true, {kLinked}, kSentLinked, kX, kTitleX, kX},
    {"InsertBeforeTheRecalledFirst", "the console inserts scene S before scene X, then takes the recall",
     {{"LibStr__", {1, 512}, {}}, kCopyS}, {"LibIns__", {1, 0, 1}, {}}, true, {kLinked}, kSentLinked, kX,
     kTitleY, 1},
    {"RecallUndoFirst", "the console undoes its recall of scene Y, then takes the recall", {},
     {"LibRclUd", {0}, {}}, true, {kCurrent}, kSentCurrent, kX, kTitleX, kS},
    {"RecallUndoAfter", "the console takes the recall, then undoes it", {}, {"LibRclUd", {0}, {}}, false,
     {kCurrent}, kSentCurrent, kY, kTitleY, kX},
};

class RecallCrossing : public SceneCrossingTest,
                       public ::testing::WithParamInterface<std::tuple<TestConsoleSpeed, Crossing>> {
protected:
    TestConsoleSpeed speed() const override { return std::get<0>(GetParam()); }
};

TEST_P(RecallCrossing, AConsoleLibraryOperationCrossingARecallLeavesBothMemoriesEqual)
{
    const Crossing& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    for (const ConsoleOp& op : c.before) {
        onConsole(op);
        ASSERT_TRUE(quiet());
    }
    ASSERT_EQ(differences(), "") << "before the crossing";
    startRecording();
    console.setLinkSpeed(speed());
    if (c.consoleFirst) {
        // Its message stays on the wire until the console has taken the
        // editor's recall.
        console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
        onConsole(c.op);
    } else {
        console.setAfterTaking([this, c](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                onConsole(c.op);
        });
    }
    ASSERT_EQ(recallX(), 0);
    ASSERT_TRUE(quiet());
    console.setAfterTaking({});
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(receptions(received), receptions(c.received));
    EXPECT_EQ(dataSent(), c.sent);
    EXPECT_EQ(libraryState(kScene), state(c.named, c.title));

    // One more recall undo on the console: where the crossing left the
    // editor's undo other than the console's, the editor receives it.
    startRecording();
    onConsole({"LibRclUd", {0}, {}});
    ASSERT_TRUE(quiet());
    EXPECT_EQ(differences(), "") << "after a recall undo on the console";
    EXPECT_EQ(receptions(received), c.received.isEmpty() ? "" : kLinked.toStdString());
    EXPECT_EQ(editorValue(kBackupLibrary, kLibLast, kScene), c.namedAfterUndo);
}

INSTANTIATE_TEST_SUITE_P(Crossings, RecallCrossing,
                         ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                                            ::testing::ValuesIn(kCrossings)),
                         [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, Crossing>>& info) {
                             return std::string(std::get<1>(info.param).id) + "_" + speedName(std::get<0>(info.param));
                         });

// ---------------------------------------------------------------- scenes that link input patches

struct LinkedCrossing {
    const char* id;
    // The console's operation before it takes the editor's recall of X,
    // on the library of `kind`.
    ConsoleOp op;
    const char* kind;
    // The source that feeds input 1 afterwards, and what is received.
    int patched;
    const char* received;
};

void PrintTo(const LinkedCrossing& c, std::ostream* out)
{
    *out << c.id;
}

const LinkedCrossing kLinkedCrossings[] = {
    // Of the two scene recalls the console took, the last one holds for the
    // patch as for the scene.
    {"SceneRecall", {"LibRcl__", {kY, 512}, {}}, "SCENE___", 3, "0/512 1/512"},
    // Scene X's patch entry stored anew: the console's recall of X recalls
    // the new entry.
    {"LinkedEntryStored", {"LibStr__", {1, 512}, {}}, "INPATCH_", 4, "1/1 1/512"},
};

class LinkedPatchCrossing : public SceneCrossingTest,
                            public ::testing::WithParamInterface<std::tuple<TestConsoleSpeed, LinkedCrossing>> {
protected:
    TestConsoleSpeed speed() const override { return std::get<0>(GetParam()); }
};

// Input patch entries 1 and 2 patch input 1 from sources 3 and 4; scene X
// links entry 1, scene Y entry 2; the current patch is entry 2's.
TEST_P(LinkedPatchCrossing, AnOperationCrossingTheRecallOfASceneThatLinksAPatchLeavesBothPatchesEqual)
{
    const LinkedCrossing& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    for (const std::uint16_t entry : {1, 2}) {
        ASSERT_EQ(api->MAPI_setIndParam(kPatchInInput, 0, 0, entry + 2, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kPatchInInput, 0, 0) == entry + 2; }));
        const auto store = [entry](CLibraryBase& l) { return l.Store(0, 0, entry, kAll, false, false); };
        ASSERT_EQ(editorLibrary(store, kInPatch), 0);
        ASSERT_TRUE(quiet());
    }
    // The link names the entry's number plus one.
    ASSERT_EQ(sceneLibrary([](CLibraryBase& l) { return l.SetInPatch(kX, 2, true, kAll); }), 0);
    ASSERT_EQ(sceneLibrary([](CLibraryBase& l) { return l.SetInPatch(kY, 3, true, kAll); }), 0);
    ASSERT_TRUE(quiet());
    const std::vector<std::pair<int, int>> patches {{kInPatch, 1}, {kInPatch, 2}};
    ASSERT_EQ(differences(patches), "") << "before the crossing";
    startRecording();

    console.setLinkSpeed(speed());
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole(c.op, c.kind);
    ASSERT_EQ(recallX(), 0);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(console.consoleValue(kPatchInInput, 0, 0), c.patched) << "the console recalled scene X last";
    EXPECT_EQ(differences(patches), "");
    EXPECT_EQ(receptions(received), c.received);
}

INSTANTIATE_TEST_SUITE_P(Crossings, LinkedPatchCrossing,
                         ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                                            ::testing::ValuesIn(kLinkedCrossings)),
                         [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, LinkedCrossing>>& info) {
                             return std::string(std::get<1>(info.param).id) + "_" + speedName(std::get<0>(info.param));
                         });

// ---------------------------------------------------------------- two recalls on their way

struct SecondRecallChanged {
    const char* id;
    // The console's operation on scene X, taken after the editor's first
    // recall and its request, right before the second recall.
    ConsoleOp op;
    const char* received;
    const char* title;
};

void PrintTo(const SecondRecallChanged& c, std::ostream* out)
{
    *out << c.id;
}

const SecondRecallChanged kSecondRecallChanges[] = {
    {"Titled", {"LibTitl_", {kX}, "Crossed Title X "}, "0/512", "Crossed Title X "},
    // Stored from the current scene, scene S's, with its title.
    {"Stored", kStoreX, "0/2 0/512 1/512 2/512 11/512", kTitleS},
};

class TwoRecallsCrossing : public SceneCrossingTest,
                           public ::testing::WithParamInterface<std::tuple<TestConsoleSpeed, SecondRecallChanged>> {
protected:
    TestConsoleSpeed speed() const override { return std::get<0>(GetParam()); }
};

// The editor recalls scene S, then at once scene X, whose recall waits
// behind the first one's request; the console changes scene X after it has
// answered the first request, right before it takes the second recall. The
// editor sends the second recall only once the first one's answer is in, so
// the change crosses the second recall after the first one's answer, at
// either speed.
TEST_P(TwoRecallsCrossing, AChangeOfTheSecondSceneBetweenTheAnswersIsReceived)
{
    const SecondRecallChanged& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    console.setLinkSpeed(speed());
    std::atomic<int> recalls {0};
    console.setBeforeTaking([&](const QByteArray& m) {
        if (m.contains("LibRcl__") && recalls.fetch_add(1) == 1)
            onConsole(c.op);
    });
    ASSERT_EQ(sceneLibrary([](CLibraryBase& l) {
                  const std::int32_t first = l.Recall(0, 0, kS, kAll, false, false);
                  return first != 0 ? first : l.Recall(0, 0, kX, kAll, false, false);
              }),
              0);
    ASSERT_TRUE(quiet());
    console.setBeforeTaking({});
    EXPECT_EQ(recalls, 2);
    EXPECT_EQ(differences(), "");
    EXPECT_EQ(receptions(received), c.received);
    EXPECT_EQ(libraryState(kScene), state(kX, c.title));
}

INSTANTIATE_TEST_SUITE_P(Crossings, TwoRecallsCrossing,
                         ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                                            ::testing::ValuesIn(kSecondRecallChanges)),
                         [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, SecondRecallChanged>>& info) {
                             return std::string(std::get<1>(info.param).id) + "_" + speedName(std::get<0>(info.param));
                         });

// ---------------------------------------------------------------- at both speeds

// The console's answer to the request behind the editor's recall is lost:
// when the wait for it ends without it, the scene the console stored before
// it took the recall is still received.
TEST_P(SceneCrossingAtSpeed, AStoreCrossingARecallWhoseAnswerIsLostIsStillReceived)
{
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    console.setLinkSpeed(speed());
    console.loseReadOnlyMaxRequest = true;
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"LibStr__", {kS, 512}, {}});
    ASSERT_EQ(recallX(), 0);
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
TEST_P(SceneCrossingAtSpeed, AChannelRecallCrossingOneIntoTheSameInputLeavesBothMemoriesEqual)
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
    startRecording();

    console.setLinkSpeed(speed());
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"LibRcl__", {kB, kRecalledInput}, {}}, QByteArrayLiteral("INCHNNL_"));
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, kRecalledInput, kA, kAll, false, false); },
                            kInChannel),
              0);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(console.consoleValue(kInputFader, 0, kRecalledInput), kValueA) << "the console recalled entry A last";
    EXPECT_EQ(differences(channelBlocks), "");
    EXPECT_EQ(receptions(received), "3/517");
    EXPECT_EQ(editorValue(kBackupLibrary, kLibLast, kInChannel), kA);
}

// The head amps, whose library has one current data block: the console
// recalls entry B, then takes the editor's recall of entry A. Both end on A,
// the gain of the first converter unit's first input (kKA316 / kKA316Gain1)
// and the status included.
TEST_P(SceneCrossingAtSpeed, AHeadAmpRecallCrossingAnotherLeavesBothMemoriesEqual)
{
    constexpr int kHA = 11;
    constexpr short kKA316 = 145;
    constexpr short kGain1 = 5;
    constexpr std::uint16_t kA = 2;
    constexpr std::uint16_t kB = 3;
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    const auto setGain = [&](int value) {
        ASSERT_EQ(api->MAPI_setIndParam(kKA316, kGain1, 0, value, kAll, IMemAPI::ePostToConsole), kOk);
        ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kKA316, kGain1, 0) == value; }));
    };
    for (const auto& [entry, gain] : {std::pair {kA, 12}, std::pair {kB, 18}}) {
        ASSERT_NO_FATAL_FAILURE(setGain(gain));
        ASSERT_EQ(editorLibrary([entry](CLibraryBase& l) { return l.Store(0, 0, entry, kAll, false, false); }, kHA), 0);
        ASSERT_TRUE(quiet());
    }
    ASSERT_NO_FATAL_FAILURE(setGain(24));
    ASSERT_TRUE(quiet());
    const std::vector<std::pair<int, int>> haBlocks {{kHA, kA}, {kHA, kB}, {kHA, kCurrentData}};
    ASSERT_EQ(differences(haBlocks, {kKA316}), "") << "before the crossing";
    startRecording();

    console.setLinkSpeed(speed());
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"LibRcl__", {kB, 512}, {}}, QByteArrayLiteral("HA______"));
    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kA, kAll, false, false); }, kHA), 0);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(console.consoleValue(kKA316, kGain1, 0), 12) << "the console recalled entry A last";
    EXPECT_EQ(differences(haBlocks, {kKA316}), "");
    EXPECT_EQ(receptions(received), "11/512");
    EXPECT_EQ(editorValue(kBackupLibrary, kLibLast, kHA), kA);
}

// A user's edit made while the current scene the crossing has the editor
// receive is on its way: the console took the edit after it answered, and
// both sides hold the edit.
TEST_P(SceneCrossingAtSpeed, AnEditMadeWhileTheReceivedSceneIsOnItsWayStays)
{
    constexpr short kEdited = 10;
    constexpr int kEdit = 901;
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    ASSERT_NE(editorValue(kInputFader, 0, kEdited), kEdit);
    console.setLinkSpeed(speed());
    editWhileTheSceneIsOnItsWay(kInputFader, 0, kEdited, kEdit);
    console.holdWireToEditorUntil([](const QByteArray& m) { return m.contains("LibRcl__"); });
    onConsole({"LibRcl__", {kY, 512}, {}});
    ASSERT_EQ(recallX(), 0);
    ASSERT_TRUE(quiet());
    console.setBeforeTaking({});
    EXPECT_EQ(receptions(received), kCurrent.toStdString());
    EXPECT_EQ(console.consoleValue(kInputFader, 0, kEdited), kEdit);
    EXPECT_EQ(editorValue(kInputFader, 0, kEdited), kEdit);
    EXPECT_EQ(differences(), "");
}

// The console's current scene, which the console asks the editor to fetch
// ("LibUnRcl") after a recall of its own: received, it brings the title and
// the status along that its data does not carry whole. The editor's recall
// undo is then not the console's, and the console's next one is received.
TEST_P(SceneCrossingAtSpeed, AReceivedCurrentSceneBringsTheConsolesTitleAndStatus)
{
    ASSERT_NO_FATAL_FAILURE(prepare(100));
    onConsole({"LibTitl_", {kY}, "Received Scene Y"});
    ASSERT_TRUE(quiet());
    // Recalled on the console, which tells the editor to fetch it.
    ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, kX, kAll, false, false); }),
              0);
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
    EXPECT_EQ(libraryState(kScene), state(kY, "Received Scene Y"));

    startRecording();
    onConsole({"LibRclUd", {0}, {}});
    ASSERT_TRUE(quiet());
    EXPECT_EQ(receptions(received), kLinked.toStdString());
    EXPECT_EQ(differences(), "") << "after a recall undo on the console";
    EXPECT_EQ(editorValue(kBackupLibrary, kLibLast, kScene), kX);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SceneCrossingAtSpeed,
                         ::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                         [](const ::testing::TestParamInfo<TestConsoleSpeed>& info) { return speedName(info.param); });

// ---------------------------------------------------------------- the console's scene received while the user edits

// The compressor of input 11: its switch (the channel's parameter 0) and its
// threshold.
constexpr short kInputComp = 45;
constexpr short kCompOn = 0;
constexpr short kCompThreshold = 9;
constexpr short kEditedInput = 10;
constexpr int kEditedFader = 901;
// The threshold scene S holds, and the one of the current data before the
// console recalls scene S.
constexpr int kThresholdOfS = -300;
constexpr int kCurrentThreshold = -120;

// Scenes X, Y and S prepared as for the crossings, scene S stored again with
// the compressor threshold of input 11 at kThresholdOfS; the current data
// holds kCurrentThreshold.
class ReceivedSceneTest : public SceneCrossingTest {
protected:
    void prepareScenes()
    {
        ASSERT_NO_FATAL_FAILURE(prepare(100));
        for (const int threshold : {kThresholdOfS, kCurrentThreshold}) {
            ASSERT_EQ(api->MAPI_setIndParam(kInputComp, kCompThreshold, kEditedInput, threshold, kAll,
                                            IMemAPI::ePostToConsole),
                      kOk);
            ASSERT_TRUE(quiet());
            if (threshold == kThresholdOfS) {
                ASSERT_EQ(sceneLibrary([](CLibraryBase& l) { return l.Store(0, 0, kS, kAll, false, false); }), 0);
                ASSERT_TRUE(quiet());
            }
        }
        ASSERT_EQ(console.consoleValue(kInputComp, kCompThreshold, kEditedInput), kCurrentThreshold);
        ASSERT_EQ(differences(), "") << "before the console's recall";
        startRecording();
    }
};

struct EditWhileReceived {
    const char* id;
    short element;
    short parameter;
    int value;
};

void PrintTo(const EditWhileReceived& e, std::ostream* out)
{
    *out << e.id;
}

const EditWhileReceived kEditsWhileReceived[] = {
    {"Fader", kInputFader, 0, kEditedFader},
    // The channel's other compressor parameters come with the scene.
    {"CompressorOn", kInputComp, kCompOn, 1},
};

// A received-scene case at both speeds: the speed, and what the case does.
template <typename Case>
class ReceivedSceneAtSpeed : public ReceivedSceneTest,
                             public ::testing::WithParamInterface<std::tuple<TestConsoleSpeed, Case>> {
protected:
    TestConsoleSpeed speed() const override { return std::get<0>(this->GetParam()); }
};

class EditWhileTheConsolesSceneIsReceived : public ReceivedSceneAtSpeed<EditWhileReceived> {};

// The console recalls scene S and has the editor fetch its current scene;
// while the scene is on its way the user changes one parameter of input 11.
// Both sides end on the user's value and on everything else the console's
// scene holds, the rest of input 11 included.
TEST_P(EditWhileTheConsolesSceneIsReceived, TheEditStaysAndTheRestIsTheConsoles)
{
    const EditWhileReceived& e = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepareScenes());
    ASSERT_NE(editorValue(e.element, e.parameter, kEditedInput), e.value);
    console.setLinkSpeed(speed());
    editWhileTheSceneIsOnItsWay(e.element, e.parameter, kEditedInput, e.value);
    ASSERT_NO_FATAL_FAILURE(receiveTheConsolesRecall(kS));
    console.setBeforeTaking({});
    EXPECT_EQ(receptions(received), kCurrent.toStdString());
    EXPECT_EQ(console.consoleValue(e.element, e.parameter, kEditedInput), e.value);
    EXPECT_EQ(editorValue(e.element, e.parameter, kEditedInput), e.value);
    EXPECT_EQ(editorValue(kInputComp, kCompThreshold, kEditedInput), kThresholdOfS);
    EXPECT_EQ(differences(), "");
}

INSTANTIATE_TEST_SUITE_P(Receptions, EditWhileTheConsolesSceneIsReceived,
                         ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                                            ::testing::ValuesIn(kEditsWhileReceived)),
                         [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, EditWhileReceived>>& info) {
                             return std::string(std::get<1>(info.param).id) + "_" + speedName(std::get<0>(info.param));
                         });

// When the user's earlier move of fader 11 left for the console.
enum class EarlierEdit {
    // While the console's scene Y was on its way to the editor.
    DuringAnEarlierReception,
    // While the editor awaited the answer of a read-back after its recall
    // of scene X (the console moved fader 21 right after the recall).
    WhileAReadBackAwaitedItsAnswer,
};

class EarlierEditThenTheConsolesScene : public ReceivedSceneAtSpeed<EarlierEdit> {};

// The user's move of fader 11 reached the console before the console
// recalled scene S: the scene the editor then receives is newer than the
// move, and both sides end on it.
TEST_P(EarlierEditThenTheConsolesScene, TheReceivedSceneIsWhatBothSidesHold)
{
    const EarlierEdit earlier = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(prepareScenes());
    console.setLinkSpeed(speed());
    if (earlier == EarlierEdit::DuringAnEarlierReception) {
        editWhileTheSceneIsOnItsWay(kInputFader, 0, kEditedInput, kEditedFader);
        ASSERT_NO_FATAL_FAILURE(receiveTheConsolesRecall(kY));
        console.setBeforeTaking({});
        ASSERT_EQ(receptions(received), kCurrent.toStdString());
    } else {
        constexpr short kReadBackInput = 20;
        QByteArray request;
        ASSERT_EQ(NS_SyncUtil::encodeParamRequest(request, 0, kInputFader, 0, kReadBackInput), 0);
        const QByteArray edit = paramChange(kInputFader, 0, kEditedInput, kEditedFader);
        const auto requestTaken = std::make_shared<std::atomic<bool>>(false);
        console.setAfterTaking([this](const QByteArray& m) {
            if (m.contains("LibRcl__"))
                EXPECT_TRUE(console.changeOnConsole(kInputFader, 0, kReadBackInput, 555));
        });
        // The answer stays on the wire until the console has taken the edit.
        console.setBeforeTaking([this, request, edit, requestTaken](const QByteArray& m) {
            if (m != request)
                return;
            console.holdWireToEditorUntil([edit](const QByteArray& taken) { return taken == edit; });
            *requestTaken = true;
        });
        ASSERT_EQ(recallX(), 0);
        ASSERT_TRUE(waitUntil([&] { return requestTaken->load(); }));
        ASSERT_EQ(api->MAPI_setIndParam(kInputFader, 0, kEditedInput, kEditedFader, kAll, IMemAPI::ePostToConsole),
                  kOk);
        ASSERT_TRUE(quiet());
        console.setAfterTaking({});
        console.setBeforeTaking({});
        ASSERT_EQ(editorValue(kInputFader, 0, kReadBackInput), 555) << "the answer";
    }
    ASSERT_EQ(console.consoleValue(kInputFader, 0, kEditedInput), kEditedFader);
    ASSERT_EQ(editorValue(kInputFader, 0, kEditedInput), kEditedFader);
    ASSERT_EQ(differences(), "") << "before the console's recall of scene S";

    startRecording();
    ASSERT_NO_FATAL_FAILURE(receiveTheConsolesRecall(kS));
    EXPECT_EQ(receptions(received), kCurrent.toStdString());
    // Scene S was stored with the faders at 100 + channel.
    EXPECT_EQ(console.consoleValue(kInputFader, 0, kEditedInput), 100 + kEditedInput);
    EXPECT_EQ(editorValue(kInputFader, 0, kEditedInput), 100 + kEditedInput);
    EXPECT_EQ(differences(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Receptions, EarlierEditThenTheConsolesScene,
    ::testing::Combine(::testing::Values(TestConsoleSpeed::Full, TestConsoleSpeed::Midi),
                       ::testing::Values(EarlierEdit::DuringAnEarlierReception,
                                         EarlierEdit::WhileAReadBackAwaitedItsAnswer)),
    [](const ::testing::TestParamInfo<std::tuple<TestConsoleSpeed, EarlierEdit>>& info) {
        return std::string(std::get<1>(info.param) == EarlierEdit::DuringAnEarlierReception
                               ? "DuringAnEarlierReception"
                               : "WhileAReadBackAwaitedItsAnswer")
               + "_" + speedName(std::get<0>(info.param));
    });

} // namespace
