// The console link's byte path: sending with its online check and pacing,
// and reading console messages into the memory.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/functionlink.h"
#include "tests/common/workerscan.h"

namespace {

using ParamLinkIn = ParamLinkTest;

// The link with a clock the test moves and pauses it records: the pacing
// is seen as it decides, whatever else the machine is doing.
class ParamLinkOut : public ParamLinkTest {
protected:
    void SetUp() override
    {
        ParamLinkTest::SetUp();
        api->setSendPacing({[this] { return nowMs.load(); },
                            [this](unsigned long ms) {
                                pauses.push_back(proxy.count());
                                nowMs += qint64(ms);
                            }});
    }
    std::atomic<qint64> nowMs {1000};
    // The number of the message each pause came before.
    std::vector<int> pauses;
};

bool read(CorvoIMemAPI* api, const QByteArray& m, bool beginsAfterF0 = false, bool ignore = false)
{
    return api->MAPI_readMIDI(m.constData(), int(m.size()), beginsAfterF0, ignore) == kOk;
}

HResult write(CorvoIMemAPI* api, const QByteArray& m)
{
    return api->MAPI_writeMIDI(m.constData(), int(m.size()));
}

// ---------------------------------------------------------------------------
// Out

TEST_F(ParamLinkOut, ParameterChangeAndRequestBytes)
{
    EXPECT_EQ(api->MAPI_postParamChangeMIDImsg(39, 0, 0, 823), kOk);
    EXPECT_EQ(api->postParamRequestMIDImsg(328, 16, 0), kOk);
    EXPECT_EQ(api->postParamRequestMIDImsg(197, 6, 0), kOk);
    const QList<QByteArray> sent = proxy.messages();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0], QByteArray::fromHex("f07d102a0b01280101000000 0637f7"));
    EXPECT_EQ(sent[1], QByteArray::fromHex("f07d302a0b04321101f7"));
    EXPECT_EQ(sent[2], QByteArray::fromHex("f07d302a0b03340701f7"));
}

TEST_F(ParamLinkOut, TheDeviceNumberIsInTheStatusByte)
{
    prefs.values.insert(0, 5);
    ASSERT_EQ(api->MAPI_associate(&proxy, &prefs, 0, &services), kOk);
    api->MAPI_postParamChangeMIDImsg(39, 0, 0, 823);
    ASSERT_EQ(proxy.count(), 1);
    EXPECT_EQ(proxy.messages()[0], QByteArray::fromHex("f07d152a0b01280101000000 0637f7"));
}

TEST_F(ParamLinkOut, ElementsWithoutMessagesSendNothingAndSucceed)
{
    for (short e : {short(400), short(401)}) {
        EXPECT_EQ(api->MAPI_postParamChangeMIDImsg(e, 0, 0, 1), kOk) << e;
        EXPECT_EQ(api->postParamRequestMIDImsg(e, 0, 0), kOk) << e;
        EXPECT_EQ(api->MAPI_postCurrentParamChangeMIDImsg(e, 127, 0), kOk) << e;
    }
    EXPECT_EQ(proxy.count(), 0);
}

TEST_F(ParamLinkOut, NothingLeavesUnlessFullyOnline)
{
    const QByteArray m = QByteArray::fromHex("f07d102a0b7ff7");
    for (unsigned int word : {0u, 1u, 2u}) {
        setOnlineWord(word);
        EXPECT_EQ(write(api, m), kFailure) << word;
    }
    EXPECT_EQ(proxy.count(), 0);
    setOnlineWord(3);
    EXPECT_EQ(api->MAPI_writeMIDI(nullptr, 3), kFailure);
    EXPECT_EQ(api->MAPI_writeMIDI(m.constData(), 0), kFailure);
    EXPECT_EQ(proxy.count(), 0);
    proxy.accept = false;
    EXPECT_EQ(write(api, m), kFailure);
    proxy.accept = true;
    EXPECT_EQ(write(api, m), kOk);
    api->MAPI_associate(nullptr, &prefs, 0, &services);
    EXPECT_EQ(write(api, m), kFailure);
}

TEST_F(ParamLinkOut, QuickSendsPauseOnceBeforeThe49thQuickOne)
{
    // The first send of a burst is not a quick one: the pause comes before
    // the 50th message.
    const QByteArray m = QByteArray::fromHex("f07d102a0b7ff7");
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(write(api, m), kOk);
    EXPECT_EQ(pauses, std::vector<int> {49});
    EXPECT_EQ(proxy.count(), 60);
}

