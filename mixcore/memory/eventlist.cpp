/*
 * Keeps a list of up to EventList::kMaxEvents events in four setup elements: a settings element
 * with the current, last and next indexes, the count and the undo flag, a valid flag per slot, and
 * per slot an event word and a scene number. The top two bits of the word give its type, and
 * time-code words pack hours, minutes, seconds and frames into bytes. Public calls resolve the
 * index, validate the record, snapshot the list with SetupTCEventUndo, then run the matching Core
 * function; the Core functions skip those checks and also call one another. Time-code events stay
 * ordered by time, while waits and scene-only events sit where they are placed. mem_EventRecall
 * steps through the list and recalls the scene entry an event names.
 */
#include "mixcore/memory/eventlist.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"

#include <mixcore/memory/data/elementids.h>

#include <algorithm>
#include <vector>

// InsideAppend sets this to 1 for the duration of mem_EventAppendCore and back to 0 on every
// return from it.
std::uint32_t gInsideEventAppendCore = 0;

namespace {

using namespace ElementId;

// kSetupTCEventParams.
constexpr std::uint32_t kTCEventListEnable = 0;
// kSetupTCEventSetting: channel 0 the list's state, channel 1 its undo copy.
constexpr std::uint32_t kTCEventNow = 0;
constexpr std::uint32_t kTCEventLast = 1;
constexpr std::uint32_t kTCEventNext = 2;
constexpr std::uint32_t kTCEventNumValid = 4;
constexpr std::uint32_t kTCEventCanUndo = 5;
constexpr std::uint32_t kListChannel = 0, kUndoChannel = 1;
// kSetupTCEventValid.
constexpr std::uint32_t kTCEventValid = 0;
// kSetupTCEvent.
constexpr std::uint32_t kTCEventTime = 0;
constexpr std::uint32_t kTCEventSceneNumber = 1;

constexpr unsigned kMax = EventList::kMaxEvents;
// Slot kUndoBase + i of the valid and event elements holds the undo copy of slot i.
constexpr unsigned kUndoBase = EventList::kMaxEvents; // the undo copy's events and flags
constexpr std::int32_t kNone = 1000;                  // no event
constexpr std::uint32_t kEdit = DirtyFlag::kAll;
constexpr std::uint32_t kRecallFlags = 0x1FFB;
constexpr std::uint16_t kByEntryNumber = 0x8000;      // a recall names the scene entry itself
constexpr std::int32_t kReplaced = MemResult::kEventReplaced;
constexpr std::int32_t kFull = MemResult::kEventListFull;
// Wait and scene-only words set the top two bits to 10 and 11; typeOf reads those bits back.
constexpr std::uint32_t kWaitWord = 0x80000000u;
constexpr std::uint32_t kSceneOnlyWord = 0xC0000000u;
constexpr std::uint32_t kWaitBits = 0x3FFFFFFFu;
constexpr std::uint16_t kLongestWait = 9999;

// scene holds the scene entry plus one, so 0 names no scene and a recall skips it.
struct Event {
    std::uint32_t word = 0;
    std::int32_t scene = 0;
};

// The type an event word holds; 3 for the unused pattern 01.
std::uint8_t typeOf(std::uint32_t word)
{
    // Time-code words keep the top two bits at 0 because CheckTimeCodeRange holds hours at 23 or
    // less.
    switch (word >> 30) {
    case 0: return EventList::kTimeCode;
    case 2: return EventList::kWait;
    case 3: return EventList::kSceneOnly;
    default: return 3;
    }
}

// Counts frames at 30 per second: 01:00:02:05 gives ((60 + 0) * 60 + 2) * 30 + 5 = 108065.
long framesOf(std::uint32_t word)
{
    const long hours = (word >> 24) & 0xFF, minutes = (word >> 16) & 0xFF, seconds = (word >> 8) & 0xFF;
    return ((hours * 60 + minutes) * 60 + seconds) * 30 + static_cast<long>(word & 0xFF);
}

std::uint32_t wordOf(const EventListRecord& r)
{
    switch (r.type) {
    case EventList::kTimeCode:
        return static_cast<std::uint32_t>(r.hours) << 24 | static_cast<std::uint32_t>(r.minutes) << 16 |
               static_cast<std::uint32_t>(r.seconds) << 8 | r.frames;
    // validate keeps a wait between 1 and kLongestWait, so it fits in the low bits under the type.
    case EventList::kWait: return kWaitWord + r.wait;
    default: return kSceneOnlyWord;
    }
}

// The four setup elements of the list.
struct List {
    explicit List(CElement** elements)
    {
        // A null array, a missing first element or mixer, or a memory with no element at
        // kSetupTCEvent leaves every pointer null, so ok() is false and each caller returns early.
        if (!elements || !elements[0] || !elements[0]->GetMixer())
            return;
        m_mixer = elements[0]->GetMixer();
        if (m_mixer->GetElementCount() <= kSetupTCEvent)
            return;
        m_params = elements[kSetupTCEventParams];
        m_setting = elements[kSetupTCEventSetting];
        m_valid = elements[kSetupTCEventValid];
        m_events = elements[kSetupTCEvent];
    }
    bool ok() const { return m_params && m_setting && m_valid && m_events; }

