// The cue: which kinds of cue may be on together, the last-cue mode, the
// four-deep stack that keeps the cues of a kind interrupted by a more urgent
// kind and brings them back, the cue indicators and the cue-to-selection link.
//
// Cue kinds: 1 key-in, effect and external (exclusive among themselves), 2
// inputs, 3 DCA groups, 4 outputs; 0 no cue. A lower kind interrupts a higher one.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_shared.h"

using namespace relaccess;
using namespace relid;

namespace {

// One row of the cue table: the cue element, its pair element (0: none), its
// stack element (0: none), its kind, the fader whose opening releases the
// cue (0: none) and its cue indicator.
struct CueRow {
    std::uint32_t cue;
    std::uint32_t pair;
    std::uint32_t stack;
    std::int32_t kind;
    std::uint32_t fader;
    std::uint32_t indicator;
};
constexpr CueRow kCueTable[] = {
    {kSetupCueInput, kInputPair, kSetupCueStackInput, 2, kInputFader, 2},
    {kSetupCueDCA, 0, kSetupCueStackDCA, 3, kDCAFader, 6},
    {kSetupCueMix, kMixPair, kSetupCueStackMix, 4, kMixFader, 3},
    {kSetupCueMatrix, kMatrixPair, kSetupCueStackMatrix, 4, kMatrixFader, 4},
    {kSetupCueStereo, kStereoPair, kSetupCueStackStereo, 4, kStereoFader, 5},
    {kSetupCueKeyIn, kInputGatePair, 0, 1, 0, 7},
    {kSetupCueEffect, 0, 0, 1, 0, 8},
    {kSetupCueExternal, 0, 0, 1, 0, 9},
};

// Every cue element has one channel per machine of a cascade after its regular channels.
constexpr std::uint32_t kMachineChannels = 4;
constexpr std::uint32_t kStackDepth = 4;
constexpr std::uint32_t kDCAChannels = 8;
constexpr std::uint32_t kMachineCueMark = 0x40; // dirty set of the cascade's cue state
constexpr std::int32_t kFirstCascadeType = 2;
// The first selected-channel number of each kind of cued channel.
constexpr std::int32_t kSelectedBase[] = {0, 64, 88, 96}; // inputs, mixes, matrices, stereo

const CueRow* rowOf(std::uint32_t cueElement)
{
    for (const CueRow& row : kCueTable)
        if (row.cue == cueElement)
            return &row;
    return nullptr;
}

class Cue {
public:
    Cue(CElement** elements, unsigned long flags) : m_elements(elements), m_flags(flags) {}

    std::int32_t setup(std::uint32_t p) const { return stored(m_elements, kSetupCue, 0, p); }
    bool lastCue() const { return setup(kCueLast) == 1; }
    bool on(std::uint32_t e, std::uint32_t c) const { return stored(m_elements, e, c, kCueOn) == 1; }
    void put(std::uint32_t e, std::uint32_t c, std::int32_t v, unsigned long flags) const
    {
        relatedStore(m_elements, e, c, kCueOn, v, flags);
    }
    void put(std::uint32_t e, std::uint32_t c, std::int32_t v) const { put(e, c, v, m_flags); }
    std::uint32_t count(std::uint32_t e) const { return channels(m_elements, e); }
    std::uint32_t regular(std::uint32_t e) const
    {
        const std::uint32_t n = count(e);
        return n > kMachineChannels ? n - kMachineChannels : 0;
    }
    bool anyOn(std::uint32_t e, std::uint32_t first, std::uint32_t end) const
    {
        for (std::uint32_t c = first; c < end; ++c)
            if (on(e, c))
                return true;
        return false;
    }
    bool cascade() const { return stored(m_elements, kSetupDIOCascade, 0, kDIOCascadeType) >= kFirstCascadeType; }
    // This console's machine channel of an exclusive cue element: the first
    // after the regular channels (the memory is machine 0).
    std::uint32_t machineChannel(std::uint32_t e) const { return regular(e); }
    // The pair switch of a regular channel, from the non-preview image.
    bool pairedNow(const CueRow& row, std::uint32_t c) const
    {
        const CElement* pair = row.pair ? element(m_elements, row.pair) : nullptr;
        return pair && c < regular(row.cue) && (c ^ 1) < regular(row.cue)
               && pair->GetIndCurrentParam(c, kPair, false) != 0;
    }

