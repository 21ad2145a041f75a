// Function messages: the bytes the editor sends, the refusals, and what the
// console's function messages do to the editor's libraries.

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/common/workerscan.h"

#include "mixcore/link/functionsend.h"
#include "mixcore/link/functiontables.h"
#include "parambind/memapitask.h"
#include "parambind/tresponsehandler.h"

#include <QSignalSpy>

using namespace ConsoleFunctions;

namespace {

// The result each builder gives when it refuses a message; the cast reads the unsigned bit pattern
// as a signed 32-bit result, which is what the builders return.
constexpr std::int32_t kRefused = static_cast<std::int32_t>(0x80000008u);

// Adds nothing to OnlineTest and only groups the tests that send function messages from the
// editor.
class FunctionSend : public OnlineTest {};

TEST_F(FunctionSend, AStoreOfScene7SendsItsBytesAndWaitsForItsReply)
{
    // The one message this store puts on the link. Both halves of the test expect exactly these
    // bytes, whether or not a fitting reply comes back.
    const QByteArray store = QByteArray::fromHex("F07D102A0B004C69625374725F5F5343454E455F5F5F00070400F7");
    // A reply with the right number but another kind is not the store's.
    console.setScript([](const QByteArray&) {
        return QList<QByteArray> {consoleFunction("RLibStr_", "INCHNNL_", {7, 512}, {}, {}, 0)};
    });
    QElapsedTimer t;
    t.start();
    // The second field is the number and the fourth is the index, as the refusal cases below show.
    // The call returns kNoReply because the scripted reply carries another kind.
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 3}, "LibStr__"), TResponseHandler::kNoReply);
    // Ten milliseconds under the reply wait. The check holds only if the call waited out nearly
    // all of that time rather than returning when the mismatched reply arrived.
    EXPECT_GE(t.elapsed(), kShortReplyMs - 10);
    EXPECT_EQ(console.sent(), QList<QByteArray> {store});

    console.clearSent();
    console.setScript([](const QByteArray&) {
        return QList<QByteArray> {consoleFunction("RLibStr_", "SCENE___", {7, 512}, {}, {}, 0)};
    });
    // A reply with the same number and the store's kind ends the wait at once, and the store
    // returns 0.
    EXPECT_EQ(sendLibStoreRecallCommand(api, {0, 7, 0, 3}, "LibStr__"), 0);
    EXPECT_EQ(console.sent(), QList<QByteArray> {store});
}