    std::int32_t setting(std::uint32_t parameter, std::uint32_t channel = kListChannel) const
    {
        return m_setting->GetIndParamCore(channel, parameter, kPreviewStateAuto);
    }
    void setSetting(std::uint32_t parameter, std::int32_t value, std::uint32_t flags = kEdit,
                    std::uint32_t channel = kListChannel) const
    {
        m_setting->SetIndParamAndDirty(channel, parameter, value, flags);
    }
    // A stored count above kMax is clamped so loops never run past the slots.
    unsigned count() const { return std::min<unsigned>(static_cast<unsigned>(setting(kTCEventNumValid)), kMax); }
    void setCount(unsigned n) const { setSetting(kTCEventNumValid, static_cast<std::int32_t>(n)); }
    std::int32_t mode() const { return m_params->GetIndParamCore(0, kTCEventListEnable, kPreviewStateAuto); }

    Event event(unsigned i) const
    {
        return {static_cast<std::uint32_t>(m_events->GetIndParamCore(i, kTCEventTime, kPreviewStateAuto)),
                m_events->GetIndParamCore(i, kTCEventSceneNumber, kPreviewStateAuto)};
    }
    // Every written event is reported, changed or not.
    void writeEvent(unsigned i, const Event& e) const
    {
        m_events->SetIndParamAndForceDirty(i, kTCEventTime, static_cast<std::int32_t>(e.word), kEdit);
        m_events->SetIndParamAndForceDirty(i, kTCEventSceneNumber, e.scene, kEdit);
    }
    bool valid(unsigned i) const { return m_valid->GetIndParamCore(i, kTCEventValid, kPreviewStateAuto) != 0; }
    void setValid(unsigned i, bool on) const { m_valid->SetIndParamAndDirty(i, kTCEventValid, on ? 1 : 0, kEdit); }

    std::vector<Event> read(unsigned first, unsigned end) const
    {
        std::vector<Event> out;
        for (unsigned i = first; i < end; ++i)
            out.push_back(event(i));
        return out;
    }
    void write(unsigned first, const std::vector<Event>& events) const
    {
        for (std::size_t i = 0; i < events.size(); ++i)
            writeEvent(first + static_cast<unsigned>(i), events[i]);
    }
    // Moves the events from..count-1 up by shift from the top down; those that
    // would land at or past the end of the list are dropped.
    void shiftUp(unsigned from, unsigned count, unsigned shift) const
    {
        // Copying from the top down reads each event before the one below it lands on its slot.
        for (unsigned i = count; i-- > from;)
            if (i + shift < kMax)
                writeEvent(i + shift, event(i));
    }

    CLibraryBase* scenes() const { return m_mixer->GetLibrary(LibKind::kScene); }
    // The highest scene number an event may name (scene entry + 1).
    std::uint32_t highestScene() const
    {
        // Events store entry + 1, so the library's highest entry plus one is the largest allowed;
        // without a scene library the parameter's own maximum is used.
        if (const CLibraryBase* s = scenes())
            return s->GetLibNumMax() + 1;
        return static_cast<std::uint32_t>(m_events->GetIndParamMaxCore(kTCEventSceneNumber));
    }

