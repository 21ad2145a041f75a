// Editing, recalling and undoing the time-code event list of a memory at its
// power-on state.

#include "tests/mixcore/library/librarytest.h"

#include "mixcore/memory/eventlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSetupTCEventParams = 242; // 0 list switch
constexpr std::uint32_t kSetupTCEventSetting = 243;
constexpr std::uint32_t kSetupTCEventValid = 244;
constexpr std::uint32_t kSetupTCEvent = 245;
constexpr std::uint32_t kNow = 0, kLast = 1, kNext = 2, kNumValid = 4, kCanUndo = 5;
constexpr std::uint32_t kInputFader = 39;

EventListRecord tc(int h, int m, int s, int f, int scene = 0)
{
    EventListRecord r{};
    r.hours = static_cast<std::uint8_t>(h);
    r.minutes = static_cast<std::uint8_t>(m);
    r.seconds = static_cast<std::uint8_t>(s);
    r.frames = static_cast<std::uint8_t>(f);
    r.type = EventList::kTimeCode;
    r.scene = static_cast<std::uint16_t>(scene);
    return r;
}

EventListRecord wait(int tenths, int scene = 0)
{
    EventListRecord r{};
    r.wait = static_cast<std::uint16_t>(tenths);
    r.type = EventList::kWait;
    r.scene = static_cast<std::uint16_t>(scene);
    return r;
}

EventListRecord sceneOnly(int scene)
{
    EventListRecord r{};
    r.type = EventList::kSceneOnly;
    r.scene = static_cast<std::uint16_t>(scene);
    return r;
}

// Each test gets a fresh memory at its power-on state; m is declared before el, so el is taken
// from an already constructed memory.
struct EventListTest : ::testing::Test {
    libtest::Memory m;
    CElement** el = m.memory->GetElements();

    // The index only places waits and scene-only events; time-code events are placed by their time
    // whatever index is passed.
    std::int32_t append(EventListRecord r, unsigned short index = 0xFFFF)
    {
        return mem_EventAppend(el, index, &r);
    }
    // The list in a short text form: times as hh:mm:ss:ff, waits as wN, scene-only
    // events as "s", each followed by "/scene" when it names one.
    std::string list()
    {
        // Reads the stored records with the last argument false, which returns the stored validity
        // flag rather than recomputing it from the surrounding times.
        std::string out;
        const auto n = static_cast<unsigned short>(setting(kNumValid));
        for (unsigned short i = 0; i < n; ++i) {
            EventListRecord r{};
            EXPECT_EQ(mem_EventGet(el, i, &r, false), 0);
            char text[32];
            if (r.type == EventList::kTimeCode)
                std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", r.hours, r.minutes, r.seconds, r.frames);
            else if (r.type == EventList::kWait)
                std::snprintf(text, sizeof text, "w%d", r.wait);
            else
                std::snprintf(text, sizeof text, "s");
            // Adds a space only between items, so an empty list gives "" and a single event has no
            // leading space.
            out += out.empty() ? "" : " ";
            out += text;
            // Scene 0 is not printed, so "/N" appears only for events that name a scene.
            if (r.scene)
                out += "/" + std::to_string(r.scene);
        }
        return out;
    }
    std::int32_t setting(std::uint32_t p, std::uint32_t channel = 0) const
    {
        return m.get(kSetupTCEventSetting, channel, p);
    }
    // Fills the list with n scene-only events naming scene i % 500 + 1, straight into the elements.
    void fill(unsigned n)
    {
        for (unsigned i = 0; i < n; ++i) {
            // This raw first word is read back by mem_EventGet as a scene-only event; the later
            // check on event 999 relies on that.
            m.put(kSetupTCEvent, i, 0, static_cast<std::int32_t>(0xC0000000u));
            // Keeps the named scenes within 1 to 500; a sceneOnly of 502 is rejected elsewhere as
            // out of range.
            m.put(kSetupTCEvent, i, 1, static_cast<std::int32_t>(i % 500 + 1));
            m.put(kSetupTCEventValid, i, 0, 1);
        }
        // The count is written directly and the undo flag is left alone, so a filled list starts
        // with nothing to undo.
        m.put(kSetupTCEventSetting, 0, kNumValid, static_cast<std::int32_t>(n));
    }
    // Example list: [00:30:00:00, wait 50, 02:00:00:00].
    void example()
    {
        ASSERT_EQ(append(tc(0, 30, 0, 0)), 0);
        // The wait goes to index 1, between the two time codes; both time codes find their own
        // places by time.
        ASSERT_EQ(append(wait(50), 1), 0);
        ASSERT_EQ(append(tc(2, 0, 0, 0)), 0);
        ASSERT_EQ(list(), "00:30:00:00 w50 02:00:00:00");
    }
    void storeScene(std::uint16_t entry, std::int32_t fader)
    {
        // The fader value is stored with the scene, so a later recall of that entry can be checked
        // by reading the fader back.
        m.put(kInputFader, 0, 0, fader);
        ASSERT_EQ(m.store(LibKind::kScene, entry), 0);
    }
};

