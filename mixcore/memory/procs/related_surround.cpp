// Surround panning: linked neighbours keep mirrored or rotated panners, the
// divergences can move together, the LFE send needs a surround mode with an
// LFE bus, and the stereo pan can follow the selected channel's X position.
#include "mixcore/memory/procs/related_surround.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_procs.h"

using namespace relaccess;
using namespace relid;

namespace {

// Negates in int and narrows the result back to a signed byte for the panner fields.
constexpr std::int8_t neg(std::int8_t v) { return static_cast<std::int8_t>(-v); }

// These two counts bound the rows and columns of kDirectionTable and the range check in
// SurroudDirectionSet.
constexpr std::int32_t kPatternCount = 8;
constexpr std::int32_t kDirectionCount = 7;
// Directions whose depth (4) or width (5) is mirrored by the patterns that flip that axis.
constexpr std::int8_t kDepthDirection = 4;
constexpr std::int8_t kWidthDirection = 5;
// Full-scale width and depth that a direction write resets the panner to.
constexpr std::int8_t kFull = 63;

// The partner's direction by pattern and direction.
constexpr std::int8_t kDirectionTable[kPatternCount][kDirectionCount] = {
    {0, 1, 2, 3, 4, 5, 6}, // 0
    {0, 1, 3, 2, 4, 5, 6}, // 1
    {0, 1, 3, 2, 4, 5, 6}, // 2
    {1, 0, 2, 3, 5, 4, 6}, // 3
    {1, 0, 2, 3, 5, 4, 6}, // 4
    {0, 1, 2, 3, 4, 5, 6}, // 5
    {1, 0, 3, 2, 5, 4, 6}, // 6
    {1, 0, 3, 2, 5, 4, 6}, // 7
};

// The position table that X/Y and the offsets share.
bool mapPoint(std::int8_t pattern, bool even, std::int8_t x, std::int8_t y, std::int8_t* tx, std::int8_t* ty)
{
    // Pattern 0 copies, 1 mirrors Y, 2 mirrors X, 3 swaps the axes, 4 swaps and negates both, and
    // 5 negates both. Patterns 6 and 7 turn a quarter turn whose sense depends on the written
    // channel's parity, so the two channels undo each other. Example for 6: even (10, 20) gives
    // partner (20, -10), and odd (20, -10) gives back (10, 20).
    switch (pattern) {
    case 0: *tx = x; *ty = y; return true;
    case 1: *tx = x; *ty = neg(y); return true;
    case 2: *tx = neg(x); *ty = y; return true;
    case 3: *tx = y; *ty = x; return true;
    case 4: *tx = neg(y); *ty = neg(x); return true;
    case 5: *tx = neg(x); *ty = neg(y); return true;
    case 6:
        *tx = even ? y : neg(y);
        *ty = even ? neg(x) : x;
        return true;
    case 7:
        *tx = even ? neg(y) : y;
        *ty = even ? x : neg(x);
        return true;
    // Patterns outside 0 to 7, negative ones included, leave both outputs untouched and return
    // false.
    default: return false;
    }
}

// The panner of a channel as stored, with the written parameter's new value in place.
SurrParams storedPanner(CElement** elements, std::uint32_t c, const ElemParamRec* rec)
{
    const auto get = [&](std::uint32_t p) {
        // With a null rec every field comes from storage. Otherwise the written channel and
        // parameter take rec's value, narrowed to a signed byte.
        const bool written = rec && rec->channel == c && rec->parameter == p;
        return static_cast<std::int8_t>(written ? rec->value : stored(elements, kInputSurround, c, p));
    };
    return SurrParams{get(kSurroundDirection), get(kSurroundPattLink), get(kSurroundX),      get(kSurroundY),
                      get(kSurroundWidth),     get(kSurroundDepth),    get(kSurroundOffsetX), get(kSurroundOffsetY)};
}

void storePanner(CElement** elements, std::uint32_t c, const SurrParams& p, bool position, bool shape,
                 bool direction, unsigned long flags)
{
    const auto put = [&](std::uint32_t parameter, std::int8_t v) {
        relatedStore(elements, kInputSurround, c, parameter, v, flags);
    };
    // The flags pick which groups are written. The pattern is never written here; callers store
    // the partner's pattern separately.
    if (direction)
        put(kSurroundDirection, p.direction);
    if (position) {
        put(kSurroundX, p.x);
        put(kSurroundY, p.y);
    }
    if (shape) {
        put(kSurroundWidth, p.width);
        put(kSurroundDepth, p.depth);
        put(kSurroundOffsetX, p.offsetX);
        put(kSurroundOffsetY, p.offsetY);
    }
}

// The partner's panner mapped from the source (the written channel's panner).
SurrParams mapped(CElement** elements, std::uint32_t c, const SurrParams& source)
{
    // The target starts as the partner's stored panner, so fields the mapping leaves alone keep
    // their stored values. With an out-of-range pattern, that means every field.
    SurrParams target = storedPanner(elements, c ^ 1, nullptr);
    // The written channel c is passed so its parity selects the turn of patterns 6 and 7.
    SurroudXYSet(c, source, &target);
    SurroudWDOffsetXYSet(c, source, &target);
    SurroudDirectionSet(source, &target);
    return target;
}

// Only the exact value 1 counts as linked.
bool linked(CElement** elements, std::uint32_t c) { return stored(elements, kInputSurround, c, kSurroundLink) == 1; }

// A pan write of the pan-follow rules: the checked write of the pan (its own
// procedures run); marked for the flags when it answers 0.
void followPan(CElement** elements, std::uint32_t c, std::int32_t pan, unsigned long flags)
{
    CElement* pans = element(elements, kInputPan);
    if (!pans)
        return;
    // The pan is set with DirtyFlag::kAll and kPreviewStateAuto. Only a kOk result goes on to mark
    // it dirty with the caller's flags.
    if (pans->SetIndParam(c, kChannelPan, pan, DirtyFlag::kAll, kPreviewStateAuto) == MemResult::kOk)
        pans->SetIndParamDirty(c, kChannelPan, static_cast<std::uint32_t>(flags));
}

bool panFollowAllowed(CElement** elements, std::uint32_t c)
{
    // Pan follow applies when the selected channel is this one, or its partner while this one is
    // linked, and the surround mode is nonzero.
    const auto selected = static_cast<std::uint32_t>(stored(elements, kBackupKeySelect, 0, kKeySelectSelCh));
    const bool selectedHere = selected == c || (linked(elements, c) && selected == (c ^ 1));
    return selectedHere && stored(elements, kSceneSurroundMode, 0, kSurroundMode) != 0;
}

bool panLink(CElement** elements) { return stored(elements, kBackupKeySelect, 0, kKeySelectPanLink) == 1; }

// After a link or pattern write: the partner's pan follows its new X.
void panFollowA(CElement** elements, std::uint32_t c, unsigned long flags)
{
    // Reads the partner's X back from storage, so it must run after storePanner has written the
    // mapped position.
    if (panFollowAllowed(elements, c) && panLink(elements))
        followPan(elements, c ^ 1, stored(elements, kInputSurround, c ^ 1, kSurroundX), flags);
}

// After an X or Y write.
void panFollowB(CElement** elements, const ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // Effect link must also be 0 and pan link 1.
    if (!panFollowAllowed(elements, c) || stored(elements, kBackupKeySelect, 0, kKeySelectEffLink) != 0
        || !panLink(elements))
        return;
    const CElement* pans = element(elements, kInputPan);
    if (!pans)
        return;
    if (rec->parameter == kSurroundX) {
        // An X write moves this channel's own pan to the written value, unless its pan edit flag
        // is 1.
        if (pans->GetIndEditFlag(c, kChannelPan) != 1)
            followPan(elements, c, rec->value, flags);
    } else if (linked(elements, c) && pans->GetIndEditFlag(c ^ 1, kChannelPan) != 1) {
        // A Y write changes the partner's X only under the axis-swapping patterns. So when linked,
        // and unless its edit flag is 1, the partner's pan follows its stored X.
        followPan(elements, c ^ 1, stored(elements, kInputSurround, c ^ 1, kSurroundX), flags);
    }
}

} // namespace