    // Runs fn(row, channel, flags) for every switch of every element of a
    // kind, with the memory marked as recalling and the write's flags without
    // the cascade's cue mark.
    template <typename Fn>
    void eachSwitchOfKind(std::int32_t kind, Fn fn) const
    {
        auto recalling = recallingScope(m_elements, true);
        const unsigned long flags = m_flags & ~static_cast<unsigned long>(kMachineCueMark);
        for (const CueRow& row : kCueTable)
            if (row.kind == kind)
                for (std::uint32_t c = 0; c < count(row.cue); ++c)
                    fn(row, c, flags);
    }
    // Switches of every element of a kind off, or into and out of their stack elements.
    void clearOn(std::int32_t kind) const;
    void copyOn(std::int32_t kind, bool restore) const;
    void push() const;
    std::int32_t pop() const;
    void clearStack() const;
    void clearAll() const;

    void lastCueRule(const ElemParamRec* rec) const;
    std::int32_t checkActiveChange(const ElemParamRec* rec, std::int32_t kind) const;
    void stackRule(const ElemParamRec* rec, std::int32_t kind) const;
    void selectionLink(ElemParamRec* rec) const;
    void indicators(const ElemParamRec* rec) const;
    void sequence(ElemParamRec* rec) const;
    void switchAllOff(std::uint32_t e) const
    {
        for (std::uint32_t c = 0; c < count(e); ++c)
            if (on(e, c))
                put(e, c, 0);
    }
    // The end of an exclusive cue (key-in, effect, external): switched off,
    // every switch of its element goes off; switched on, the other two
    // exclusive elements go off and, in a cascade, this machine's channel of
    // the element comes on.
    void exclusive(std::uint32_t own, const ElemParamRec* rec) const
    {
        if (rec->value == 0) {
            switchAllOff(own);
            return;
        }
        for (std::uint32_t e : {kSetupCueKeyIn, kSetupCueEffect, kSetupCueExternal})
            if (e != own)
                switchAllOff(e);
        if (cascade())
            put(own, machineChannel(own), 1);
    }