TEST_F(EventListTest, TimeCodeEventsStayInTimeOrderAndAnEqualTimeReplaces)
{
    example();
    // 01:00 lands between the wait and 02:00, at index 2, and kNow follows it to that position.
    EXPECT_EQ(append(tc(1, 0, 0, 0)), 0);
    EXPECT_EQ(setting(kNow), 2);
    EXPECT_EQ(list(), "00:30:00:00 w50 01:00:00:00 02:00:00:00");
    EXPECT_EQ(append(tc(0, 0, 0, 1)), 0); // earliest: at the front
    EXPECT_EQ(append(tc(3, 0, 0, 0)), 0); // latest: at the end
    // The time equals an existing one, so that event takes scene 7 and the count stays put: 3 + 1
    // + 2 = 6.
    EXPECT_EQ(append(tc(2, 0, 0, 0, 7)), MemResult::kEventReplaced);
    EXPECT_EQ(setting(kNumValid), 6);
    EXPECT_EQ(list(), "00:00:00:01 00:30:00:00 w50 01:00:00:00 02:00:00:00/7 03:00:00:00");
    // Waits and scene-only events go where asked, or at the end past it.
    EXPECT_EQ(append(sceneOnly(3), 1), 0);
    // Index 900 is past the end of the list but below the capacity of 1000, so the wait is
    // appended.
    EXPECT_EQ(append(wait(9999), 900), 0);
    EXPECT_EQ(list(), "00:00:00:01 s/3 00:30:00:00 w50 01:00:00:00 02:00:00:00/7 03:00:00:00 w9999");
    // The list now holds eight events, and the appended wait is at index 7.
    EXPECT_EQ(setting(kNow), 7);
}

