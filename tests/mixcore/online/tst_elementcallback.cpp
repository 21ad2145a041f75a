// The element-change callback: library events of the editor side become
// function messages, events from the console are not echoed, and the
// scene-store indicator, the undo history, selective reception and the
// effect-unit windows follow.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/elementcallback.h"
#include "parambind/observerkey.h"

#include <QBuffer>
#include <QSignalSpy>

namespace {

// The two flag sets differ only in bit 0x20; every test below that announces with the second set
// expects nothing to be sent back, while the first set is the one that produces function messages.
constexpr std::uint32_t kFromEditor = 0x1FFF;
constexpr std::uint32_t kFromConsole = 0x1FDF;
// The exact bytes expected for the editor's store of scene 7, compared whole against what the
// console received.
const QByteArray kStoreScene7 = QByteArray::fromHex("F07D102A0B004C69625374725F5F5343454E455F5F5F00070400F7");

// Spaces are removed first so the expected messages below can group their bytes for reading, e.g.
// "F07D 10" and "F07D10" give the same bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

class ElementCallback : public OnlineTest {
protected:
    // The four words go to the mixer memory's announcement in order, which is how each test drives
    // the element-change callback without a real library operation.
    void announce(std::uint32_t event, std::uint32_t flags, std::array<std::uint32_t, 4> words)
    {
        api->mixerMemory()->Announce(event, flags, {words[0], words[1], words[2], words[3]});
    }
    // An undo record, so that a flush can be seen.
    void pushUndoRecord()
    {
        // The record's content does not matter here; what matters is that MAPI_hasUndoData turns
        // true, so a later false shows the history was flushed.
        auto* record = new QBuffer;
        record->setData(hex("0000 0027 0000 00000337"));
        ASSERT_EQ(api->MAPI_pushUndoObject(record), kOk);
        ASSERT_TRUE(api->MAPI_hasUndoData());
    }
};

// The script answers only messages that start with the store's head, replying with a store reply
// function for scene 7 so the store is not left waiting.
TEST_F(ElementCallback, AStoreInTheEditorIsSentOnceAndRefreshesTheIndicator)
{
    CountingValue indicator;
    ASSERT_EQ(api->MAPI_registerObserver(&indicator, observerKey(302, 1, 0), nullptr), kOk);
    pushUndoRecord();
    console.setScript([](const QByteArray& m) {
        return m.startsWith(hex("F07D102A0B00 4C69625374725F5F"))
                   ? QList<QByteArray> {consoleFunction("RLibStr_", "SCENE___", {7, 512}, {}, {}, 0)}
                   : QList<QByteArray> {};
    });
    // Made with the editor's flag set, so the callback must turn it into exactly one function
    // message.
    library(0).Store(0, 0, 7, kFromEditor, false, false);
    EXPECT_GE(indicator.refreshes(), 1);
    EXPECT_FALSE(api->MAPI_hasUndoData());
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    EXPECT_EQ(console.sent(), QList<QByteArray> {kStoreScene7});
    ASSERT_EQ(api->MAPI_unregisterObserver(&indicator, observerKey(302, 1, 0)), kOk);
}

// The mirror case: the same store read from the console must reach the library but produce no
// message back.
TEST_F(ElementCallback, TheSameStoreFromTheConsoleSendsNothingButStillRefreshes)
{
    CountingValue indicator;
    ASSERT_EQ(api->MAPI_registerObserver(&indicator, observerKey(302, 1, 0), nullptr), kOk);
    pushUndoRecord();
    read(consoleFunction("LibStr__", "SCENE___", {7, 512}));
    // The flags the library received are the console's set (0x1FDF), showing the store was tagged
    // as coming from the console.
    EXPECT_EQ(library(0).calls(), QStringList {"Store 0 0 7 1fdf 0 0"});
    EXPECT_GE(indicator.refreshes(), 1);
    EXPECT_FALSE(api->MAPI_hasUndoData());
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    EXPECT_TRUE(console.sent().isEmpty());
    ASSERT_EQ(api->MAPI_unregisterObserver(&indicator, observerKey(302, 1, 0)), kOk);
}

TEST_F(ElementCallback, LibraryEventsBecomeTheirFunctionMessages)
{
    // The words a MIDI-message event sends are taken from this list, so the expected bytes show 1,
    // 2, 3 and the twenty-word limit can be reached.
    library(0).midi = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    struct Case {
        const char* what;
        std::uint32_t event;
        std::array<std::uint32_t, 4> words; // library kind (or pair element), number, w4, w5
        const char* hex;                    // empty: nothing is sent; " | " between messages
    };
    // Several cases expect silence: a pair of element 39, an undo event whose word 4 is 0, and
    // library kind 12. The recall cases expect two messages.
    const Case cases[] = {
        {"pair of inputs 3 and 4", 26, {30, 3, 4, 0}, "F07D102A0B00 43686C5069724370 504149524F4E4350 0003 0004 F7"},
        {"pair of mix buses 2 and 3 with reset", 26, {28, 2, 3, 1},
         "F07D102A0B00 43686C5069724370 504149524F4E5253 0202 0203 F7"},
        {"matrix pair broken", 36, {76, 0, 1, 0}, "F07D102A0B00 43686C5069724370 504149524F46465F 0400 0401 F7"},
        {"pair of another element", 26, {39, 0, 1, 0}, ""},
        // A recall, and its undo, are followed by the scene memory's read-only maximum request.
        {"recall of input channel 5", 1, {3, 12, 0, 5},
         "F07D102A0B00 4C696252636C5F5F 494E43484E4E4C5F 000C 0005 F7 | F07D302A0B00 4C696252644D6178 5343454E455F5F5F F7"},
        {"title", 5, {0, 3, 0, 0}, "F07D102A0B00 4C69625469746C5F 5343454E455F5F5F 0003 5363656E65205469746C652020202020 F7"},
        {"copy", 9, {0, 6, 0, 0}, "F07D102A0B00 4C69624370795F5F 5343454E455F5F5F 0006 0000 0000 F7"},
        {"recall undo", 4, {0, 6, 1, 2},
         "F07D102A0B00 4C696252636C5564 5343454E455F5F5F 0000 0000 F7 | F07D302A0B00 4C696252644D6178 5343454E455F5F5F F7"},
        {"store undo", 4, {0, 6, 1, 1}, "F07D102A0B00 4C69625374725564 5343454E455F5F5F 0000 0000 F7"},
        {"undo state without change", 4, {0, 6, 0, 2}, ""},
        {"output patch link", 16, {0, 6, 1, 0x10004}, "F07D102A0B00 4C69624C696E6B5F 5343454E455F5F5F 0006 4F55545041544348 0004 01 F7"},
        {"comment", 18, {0, 6, 0, 0}, "F07D102A0B00 4C6962436D6E745F 5343454E455F5F5F 0006 6363636363636363636363636363636363636363636363636363636363636363 F7"},
        {"MIDI message of 3 words", 19, {0, 6, 6, 0}, "F07D102A0B00 4C69624D6964695F 5343454E455F5F5F 0006 00 0001 0002 0003 F7"},
        {"date and time", 20, {0, 6, (24u << 16) | (1u << 8) | 2u, (13u << 16) | (45u << 8) | 59u},
         "F07D102A0B00 4C696254696D655F 5343454E455F5F5F 0006 0F68 01 02 0D 2D 3B F7"},
        {"GPI out", 21, {0, 6, 0x103, 4}, "F07D102A0B00 4C69624770695F5F 5343454E455F5F5F 0006 03 04 F7"},
        {"remote transport", 22, {0, 6, 1, 2}, "F07D102A0B00 4C696254726E735F 5343454E455F5F5F 0006 01 02 F7"},
        {"recall-safe master", 23, {0, 6, 7, 0}, "F07D102A0B00 4C6962536C63745F 5343454E455F5F5F 0006 01 F7"},
        {"program-change delay", 57, {0, 6, 25, 1}, "F07D102A0B00 4C696244656C6179 5343454E455F5F5F 0006 01 19 F7"},
        {"an event of an unknown library", 5, {12, 6, 0, 0}, ""},
    };
    // Each case clears the log and waits for the function link to go idle, so only its own
    // messages, including any that wait their turn, are compared.
    for (const Case& c : cases) {
        console.clearSent();
        announce(c.event, kFromEditor, c.words);
        ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs)) << c.what;
        QList<QByteArray> expected;
        // Splitting on '|' and dropping blank pieces turns an empty hex field into an empty
        // expected list; hex() removes the spaces each piece still carries.
        for (const QByteArray& message : QByteArray(c.hex).split('|'))
            if (!message.trimmed().isEmpty())
                expected << hex(message.constData());
        EXPECT_EQ(console.sent(), expected) << c.what;
    }
    // From the console: none of them goes back.
    console.clearSent();
    // The same events announced with the console's flags must all stay silent, checked once after
    // the whole batch.
    for (const Case& c : cases)
        announce(c.event, kFromConsole, c.words);
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(ElementCallback, AMidiMessageHasAtMostTwentyWords)
{
    // A count of 1000 words is asked for; the message is still sent, but capped.
    announce(19, kFromEditor, {0, 6, 1000, 0});
    ASSERT_EQ(console.sent().size(), 1);
    // Head (6), name and kind (16), number (2), flag (1), 20 words, F7.
    EXPECT_EQ(console.sent().front().size(), 6 + 16 + 2 + 1 + 40 + 1);
}