    CMixerMemory* m_mixer = nullptr;
    CElement* m_params = nullptr;
    CElement* m_setting = nullptr;
    CElement* m_valid = nullptr;
    CElement* m_events = nullptr;
};

// 0xFFFF names the current event.
unsigned resolve(const List& list, unsigned short index)
{
    // The result may be kMax or more; every caller checks it.
    return index == EventList::kCurrent ? static_cast<unsigned>(list.setting(kTCEventNow)) : index;
}

// The checks every added or changed record passes before anything is written.
std::int32_t validate(const List& list, const EventListRecord& r)
{
    switch (r.type) {
    case EventList::kTimeCode:
        if (const std::int32_t code = CheckTimeCodeRange(&r); code != MemResult::kOk)
            return code;
        break;
    case EventList::kWait:
        if (r.wait < 1 || r.wait > kLongestWait)
            return MemResult::kOutOfRange;
        break;
    case EventList::kSceneOnly: break;
    default: return MemResult::kOutOfRange;
    }
    // The scene bound is checked for every accepted type, after the type's own checks.
    return r.scene > list.highestScene() ? MemResult::kOutOfRange : MemResult::kOk;
}

// The scene entries from first to last that hold data, in ascending order.
std::vector<std::uint16_t> scenesWithData(const List& list, unsigned short first, unsigned short last)
{
    std::vector<std::uint16_t> out;
    CLibraryBase* scenes = list.scenes();
    if (!scenes)
        return out;
    // Entries above the library's highest are never asked for; a first above the top yields an
    // empty list.
    const unsigned top = std::min<unsigned>(last, scenes->GetLibNumMax());
    for (unsigned s = first; s <= top; ++s)
        if (scenes->HasValidData(static_cast<std::uint16_t>(s), false))
            out.push_back(static_cast<std::uint16_t>(s));
    return out;
}

// Whether a wait, with the waits before it since the time-code event before,
// ends before the time-code event after it (when both exist).
bool waitEndsInTime(const List& list, unsigned i, long wait)
{
    long waited = wait;
    std::uint32_t before = 0, after = 0;
    bool hasBefore = false, hasAfter = false;
    // Walks back to the nearest time-code event, adding every wait met on the way.
    for (unsigned j = i; j-- > 0 && !hasBefore;) {
        const std::uint32_t w = list.event(j).word;
        if (typeOf(w) == EventList::kTimeCode) {
            before = w;
            hasBefore = true;
        } else if (typeOf(w) == EventList::kWait) {
            waited += static_cast<long>(w & kWaitBits);
        }
    }
    for (unsigned j = i + 1, n = list.count(); j < n && !hasAfter; ++j) {
        const std::uint32_t w = list.event(j).word;
        if (typeOf(w) == EventList::kTimeCode) {
            after = w;
            hasAfter = true;
        }
    }
    // With no time-code event on one side the wait passes; otherwise waited times 3 must be below
    // the frame gap, so a wait of 20 after one of 10 needs more than 90 frames.
    return !hasBefore || !hasAfter || waited * 3 < CalcTimeDiff(before, after);
}

// The checks of a ranged insert or overwrite: the index and the scene
// entries from first to last that hold data. A code other than kGoOn
// answers the call (0 when there is nothing to do).
constexpr std::int32_t kGoOn = 1;
struct Ranged {
    std::int32_t code = kGoOn;
    unsigned at = 0;
    std::vector<std::uint16_t> scenes;
};
Ranged ranged(const List& list, unsigned short index, unsigned short first, unsigned short last)
{
    Ranged r;
    if (!list.ok()) {
        r.code = MemResult::kNotAvailable;
        return r;
    }
    r.at = resolve(list, index);
    // An index at or past kMax is refused, but one past the count is accepted and later clamped or
    // appended.
    if (r.at >= kMax)
        r.code = MemResult::kOutOfRange;
    else if (first <= last)
        r.scenes = scenesWithData(list, first, last);
    // A first above last gives no scenes and so kOk, with nothing written.
    if (r.code == kGoOn && r.scenes.empty())
        r.code = MemResult::kOk;
    return r;
}

struct InsideAppend {
    InsideAppend() { gInsideEventAppendCore = 1; }
    ~InsideAppend() { gInsideEventAppendCore = 0; }
    InsideAppend(const InsideAppend&) = delete;
    InsideAppend& operator=(const InsideAppend&) = delete;
};

} // namespace