TEST_F(EventListTest, InvalidRecordsAndIndexesChangeNothing)
{
    example();
    // Undoing the example's last append leaves [00:30, w50], and that list becomes the undo copy
    // checked at the end of the test.
    ASSERT_EQ(mem_EventUndo(el), 0); // undo copy: the list before its last event
    ASSERT_EQ(append(tc(2, 0, 0, 0)), 0);
    const std::string before = list();
    // The bad records are, in order: frame 30, hour 24, minute 60, second 60, waits of 0 and
    // 10000, and an unknown type 3.
    const EventListRecord bad[] = {
        tc(0, 0, 0, 30), tc(24, 0, 0, 0), tc(0, 60, 0, 0), tc(0, 0, 60, 0), wait(0), wait(10000),
        sceneOnly(502), // past the highest scene entry + 1
        [] { EventListRecord r = sceneOnly(1); r.type = 3; return r; }(),
    };
    for (const EventListRecord& r : bad) {
        EventListRecord copy = r;
        EXPECT_EQ(mem_EventAppend(el, 0, &copy), MemResult::kOutOfRange) << int(r.type);
        EXPECT_EQ(mem_EventModify(el, 1, &copy), MemResult::kOutOfRange) << int(r.type);
    }
    EventListRecord ok = wait(20);
    // Index 1000 equals the capacity, so it is rejected, while 900 was accepted as an append.
    EXPECT_EQ(mem_EventAppend(el, 1000, &ok), MemResult::kOutOfRange);
    EXPECT_EQ(mem_EventModify(el, 3, &ok), MemResult::kOutOfRange);
    EXPECT_EQ(mem_EventDelete(el, 3), MemResult::kOutOfRange); // the count
    // With three events, index 4 is out of range, but index 3 (the count) answers kNotAvailable,
    // as does moving the first event up.
    EXPECT_EQ(mem_EventMove(el, 4, true), MemResult::kOutOfRange);
    EXPECT_EQ(mem_EventMove(el, 3, true), MemResult::kNotAvailable);
    EXPECT_EQ(mem_EventMove(el, 0, true), MemResult::kNotAvailable);
    EXPECT_EQ(mem_EventMove(el, 2, true), MemResult::kNotAvailable); // a time-code event
    EventListRecord r{};
    // Reading past the count but below the capacity answers kNotAvailable; reading at the capacity
    // or beyond answers kOutOfRange.
    EXPECT_EQ(mem_EventGet(el, 1000, &r, false), MemResult::kOutOfRange);
    EXPECT_EQ(mem_EventGet(el, 3, &r, false), MemResult::kNotAvailable);
    EXPECT_EQ(list(), before);
    // The undo copy is still the one of the last accepted change.
    ASSERT_EQ(mem_EventUndo(el), 0);
    EXPECT_EQ(list(), "00:30:00:00 w50");
}

TEST_F(EventListTest, UndoRestoresOneLevel)
{
    // A fresh list has nothing to undo and nothing to delete.
    EXPECT_EQ(mem_EventUndo(el), MemResult::kNotAvailable);
    EXPECT_EQ(mem_EventAllDelete(el), MemResult::kNotAvailable); // empty list
    example();
    ASSERT_EQ(mem_EventAllDelete(el), 0);
    EXPECT_EQ(list(), "");
    EXPECT_EQ(m.get(kSetupTCEventValid, 0, 0), 0);
    // kCanUndo is set by the clear and reset by the undo, so a second undo is refused: there is
    // only one level.
    EXPECT_EQ(setting(kCanUndo), 1);
    EXPECT_EQ(mem_EventUndo(el), 0);
    EXPECT_EQ(list(), "00:30:00:00 w50 02:00:00:00");
    EXPECT_EQ(m.get(kSetupTCEventValid, 2, 0), 1);
    EXPECT_EQ(setting(kCanUndo), 0);
    EXPECT_EQ(mem_EventUndo(el), MemResult::kNotAvailable);

    // Undoing an insert clears the validity flag of the position it added.
    ASSERT_EQ(append(tc(1, 0, 0, 0)), 0);
    ASSERT_EQ(mem_EventUndo(el), 0);
    EXPECT_EQ(list(), "00:30:00:00 w50 02:00:00:00");
    EXPECT_EQ(m.get(kSetupTCEventValid, 3, 0), 0);
}

