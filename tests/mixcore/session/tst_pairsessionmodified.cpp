// Stereo pairs and the session's modified mark, as the host's File menu reads
// it from the memory API's document: a pair made (its settings copied either
// way, or reset) or broken in the editor marks the session, as a pair made or
// broken on the console does, like any other edit; a pair operation that
// finds nothing to do or is refused leaves the session as it was.

#include "tests/mixcore/companion/companionfixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "platform/deskutil/tdocusaveload.h"
#include "testconsole/testconsole.h"

#include <functional>

namespace {

constexpr short kInputPair = 30;
constexpr short kMixPair = 28;
constexpr short kMatrixPair = 76;
constexpr short kInputFader = 39;
constexpr short kMixFader = 62;
constexpr short kPair = 0;

// The session document as the host's File menu finds it.
NS_Utilities::TDocuSaveLoad* sessionDocument(CorvoIMemAPI* api)
{
    return dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself());
}

class SessionModifiedByPairs : public CompanionTest {
protected:
    bool modified() const { return sessionDocument(api)->DSL_documentDirty(); }
    void saved() const { sessionDocument(api)->DSL_setDocumentDirty(false); }
    bool paired(short element, int channel) const { return value(element, kPair, short(channel)) != 0; }
};

TEST_F(SessionModifiedByPairs, EveryPairMadeOrBrokenMarksTheSession)
{
    ASSERT_NE(sessionDocument(api), nullptr);
    enum class Op { Copy, Reset, Break };
    struct Case {
        const char* what;
        short element;
        int a;
        int b;
        Op op;
    };
    // A pair is broken after the case above has made it.
    const Case cases[] = {
        {"inputs 2 and 3, copied from 2", kInputPair, 2, 3, Op::Copy},
        {"inputs 2 and 3 broken", kInputPair, 2, 3, Op::Break},
        {"inputs 5 and 4, copied from 5", kInputPair, 5, 4, Op::Copy},
        {"inputs 6 and 7 reset", kInputPair, 6, 7, Op::Reset},
        {"inputs 7 and 6 broken", kInputPair, 7, 6, Op::Break},
        {"mixes 0 and 1, copied from 0", kMixPair, 0, 1, Op::Copy},
        {"mixes 0 and 1 broken", kMixPair, 0, 1, Op::Break},
        {"mixes 3 and 2, copied from 3", kMixPair, 3, 2, Op::Copy},
        {"mixes 4 and 5 reset", kMixPair, 4, 5, Op::Reset},
        {"mixes 4 and 5 broken", kMixPair, 4, 5, Op::Break},
        {"matrices 0 and 1, copied from 0", kMatrixPair, 0, 1, Op::Copy},
        {"matrices 0 and 1 broken", kMatrixPair, 0, 1, Op::Break},
        {"matrices 3 and 2, copied from 3", kMatrixPair, 3, 2, Op::Copy},
        {"matrices 4 and 5 reset", kMatrixPair, 4, 5, Op::Reset},
        {"matrices 5 and 4 broken", kMatrixPair, 5, 4, Op::Break},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(paired(c.element, c.a), c.op == Op::Break);
        saved();
        if (c.op == Op::Break)
            ASSERT_EQ(api->MAPI_pairBreak(c.element, c.a, c.b), kOk);
        else
            ASSERT_EQ(api->MAPI_pairCopy(c.element, c.a, c.b, c.op == Op::Reset), kOk);
        EXPECT_EQ(paired(c.element, c.a), c.op != Op::Break);
        EXPECT_EQ(paired(c.element, c.b), c.op != Op::Break);
        EXPECT_TRUE(modified());
    }

    // A pair that stands, reset: the settings changed since go back.
    ASSERT_EQ(api->MAPI_pairCopy(kMixPair, 6, 7, false), kOk);
    write(kMixFader, 0, 6, 500);
    ASSERT_EQ(value(kMixFader, 0, 7), 500);
    saved();
    ASSERT_EQ(api->MAPI_pairCopy(kMixPair, 6, 7, true), kOk);
    EXPECT_NE(value(kMixFader, 0, 6), 500);
    EXPECT_TRUE(modified()) << "a standing pair reset";
}