long CalcTimeDiff(unsigned long a, unsigned long b)
{
    // The frames from a to b, negative when b is earlier.
    return framesOf(static_cast<std::uint32_t>(b)) - framesOf(static_cast<std::uint32_t>(a));
}

std::int32_t CheckTimeCodeRange(const EventListRecord* r)
{
    // Frames run 0 to 29, matching the 30 per second of framesOf.
    if (r->hours > 23 || r->minutes > 59 || r->seconds > 59 || r->frames > 29)
        return MemResult::kOutOfRange;
    return MemResult::kOk;
}

unsigned GetTCInsertPosition(CElement** elements, const EventListRecord* record, bool* same)
{
    *same = false;
    const List list(elements);
    // Without the list 0 is returned with same false.
    if (!list.ok())
        return 0;
    const unsigned n = list.count();
    const long time = framesOf(wordOf(*record));
    // A time-code record goes before the first later time-code event, after any waits or
    // scene-only events between: with TC 100, wait, TC 300, a TC 200 lands at 2. An equal time
    // returns that event's index with same set; past every event it is the count.
    unsigned p = 0;
    for (unsigned i = 0; i < n; ++i) {
        const std::uint32_t word = list.event(i).word;
        if (typeOf(word) == EventList::kTimeCode) {
            const long t = framesOf(word);
            if (t == time) {
                *same = true;
                return i;
            }
            if (t > time)
                return i;
        }
        p = i + 1;
    }
    return p;
}

void SetupTCEventUndo(CElement** elements)
{
    const List list(elements);
    if (!list.ok())
        return;
    const unsigned n = list.count();
    // The previous undo count is read before the settings are overwritten, so the valid flags of a
    // longer earlier snapshot get cleared.
    const auto previous = static_cast<unsigned>(list.setting(kTCEventNumValid, kUndoChannel));
    for (std::uint32_t p = 0; p < list.m_setting->GetNumParams(); ++p)
        list.m_setting->SetIndParam(kUndoChannel, p, list.setting(p), kEdit);
    for (unsigned i = 0; i < std::max(n, std::min(previous, kMax)); ++i)
        list.m_valid->SetIndParam(kUndoBase + i, kTCEventValid, i < n ? 1 : 0, kEdit);
    for (unsigned i = 0; i < n; ++i) {
        const Event e = list.event(i);
        list.m_events->SetIndParam(kUndoBase + i, kTCEventTime, static_cast<std::int32_t>(e.word), kEdit);
        list.m_events->SetIndParam(kUndoBase + i, kTCEventSceneNumber, e.scene, kEdit);
    }
    // The undo channel holds 0, so restoring every setting in DoTCEventUndo also turns undo off
    // and a second undo is refused.
    list.setSetting(kTCEventCanUndo, 1);
    list.setSetting(kTCEventCanUndo, 0, kEdit, kUndoChannel);
}

void DoTCEventUndo(CElement** elements)
{
    const List list(elements);
    if (!list.ok())
        return;
    const unsigned n = list.count();
    for (std::uint32_t p = 0; p < list.m_setting->GetNumParams(); ++p)
        list.setSetting(p, list.setting(p, kUndoChannel));
    // Read after the settings are restored, this is the snapshot's count, while n is the count
    // being replaced; flags are set over the longer of the two.
    const unsigned kept = list.count();
    for (unsigned i = 0; i < std::max(n, kept); ++i)
        list.setValid(i, i < kept);
    // Events come back from the undo slots; the undo copy itself is left as it was.
    for (unsigned i = 0; i < kept; ++i) {
        const Event e = list.event(kUndoBase + i);
        list.m_events->SetIndParamAndDirty(i, kTCEventTime, static_cast<std::int32_t>(e.word), kEdit);
        list.m_events->SetIndParamAndDirty(i, kTCEventSceneNumber, e.scene, kEdit);
    }
}