TEST_F(ParamLinkOut, ASlowSendDoesNotResetTheCount)
{
    const QByteArray m = QByteArray::fromHex("f07d102a0b7ff7");
    for (int i = 0; i < 30; ++i)
        write(api, m);
    nowMs += 30; // no longer quick
    for (int i = 0; i < 30; ++i)
        write(api, m);
    // 29 quick sends, a slow one, then the 20th quick one after it pauses.
    EXPECT_EQ(pauses, std::vector<int> {50});
}

// ---------------------------------------------------------------------------
// In

TEST_F(ParamLinkIn, AConsoleChangeIsStoredRefreshedAndNotSentBack)
{
    CountingValue value;
    registerValue(value, 39, 0, 3);
    setOnlineWord(1);
    ASSERT_TRUE(read(api, changeMessage("f07d102a0b01280104", {900})));
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 3, false, nullptr), 900);
    EXPECT_EQ(value.refreshes(), 1);
    EXPECT_FALSE(dirtyForAny(39, 0, 3, 0x20));
    EXPECT_EQ(api->MAPI_online(), 3u); // the console answers
    EXPECT_TRUE(element(39)->GetGroupPairEnable());
    // Whatever the change marked has been through the worker, and the
    // function messages of the link coming up have left.
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    // (The link came up, so the initial synchronisation sent its requests.)
    EXPECT_TRUE(changesSent().isEmpty());
}

TEST_F(ParamLinkIn, AllChannelMessages)
{
    // Channel field 127 on an element of at most 126 channels: every channel.
    std::vector<std::int32_t> values;
    for (int c = 0; c < 64; ++c)
        values.push_back(100 + c);
    read(api, changeMessage("f07d102a0b0128017f", values));
    for (int c = 0; c < 64; ++c)
        ASSERT_EQ(api->MAPI_getIndParam(39, 0, c, false, nullptr), 100 + c) << c;

    // 00 7F 7F on an element of 128 channels: every channel.
    values.clear();
    for (int c = 0; c < 128; ++c)
        values.push_back(c + 1);
    read(api, changeMessage("f07d102a0b035f01007f7f", values));
    for (int c = 0; c < 128; ++c)
        ASSERT_EQ(api->MAPI_getIndParam(240, 0, c, false, nullptr), c + 1) << c;

    // Field 127 on that element is its channel 126 only.
    read(api, changeMessage("f07d102a0b035f017f", {7}));
    EXPECT_EQ(api->MAPI_getIndParam(240, 0, 126, false, nullptr), 7);
    EXPECT_EQ(api->MAPI_getIndParam(240, 0, 125, false, nullptr), 126);
    EXPECT_EQ(api->MAPI_getIndParam(240, 0, 127, false, nullptr), 128);

    // The cue inputs carry four channels more than they report.
    values.assign(68, 1);
    read(api, changeMessage("f07d102a0b033e017f", values));
    EXPECT_EQ(element(207)->GetIndParam(67, 0, false, kPreviewStateAuto), 1);
    EXPECT_EQ(element(207)->GetIndParam(0, 0, false, kPreviewStateAuto), 1);
}