    CElement** m_elements;
    unsigned long m_flags;
};

void Cue::clearOn(std::int32_t kind) const
{
    eachSwitchOfKind(kind, [this](const CueRow& row, std::uint32_t c, unsigned long flags) {
        put(row.cue, c, 0, flags);
        if (row.stack)
            put(row.stack, c, 0, flags);
    });
}

void Cue::copyOn(std::int32_t kind, bool restore) const
{
    eachSwitchOfKind(kind, [this, restore](const CueRow& row, std::uint32_t c, unsigned long flags) {
        if (restore) {
            if (row.stack)
                put(row.cue, c, stored(m_elements, row.stack, c, kCueOn), flags);
            return;
        }
        if (row.stack)
            put(row.stack, c, stored(m_elements, row.cue, c, kCueOn), flags);
        put(row.cue, c, 0, flags);
    });
}

// The stack writes carry no dirty flags.
void Cue::push() const
{
    for (std::uint32_t c = kStackDepth - 1; c > 0; --c)
        relatedStore(m_elements, kSetupCueStack, c, kCueOn, stored(m_elements, kSetupCueStack, c - 1, kCueOn), 0);
    relatedStore(m_elements, kSetupCueStack, 0, kCueOn, setup(kCueActive), 0);
}

std::int32_t Cue::pop() const
{
    const std::int32_t top = stored(m_elements, kSetupCueStack, 0, kCueOn);
    for (std::uint32_t c = 0; c + 1 < kStackDepth; ++c)
        relatedStore(m_elements, kSetupCueStack, c, kCueOn, stored(m_elements, kSetupCueStack, c + 1, kCueOn), 0);
    relatedStore(m_elements, kSetupCueStack, kStackDepth - 1, kCueOn, 0, 0);
    return top;
}

void Cue::clearStack() const
{
    for (std::uint32_t c = 0; c < kStackDepth; ++c)
        relatedStore(m_elements, kSetupCueStack, c, kCueOn, 0, 0);
}

void Cue::clearAll() const
{
    for (const CueRow& row : kCueTable)
        for (std::uint32_t c = 0; c < count(row.cue); ++c)
            put(row.cue, c, 0);
    clearStack();
    relatedStore(m_elements, kSetupCue, 0, kCueActive, 0, m_flags);
    SetActiveOnAll(m_elements, m_flags);
    for (std::uint32_t i = kIndicatorCueFirst; i <= kIndicatorCueLast; ++i)
        fullWrite(m_elements, kBackupIndicator, i, 0, 0, m_flags);
}

void Cue::lastCueRule(const ElemParamRec* rec) const
{
    if (!lastCue())
        return;
    const CueRow* own = rowOf(rec->element);
    const bool partnerTakes = own && pairedNow(*own, rec->channel);
    for (const CueRow& row : kCueTable) {
        for (std::uint32_t c = 0; c < count(row.cue); ++c) {
            if (row.cue == rec->element && c == rec->channel)
                continue;
            if (row.cue == rec->element && partnerTakes && c == (rec->channel ^ 1))
                put(row.cue, c, rec->value);
            else
                put(row.cue, c, 0);
        }
    }
}

std::int32_t Cue::checkActiveChange(const ElemParamRec* rec, std::int32_t kind) const
{
    const std::int32_t active = setup(kCueActive);
    if (rec->value == 1) {
        std::int32_t result = 0;
        if (!lastCue()) {
            if (active != 0 && kind < active) {
                copyOn(active, false);
                push();
                result = 1;
            } else if (kind > active) {
                clearOn(active);
                for (std::uint32_t i = 0; i + 1 < kStackDepth; ++i) {
                    const std::int32_t top = stored(m_elements, kSetupCueStack, 0, kCueOn);
                    if (top == 0 || kind < top)
                        break;
                    pop();
                    if (top == kind)
                        break;
                }
            }
        }
        relatedStore(m_elements, kSetupCue, 0, kCueActive, kind, m_flags);
        return result;
    }

    // A cue switched off: the kind stays while another of its cues is on (a
    // pair counts once, by its odd channel). The switch being written still counts.
    std::uint32_t on = 0;
    for (const CueRow& row : kCueTable) {
        if (row.kind != kind)
            continue;
        for (std::uint32_t c = 0; c < count(row.cue); ++c) {
            if (!this->on(row.cue, c))
                continue;
            if (pairedNow(row, c) && (c & 1) == 0)
                continue;
            ++on;
        }
    }
    if (on > 1)
        return 0;
    if (lastCue()) {
        relatedStore(m_elements, kSetupCue, 0, kCueActive, 0, m_flags);
        return 0;
    }
    const std::int32_t popped = pop();
    if (popped > active)
        copyOn(popped, true);
    relatedStore(m_elements, kSetupCue, 0, kCueActive, popped, m_flags);
    return -1;
}

void Cue::stackRule(const ElemParamRec* rec, std::int32_t kind) const
{
    if (checkActiveChange(rec, kind) != -1)
        return;
    const std::int32_t restored = setup(kCueActive);
    const CElement* dcaFader = element(m_elements, kDCAFader);
    const bool preview = dcaFader && dcaFader->IsPreviewState();
    if (preview || lastCue() || restored < 2)
        return;
    // Opening a fader releases its cue: the restored cues of open faders end.
    if (setup(kFaderCueRelease) == 1) {
        for (const CueRow& row : kCueTable) {
            if (row.kind != restored || row.fader == 0)
                continue;
            const CElement* fader = element(m_elements, row.fader);
            for (std::uint32_t c = 0; c < regular(row.cue); ++c) {
                if (!fader || fader->GetIndParamCore(c, kFader, kPreviewStateAuto) == fader->GetIndParamMin(kFader, c)
                    || !on(row.cue, c))
                    continue;
                runRelated(m_elements, row.cue, c, kCueOn, 0, m_flags);
                mark(m_elements, row.cue, c, kCueOn, kMachineCueMark);
            }
        }
    }
    // A restored pair is whole again.
    if (restored == 2 || restored == 4) {
        for (const CueRow& row : kCueTable) {
            if (row.kind != restored || row.pair == 0)
                continue;
            for (std::uint32_t c = 0; c < regular(row.cue); ++c) {
                if (!pairedNow(row, c) || !on(row.cue, c) || on(row.cue, c ^ 1))
                    continue;
                runRelated(m_elements, row.cue, c ^ 1, kCueOn, 1, m_flags);
                put(row.cue, c ^ 1, 1);
            }
        }
    }
}

void Cue::selectionLink(ElemParamRec* rec) const
{
    const CueRow* row = rowOf(rec->element);
    const std::uint32_t c = rec->channel;
    if (!row || c >= regular(rec->element))
        return;
    if (rec->value == 1 && setup(kCueSelLink) == 1) {
        const std::int32_t selected = kSelectedBase[rec->element - kSetupCueInput] + static_cast<std::int32_t>(c);
        fullWrite(m_elements, kBackupKeySelect, 0, kKeySelectSelCh, selected, m_flags);
        if (rec->element == kSetupCueInput && on(kSetupCueKeyIn, c))
            fullWrite(m_elements, kSetupCueKeyIn, c, kCueOn, 0, m_flags);
    }
    PairJobCurrent(m_elements, rec, m_flags, row->pair, kPair);
}

void Cue::indicators(const ElemParamRec* rec) const
{
    // The indicators of the active kind: a cue just switched on lights its
    // own; otherwise each element of the kind lights while any of its cues is
    // on (of the DCA cues only the eight groups; a global solo lights it too).
    std::int32_t lit[kIndicatorCueLast + 1] = {};
    const std::int32_t active = setup(kCueActive);
    const CueRow* own = rowOf(rec->element);
    if (rec->value == 1 && own && own->kind == active) {
        lit[own->indicator] = 1;
    } else {
        for (const CueRow& row : kCueTable)
            if (row.kind == active)
                lit[row.indicator] = anyOn(row.cue, 0, row.cue == kSetupCueDCA ? kDCAChannels : count(row.cue));
        if (active == 3 && stored(m_elements, kSetupDIOCascade, 0, kDIOCascadeType) <= 1
            && stored(m_elements, kBackupSolo, 0, kSoloGlobal) != 0)
            lit[6] = 1;
    }
    for (std::uint32_t i = kIndicatorCueFirst; i <= kIndicatorCueLast; ++i)
        SetRelatedParamForBackupIndicator(m_elements, i, lit[i], m_flags);
}

// The common sequence of every cue switch.
void Cue::sequence(ElemParamRec* rec) const
{
    const CueRow* row = rowOf(rec->element);
    if (!row)
        return;
    lastCueRule(rec);
    stackRule(rec, row->kind);
    if (rec->element >= kSetupCueInput && rec->element <= kSetupCueStereo)
        selectionLink(rec);
    else if (rec->element == kSetupCueDCA && rec->channel >= kDCAChannels)
        mark(m_elements, kSetupCueDCA, rec->channel, kCueOn, kMachineCueMark);
    else if (rec->element == kSetupCueKeyIn)
        PairJobCurrent(m_elements, rec, m_flags, kInputGatePair, kPair);
    put(rec->element, rec->channel, rec->value);
    SetActiveOnAll(m_elements, m_flags);
    indicators(rec);
}

} // namespace