// The clear is announced first with words {7, 4}; the expected order shows the title is held
// behind it even though the clear's reply never arrives.
TEST_F(ElementCallback, WaitingMessagesKeepTheirOrderWithTheOthers)
{
    // The clear waits for its reply (none comes), the title must not overtake it.
    announce(3, kFromEditor, {7, 4, 0, 0});
    announce(5, kFromEditor, {0, 3, 0, 0});
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    const QList<QByteArray> sent = console.sent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], hex("F07D102A0B00 4C6962436C725F5F 474154455F5F5F5F 0004 0000 0000 F7"));
    EXPECT_TRUE(sent[1].startsWith(hex("F07D102A0B00 4C69625469746C5F")));
}

TEST_F(ElementCallback, AProtectionIsSentAndReported)
{
    // Library 5, entry 9 protected from the editor must give one function message and exactly one
    // libAttrChanged signal carrying (5, 9, 0).
    QSignalSpy spy(api->companion(), SIGNAL(libAttrChanged(int,int,int)));
    library(5).SetProtect(9, true, kFromEditor);
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    EXPECT_EQ(console.sent(), QList<QByteArray> {hex("F07D102A0B00 4C6962507274635F 494E45515F5F5F5F 0009 01 F7")});
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.front(), (QList<QVariant> {5, 9, 0}));
}