TEST_F(ParamLinkIn, MalformedMessagesChangeNothing)
{
    element(39)->SetIndParamCore(3, 0, 111, kPreviewStateAuto);
    const QByteArray good = changeMessage("f07d102a0b01280104", {900});
    struct Case {
        const char* name;
        QByteArray bytes;
        bool fromOurConsole; // well framed, for this device: the console is alive
    };
    QByteArray highByte = good;
    highByte[10] = char(0x81);
    const Case cases[] = {
        {"no F7", good.left(good.size() - 1), false},
        {"F7 one byte early", good.left(good.size() - 2) + QByteArray::fromHex("f7"), true},
        {"a byte too many", good.left(good.size() - 1) + QByteArray::fromHex("00f7"), true},
        {"another device", changeMessage("f07d112a0b01280104", {900}), false},
        {"another maker", changeMessage("f07e102a0b01280104", {900}), false},
        {"another model", changeMessage("f07d102a0c01280104", {900}), false},
        {"a status byte inside", highByte, false},
        {"type 02", changeMessage("f07d102a0b02280104", {900}), true},
        {"element past the memory", changeMessage("f07d102a0b047c0101", {900}), true},
        {"parameter past the element", changeMessage("f07d102a0b01280204", {900}), true},
        {"channel past the element", changeMessage("f07d102a0b01280141", {900}), true},
        {"a request", QByteArray::fromHex("f07d302a0b01280104f7"), false},
        {"only the frame", QByteArray::fromHex("f0f7"), false},
        {"two messages", good + good, false},
        {"nothing but F0", QByteArray::fromHex("f0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOnlineWord(1);
        EXPECT_TRUE(read(api, c.bytes));
        EXPECT_EQ(api->MAPI_getIndParam(39, 0, 3, false, nullptr), 111);
        EXPECT_EQ(api->MAPI_online(), c.fromOurConsole ? 3u : 1u);
    }
    EXPECT_FALSE(dirtyForAny(39, 0, 3, 0x22));
}

TEST_F(ParamLinkIn, DisabledLinkIgnoresAllButTheSignOfLife)
{
    setOnlineWord(0);
    read(api, changeMessage("f07d102a0b01280104", {900}));
    EXPECT_NE(api->MAPI_getIndParam(39, 0, 3, false, nullptr), 900);
    EXPECT_EQ(api->MAPI_online(), 0u);
    read(api, QByteArray::fromHex("f07d102a0b7ff7"));
    EXPECT_EQ(api->MAPI_online(), 2u);
    // Another device's sign of life is not ours.
    setOnlineWord(1);
    read(api, QByteArray::fromHex("f07d172a0b7ff7"));
    EXPECT_EQ(api->MAPI_online(), 1u);
}

TEST_F(ParamLinkIn, ReadingFlags)
{
    const QByteArray m = changeMessage("f07d102a0b01280104", {900});
    read(api, m, false, true); // to be ignored
    EXPECT_NE(api->MAPI_getIndParam(39, 0, 3, false, nullptr), 900);
    read(api, m.mid(1), true); // begins after F0
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 3, false, nullptr), 900);
    read(api, changeMessage("f07d102a0b01280104", {901}), true); // F0 where 7D belongs
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 3, false, nullptr), 900);
    EXPECT_EQ(api->MAPI_readMIDI(nullptr, 10, false, false), kOk);
}

TEST_F(ParamLinkIn, KeySelectPreviewIsNeverStored)
{
    element(287)->SetIndParamCore(0, 42, 0, kPreviewStateAuto);
    read(api, changeMessage("f07d102a0b04092b01", {1}));
    EXPECT_EQ(element(287)->GetIndParam(0, 42, false, kPreviewStateAuto), 0);
}

// A scene recalled on the console is recalled in the editor, and the effect
// repairs that follow it (here the tape emulation's level sum on unit 0,
// offsets 1 + 5 into offset 12) stay in the editor: the console made the
// same recall and repairs, so nothing of it goes back.
TEST_F(ParamLinkIn, AConsoleSceneRecallIsNotSentBack)
{
    constexpr int kEffect = 118;
    constexpr int kEffectType = 10;
    constexpr int kEffectParam1 = 11;
    CElement* effect = element(kEffect);
    effect->SetIndParamCore(0, kEffectType, 57, kPreviewStateAuto);
    effect->SetIndParamCore(0, kEffectParam1 + 1, 400, kPreviewStateAuto);
    effect->SetIndParamCore(0, kEffectParam1 + 5, 500, kPreviewStateAuto);
    effect->SetIndParamCore(0, kEffectParam1 + 11, 0, kPreviewStateAuto);
    effect->SetIndParamCore(0, kEffectParam1 + 12, 7, kPreviewStateAuto);
    api->MAPI_lock(true);
    const std::int32_t stored = api->library()[0]->Store(0, 0, 5, 0x1FDF, false, false);
    api->MAPI_lock(false);
    ASSERT_EQ(stored, 0);
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    proxy.clear();

    // "LibRcl__" of scene 5 into channel 512, from the console.
    const QByteArray recall = QByteArray::fromHex("f07d102a0b00") + "LibRcl__" + "SCENE___"
                              + QByteArray::fromHex("00050400f7");
    ASSERT_TRUE(read(api, recall));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(api->MAPI_getIndParam(302, 1, 0, false, nullptr), 5) << "the scene was recalled";
    EXPECT_EQ(api->MAPI_getIndParam(kEffect, kEffectParam1 + 12, 0, false, nullptr), 900) << "the repair ran";
    EXPECT_EQ(api->MAPI_getIndParam(kEffect, kEffectParam1 + 11, 0, false, nullptr), 400);
    ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    // Only changes of the library status (element 302: the scene-edited
    // indicators the memory raises itself) may go out.
    for (const QByteArray& m : changesSent())
        EXPECT_TRUE(m.startsWith(QByteArray::fromHex("f07d102a0b0418"))) << m.toHex(' ').toStdString();
}