TEST_F(SessionModifiedByPairs, APairOperationWithNothingToDoOrRefusedLeavesTheSessionAsItWas)
{
    ASSERT_EQ(api->MAPI_pairCopy(kInputPair, 2, 3, false), kOk);
    ASSERT_EQ(api->MAPI_pairCopy(kMixPair, 4, 5, false), kOk);
    ASSERT_TRUE(paired(kInputPair, 2));
    ASSERT_TRUE(paired(kMixPair, 5));
    ASSERT_FALSE(paired(kInputPair, 8));
    ASSERT_FALSE(paired(kMatrixPair, 6));

    struct Case {
        const char* what;
        std::function<HResult()> op;
        bool succeeds;
    };
    const auto copy = [this](short element, int a, int b, bool reset) {
        return [=, this] { return api->MAPI_pairCopy(element, a, b, reset); };
    };
    const auto unpair = [this](short element, int a, int b) {
        return [=, this] { return api->MAPI_pairBreak(element, a, b); };
    };
    const Case cases[] = {
        {"inputs 2 and 3 paired again", copy(kInputPair, 2, 3, false), true},
        {"inputs 3 and 2 paired again", copy(kInputPair, 3, 2, false), true},
        {"mixes 5 and 4 paired again", copy(kMixPair, 5, 4, false), true},
        {"inputs 8 and 9, not a pair, broken", unpair(kInputPair, 8, 9), true},
        {"matrices 6 and 7, not a pair, broken", unpair(kMatrixPair, 6, 7), true},
        {"input 8 with itself", copy(kInputPair, 8, 8, false), true},
        {"inputs 8 and 10", copy(kInputPair, 8, 10, false), false},
        {"inputs 9 and 10", copy(kInputPair, 9, 10, true), false},
        {"mixes 24 and 25", copy(kMixPair, 24, 25, false), false},
        {"matrices 8 and 9", copy(kMatrixPair, 8, 9, false), false},
        {"a channel below 0", copy(kMatrixPair, -1, 0, false), false},
        {"faders 0 and 1", copy(kInputFader, 0, 1, false), false},
        {"element 0", copy(0, 0, 1, false), false},
        {"inputs 2 and 4 broken", unpair(kInputPair, 2, 4), false},
        {"mixes 24 and 25 broken", unpair(kMixPair, 24, 25), false},
        {"faders 2 and 3 broken", unpair(kInputFader, 2, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saved();
        const HResult result = c.op();
        EXPECT_EQ(result == kOk, c.succeeds) << result;
        EXPECT_FALSE(modified());
    }
    EXPECT_TRUE(paired(kInputPair, 2));
    EXPECT_TRUE(paired(kInputPair, 3));
    EXPECT_TRUE(paired(kMixPair, 4));
    EXPECT_FALSE(paired(kInputPair, 8));
    EXPECT_FALSE(paired(kMatrixPair, 6));
}

// The console pairs channels with its pair switches, sent as parameter
// changes; a pair made or broken there leaves the session modified just as a
// fader moved there does.
using SessionModifiedByConsolePairs = TestConsoleLinkTest;

TEST_F(SessionModifiedByConsolePairs, APairSwitchOrAFaderChangedOnTheConsoleMarksTheSession)
{
    NS_Utilities::TDocuSaveLoad* document = sessionDocument(api);
    ASSERT_NE(document, nullptr);
    // The link alone, its signs of life going on, leaves the session as it is.
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    document->DSL_setDocumentDirty(false);
    const int lives = console.signOfLifeTimes();
    ASSERT_TRUE(waitUntil([&] { return console.signOfLifeTimes() >= lives + 2; }));
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    ASSERT_FALSE(document->DSL_documentDirty());

    // A pair's switches go on or off on both channels, as the console holds them.
    struct Case {
        const char* what;
        short element;
        short parameter;
        short first;
        short last;
        int value;
    };
    const Case cases[] = {
        {"a fader", kInputFader, 0, 6, 6, 500},
        {"inputs 2 and 3 paired", kInputPair, kPair, 2, 3, 1},
        {"inputs 2 and 3 broken", kInputPair, kPair, 2, 3, 0},
        {"mixes 6 and 7 paired", kMixPair, kPair, 6, 7, 1},
        {"mixes 6 and 7 broken", kMixPair, kPair, 6, 7, 0},
        {"matrices 2 and 3 paired", kMatrixPair, kPair, 2, 3, 1},
        {"matrices 2 and 3 broken", kMatrixPair, kPair, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto editorValue = [&](short channel) {
            return api->MAPI_getIndParam(c.element, c.parameter, channel, false, nullptr);
        };
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        document->DSL_setDocumentDirty(false);
        for (short channel = c.first; channel <= c.last; ++channel) {
            ASSERT_NE(editorValue(channel), c.value);
            ASSERT_TRUE(console.changeOnConsole(c.element, c.parameter, channel, c.value));
        }
        ASSERT_TRUE(waitUntil([&] { return editorValue(c.last) == c.value; }));
        EXPECT_TRUE(document->DSL_documentDirty());
    }
}

} // namespace