std::int32_t mem_EventGet(CElement** elements, unsigned short index, EventListRecord* record, bool checkWait)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    *record = {};
    // The record is already zeroed, so any failure from here returns it empty.
    const unsigned i = resolve(list, index);
    if (i >= kMax)
        return MemResult::kOutOfRange;
    const unsigned n = list.count();
    // A slot past the count is kNotAvailable, unlike an index past kMax.
    if (i >= n)
        return MemResult::kNotAvailable;
    const Event e = list.event(i);
    switch (typeOf(e.word)) {
    case EventList::kTimeCode:
        record->hours = static_cast<std::uint8_t>(e.word >> 24);
        record->minutes = static_cast<std::uint8_t>(e.word >> 16);
        record->seconds = static_cast<std::uint8_t>(e.word >> 8);
        record->frames = static_cast<std::uint8_t>(e.word);
        record->time = e.word;
        break;
    case EventList::kWait:
        // Only the low 16 bits of the word are read as the wait.
        record->wait = static_cast<std::uint16_t>(e.word);
        // When checkWait is set and the waits since the earlier time-code event would not end
        // before the next one, the record returns kOk with type, wait and scene but valid left 0.
        if (checkWait && i != 0 && !waitEndsInTime(list, i, record->wait)) {
            record->type = EventList::kWait;
            record->scene = static_cast<std::uint16_t>(e.scene);
            return MemResult::kOk;
        }
        break;
    case EventList::kSceneOnly: break;
    // The unused type pattern returns kOk with an all-zero record.
    default: return MemResult::kOk;
    }
    record->type = typeOf(e.word);
    record->valid = 1;
    record->scene = static_cast<std::uint16_t>(e.scene);
    return MemResult::kOk;
}

std::int32_t mem_EventGetType(CElement** elements, unsigned short index, unsigned char* type)
{
    EventListRecord record{};
    const std::int32_t code = mem_EventGet(elements, index, &record, false);
    if (code != MemResult::kOk)
        return code;
    const List list(elements);
    // The index is resolved again after mem_EventGet succeeded, so it names an existing event.
    const std::uint8_t t = typeOf(list.event(resolve(list, index)).word);
    if (type && t <= EventList::kSceneOnly)
        *type = t;
    return MemResult::kOk;
}

std::int32_t mem_EventAppendCore(CElement** elements, unsigned short index, const EventListRecord* record)
{
    const List list(elements);
    if (!list.ok() || !record)
        return MemResult::kNotAvailable;
    const InsideAppend inside;
    const unsigned n = list.count();
    unsigned position = 0;
    bool same = false;
    switch (record->type) {
    case EventList::kWait:
    // Waits and scene-only events go at the index, or at the end when it is past the count.
    case EventList::kSceneOnly: position = std::min<unsigned>(index, n); break;
    case EventList::kTimeCode: position = GetTCInsertPosition(elements, record, &same); break;
    default: return MemResult::kOutOfRange;
    }
    const Event e{wordOf(*record), record->scene};
    // An equal time overwrites that event in place, keeping the count.
    if (same) {
        list.writeEvent(position, e);
        list.setSetting(kTCEventNow, static_cast<std::int32_t>(position));
        return kReplaced;
    }
    if (position >= kMax)
        return kFull; // a full list and the event at its end: nothing is stored
    // On a full list shiftUp drops the top event; the count stays kMax and kFull is returned after
    // the insert.
    list.shiftUp(position, n, 1);
    list.writeEvent(position, e);
    // Forced dirty, since the slot's flag may already be 1 when events moved up past it.
    list.m_valid->SetIndParamAndForceDirty(position, kTCEventValid, 1, kEdit);
    const unsigned grown = std::min(n + 1, kMax);
    list.setCount(grown);
    list.setValid(grown - 1, true);
    list.setSetting(kTCEventNow, static_cast<std::int32_t>(position));
    return n >= kMax ? kFull : MemResult::kOk;
}