TEST_F(FunctionSend, MessagesCarryTheBytesOfTheirLayout)
{
    // Each case pairs a builder call with the exact bytes it must send. `what` names the case in a
    // failure message.
    struct Case {
        const char* what;
        std::function<std::int32_t()> send;
        const char* hex;
    };
    const Case cases[] = {
        {"pair inputs 3 and 4", [&] { return sendPairCommand(api, 3, 4, "PAIRONCP"); },
         "F07D102A0B00 43686C5069724370 504149524F4E4350 0003 0004 F7"},
        {"pair mix buses 2 and 3", [&] { return sendPairCommand(api, 258, 259, "PAIROFF_"); },
         "F07D102A0B00 43686C5069724370 504149524F46465F 0202 0203 F7"},
        {"read-only maximum request", [&] { return sendLibReadOnlyMaxRequest(api, false); },
         "F07D302A0B00 4C696252644D6178 5343454E455F5F5F F7"},
        {"recall into output channel part 1", [&] { return sendLibStoreRecallCommand(api, {4, 9, 1, 1}, "LibRcl__"); },
         "F07D102A0B00 4C696252636C5F5F 4F555443484E4E4C 0009 0401 F7"},
        {"recall of an effect unit", [&] { return sendLibStoreRecallCommand(api, {10, 20, 0, 5}, "LibRcl__"); },
         "F07D102A0B00 4C696252636C5F5F 4546464543545F5F 0014 0005 F7"},
        {"store undo", [&] { return sendLibUndoCommand(api, 0, 1); },
         "F07D102A0B00 4C69625374725564 5343454E455F5F5F 0000 0000 F7"},
        {"copy", [&] { return sendLibEditCommand(api, eLibCopy, 5, 0, 0, "SCENE___"); },
         "F07D102A0B00 4C69624370795F5F 5343454E455F5F5F 0005 0000 0000 F7"},
        {"link to input patch 2", [&] { return sendLibLinkCommand(api, 0, 5, 1, 2, true); },
         "F07D102A0B00 4C69624C696E6B5F 5343454E455F5F5F 0005 494E50415443485F 0002 01 F7"},
        {"time stamp", [&] { return sendLibTimeStampCommand(api, 0, 5, 2024, 2, 9, 13, 45, 59); },
         "F07D102A0B00 4C696254696D655F 5343454E455F5F5F 0005 0F68 02 09 0D 2D 3B F7"},
        {"program-change delay", [&] { return sendLibPGMDelayCommand(api, 0, 5, 30, 1); },
         "F07D102A0B00 4C696244656C6179 5343454E455F5F5F 0005 01 1E F7"},
        {"GPI out", [&] { return sendLibGPICommand(api, 0, 5, 3, 4); },
         "F07D102A0B00 4C69624770695F5F 5343454E455F5F5F 0005 03 04 F7"},
        {"version request of unit 11", [&] { return sendSoftwareVersionRequest(api, 11); }, "F07D302A0B310BF7"},
        {"warning request", [&] { return sendWarningMessageRequest(api); }, "F07D302A0B30F7"},
    };
    // Each case starts from an empty record, so a message left over from an earlier case cannot be
    // counted against this one.
    for (const Case& c : cases) {
        console.clearSent();
        EXPECT_EQ(c.send(), 0) << c.what;
        // The spaces in the hex only separate the head, the name, the kind and each field, and are
        // stripped before parsing.
        EXPECT_EQ(console.sent(), QList<QByteArray> {QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""))})
            << c.what;
    }
}