void SurroudXYSet(unsigned long channel, SurrParams source, SurrParams* target)
{
    // The result of mapPoint is ignored; with an unknown pattern the target's X and Y stay as they
    // were.
    mapPoint(source.pattern, (channel & 1) == 0, source.x, source.y, &target->x, &target->y);
}

void SurroudWDOffsetXYSet(unsigned long channel, SurrParams source, SurrParams* target)
{
    const bool even = (channel & 1) == 0;
    // Offsets map like points, and an unknown pattern returns before width and depth are touched.
    if (!mapPoint(source.pattern, even, source.offsetX, source.offsetY, &target->offsetX, &target->offsetY))
        return;
    const std::int8_t w = source.width;
    const std::int8_t d = source.depth;
    // Width and depth swap along with the axes, but they are negated only when the source
    // direction is 4 (depth) or 5 (width) and the pattern flips that axis. Example: pattern 1 with
    // direction 4 and depth 63 gives partner depth -63; with direction 0 the depth stays 63.
    const std::int8_t depthFlipped = source.direction == kDepthDirection ? neg(d) : d;
    const std::int8_t widthFlipped = source.direction == kWidthDirection ? neg(w) : w;
    switch (source.pattern) {
    case 0: target->width = w; target->depth = d; break;
    case 1: target->width = w; target->depth = depthFlipped; break;
    case 2: target->width = widthFlipped; target->depth = d; break;
    // Pattern 3 swaps width and depth with no sign change.
    case 3: target->width = d; target->depth = w; break;
    case 4: target->width = depthFlipped; target->depth = widthFlipped; break;
    case 5: target->width = widthFlipped; target->depth = depthFlipped; break;
    case 6:
        target->width = even ? d : depthFlipped;
        target->depth = even ? widthFlipped : w;
        break;
    case 7:
        target->width = even ? depthFlipped : d;
        target->depth = even ? w : widthFlipped;
        break;
    default: break;
    }
}