std::int32_t mem_EventAppend(CElement** elements, unsigned short index, EventListRecord* record)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const unsigned i = resolve(list, index);
    if (i >= kMax)
        return MemResult::kOutOfRange;
    if (const std::int32_t code = validate(list, *record); code != MemResult::kOk)
        return code;
    // A full list takes only a time-code event that replaces one of the same time.
    if (list.count() >= kMax) {
        bool same = false;
        if (record->type != EventList::kTimeCode)
            return kFull;
        GetTCInsertPosition(elements, record, &same);
        if (!same)
            return kFull;
    }
    // The snapshot is taken only after every check passed, so a refused call leaves the previous
    // undo intact.
    SetupTCEventUndo(elements);
    return mem_EventAppendCore(elements, static_cast<unsigned short>(i), record);
}

std::int32_t mem_EventModifyCore(CElement** elements, unsigned short index, const EventListRecord* record)
{
    const List list(elements);
    if (!list.ok() || !record)
        return MemResult::kNotAvailable;
    const Event changed{wordOf(*record), record->scene};
    const auto setNow = [&list](unsigned i) { list.setSetting(kTCEventNow, static_cast<std::int32_t>(i)); };
    // Waits and scene-only events are rewritten where they stand.
    if (record->type != EventList::kTimeCode) {
        list.writeEvent(index, changed);
        setNow(index);
        return MemResult::kOk;
    }
    // The event moves together with the waits that follow it.
    const unsigned n = list.count();
    unsigned k = 1;
    // k counts the event and the waits directly after it: TC, wait, wait, scene-only gives 3.
    while (index + k < n && typeOf(list.event(index + k).word) == EventList::kWait)
        ++k;
    bool same = false;
    // The position is looked up in the list that still holds the old event.
    const unsigned p = GetTCInsertPosition(elements, record, &same);
    if (p == index) {
        list.writeEvent(index, changed);
        setNow(index);
        return MemResult::kOk;
    }
    if (index < p) {
        // Later: the events between move down past the block.
        std::vector<Event> run = list.read(index, p);
        // The rotation moves the block behind the events it passes: index 1, k 2, p 5 turns A W B
        // C into B C A W, and slot p - k - index = 2 is the old event, now replaced.
        std::rotate(run.begin(), run.begin() + k, run.end());
        run[p - k - index] = changed;
        list.write(index, run);
        setNow(p - k);
        if (same) {
            // The event of equal time is still at p, right after the moved block, and is removed.
            mem_EventDeleteCore(elements, static_cast<unsigned short>(p));
            return kReplaced;
        }
        return MemResult::kOk;
    }
    // Earlier.
    if (same) {
        // Only the time-code event leaves its old place; the waits that followed it stay in the
        // list where they were.
        list.writeEvent(p, changed);
        mem_EventDeleteCore(elements, index);
        setNow(p);
        return kReplaced;
    }
    std::vector<Event> run = list.read(p, index + k);
    // Here the block moves to the front: p 1, index 3, k 2 turns X Y A W into A W X Y before slot
    // 0 is replaced.
    std::rotate(run.begin(), run.begin() + (index - p), run.end());
    run[0] = changed;
    list.write(p, run);
    setNow(p);
    return MemResult::kOk;
}

std::int32_t mem_EventModify(CElement** elements, unsigned short index, EventListRecord* record)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    if (!record)
        return MemResult::kOutOfRange;
    const unsigned i = resolve(list, index);
    if (i >= kMax || i >= list.count())
        return MemResult::kOutOfRange;
    if (const std::int32_t code = validate(list, *record); code != MemResult::kOk)
        return code;
    SetupTCEventUndo(elements);
    return mem_EventModifyCore(elements, static_cast<unsigned short>(i), record);
}