// A store or recall made on the console changes what follows from it in the
// editor as well: the effect unit's last entry (kBackupEffectLibrary, 303),
// the scene's input-patch, output-patch and HA link numbers (15 to 17) and
// the effect destinations a patch recall works out (kBackupEffectDst, 368).
// The console did the same, so nothing of it goes back but the library
// status (element 302). The same recall made in the editor goes to the
// console as the recall alone: the console writes the unit's last entry
// itself when it takes it.
TEST_F(ParamLinkIn, AConsoleLibraryStoreOrRecallIsNotSentBack)
{
    constexpr int kSceneInPatchLink = 15, kSceneOutPatchLink = 16, kSceneHALink = 17, kLinkNo = 1;
    constexpr int kPatchInInput = 125, kBackupEffectDst = 368, kEffectLibLast = 303;
    constexpr int kOnlyChannel = 512;
    auto settle = [&] {
        ASSERT_TRUE(TestWait::waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    };
    auto pair = [](int v) { return QByteArray(1, char((v >> 7) & 0x7F)) + char(v & 0x7F); };
    auto user = [&](int kind) { return int(api->library()[kind]->GetReadOnlyMax()) + 1; };
    const int effect = user(10), inPatch = user(1), outPatch = user(2), ha = user(11);
    // Input 4 takes effect unit 2's first output; the memory has not worked
    // out the effect destinations since.
    element(kPatchInInput)->SetIndParamCore(3, 0, 123, kPreviewStateAuto);

    struct Value {
        int element, parameter, channel, value;
    };
    struct Step {
        const char* function;
        const char* kind;
        int number;
        int channel;
        std::vector<Value> then;
    };
    // The unit of an effect store or recall is its console channel; the
    // fuzzer's recall was of preset 5 into unit 0.
    const Step steps[] = {
        {"LibStr__", "EFFECT__", effect, 2, {{kEffectLibLast, 0, 2, effect}}},
        {"LibRcl__", "EFFECT__", 5, 3, {{kEffectLibLast, 0, 3, 5}}},
        {"LibRcl__", "EFFECT__", 5, 0, {{kEffectLibLast, 0, 0, 5}}},
        {"LibStr__", "INPATCH_", inPatch, kOnlyChannel, {}},
        {"LibRcl__", "INPATCH_", inPatch, kOnlyChannel,
         {{kSceneInPatchLink, kLinkNo, 0, inPatch + 1}, {kBackupEffectDst, 0, 1, 4}}},
        {"LibStr__", "OUTPATCH", outPatch, kOnlyChannel, {}},
        {"LibRcl__", "OUTPATCH", outPatch, kOnlyChannel, {{kSceneOutPatchLink, kLinkNo, 0, outPatch + 1}}},
        {"LibStr__", "HA______", ha, kOnlyChannel, {}},
        {"LibRcl__", "HA______", ha, kOnlyChannel, {{kSceneHALink, kLinkNo, 0, ha + 1}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.function) + " " + step.kind + " " + std::to_string(step.number) + " on "
                     + std::to_string(step.channel));
        ASSERT_NO_FATAL_FAILURE(settle());
        proxy.clear();
        const QByteArray message = QByteArray::fromHex("f07d102a0b00") + step.function + step.kind + pair(step.number)
                                   + pair(step.channel) + char(0xF7);
        ASSERT_TRUE(read(api, message));
        QCoreApplication::sendPostedEvents();
        for (const Value& v : step.then)
            EXPECT_EQ(api->MAPI_getIndParam(short(v.element), short(v.parameter), short(v.channel), false, nullptr),
                      v.value)
                << v.element << "/" << v.parameter << "/" << v.channel;
        ASSERT_NO_FATAL_FAILURE(settle());
        for (const QByteArray& m : changesSent())
            EXPECT_TRUE(m.startsWith(QByteArray::fromHex("f07d102a0b0418"))) << m.toHex(' ').toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(settle());
    proxy.clear();
    ASSERT_EQ(api->MAPI_recallEffect(7, 4), kOk);
    EXPECT_EQ(api->MAPI_getIndParam(short(kEffectLibLast), 0, 4, false, nullptr), 7);
    // "LibRcl__" of entry 7 into unit 4, and no kEffectLibLast (element 303).
    const QByteArray recall =
        QByteArray::fromHex("f07d102a0b00") + "LibRcl__" + "EFFECT__" + pair(7) + pair(4) + char(0xF7);
    EXPECT_TRUE(waitForSent(recall.toHex().constData(), 1));
    ASSERT_NO_FATAL_FAILURE(settle());
    for (const QByteArray& m : changesSent())
        EXPECT_FALSE(m.startsWith(QByteArray::fromHex("f07d102a0b0419"))) << m.toHex(' ').toStdString();
}

} // namespace
