/*
 * Builds the packed four-character label lists of the patch name texts once per process and hands
 * them out as spans. On first use, the function-local static in lists() constructs every list in
 * one pass. patchRecords then builds its thirteen records once, each pairing an element with a
 * label list and a source list. Every span points into that static and stays valid for the life of
 * the program. Source lists B, C and D share the 95 insert-input entries that addInsertInputs
 * appends.
 */
#include "mixcore/memory/names/csvlabels.h"

#include "mixcore/memory/memutil.h"
#include "mixcore/memory/names/labelpack.h"

#include <mixcore/memory/data/elementids.h>

#include <array>
#include <vector>

namespace namecsv {
namespace {

using namespace labelpack;
using List = std::vector<std::uint32_t>;

// Appends last - first + 1 labels, bounds inclusive; with 'I','C',1,48 that is "IC 1" through
// "IC48", 48 labels.
void addNumbered(List& out, char a, char b, unsigned first, unsigned last)
{
    for (unsigned n = first; n <= last; ++n)
        out.push_back(twoPlace(a, b, n));
}

// Count is a number of labels, not of pairs: 8 gives L and R of pairs 1 to 4.
void addPairs(List& out, char a, char b, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        out.push_back(pairLabel(a, b, i));
}

// Exactly four characters of each text are read, so shorter names are padded with spaces, as in
// "TB  ".
void addTexts(List& out, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        out.push_back(mem_PackName(t[0], t[1], t[2], t[3]));
}

// "IMT1" to "IMT8".
void addThreeLetter(List& out, char a, char b, char c, unsigned count)
{
    for (unsigned n = 1; n <= count; ++n)
        out.push_back(mem_PackName(a, b, c, digit(n)));
}

// Insert-in sources common to lists B, C and D: the insert inputs of the
// input channels, then those of the outputs.
void addInsertInputs(List& out)
{
    // 48 + 8 + 24 + 8 + 7 gives the 95 entries appended here.
    addNumbered(out, 'I', 'C', 1, 48);
    addPairs(out, 'I', 'S', 8);
    addNumbered(out, 'I', 'M', 1, 24);
    addThreeLetter(out, 'I', 'M', 'T', 8);
    addTexts(out, {"ISAL", "ISAR", "ISBL", "ISBR", "ISML", "ISMR", "ISMC"});
}

void addOutputChannels(List& out)
{
    for (unsigned o = 0; o < 36; ++o)
        out.push_back(mem_OutputChannelLabel(o));
}

struct Lists {
    List inputs, insertInputs, slots, effects, geqs, twoTracks, outputs, monitors, omnis;
    List a, b, c, d;

    Lists()
    {
        for (unsigned ch = 0; ch < 64; ++ch)
            inputs.push_back(mem_InputChannelLabel(ch));
        addNumbered(insertInputs, 'I', 'C', 1, 48);
        addPairs(insertInputs, 'I', 'S', 8);
        addPairs(insertInputs, 'I', 'F', 8);
        // Four slots of 16 labels each, the slot number as second letter: slot 1 runs "S1 1" to
        // "S116", 64 labels in all.
        for (unsigned slot = 0; slot < 4; ++slot)
            addNumbered(slots, 'S', digit(slot + 1), 1, 16);
        addPairs(effects, 'F', 'X', 16);
        // Numbers 10 to 20 turn into letters, so the list ends at "GEQK".
        for (unsigned n = 1; n <= 20; ++n)
            geqs.push_back(geqLabel(n));
        addPairs(twoTracks, '2', 'D', 6);
        addOutputChannels(outputs);
        addTexts(monitors, {"MONL", "MONR", "MONC"});
        addNumbered(omnis, 'O', 'M', 1, 24);

        // The inclusive bound gives 167 input-patch sources, indices 0 to 166.
        for (unsigned s = 0; s <= 166; ++s)
            a.push_back(mem_InputPatchSourceLabel(s));

        // B sums to 1 + 36 + 48 + 8 + 95 + 7 = 195, C below to 1 + 24 + 95 = 120, and D to 1 + 95
        // = 96.
        addTexts(b, {"NONE"});
        addOutputChannels(b);
        addNumbered(b, 'D', 'I', 1, 48);
        addPairs(b, 'D', 'S', 8);
        addInsertInputs(b);
        addTexts(b, {"MONL", "MONR", "MONC", "OSC ", "TB  ", "CUEL", "CUER"});

        addTexts(c, {"NONE"});
        addNumbered(c, 'M', 'X', 1, 24);
        addInsertInputs(c);

        addTexts(d, {"NONE"});
        addInsertInputs(d);
    }
};

const Lists& lists()
{
    static const Lists l;
    return l;
}

} // namespace

std::span<const std::uint32_t> sourceListA() { return lists().a; }
std::span<const std::uint32_t> sourceListB() { return lists().b; }
std::span<const std::uint32_t> sourceListC() { return lists().c; }
std::span<const std::uint32_t> sourceListD() { return lists().d; }

std::span<const PatchRecord> patchRecords()
{
    using namespace ElementId;
    // Built on the first call only; the records copy no list data, their spans point into the
    // lists() static.
    static const auto records = [] {
        const Lists& l = lists();
        // The slot records limit parameters to 0-15 and the effect records to 0-1; the graphic EQ
        // records count 12 channels in the older layout.
        return std::array<PatchRecord, 13>{{
            {kPatchInInput, 0, 0, 0, l.inputs, l.a},
            {kPatchInInsertInput, 0, 0, 0, l.insertInputs, l.a},
            {kPatchInSlotOutSrc, 0, 0, 15, l.slots, l.b},
            {kPatchInEffectSrc, 0, 0, 1, l.effects, l.c},
            {kPatchInGEQSrc, 12, 0, 0, l.geqs, l.d},
            {kPatchInD2trSrc, 0, 0, 0, l.twoTracks, l.b},
            {kPatchOutInsertInput, 0, 0, 0, l.outputs, l.a},
            {kPatchMonitorInsertInput, 0, 0, 0, l.monitors, l.a},
            {kPatchOutSlotOutSrc, 0, 0, 15, l.slots, l.b},
            {kPatchOutEffectSrc, 0, 0, 1, l.effects, l.c},
            {kPatchOutGEQSrc, 12, 0, 0, l.geqs, l.d},
            {kPatchOutD2trSrc, 0, 0, 0, l.twoTracks, l.b},
            {kPatchOutOMNIOutSrc, 0, 0, 0, l.omnis, l.b},
        }};
    }();
    return records;
}

} // namespace namecsv