TEST_F(ElementCallback, EffectWindowsFollowRecallsAndTheSelectedUnit)
{
    const int selected = api->MAPI_selectedEffectUnit(nullptr);
    // The modulo keeps the other unit among the eight and distinct from the selected one, e.g.
    // selected 7 gives other 0.
    const int other = (selected + 1) % 8;
    announce(1, kFromConsole, {10, 3, 0, std::uint32_t(other)});   // a recall shows any unit
    announce(38, kFromConsole, {10, 3, 0, std::uint32_t(other)});  // current data: the selected unit only
    announce(38, kFromConsole, {10, 3, 0, std::uint32_t(selected)});
    // A current-data event of library kind 5 opens no window, so only two windows are expected, in
    // announcement order.
    announce(38, kFromConsole, {5, 3, 0, std::uint32_t(selected)});
    EXPECT_EQ(effectWindows, (QList<int> {other, selected}));
}

TEST_F(ElementCallback, DataFromTheFileSideIsQueuedForTheConsole)
{
    // Without bit 0x2000 nothing is queued for selective reception.
    announce(2, kFromEditor, {0, 7, 0, 0});
    EXPECT_TRUE(selective.isEmpty());
    // With the bit, scene 7 queues "0 7" and four "1965" entries 7, 519, 1031 and 1543, which step
    // by 512; library 7, entry 9 queues just "7 9".
    announce(2, kFromEditor | 0x2000, {0, 7, 0, 0});
    announce(2, kFromEditor | 0x2000, {7, 9, 0, 0});
    EXPECT_EQ(selective, (QStringList {"0 7", "1965 7", "1965 519", "1965 1031", "1965 1543", "7 9"}));
}

// Each case gives an element and parameter, whether a group is found, and the expected group,
// index within the group and parameter, e.g. element 132 maps to group 2, index 7, while 400 and
// -1 map to nothing.
TEST(LibBaseInfo, ElementsMapOntoTheirMessageGroups)
{
    struct Case {
        int element, parameter;
        bool found;
        int group, within, param;
    };
    const Case cases[] = {
        {0, 3, true, 1, 0, 3},     {124, 0, true, 1, 124, 0}, {132, 0, true, 2, 7, 0},  {133, 0, true, 3, 0, 0},
        {145, 0, true, 4, 2, 0},   {146, 0, true, 5, 0, 0},   {279, 0x105, true, 6, 0, 5}, {399, 0, true, 6, 120, 0},
        {400, 0, false, 0, 0, 0},  {-1, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NS_LookupUtility::element_s out;
        // A sentinel value: when no group is found, the element field must still read 999, proving
        // the output was left untouched.
        out.element = 999;
        ASSERT_EQ(getLibBaseInfo(c.element, c.parameter, out), c.found) << c.element;
        if (c.found) {
            EXPECT_EQ(out.group, c.group) << c.element;
            EXPECT_EQ(out.element, c.within) << c.element;
            EXPECT_EQ(out.parameter, c.param) << c.element;
        } else {
            EXPECT_EQ(out.element, 999) << c.element;
        }
    }
}

} // namespace