TEST_F(EventListTest, ModifyMovesATimeCodeEventWithItsWaits)
{
    // [00:10, w5, w6, 00:20, 00:30]
    ASSERT_EQ(append(tc(0, 10, 0, 0, 1)), 0);
    ASSERT_EQ(append(wait(5), 1), 0);
    ASSERT_EQ(append(wait(6), 2), 0);
    ASSERT_EQ(append(tc(0, 20, 0, 0)), 0);
    ASSERT_EQ(append(tc(0, 30, 0, 0)), 0);

    EventListRecord later = tc(0, 25, 0, 0, 1);
    // The two waits that followed 00:10 move with it, and kNow points at the moved time code.
    EXPECT_EQ(mem_EventModify(el, 0, &later), 0);
    EXPECT_EQ(list(), "00:20:00:00 00:25:00:00/1 w5 w6 00:30:00:00");
    EXPECT_EQ(setting(kNow), 1); // where the event went, not past its waits

    EventListRecord earlier = tc(0, 5, 0, 0, 2);
    EXPECT_EQ(mem_EventModify(el, 1, &earlier), 0);
    EXPECT_EQ(list(), "00:05:00:00/2 w5 w6 00:20:00:00 00:30:00:00");
    EXPECT_EQ(setting(kNow), 0);

    EventListRecord onto = tc(0, 30, 0, 0, 3); // onto an event of the same time
    // This replaces the 00:30 event, so the count drops from 5 to 4 and the waits stay behind it.
    EXPECT_EQ(mem_EventModify(el, 0, &onto), MemResult::kEventReplaced);
    EXPECT_EQ(list(), "00:20:00:00 00:30:00:00/3 w5 w6");
    EXPECT_EQ(setting(kNow), 1);

    EventListRecord back = tc(0, 20, 0, 0, 4);
    // Replaces 00:20 in the same way and leaves three events.
    EXPECT_EQ(mem_EventModify(el, 1, &back), MemResult::kEventReplaced);
    EXPECT_EQ(list(), "00:20:00:00/4 w5 w6");

    EventListRecord longer = wait(70);
    // A modify may change the type: the time code at index 0 becomes a wait.
    EXPECT_EQ(mem_EventModify(el, 0xFFFF, &longer), 0); // the current event is 0
    EXPECT_EQ(list(), "w70 w5 w6");
    ASSERT_EQ(mem_EventUndo(el), 0);
    EXPECT_EQ(list(), "00:20:00:00/4 w5 w6");
}

TEST_F(EventListTest, DeleteAndMove)
{
    example();
    ASSERT_EQ(append(sceneOnly(9), 3), 0);
    // false moves the event down and true moves it up; kNow follows the moved event, so 0xFFFF
    // then moves w50 from index 2.
    EXPECT_EQ(mem_EventMove(el, 1, false), 0);
    EXPECT_EQ(list(), "00:30:00:00 02:00:00:00 w50 s/9");
    EXPECT_EQ(setting(kNow), 2);
    EXPECT_EQ(mem_EventMove(el, 0xFFFF, false), 0);
    EXPECT_EQ(list(), "00:30:00:00 02:00:00:00 s/9 w50");
    EXPECT_EQ(setting(kNow), 3);
    // A scene-only event may move up past a time code, although a time code itself cannot be
    // moved.
    EXPECT_EQ(mem_EventMove(el, 2, true), 0);
    EXPECT_EQ(list(), "00:30:00:00 s/9 02:00:00:00 w50");
    // Later events shift down by one, and the flag of the freed last position is cleared.
    EXPECT_EQ(mem_EventDelete(el, 2), 0);
    EXPECT_EQ(list(), "00:30:00:00 s/9 w50");
    EXPECT_EQ(m.get(kSetupTCEventValid, 3, 0), 0);
    EXPECT_EQ(m.get(kSetupTCEventValid, 2, 0), 1);
}

TEST_F(EventListTest, WaitValidityAgainstTheSurroundingTimes)
{
    struct Case {
        // At 30 frames a second, the waits are valid only while they end before the next time
        // code: 599 tenths is 1797 frames and valid, while 600 tenths is 1800 frames and not.
        int first, second; // tenths of a second of two waits after 00:00:00:00
        bool valid;
    };
    // 00:00:00:00 to 00:01:00:00 is 1800 frames, a tenth of a second 3 frames.
    const Case cases[] = {{599, 0, true}, {600, 0, false}, {300, 299, true}, {300, 300, false}};
    for (const Case& c : cases) {
        // Each case uses its own memory, so events from earlier cases do not shift the indexes.
        libtest::Memory fresh;
        CElement** e = fresh.memory->GetElements();
        EventListRecord a = tc(0, 0, 0, 0), b = tc(0, 1, 0, 0), w1 = wait(c.first), w2 = wait(c.second);
        ASSERT_EQ(mem_EventAppend(e, 0, &a), 0);
        // Passed with index 0, 00:01 still lands after 00:00 because of time order.
        ASSERT_EQ(mem_EventAppend(e, 0, &b), 0);
        ASSERT_EQ(mem_EventAppend(e, 1, &w1), 0);
        unsigned short last = 1;
        if (c.second) {
            ASSERT_EQ(mem_EventAppend(e, 2, &w2), 0);
            last = 2;
        }
        EventListRecord r{};
        // Passing true computes validity against the neighbouring time codes; passing false still
        // returns the stored flag, which is 1.
        ASSERT_EQ(mem_EventGet(e, last, &r, true), 0);
        EXPECT_EQ(r.valid, c.valid ? 1 : 0) << c.first << " " << c.second;
        EXPECT_EQ(r.type, EventList::kWait);
        ASSERT_EQ(mem_EventGet(e, last, &r, false), 0);
        EXPECT_EQ(r.valid, 1);
    }
}