std::int32_t mem_EventDeleteCore(CElement** elements, unsigned short index)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    const unsigned n = list.count();
    // An index past the count is ignored and still reports kOk.
    if (index >= n)
        return MemResult::kOk;
    for (unsigned i = index + 1u; i < n; ++i)
        list.writeEvent(i - 1, list.event(i));
    // The now, last and next settings are left as they were; mem_EventRecall checks them against
    // the count.
    list.setCount(n - 1);
    list.setValid(n - 1, false);
    return MemResult::kOk;
}

std::int32_t mem_EventDelete(CElement** elements, unsigned short index)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    const unsigned i = resolve(list, index);
    if (i >= kMax || i >= list.count())
        return MemResult::kOutOfRange;
    SetupTCEventUndo(elements);
    return mem_EventDeleteCore(elements, static_cast<unsigned short>(i));
}

std::int32_t mem_EventMove(CElement** elements, unsigned short index, bool up)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    const unsigned i = resolve(list, index);
    const unsigned n = list.count();
    // An index equal to the count is kNotAvailable below rather than kOutOfRange.
    if (i >= kMax || i > n)
        return MemResult::kOutOfRange;
    if (i >= n || (up && i == 0) || (!up && i + 1 == n))
        return MemResult::kNotAvailable;
    if (typeOf(list.event(i).word) == EventList::kTimeCode)
        return MemResult::kNotAvailable; // time-code events keep their time order
    SetupTCEventUndo(elements);
    // The two events swap and the current index follows the moved one.
    const unsigned other = up ? i - 1 : i + 1;
    const Event moved = list.event(i);
    list.writeEvent(i, list.event(other));
    list.writeEvent(other, moved);
    list.setSetting(kTCEventNow, static_cast<std::int32_t>(other));
    return MemResult::kOk;
}

std::int32_t mem_EventAllDelete(CElement** elements)
{
    const List list(elements);
    // An empty list is refused before any undo snapshot.
    if (!list.ok() || list.count() == 0)
        return MemResult::kNotAvailable;
    SetupTCEventUndo(elements);
    list.setSetting(kTCEventNow, 0);
    list.setSetting(kTCEventLast, kNone);
    list.setCount(0);
    // Every slot's flag is cleared, not just those below the old count.
    for (unsigned i = 0; i < kMax; ++i)
        list.setValid(i, false);
    return MemResult::kOk;
}

std::int32_t mem_EventRangedInsert(CElement** elements, unsigned short index, unsigned short first,
                                   unsigned short last)
{
    const List list(elements);
    const Ranged r = ranged(list, index, first, last);
    if (r.code != kGoOn)
        return r.code;
    const std::vector<std::uint16_t>& scenes = r.scenes;
    const auto m = static_cast<unsigned>(scenes.size());
    const unsigned n = list.count();
    unsigned at = r.at;
    if (n + m > kMax)
        return kFull; // nothing inserted, no event pushed out
    SetupTCEventUndo(elements);
    // An index past the count inserts at the end.
    at = std::min(at, n);
    // With n 3, at 1 and scenes 4 and 7, events 1 and 2 move to 3 and 4, slots 1 and 2 name scenes
    // 5 and 8, the count becomes 5 and the current index 2.
    list.shiftUp(at, n, m);
    for (unsigned j = 0; j < m; ++j)
        list.writeEvent(at + j, {kSceneOnlyWord, scenes[j] + 1});
    for (unsigned i = n; i < n + m; ++i)
        list.setValid(i, true);
    list.setCount(n + m);
    list.setSetting(kTCEventNow, static_cast<std::int32_t>(at + m - 1));
    return MemResult::kOk;
}