void SurroudDirectionSet(SurrParams source, SurrParams* target)
{
    // A pattern or direction outside the table leaves the target's direction, the partner's stored
    // one, unchanged.
    if (source.pattern >= 0 && source.pattern < kPatternCount && source.direction >= 0
        && source.direction < kDirectionCount)
        target->direction = kDirectionTable[source.pattern][source.direction];
}

std::int32_t InputSurroundProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    const std::uint32_t partner = c ^ 1;
    const std::int32_t v = rec->value;
    // A channel without a partner, such as the last channel of an odd count, is accepted and
    // nothing is mirrored.
    if (partner >= channels(elements, kInputSurround))
        return 1;
    const auto store = [&](std::uint32_t channel, std::uint32_t parameter, std::int32_t value) {
        relatedStore(elements, kInputSurround, channel, parameter, value, flags);
    };

    // Every case returns 1 except an LFE write under modes below 2, which returns 0.
    switch (rec->parameter) {
    case kSurroundDirection:
        // A direction write resets the written channel's shape: width -63 for direction 5 and 63
        // otherwise, depth 63, and zero offsets. These stores come before the panner is read for
        // the partner's mapping.
        store(c, kSurroundWidth, v == kWidthDirection ? -kFull : kFull);
        store(c, kSurroundDepth, kFull);
        store(c, kSurroundOffsetX, 0);
        store(c, kSurroundOffsetY, 0);
        // A linked partner takes the new shape and direction but keeps its own position.
        if (linked(elements, c))
            storePanner(elements, partner, mapped(elements, c, storedPanner(elements, c, rec)), false, true, true,
                        flags);
        break;
    case kSurroundLink:
        // Linking on gives the partner the full mapped panner and then lets its pan follow.
        // Unlinking only copies the flag.
        if (v == 1) {
            storePanner(elements, partner, mapped(elements, c, storedPanner(elements, c, rec)), true, true, true,
                        flags);
            panFollowA(elements, c, flags);
        }
        // The partner's link flag always mirrors the written one.
        store(partner, kSurroundLink, v);
        break;
    case kSurroundPattLink:
        // storedPanner substitutes rec, so the mapping already uses the new pattern value.
        if (linked(elements, c)) {
            storePanner(elements, partner, mapped(elements, c, storedPanner(elements, c, rec)), true, true, true,
                        flags);
            panFollowA(elements, c, flags);
        }
        store(partner, kSurroundPattLink, v);
        break;
    case kSurroundLFE:
        // Only the surround modes with an LFE bus (2 and 3) take an LFE send.
        if (stored(elements, kSceneSurroundMode, 0, kSurroundMode) < 2)
            return 0;
        PairJob(elements, rec, flags, kInputPair, kPair);
        break;
    case kSurroundDiv:
    case kSurroundDivRear: {
        const std::uint32_t other = rec->parameter == kSurroundDiv ? kSurroundDivRear : kSurroundDiv;
        // With div link on, the other divergence takes the same value on this channel and, when
        // paired, on the partner. Example: a rear write of 40 also sets the front to 40.
        if (stored(elements, kInputSurround, c, kSurroundDivLink) == 1) {
            store(c, other, v);
            if (paired(elements, kInputPair, c))
                store(partner, other, v);
        }
        // PairJob runs in every divergence case, after the linked copies.
        PairJob(elements, rec, flags, kInputPair, kPair);
        break;
    }
    case kSurroundX:
    case kSurroundY:
        // Position writes send only X and Y to a linked partner.
        if (linked(elements, c))
            storePanner(elements, partner, mapped(elements, c, storedPanner(elements, c, rec)), true, false, false,
                        flags);
        panFollowB(elements, rec, flags);
        break;
    case kSurroundWidth:
    case kSurroundDepth:
    case kSurroundOffsetX:
    case kSurroundOffsetY:
        // Shape writes send only width, depth and the offsets.
        if (linked(elements, c))
            storePanner(elements, partner, mapped(elements, c, storedPanner(elements, c, rec)), false, true, false,
                        flags);
        break;
    case kSurroundDivLink:
        if (v == 1) {
            // Turning div link on aligns rear to front on each channel. The partner's rear takes
            // the partner's own front, not this channel's.
            store(c, kSurroundDivRear, stored(elements, kInputSurround, c, kSurroundDiv));
            if (paired(elements, kInputPair, c))
                store(partner, kSurroundDivRear, stored(elements, kInputSurround, partner, kSurroundDiv));
        }
        PairJob(elements, rec, flags, kInputPair, kPair);
        break;
    default:
        break;
    }
    return 1;
}