void ClearCueAll(CElement** elements, unsigned long flags)
{
    Cue(elements, flags).clearAll();
}

std::int32_t SetupCueOnProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    Cue(elements, flags).sequence(rec);
    return 1;
}

std::int32_t SetupCueKeyInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const Cue cue(elements, flags);
    cue.sequence(rec);
    if (rec->value == 1) {
        // One input's key-in (and its gate pair partner's); the machine channels off.
        const std::uint32_t c = rec->channel;
        const bool gatePair = stored(elements, kInputGatePair, c, kPair) != 0;
        for (std::uint32_t i = 0; i < cue.count(kSetupCueKeyIn); ++i)
            if (i != c && !(gatePair && i == (c ^ 1) && i < cue.regular(kSetupCueKeyIn)))
                cue.put(kSetupCueKeyIn, i, 0);
    }
    cue.exclusive(kSetupCueKeyIn, rec);
    return 1;
}

std::int32_t SetupCueEffectProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const Cue cue(elements, flags);
    if (rec->value == 1)
        for (std::uint32_t u = 0; u < cue.count(kSetupCueEffect); ++u)
            if (u != rec->channel)
                cue.put(kSetupCueEffect, u, 0);
    cue.sequence(rec);
    cue.exclusive(kSetupCueEffect, rec);
    return 1;
}

std::int32_t SetupCueExternalProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const Cue cue(elements, flags);
    cue.sequence(rec);
    if (rec->value == 1)
        for (std::uint32_t c = 1; c < cue.count(kSetupCueExternal); ++c)
            cue.put(kSetupCueExternal, c, 0);
    cue.exclusive(kSetupCueExternal, rec);
    return 1;
}

std::int32_t SetupCueProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kSoloOn || rec->parameter == kCueLast || rec->parameter == kFaderCueRelease)
        ClearCueAll(elements, flags);
    return 1;
}