std::int32_t mem_EventRangedOverwrite(CElement** elements, unsigned short index, unsigned short first,
                                      unsigned short last)
{
    const List list(elements);
    const Ranged r = ranged(list, index, first, last);
    if (r.code != kGoOn)
        return r.code;
    const std::vector<std::uint16_t>& scenes = r.scenes;
    const unsigned n = list.count();
    unsigned at = r.at;
    const auto m = static_cast<unsigned>(scenes.size());
    // existing counts the scenes that land on present events: n 5, at 3 and four scenes give 2, so
    // two events are appended and the list needs 7 slots.
    const unsigned existing = at < n ? std::min(m, n - at) : 0;
    if (n + (m - existing) > kMax)
        return kFull; // the scenes past the end do not all fit
    SetupTCEventUndo(elements);
    std::int32_t result = MemResult::kOk;
    for (const std::uint16_t s : scenes) {
        // count() is read afresh since each append grows the list.
        if (at < list.count()) {
            // The event keeps its type and time.
            list.writeEvent(at, {list.event(at).word, s + 1});
            list.setSetting(kTCEventNow, static_cast<std::int32_t>(at));
        } else {
            EventListRecord record{};
            record.type = EventList::kSceneOnly;
            record.scene = static_cast<std::uint16_t>(s + 1);
            // Appending at the count places the scene-only event at the end, and
            // mem_EventAppendCore sets the current index there.
            if (mem_EventAppendCore(elements, static_cast<unsigned short>(at), &record) == kReplaced)
                result = kReplaced;
        }
        ++at;
    }
    return result;
}

std::int32_t mem_EventRecall(CElement** elements, unsigned short index, bool automatic)
{
    const List list(elements);
    if (!list.ok())
        return MemResult::kNotAvailable;
    // Mode 0 refuses every recall; mode 2 recalls always and mode 1 only when automatic is false,
    // and in every other case only the current index moves.
    const std::int32_t mode = list.mode();
    if (mode == 0)
        return MemResult::kNotAvailable;
    const unsigned n = list.count();
    std::int32_t i = 0;
    if (index == EventList::kPrevious) {
        const std::int32_t next = list.setting(kTCEventNext), lastRecalled = list.setting(kTCEventLast);
        if (n == 0)
            return MemResult::kOutOfRange;
        // next is last + 1 after a recall, so the event before the last one is next - 2: last 4,
        // next 5 gives 3.
        if (next != kNone) {
            if (next <= 1)
                return MemResult::kOutOfRange;
            i = next - 2;
        } else {
            // After the final event next is kNone, so previous steps back from last instead: last
            // 9 gives 8.
            if (lastRecalled == kNone || lastRecalled == 0)
                return MemResult::kOutOfRange;
            i = lastRecalled - 1;
        }
    } else if (index == EventList::kNext) {
        if (n == 0)
            return MemResult::kOutOfRange;
        i = list.setting(kTCEventNext);
        if (i == kNone)
            return MemResult::kOutOfRange;
    } else if (index == EventList::kCurrent) {
        i = list.setting(kTCEventNow);
        if (!list.valid(static_cast<unsigned>(i)))
            return MemResult::kNotAvailable;
    } else {
        i = index;
    }
    // A stale next or last event left behind by deletes names no event.
    if (i < 0 || static_cast<unsigned>(i) >= n)
        return MemResult::kOutOfRange;

    std::int32_t result = MemResult::kOk;
    if (mode == 2 || (mode == 1 && !automatic)) {
        // Scene 0 names no entry, so only the indexes move.
        const std::int32_t scene = list.event(static_cast<unsigned>(i)).scene;
        if (scene != 0) {
            if (CLibraryBase* scenes = list.scenes())
                result = scenes->Recall(0, 0, static_cast<std::uint16_t>(kByEntryNumber + (scene - 1)), kRecallFlags,
                                        false, true);
            else
                result = MemResult::kNotAvailable;
        }
        // Last and next change whenever a recall was attempted, even if it failed.
        list.setSetting(kTCEventLast, i, kRecallFlags);
        // Recalling the final event leaves next at kNone.
        list.setSetting(kTCEventNext, static_cast<unsigned>(i) + 1 == n ? kNone : i + 1, kRecallFlags);
    }
    list.setSetting(kTCEventNow, i, kRecallFlags);
    return result;
}

std::int32_t mem_EventUndo(CElement** elements)
{
    const List list(elements);
    // Undo is refused unless CanUndo is set, which SetupTCEventUndo sets and DoTCEventUndo clears.
    if (!list.ok() || list.setting(kTCEventCanUndo) == 0)
        return MemResult::kNotAvailable;
    DoTCEventUndo(elements);
    return MemResult::kOk;
}
