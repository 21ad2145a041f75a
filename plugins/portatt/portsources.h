#pragma once
// The sources of the patchable output ports: the 2TR digital outputs, the
// OMNI outputs and the slot outputs. The console keeps a port's source in two
// parameters: the input side holds the sources that come from input
// channels (direct and insert outputs), the output side every other source;
// the port's source is the input side when that holds one, else the output
// side. A window shows both through one pop-up and one name label; the
// routines here are the one place where a choice is written to the right
// side and a change of either side comes back to the pop-up and the label.
//
// GUI thread only.

#include "parambind/imemapi.h"

#include <QHash>
#include <QPointer>

class CPopup;
class QLabel;
class TNameObserver;

namespace OutputPortAttHelpers {

// The two source elements of a kind of port, and the side that choosing "no
// source" clears when it holds a source (else the other side is written).
// The 2TR and slot outputs clear their input side first, the OMNI outputs
// their output side; the memory clears the twin side of every source write,
// so both sides end at 0 either way.
struct TSourcePair {
    short inputSide;
    short outputSide;
    short clearedFirst;
};

inline constexpr TSourcePair k2trSources {131, 139, 131};  // kPatchInD2trSrc, kPatchOutD2trSrc
inline constexpr TSourcePair kOmniSources {127, 135, 135}; // kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc
inline constexpr TSourcePair kSlotSources {128, 136, 128}; // kPatchInSlotOutSrc, kPatchOutSlotOutSrc

// One port: its pair, and the parameter and channel of both its source
// parameters (a 2TR or OMNI output is parameter 0 of its channel; slot s's
// port p is parameter p of channel s).
struct TSourcePort {
    const TSourcePair* pair;
    short parameter;
    short channel;
};

// Gives a port's pop-up its list: the sources of the memory's table afresh,
// without the cue outputs (which no port of the window takes), without the
// direct outputs of the input channels for a port that takes none (the OMNI
// outputs), grouped by the blocks of sources.
void setSourceList(CPopup& popup, bool directOuts);

int inputSide(IMemAPI& api, const TSourcePort& port);
int outputSide(IMemAPI& api, const TSourcePort& port);
// The input side when it holds a source, else the output side.
int currentSource(IMemAPI& api, const TSourcePort& port);

// The element a chosen source is written to: the input side for an input
// channel's output, the output side for any other source; for no source,
// the side the pair clears first when that side holds a source, else the
// other one.
short targetElement(IMemAPI& api, const TSourcePort& port, int value);

// A source chosen in the port's pop-up (by the user, or by the window itself
// when it shows a source): the pop-up's address takes the target element,
// and the value is written there with all dirty flags and sent to the
// console. When the memory refuses the write, answers true with the element
// and the value it still holds, to be handled as a change; else false.
struct TRefusal {
    short element = -1;
    int stored = 0;
};
bool chooseSource(IMemAPI& api, CPopup& popup, const TSourcePort& port, int value, TRefusal& refusal);

// What a change of one side to the value means for the port: whether its
// name label takes the value's name (when the port has no source left, when
// the value is a source, or when the changed side is the one that counts),
// so that clearing one side leaves the name alone while the other side still
// holds a source; and the source its pop-up shows.
struct TSourceChange {
    bool renewName = false;
    int shown = 0;
};
TSourceChange sourceChange(IMemAPI& api, const TSourcePort& port, int element, int value);

// The name labels of a window or page: each label shows the short name of
// the source its port has, through at most one name observer, which is a
// child of the label.
class SourceNameLabels {
public:
    SourceNameLabels() = default;
    SourceNameLabels(const SourceNameLabels&) = delete;
    SourceNameLabels& operator=(const SourceNameLabels&) = delete;

    // The label shows the short name of the source value: green for an
    // input channel's output, (255, 165, 165) for any other source, through
    // a new observer that replaces the label's previous one. A source without
    // a name empties the label and leaves it without observer (the colour
    // stays).
    void show(IMemAPI& api, int value, QLabel* label);
    // The label's observer, or null.
    TNameObserver* observer(QLabel* label) const;
    // Deletes every observer made here.
    void clear();

private:
    void drop(QLabel* label);

    QHash<QLabel*, QPointer<TNameObserver>> m_observers;
};

} // namespace OutputPortAttHelpers