TEST_F(EventListTest, AFullListRefusesGrowthAndKeepsItsEvents)
{
    fill(1000);
    // At 1000 events, appends of every type are refused, whatever their index.
    EXPECT_EQ(append(wait(5), 10), MemResult::kEventListFull);
    EXPECT_EQ(append(sceneOnly(1), 1000 - 1), MemResult::kEventListFull);
    EXPECT_EQ(append(tc(1, 0, 0, 0)), MemResult::kEventListFull);
    EXPECT_EQ(mem_EventRangedInsert(el, 0, 0, 0), MemResult::kEventListFull); // scene 0 holds data
    EXPECT_EQ(setting(kNumValid), 1000);
    // Refused appends do not create an undo copy.
    EXPECT_EQ(setting(kCanUndo), 0);
    EventListRecord r{};
    ASSERT_EQ(mem_EventGet(el, 999, &r, false), 0);
    EXPECT_EQ(r.type, EventList::kSceneOnly);
    EXPECT_EQ(r.scene, 999 % 500 + 1);

    // A time-code event that replaces one of the same time still fits.
    EventListRecord at = tc(0, 0, 1, 0);
    // A modify in place keeps the count, so the full list can take a new time code, and an append
    // at that same time replaces it instead of growing the list.
    ASSERT_EQ(mem_EventModify(el, 500, &at), 0);
    EXPECT_EQ(append(tc(0, 0, 1, 0, 4)), MemResult::kEventReplaced);
    EXPECT_EQ(setting(kNumValid), 1000);
}

TEST_F(EventListTest, RangedInsertAndOverwriteTakeTheScenesHoldingData)
{
    for (std::uint16_t entry : {2, 3, 5})
        storeScene(entry, 100 * entry);
    example();
    // Arguments are an index and entries; event scenes are entry + 1, so entries 2, 3, 5 appear as
    // s/3, s/4, s/6. The list below shows that only the second call added events, and kNow ends on
    // the last one added.
    EXPECT_EQ(mem_EventRangedInsert(el, 1, 4, 2), 0); // first past last
    EXPECT_EQ(mem_EventRangedInsert(el, 1, 1, 6), 0);
    EXPECT_EQ(list(), "00:30:00:00 s/3 s/4 s/6 w50 02:00:00:00");
    EXPECT_EQ(setting(kNow), 3);
    // Entry 5 at an index past the end is appended as s/6.
    EXPECT_EQ(mem_EventRangedInsert(el, 900, 5, 5), 0); // past the end: appended
    EXPECT_EQ(list(), "00:30:00:00 s/3 s/4 s/6 w50 02:00:00:00 s/6");
    EXPECT_EQ(m.get(kSetupTCEventValid, 6, 0), 1);

    // Events 5 and 6 take scenes 3 and 4 in place, keeping type and time; 6 is added.
    EXPECT_EQ(mem_EventRangedOverwrite(el, 5, 2, 5), 0);
    EXPECT_EQ(list(), "00:30:00:00 s/3 s/4 s/6 w50 02:00:00:00/3 s/4 s/6");
    EXPECT_EQ(setting(kNumValid), 8);
    ASSERT_EQ(mem_EventUndo(el), 0);
    EXPECT_EQ(list(), "00:30:00:00 s/3 s/4 s/6 w50 02:00:00:00 s/6");

    fill(999);
    // Entries 2 and 3 would add two events to 999, which makes 1001; overwriting at 998 keeps one
    // event in place and adds two, which is also 1001.
    EXPECT_EQ(mem_EventRangedInsert(el, 0, 2, 3), MemResult::kEventListFull);
    EXPECT_EQ(mem_EventRangedOverwrite(el, 998, 2, 5), MemResult::kEventListFull);
    EXPECT_EQ(setting(kNumValid), 999);
    EXPECT_EQ(mem_EventRangedOverwrite(el, 997, 2, 5), 0); // two in place, one added
    EXPECT_EQ(setting(kNumValid), 1000);
}