TEST_F(FunctionSend, TheTitleComesFromTheLibrary)
{
    // Sixteen characters, padded with spaces. The title goes out as plain bytes right after the
    // number, with no 7-bit encoding.
    library(0).title = "Opening Act     ";
    EXPECT_EQ(sendTitleCommand(api, {0, 3}), 0);
    EXPECT_EQ(console.sent(),
              QList<QByteArray> {QByteArray::fromHex("F07D102A0B004C69625469746C5F5343454E455F5F5F0003")
                                 + "Opening Act     " + QByteArray::fromHex("F7")});
    console.clearSent();
    // When the library read fails, its result comes back from sendTitleCommand unchanged and no
    // bytes are sent.
    library(0).getResult = -1;
    EXPECT_EQ(sendTitleCommand(api, {0, 3}), -1);
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(FunctionSend, BuildersRefuseWhatTheMessageCannotCarry)
{
    // Twenty-one words, one more than the twenty-word MIDI layout carries. Their values do not
    // matter, because the count alone is refused.
    const std::uint16_t words[21] = {};
    struct Case {
        const char* what;
        std::function<std::int32_t()> send;
    };
    // Each case oversteps exactly one limit: a 14-bit number, index or channel above 16383, a byte
    // above 7F, an unknown kind or function, a wrong count, or a null API.
    const Case cases[] = {
        {"number above 16383", [&] { return sendLibStoreRecallCommand(api, {0, 16384, 0, 0}, "LibStr__"); }},
        {"index above 16383", [&] { return sendLibStoreRecallCommand(api, {3, 1, 0, 16384}, "LibRcl__"); }},
        {"unknown kind", [&] { return sendProtectCommand(api, {12, 1, 1}); }},
        {"not a store or recall", [&] { return sendLibStoreRecallCommand(api, {0, 1, 0, 0}, "LibClr__"); }},
        {"null memory API", [&] { return sendLibStoreRecallCommand(nullptr, {0, 1, 0, 0}, "LibStr__"); }},
        {"edit above 6", [&] { return sendLibEditCommand(api, 7, 1, 0, 0, "SCENE___"); }},
        {"kind name not eight characters", [&] { return sendLibEditCommand(api, eLibCopy, 1, 0, 0, "SCENE"); }},
        {"undo kind 3", [&] { return sendLibUndoCommand(api, 0, 3); }},
        {"delay above 7F", [&] { return sendLibPGMDelayCommand(api, 0, 1, 0x80, 0); }},
        {"GPI byte above 7F", [&] { return sendLibGPICommand(api, 0, 1, 0xFF, 0); }},
        {"day byte above 7F", [&] { return sendLibTimeStampCommand(api, 0, 1, 2024, 1, 0x80, 0, 0, 0); }},
        {"twenty-one MIDI words", [&] { return sendLibMIDILinkCommand(api, 0, 1, words, 21, true); }},
        {"pair channel above 16383", [&] { return sendPairCommand(api, 16384, 1, "PAIRONCP"); }},
        {"version unit 12", [&] { return sendSoftwareVersionRequest(api, 12); }},
    };
    // Every case must give kRefused rather than some other failure. Nothing is sent for any of
    // them, which the single check after the loop confirms.
    for (const Case& c : cases)
        EXPECT_EQ(c.send(), kRefused) << c.what;
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(FunctionSend, NothingLeavesWhileTheLinkIsDown)
{
    // Sets the online word to 1, the waiting state; a link that is up reads 3. Sending is refused
    // in this state.
    api->MAPI_setOnline(1);
    console.clearSent();
    // Only a non-zero result is required here, not kRefused.
    EXPECT_NE(sendPairCommand(api, 3, 4, "PAIRONCP"), 0);
    // Without a send there is no reply: the stored 1460 wins.
    EXPECT_EQ(sendProtectCommand(api, {0, 1, 1}), TResponseHandler::kNoReply);
    EXPECT_TRUE(console.sent().isEmpty());
}

// The console's load lock and its cascade both lock loading, and a locked
// console is sent no library edit.
TEST_F(FunctionSend, TheLoadLockOrACascadeRefusesLibraryEdits)
{
    // The load lock and cascade values written to the console's parameters, and whether the editor
    // must then see itself as load locked.
    struct Case {
        int loadLock, cascadeOn;
        bool locked;
    };
    // All four combinations. Only both off leaves loading unlocked.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
    for (const Case& c : cases) {
        // Element 328, parameter 16 holds the load lock. ePostNone only sets the editor's value
        // and posts nothing.
        api->MAPI_setIndParam(328, 16, 0, c.loadLock, 0, IMemAPI::ePostNone);
        // Element 197, parameter 6 holds the cascade. Either this or the load lock makes
        // MAPI_isLoadLock() true.
        api->MAPI_setIndParam(197, 6, 0, c.cascadeOn, 0, IMemAPI::ePostNone);
        EXPECT_EQ(api->MAPI_isLoadLock(), c.locked) << c.loadLock << c.cascadeOn;
        console.clearSent();
        const std::int32_t sent = sendLibEditCommand(api, eLibCopy, 5, 0, 0, "SCENE___");
        // A locked console gets exactly kRefused and no bytes. Unlocked, the same copy goes out
        // and returns 0.
        if (c.locked) {
            EXPECT_EQ(sent, kRefused) << c.loadLock << c.cascadeOn;
            EXPECT_TRUE(console.sent().isEmpty());
        } else {
            EXPECT_EQ(sent, 0);
        }
    }
}

// Runs in both directions: consoleNumber turns (kind, part, index) into the console's number, and
// partAndIndex turns it back.
TEST(FunctionTables, ChannelRangesMapBothWays)
{
    struct Case {
        int kind, part, index, number;
    };
    // (kind, part, index) -> console number -> (part, index)
    const Case cases[] = {
        {0, 0, 9, 512}, {3, 0, 5, 5}, {4, 1, 1, 513}, {6, 3, 19, 1299}, {8, 2, 7, 519}, {10, 0, 7, 7},
    };
    // For example, kind 4, part 1, index 1 gives 513, and 513 gives back part 1 and index 1. Kind
    // 0 gives back index 0 in place of the index it was given, so 512 returns part 0, index 0.
    for (const Case& c : cases) {
        EXPECT_EQ(consoleNumber(c.kind, c.part, c.index), c.number) << c.kind << "/" << c.part;
        // Both start at -1, so a result partAndIndex never writes would fail the checks.
        int part = -1, index = -1;
        partAndIndex(c.kind, c.number, part, index);
        EXPECT_EQ(part, c.part) << c.kind;
        EXPECT_EQ(index, c.kind == 0 ? 0 : c.index) << c.kind;
    }
    // Without a row: the index itself out, (number, 0) in.
    EXPECT_EQ(consoleNumber(3, 1, 17), 17);
    int part = -1, index = -1;
    // No row covers 700 for kind 3, so the whole number comes back as the part and the index is 0.
    partAndIndex(3, 700, part, index);
    EXPECT_EQ(part, 700);
    EXPECT_EQ(index, 0);
}

TEST(FunctionTables, TheNameTableLivesWhileAMemoryUsesIt)
{
    // The count is taken first, so the test holds whether or not an earlier memory has already
    // registered the table.
    const int before = functionHandlerUsers();
    // Registered twice, unregistered once: the table must still answer after the first unregister,
    // because one user remains.
    register_function_handlers();
    register_function_handlers();
    EXPECT_EQ(functionHandlerCode("LibRdMax"), 26);
    EXPECT_EQ(functionHandlerCode("WindCtrl"), 17);
    // A name with no entry gives code 0, and reply names have none.
    EXPECT_EQ(functionHandlerCode("RLibStr_"), 0); // a reply, not a function
    unregister_function_handlers();
    EXPECT_EQ(functionHandlerCode("LibStr__"), 1);
    unregister_function_handlers();
    // After both unregisters, the count is back where it started.
    EXPECT_EQ(functionHandlerUsers(), before);
}

// ---------------------------------------------------------------------------
// From the console

class FunctionsFromConsole : public OnlineTest {
protected:
    // The spy is made after the base SetUp, which is what makes `api` and its companion available.
    // It records every libAttrChanged(int,int,int) that a console message sets off.
    void SetUp() override
    {
        OnlineTest::SetUp();
        spy = std::make_unique<QSignalSpy>(api->companion(), SIGNAL(libAttrChanged(int,int,int)));
    }
    // Each element is the argument list of one libAttrChanged emission, in the order emitted.
    QList<QList<QVariant>> attributes() const { return *spy; }
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(FunctionsFromConsole, AStoreFromTheConsoleIsStoredNotSentBackAndShown)
{
    // A store of number 12 at console number 5 on the input channel kind reaches library 3 as one
    // Store call. The same store is announced once as the attribute change (3, 12, 5).
    read(consoleFunction("LibStr__", "INCHNNL_", {12, 5}));
    EXPECT_EQ(library(3).calls(), QStringList {"Store 0 5 12 1fdf 0 0"});
    EXPECT_EQ(attributes(), (QList<QList<QVariant>> {{3, 12, 5}}));
    // Whatever the store marked has been through the worker by now.
    EXPECT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    // The console's own store is not echoed back to it.
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(FunctionsFromConsole, EachFunctionReachesItsLibraryOperation)
{
    struct Case {
        QByteArray message;
        int kind;
        // Kind is the library whose recorded calls are checked.
        QString call; // empty: nothing happens
    };
    // Sixteen characters, the title's fixed width.
    const QByteArray title = "Console Title   ";
    const Case cases[] = {
        {consoleFunction("LibRcl__", "OUTCHNNL", {3, 513}), 4, "Recall 1 1 3 1fdf 0 0"},
        {consoleFunction("LibRcl__", "SCENE___", {9, 512}), 0, "Recall 0 0 9 1fdf 0 0"},
        {consoleFunction("LibCpy__", "SCENE___", {4}), 0, "EditCopy 4 1fdf"},
        {consoleFunction("LibCpy__", "INCHNNL_", {4}), 3, ""},
        {consoleFunction("LibClr__", "SCENE___", {4}), 0, "EditClear 4 1 1fdf"},
        {consoleFunction("LibClr__", "GATE____", {4}), 7, "Clear 4 1fdf"},
        {consoleFunction("LibPst__", "SCENE___", {4, 0, 6}), 0, "EditPaste 6 1fdf"},
        {consoleFunction("LibIns__", "SCENE___", {4, 0, 6}), 0, "EditInsert 6 1fdf"},
        {consoleFunction("LibCut__", "SCENE___", {4}), 0, "EditCut 4 0 1fdf"},
        {consoleFunction("LibEdtUd", "SCENE___", {4}), 0, "EditUndo 1fdf"},
        {consoleFunction("LibStrUd", "SCENE___", {4, 2}), 0, "StoreUndo 1fdf"},
        {consoleFunction("LibRclUd", "SCENE___", {4}), 0, "RecallUndo 1fdf 0"},
        {consoleFunction("LibRclUd", "EFFECT__", {4}), 10, ""},
        {consoleFunction("LibMov__", "SCENE___"), 0, ""},
        {consoleFunction("LibTitl_", "SCENE___", {8}, {}, title), 0, "SetTitle 8 [Console Title   ] 1fdf"},
        {consoleFunction("LibPrtc_", "COMP____", {8}, {1}), 8, "SetProtect 8 1 1fdf"},
        {consoleFunction("LibLink_", "SCENE___", {8, 3}, {1}, "INPATCH_"), 0, "SetInPatch 8 3 1 1fdf"},
        {consoleFunction("LibLink_", "SCENE___", {8, 3}, {0}, "OUTPATCH"), 0, "SetOutPatch 8 3 0 1fdf"},
        {consoleFunction("LibLink_", "SCENE___", {8, 3}, {1}, "HA______"), 0, "SetHALink 8 3 1 1fdf"},
        {consoleFunction("LibLink_", "SCENE___", {8, 3}, {1}, "GATE____"), 0, ""},
        {consoleFunction("LibTime_", "SCENE___", {8, 2024}, {1, 2, 3, 4, 5}), 0, "SetDateTime 8 24 1 2 3 4 5 1fdf"},
        {consoleFunction("LibGpi__", "SCENE___", {8}, {6, 7}), 0, "SetGPIOutControl 8 6 7 1fdf"},
        {consoleFunction("LibTrns_", "SCENE___", {8}, {6, 7}), 0, "SetRemoteTransport 8 6 7 1fdf"},
        {consoleFunction("LibSlct_", "SCENE___", {8}, {1}), 0, "SetRecallSafeMaster 8 1 1fdf"},
        // The flag byte comes before the delay.
        {consoleFunction("LibDelay", "SCENE___", {8}, {1, 40}), 0, "SetPGMDelay 8 40 1 1fdf"},
        {consoleFunction("LibRdMax", "SCENE___", {3}), 0, "SetUserReadOnlyMax 3 0 0"},
    };
    // Each message is read and checked on its own.
    for (const Case& c : cases) {
        // Calls are cleared before each message, so only the call that message set off is
        // compared.
        library(c.kind).clearCalls();
        read(c.message);
        // An empty call in a case means that library must record nothing at all.
        EXPECT_EQ(library(c.kind).calls(), c.call.isEmpty() ? QStringList {} : QStringList {c.call})
            << c.message.toHex().constData();
    }
    // None of these messages sends anything back.
    EXPECT_TRUE(console.sent().isEmpty());
}

// An undo of the console that the editor's library cannot do: the editor
// receives what the undo wrote on the console, the entry a store undo gives
// back (the one its library status names) and the current data of the
// scene and of the libraries a scene recall undoes with it.
TEST_F(FunctionsFromConsole, AConsoleUndoTheEditorCannotFollowIsReceived)
{
    // The store-undo entry number of the backup library is set to 7, which is why the store undo
    // case expects "0 7" to be received.
    constexpr short kBackupLibrary = 302;
    constexpr short kLibStoreUndoNum = 5;
    ASSERT_EQ(api->MAPI_setIndParam(kBackupLibrary, kLibStoreUndoNum, 0, 7, 0x1FDF, IMemAPI::ePostNone), kOk);
    // `received` is the selective reception list this message must queue when the editor's library
    // refuses the undo.
    const struct {
        const char* what;
        QByteArray message;
        QStringList received;
    } cases[] = {
        {"store undo", consoleFunction("LibStrUd", "SCENE___", {0, 0}), {"0 7"}},
        {"recall undo", consoleFunction("LibRclUd", "SCENE___", {0}), {"0 512", "1 512", "2 512", "11 512"}},
    };
    // An undo result of 0 means the editor's library followed, so nothing is received. The result
    // -3 is a refusal, so each message's list must be queued.
    for (const std::int32_t result : {0, -3}) {
        library(0).undoResult = result;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (result == 0 ? ", done" : ", refused"));
            {
                // `selective` is cleared and compared with hookLock held, so that each message's
                // list is counted from empty.
                std::lock_guard<std::mutex> guard(hookLock);
                selective.clear();
            }
            read(c.message);
            std::lock_guard<std::mutex> guard(hookLock);
            EXPECT_EQ(selective, result == 0 ? QStringList {} : c.received);
        }
    }
    EXPECT_TRUE(console.sent().isEmpty());
}

// One message of every layout the console sends, written out byte by byte:
// head F0 7D 10 2A 0B 00, the function's name and the kind (8 characters
// each), the fields of the layout, F7. Numbers are 7-bit pairs, texts are
// plain bytes. The other tests build their console messages with
// consoleFunction(), which must give exactly these bytes.
struct LayoutCase {
    // The layout's name, used in traces.
    const char* layout;
    // The message exactly as the console writes it.
    const char* hex;
    // The same message built with consoleFunction(); it must equal `hex` byte for byte.
    QByteArray built;
    // The library whose call is checked, and the call it must record.
    int kind;
    const char* call;
};

std::vector<LayoutCase> layoutCases()
{
    // The entry number 2, followed by the twenty words 1 to 20 of the MIDI layout.
    std::vector<std::uint16_t> midi {2};
    for (std::uint16_t w = 1; w <= 20; ++w)
        midi.push_back(w);
    // For example, "number only" is the head, the name, the kind, 0004 for number 4, then F7. The
    // copy it carries shows up as "EditCopy 4 1fdf".
    return {
        {"number and console number", "F07D102A0B00 4C69625374725F5F 494E43484E4E4C5F 000C 0005 F7",
         consoleFunction("LibStr__", "INCHNNL_", {12, 5}), 3, "Store 0 5 12 1fdf 0 0"},
        {"number only", "F07D102A0B00 4C69624370795F5F 5343454E455F5F5F 0004 F7",
         consoleFunction("LibCpy__", "SCENE___", {4}), 0, "EditCopy 4 1fdf"},
        {"number, skipped pair, target", "F07D102A0B00 4C69625073745F5F 5343454E455F5F5F 0004 0000 0006 F7",
         consoleFunction("LibPst__", "SCENE___", {4, 0, 6}), 0, "EditPaste 6 1fdf"},
        {"number and title", "F07D102A0B00 4C69625469746C5F 5343454E455F5F5F 0008 436F6E736F6C65205469746C65202020 F7",
         consoleFunction("LibTitl_", "SCENE___", {8}, {}, "Console Title   "), 0, "SetTitle 8 [Console Title   ] 1fdf"},
        {"number and flag", "F07D102A0B00 4C6962507274635F 434F4D505F5F5F5F 0008 01 F7",
         consoleFunction("LibPrtc_", "COMP____", {8}, {1}), 8, "SetProtect 8 1 1fdf"},
        {"number, linked kind, linked number, flag",
         "F07D102A0B00 4C69624C696E6B5F 5343454E455F5F5F 0008 494E50415443485F 0003 01 F7",
         consoleFunction("LibLink_", "SCENE___", {8, 3}, {1}, "INPATCH_"), 0, "SetInPatch 8 3 1 1fdf"},
        {"number and comment",
         "F07D102A0B00 4C6962436D6E745F 5343454E455F5F5F 0002 636F6D6D656E74"
         "20202020202020202020202020202020202020202020202020 F7",
         consoleFunction("LibCmnt_", "SCENE___", {2}, {}, QByteArray("comment").leftJustified(32, ' ')), 0,
         "SetComment 2 [comment                         ] 1fdf"},
        {"number, flag, twenty words",
         "F07D102A0B00 4C69624D6964695F 5343454E455F5F5F 0002 01"
         "0001 0002 0003 0004 0005 0006 0007 0008 0009 000A 000B 000C 000D 000E 000F 0010 0011 0012 0013 0014 F7",
         consoleFunction("LibMidi_", "SCENE___", midi, {1}), 0,
         "SetMIDIMessage 2 1 [1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20] 1fdf"},
        {"number, year, five bytes", "F07D102A0B00 4C696254696D655F 5343454E455F5F5F 0008 0F68 0102030405 F7",
         consoleFunction("LibTime_", "SCENE___", {8, 2024}, {1, 2, 3, 4, 5}), 0, "SetDateTime 8 24 1 2 3 4 5 1fdf"},
        {"number and two bytes", "F07D102A0B00 4C69624770695F5F 5343454E455F5F5F 0008 0607 F7",
         consoleFunction("LibGpi__", "SCENE___", {8}, {6, 7}), 0, "SetGPIOutControl 8 6 7 1fdf"},
        {"number, flag, delay", "F07D102A0B00 4C696244656C6179 5343454E455F5F5F 0008 01 28 F7",
         consoleFunction("LibDelay", "SCENE___", {8}, {1, 40}), 0, "SetPGMDelay 8 40 1 1fdf"},
        {"read-only maximum", "F07D102A0B00 4C696252644D6178 5343454E455F5F5F 0003 F7",
         consoleFunction("LibRdMax", "SCENE___", {3}), 0, "SetUserReadOnlyMax 3 0 0"},
    };
}

TEST_F(FunctionsFromConsole, AMessageOfEveryLayoutReachesItsLibraryOperation)
{
    // These are the literal bytes, not consoleFunction(), so the parsing is checked against the
    // console's layout independently of the test's builder.
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.layout);
        library(c.kind).clearCalls();
        // Spaces in `hex` are not hex digits, and QByteArray::fromHex skips them.
        read(QByteArray::fromHex(c.hex));
        EXPECT_EQ(library(c.kind).calls(), QStringList {QString::fromLatin1(c.call)});
    }
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(FunctionsFromConsole, TheTestsConsoleMessagesAreTheConsolesBytes)
{
    // Compared as upper-case hex strings, so a mismatch shows both messages readably.
    for (const LayoutCase& c : layoutCases())
        EXPECT_EQ(c.built.toHex().toUpper().toStdString(), QByteArray::fromHex(c.hex).toHex().toUpper().toStdString())
            << c.layout;
    // A reply: number, console number, result in five 7-bit groups (-5).
    EXPECT_EQ(consoleFunction("RLibStr_", "SCENE___", {7, 512}, {}, {}, -5).toHex().toUpper().toStdString(),
              "F07D102A0B00524C69625374725F5343454E455F5F5F000704000F7F7F7F7BF7");
}

TEST_F(FunctionsFromConsole, CommentsAndMidiMessagesArriveWhole)
{
    // The comment is padded to its full 32 characters.
    read(consoleFunction("LibCmnt_", "SCENE___", {2}, {}, QByteArray("comment").leftJustified(32, ' ')));
    // The entry number 2, then the words 100 to 2000. Values above 127 need both 7-bit groups of a
    // pair; for example, 2000 = 15 × 128 + 80.
    std::vector<std::uint16_t> pairs {2};
    for (std::uint16_t w = 1; w <= 20; ++w)
        pairs.push_back(w * 100);
    read(consoleFunction("LibMidi_", "SCENE___", pairs, {1}));
    // Asserted first, so the two indexed reads below stay in range.
    ASSERT_EQ(library(0).calls().size(), 2);
    EXPECT_EQ(library(0).calls()[0], "SetComment 2 [" + QString("comment").leftJustified(32, ' ') + "] 1fdf");
    EXPECT_EQ(library(0).calls()[1],
              "SetMIDIMessage 2 1 [100 200 300 400 500 600 700 800 900 1000 1100 1200 1300 1400 1500 1600 1700 "
              "1800 1900 2000] 1fdf");
}

TEST_F(FunctionsFromConsole, SelectiveReceptionIsQueuedForUnstoredEntries)
{
    // Each of these messages queues one selective reception entry, in the order read, and sets off
    // no library call.
    read(consoleFunction("LibUnRcl", "OUTEQ___", {1, 1100}));
    read(consoleFunction("LibUnRcl", "OUTEQ___", {1, 300}));
    read(consoleFunction("LibUnRcl", "INPATCH_", {1, 300}));
    read(consoleFunction("LibUnStr", "GEQ_____", {7, 0}));
    read(consoleFunction("ColUnStr", "COMP____", {1030}));
    read(consoleFunction("LibStr__", "PLUGIN__", {40, 512}));
    // Read without hookLock: every read() above has returned by this point.
    EXPECT_EQ(selective, (QStringList {"6 1356", "6 812", "1 512", "9 7", "8 1286", "1965 40"}));
    for (const auto& library : libraries)
        EXPECT_TRUE(library->calls().isEmpty());
}

TEST_F(FunctionsFromConsole, ShortOrMalformedMessagesChangeNothing)
{
    // The full title message, which the first case cuts one byte short.
    const QByteArray title = consoleFunction("LibTitl_", "SCENE___", {8}, {}, "Console Title   ");
    std::vector<std::uint16_t> nineteen(20, 5);
    const QByteArray cases[] = {
        // the title cut short by one byte
        title.left(title.size() - 2) + QByteArray::fromHex("F7"),
        // nineteen MIDI words
        consoleFunction("LibMidi_", "SCENE___", nineteen, {1}).left(0) + QByteArray::fromHex("F07D102A0B00")
            + "LibMidi_SCENE___" + QByteArray(1 + 2 * 19 + 2, '\x01') + QByteArray::fromHex("F7"),
        // a byte more after the read-only maximum
        QByteArray::fromHex("F07D102A0B00") + "LibRdMaxSCENE___" + QByteArray::fromHex("000300F7"),
        // no number at all
        QByteArray::fromHex("F07D102A0B00") + "LibStr__SCENE___" + QByteArray::fromHex("F7"),
        // the kind field cut short
        QByteArray::fromHex("F07D102A0B00") + "LibStr__SCENE" + QByteArray::fromHex("F7"),
        // an unknown kind and an unknown function
        consoleFunction("LibStr__", "SCENE___", {1, 512}).replace("SCENE___", "SCENERY_"),
        QByteArray::fromHex("F07D102A0B00") + "LibFoo__SCENE___" + QByteArray::fromHex("0001F7"),
        // a request class from the console
        consoleFunction("LibStr__", "SCENE___", {1, 512}).replace(2, 1, "\x30"),
    };
    // Every malformed message is read in turn. None of them may reach a library, announce an
    // attribute change or queue a selective reception.
    for (const QByteArray& m : cases)
        read(m);
    for (const auto& library : libraries)
        EXPECT_TRUE(library->calls().isEmpty()) << library->calls().join(", ").toStdString();
    EXPECT_TRUE(attributes().isEmpty());
    EXPECT_TRUE(selective.isEmpty());
}

TEST_F(FunctionsFromConsole, WindowControlIsHandedOnOnlyWhenAllowed)
{
    QList<int> numbers;
    TFunctionLink::Neighbours hooks = api->functionLink()->neighbours();
    // Replaces only the windowControl neighbour. The others stay as the link had them.
    hooks.windowControl = [&](const QByteArray& code, int number) {
        EXPECT_EQ(code, "SCENE___");
        numbers << number;
    };
    api->functionLink()->setNeighbours(hooks);
    const QByteArray message = consoleFunction("WindCtrl", "SCENE___", {3});
    // Read once before ObeyWindowControl is set, and once after. Only the second read is handed
    // on, so exactly one number, 3, is recorded.
    read(message);
    prefs.values.insert(Pref::ObeyWindowControl, true);
    read(message);
    EXPECT_EQ(numbers, QList<int> {3});
}

} // namespace
