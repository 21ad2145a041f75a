#pragma once
// The time-code event list: up to 1000 scene-recall events kept in the setup
// elements (list switch, list state with its undo copy, validity flags and
// the events with their undo copy). An event recalls a scene at a time code,
// after a wait, or only when it is stepped to. Time-code events stay in time
// order; every changing operation first keeps a one-level undo copy.
//
// The operations are free functions over the element array; they take no
// lock (the caller holds the memory's lock). Index arguments take 0xFFFF for
// the current event. Results: 0, -1 out of range or an invalid record, -3 not
// available, -20 an event of the same time was replaced, -21 the list is full.

#include <cstdint>

class CElement;

// One event as a caller sees it.
struct EventListRecord {
    std::uint8_t hours;
    std::uint8_t minutes;
    std::uint8_t seconds;
    std::uint8_t frames;
    std::uint32_t time;  // the stored word of a time-code event
    std::uint16_t wait;  // tenths of a second
    std::uint8_t type;   // 0 time code, 1 wait, 2 scene only
    std::uint8_t valid;
    std::uint16_t scene; // scene entry + 1, 0 none
};

namespace EventList {
inline constexpr unsigned kMaxEvents = 1000;
inline constexpr unsigned short kCurrent = 0xFFFF;  // the current event
inline constexpr unsigned short kNext = 0x1000;     // recall: the next event
inline constexpr unsigned short kPrevious = 0x2000; // recall: the previous event
inline constexpr std::uint8_t kTimeCode = 0, kWait = 1, kSceneOnly = 2;
} // namespace EventList

// 1 while mem_EventAppendCore runs.
extern std::uint32_t gInsideEventAppendCore;

// Reads an event. With checkWait, a wait event between two time-code events
// is valid only when it, with the waits before it since the earlier
// time-code event, ends before the later one.
std::int32_t mem_EventGet(CElement** elements, unsigned short index, EventListRecord* record, bool checkWait);
std::int32_t mem_EventGetType(CElement** elements, unsigned short index, unsigned char* type);
// Adds an event: a time-code event at its place in time order (replacing one
// of the same time, -20), a wait or scene-only event at index (the end when
// past it). A full list is refused with -21 and left as it is.
std::int32_t mem_EventAppend(CElement** elements, unsigned short index, EventListRecord* record);
// Changes an event; a time-code event moves with the waits that follow it to
// its new place in time order.
std::int32_t mem_EventModify(CElement** elements, unsigned short index, EventListRecord* record);
std::int32_t mem_EventDelete(CElement** elements, unsigned short index);
// Swaps a wait or scene-only event with its neighbour above (up) or below.
std::int32_t mem_EventMove(CElement** elements, unsigned short index, bool up);
std::int32_t mem_EventAllDelete(CElement** elements);
// Inserts a scene-only event at index for every scene entry from first to
// last that holds data; -21 and nothing inserted when they do not all fit.
std::int32_t mem_EventRangedInsert(CElement** elements, unsigned short index, unsigned short first,
                                   unsigned short last);
// Gives the events from index on the scene entries from first to last that
// hold data, adding scene-only events past the end of the list.
std::int32_t mem_EventRangedOverwrite(CElement** elements, unsigned short index, unsigned short first,
                                      unsigned short last);
// Makes an event the current one and, as the list switch says, recalls its
// scene: always (switch 2), or on request only (switch 1, automatic false).
std::int32_t mem_EventRecall(CElement** elements, unsigned short index, bool automatic);
std::int32_t mem_EventUndo(CElement** elements);

// Frames from a to b (30 frames a second), signed.
long CalcTimeDiff(unsigned long a, unsigned long b);
std::int32_t CheckTimeCodeRange(const EventListRecord* record);
// Where a time-code record goes: before the first later time-code event,
// after the waits and scene-only events before it; same tells of an event of
// equal time at the answer.
unsigned GetTCInsertPosition(CElement** elements, const EventListRecord* record, bool* same);
void SetupTCEventUndo(CElement** elements);
void DoTCEventUndo(CElement** elements);
// The unchecked cores: no validation and no undo copy.
std::int32_t mem_EventAppendCore(CElement** elements, unsigned short index, const EventListRecord* record);
std::int32_t mem_EventModifyCore(CElement** elements, unsigned short index, const EventListRecord* record);
std::int32_t mem_EventDeleteCore(CElement** elements, unsigned short index);