TEST_F(EventListTest, RecallFollowsTheListSwitch)
{
    // Entry 3 holds fader 400, and the event at index 4 names scene 4, which is that entry. The
    // fader is then zeroed so a real recall can be seen.
    storeScene(3, 400);
    m.put(kInputFader, 0, 0, 0);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(append(sceneOnly(i == 4 ? 4 : 0), static_cast<unsigned short>(i)), 0);

    EXPECT_EQ(mem_EventRecall(el, 4, false), MemResult::kNotAvailable); // the list is off
    m.put(kSetupTCEventParams, 0, 0, 1);                                // recall on request
    // With the switch at 1, passing true only moves kNow and the fader stays 0; passing false
    // loads the scene and sets kLast and kNext.
    EXPECT_EQ(mem_EventRecall(el, 4, true), 0);
    EXPECT_EQ(m.get(kInputFader, 0, 0), 0);
    EXPECT_EQ(setting(kNow), 4);
    EXPECT_EQ(mem_EventRecall(el, 4, false), 0);
    EXPECT_EQ(m.get(kInputFader, 0, 0), 400);
    EXPECT_EQ(setting(kLast), 4);
    EXPECT_EQ(setting(kNext), 5);

    m.put(kSetupTCEventParams, 0, 0, 2); // recall always
    EXPECT_EQ(mem_EventRecall(el, 5, true), 0);
    // 0x2000 steps to the previous event and 0x1000 to the next, counted from the last recalled
    // one.
    EXPECT_EQ(mem_EventRecall(el, 0x2000, false), 0); // previous: event 4 again
    EXPECT_EQ(setting(kLast), 4);
    EXPECT_EQ(mem_EventRecall(el, 0x1000, false), 0);
    EXPECT_EQ(setting(kNow), 5);
    EXPECT_EQ(mem_EventRecall(el, 7, false), 0);
    // After the last event, kNext holds 1000, the capacity, so a following next answers
    // kOutOfRange.
    EXPECT_EQ(setting(kNext), 1000); // the last event
    EXPECT_EQ(mem_EventRecall(el, 0x1000, false), MemResult::kOutOfRange);
    EXPECT_EQ(mem_EventRecall(el, 8, false), MemResult::kOutOfRange);
    EXPECT_EQ(mem_EventRecall(el, 0xFFFF, false), 0);

    // An event naming a scene without data answers the scene library's code.
    EventListRecord empty = sceneOnly(10);
    ASSERT_EQ(mem_EventModify(el, 0, &empty), 0);
    // Scene 10 is entry 9, which holds no data, so the scene library's code is passed through.
    EXPECT_EQ(mem_EventRecall(el, 0, false), MemResult::kInvalidCheckSum);

    // After deletes, a next event past the end names nothing.
    ASSERT_EQ(mem_EventRecall(el, 5, false), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mem_EventDelete(el, 0), 0);
    EXPECT_EQ(mem_EventRecall(el, 0x1000, false), MemResult::kOutOfRange);
    ASSERT_EQ(mem_EventAllDelete(el), 0);
    EXPECT_EQ(mem_EventRecall(el, 0x2000, false), MemResult::kOutOfRange);
}

} // namespace
