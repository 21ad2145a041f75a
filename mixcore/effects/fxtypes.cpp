/*
 * Answers questions about effect types from fxtables::kTypeTable and about the units held in
 * element memory, and keeps derived unit state in step at start-up and after recalls. Type queries
 * check the number with validType before indexing the table. Unit queries read the stored type
 * through unitType, so a stored value outside 0 to 70 counts as invalid. fx_comnInit sets the
 * utility flags, copies every unit's tempo base and registers fx_ScnRecallCallBack. After a
 * finished scene or effect-library recall, that callback repeats the same steps and then runs the
 * per-type repairs, using the recall's own dirty flags.
 */
#include "mixcore/effects/fxtypes.h"

#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxaccess.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxids.h"
#include "mixcore/effects/fxtables.h"
#include "mixcore/memory/mixermemory.h"

#include <cstdio>
#include <cstring>

using namespace fxid;
using fxtables::kTypeTable;

namespace fxtypes {

bool validType(int type)
{
    // Every lookup in kTypeTable is bounded by this check: type 70 passes, while 71 and any
    // negative number fail.
    return type >= 0 && type < kFxTypeCount;
}

unsigned algorithm(int type)
{
    return validType(type) ? kTypeTable[type].algorithm : fxtables::kNone;
}

unsigned paramCount(int type)
{
    return validType(type) ? kTypeTable[type].params : 0;
}

unsigned tempoClass(int type)
{
    return validType(type) ? kTypeTable[type].tempo : fxtables::kNone;
}

bool isSurround(int type)
{
    return (type >= 43 && type <= 48) || type == 50 || type == 51;
}

bool isAddOn(int type)
{
    return type >= 52 && type <= 57;
}

} // namespace fxtypes

namespace {

constexpr unsigned kNameBytes = 16;

// fx_DspAsgnCorvo: the unit assignment of each allocation class; a byte below 255 enables the unit.
constexpr std::uint8_t kDspAssign[9][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7},
    {3, 6, 0, 1, 2, 4, 5, 255},
    {3, 4, 0, 1, 2, 255, 255, 255},
    {2, 7, 0, 1, 4, 5, 6, 255},
    {2, 6, 0, 1, 4, 5, 255, 255},
    {2, 4, 0, 1, 255, 255, 255, 255},
    {0, 7, 4, 5, 6, 255, 255, 255},
    {0, 6, 4, 5, 255, 255, 255, 255},
    {0, 4, 255, 255, 255, 255, 255, 255},
};

// The stored type: a value the range would clamp is still told apart as invalid.
int unitType(CElement** elements, unsigned unit)
{
    return fxaccess::core(elements, kEffect, unit, kEffectType);
}

bool addOnEnabled(CElement** elements, unsigned type)
{
    return fxaccess::get(elements, kEffectAddOnEnable, type, kAddOnEnable) != 0;
}

// The numbers and routing of one direction: code c (low 4 bits the count, bit 4 routed 1:1).
void routing(std::uint8_t code, std::uint8_t* number, std::uint8_t* route)
{
    // All 8 slots are written. Numbers run 0 to 7 whatever the code, and slots at or past the
    // count get route 255. Any bit above the low four makes the routing 1:1, so code 0x12 gives
    // routes 0, 1, 255, … while code 2 gives 8, 9, 255, …
    for (std::uint8_t k = 0; k < 8; ++k) {
        number[k] = k;
        if (k >= (code & 15))
            route[k] = 255;
        else
            route[k] = code > 15 ? k : static_cast<std::uint8_t>(k + 8);
    }
}

// Type 57: the level sum and the copy of the record level that the edit rules keep.
void repairTapeLevels(CElement** elements, unsigned unit, std::uint32_t flags)
{
    const std::int32_t a = fxaccess::core(elements, kEffect, unit, kEffectParam1 + 1);
    const std::int32_t b = fxaccess::core(elements, kEffect, unit, kEffectParam1 + 5);
    // The sum is cut to 16 bits before it is stored: levels 300 and 200 store 500 in parameter 12,
    // and parameter 11 then receives 300.
    fxaccess::set(elements, kEffect, unit, kEffectParam1 + 12, static_cast<std::uint16_t>(a + b), flags);
    fxaccess::set(elements, kEffect, unit, kEffectParam1 + 11, a, flags);
}

// Type 56: the band frequencies stop at 20 kHz below 88.2 kHz and at 40 kHz above.
void repairEqualiserFrequencies(CElement** elements, unsigned unit, std::uint32_t flags)
{
    const std::int32_t fs = fxformat::samplingRate(elements);
    std::int32_t cap = -1;
    // Sampling-rate codes 0 and 1 take the low cap and 2 and 3 the high cap; any other code leaves
    // the bands as recalled.
    if (fs == 0 || fs == 1)
        cap = CEffectDisp::kSwtEqFreqCapLow;
    else if (fs == 2 || fs == 3)
        cap = CEffectDisp::kSwtEqFreqCapHigh;
    if (cap < 0)
        return;
    for (unsigned offset : CEffectDisp::kSwtEqFreqOffsets) {
        // Only bands above the cap are rewritten, so a band at or below it keeps its value and its
        // dirty flags.
        if (fxaccess::core(elements, kEffect, unit, kEffectParam1 + offset) > cap)
            fxaccess::set(elements, kEffect, unit, kEffectParam1 + offset, cap, flags);
    }
}

// The repairs after a recall, written with the recall's own dirty flags: a
// recall the console made (and repaired itself) is not sent back to it.
void repairUnit(CElement** elements, unsigned unit, std::uint32_t flags)
{
    fxaccess::RecallingGuard recalling(elements);
    switch (unitType(elements, unit)) {
    case 57:
        repairTapeLevels(elements, unit, flags);
        break;
    case 56:
        repairEqualiserFrequencies(elements, unit, flags);
        break;
    default:
        break;
    }
}

} // namespace

int fx_typeName2Index(const char* name, int* index, int* algorithm)
{
    // A name selects the search. Without one, *index is an input type number and only its
    // algorithm is looked up.
    if (name) {
        if (!index)
            return 2;
        *index = -1;
        // *index stays -1 when nothing matches, and the lowest matching type wins; memcmp reads 16
        // bytes of name regardless of any terminator.
        for (int t = 0; t < kFxTypeCount; ++t) {
            if (std::memcmp(kTypeTable[t].name, name, kNameBytes) == 0) {
                *index = t;
                if (algorithm)
                    *algorithm = kTypeTable[t].algorithm;
                return 1;
            }
        }
        return 2;
    }
    if (!index || !algorithm || !fxtypes::validType(*index))
        return 2;
    *algorithm = kTypeTable[*index].algorithm;
    return 1;
}

int fx_getTypeName(int type, char* out)
{
    if (!fxtypes::validType(type) || !out)
        return 2;
    std::memcpy(out, kTypeTable[type].name, kNameBytes);
    out[kNameBytes] = '\0';
    return 1;
}

int fx_getTypeName2(CElement** elements, int unit, char* out)
{
    if (unit < 0 || unit >= static_cast<int>(kUnits) || !out)
        return 2;
    const int type = unitType(elements, static_cast<unsigned>(unit));
    if (!fxtypes::validType(type))
        return 2;
    // Only the utility flag chooses between the type name and the fixed text; the type must still
    // be valid in both cases.
    if (fxaccess::get(elements, kEffect, static_cast<unsigned>(unit), kEffectUtility) != 0)
        std::memcpy(out, kTypeTable[type].name, 12);
    else
        std::memcpy(out, "Not Work !! ", 12);
    out[12] = '\0';
    return 1;
}

int fx_getIOType(int type, char* out)
{
    if (!fxtypes::validType(type) || !out)
        return 2;
    char text[16];
    // & 15 drops the routed bit, so codes 0x12 and 2 both print as 2. The text "2IN/2OUT" is eight
    // characters, exactly the bytes copied.
    std::snprintf(text, sizeof text, "%dIN/%dOUT", kTypeTable[type].in & 15, kTypeTable[type].out & 15);
    std::memcpy(out, text, 8);
    out[8] = '\0';
    return 1;
}

int fx_getFxChInfo(CElement** elements, unsigned char unit, FX_CHN* out)
{
    if (!out || unit >= kUnits)
        return 2;
    const int type = unitType(elements, unit);
    if (!fxtypes::validType(type))
        return 2;
    // A unit whose utility flag is 0 reports channels numbered 0 to 7 and none routed, whatever
    // its type.
    if (fxaccess::get(elements, kEffect, unit, kEffectUtility) == 0) {
        for (std::uint8_t k = 0; k < 8; ++k) {
            out->inNumber[k] = out->outNumber[k] = k;
            out->inRouting[k] = out->outRouting[k] = 255;
        }
        return 1;
    }
    const std::uint8_t in = kTypeTable[type].in;
    const std::uint8_t outCode = kTypeTable[type].out;
    for (std::uint8_t code : {in, outCode}) {
        // Code 4, 6 or 7 on either side returns 2 before out is written, so the caller's record is
        // unchanged.
        if (code == 4 || code == 6 || code == 7)
            return 2;
    }
    routing(in, out->inNumber, out->inRouting);
    routing(outCode, out->outNumber, out->outRouting);
    return 1;
}

int fx_chkUsableFxType(unsigned char unit, unsigned char type, CElement** elements)
{
    // The range and surround checks come first and return 1 on their own. Add-on types 52 to 57
    // pass them and then depend on the enable flag of their own type number.
    if (unit >= kUnits || type >= kFxUnitTypes || fxtypes::isSurround(type))
        return 1;
    if (fxtypes::isAddOn(type) && !addOnEnabled(elements, type))
        return 3;
    return 0;
}

int fx_chkHugeFxType(unsigned char unit, unsigned char type, CElement** elements)
{
    return fx_chkUsableFxType(unit, type, elements) != 0 ? 1 : 0;
}

int fx_chkRclValidity(unsigned char unit, unsigned char type, unsigned char, unsigned char, CElement** elements)
{
    // Same checks as fx_chkUsableFxType in the same order, mapped to the memory's result codes;
    // the two middle arguments are not read.
    if (unit >= kUnits || type >= kFxUnitTypes || fxtypes::isSurround(type))
        return MemResult::kEffectNotAvailable;
    if (fxtypes::isAddOn(type) && !addOnEnabled(elements, type))
        return -13;
    return 0;
}

int fx_getAllocType(unsigned char, unsigned char)
{
    return 0;
}

namespace {

// The units' utility flags, written with the given dirty flags.
void setAllocAndUtility(CElement** elements, std::uint32_t flags)
{
    CElement* first = fxaccess::element(elements, 0);
    if (!first)
        return;
    // The mask is read before the loop and written back after it, so the utility writes leave
    // element 0's edit-flag mask as it was.
    const bool editFlagMask = first->GetEditFlagMask();
    const int allocation = fx_getAllocType(static_cast<unsigned char>(unitType(elements, 0)),
                                           static_cast<unsigned char>(unitType(elements, 1)));
    for (unsigned unit = 0; unit < kUnits; ++unit)
        fxaccess::set(elements, kEffect, unit, kEffectUtility, kDspAssign[allocation][unit] < 255 ? 1 : 0, flags);
    first->SetEditFlagMask(editFlagMask);
}

} // namespace

void fx_setAllocAndUtility(CElement** elements)
{
    setAllocAndUtility(elements, kAllFlags);
}

void fx_InitTempoPrmBase(CElement** elements, int unit)
{
    if (unit < 0 || unit >= static_cast<int>(kUnits))
        return;
    const auto u = static_cast<unsigned>(unit);
    const int type = unitType(elements, u);
    // Types without a tempo class and types outside 0 to 70 are both skipped, since tempoClass
    // gives kNone for either.
    if (fxtypes::tempoClass(type) == fxtables::kNone)
        return;
    CElement* base = fxaccess::element(elements, kBackupEffect);
    if (!base)
        return;
    fxaccess::RecallingGuard recalling(elements);
    auto copy = [&](std::uint32_t parameter, std::int32_t value) {
        // Each value is written and then marked dirty for the other side, both with
        // kNoConsoleFlags, inside the recalling guard.
        base->SetIndParamAndDirty(u, parameter, value, kNoConsoleFlags);
        base->SetIndParamDirtyForAnother(u, parameter, kNoConsoleFlags);
    };
    // At most kSlots parameters are copied even when the type declares more; the BPM is copied
    // after them.
    for (unsigned k = 0; k < fxtypes::paramCount(type) && k < fxtables::kSlots; ++k)
        copy(kEffectTempoBasePrm1 + k, fxaccess::core(elements, kEffect, u, kEffectParam1 + k));
    copy(kEffectTempoBaseBPM, fxaccess::core(elements, kEffect, u, kEffectBPM));
}

void fx_comnInit(CElement** elements, CLibraryBase**)
{
    fx_setAllocAndUtility(elements);
    for (int unit = 0; unit < static_cast<int>(kUnits); ++unit)
        fx_InitTempoPrmBase(elements, unit);
    // The scene library's callbacks run on the memory's callback stack.
    if (CElement* first = fxaccess::element(elements, 0))
        first->SetCallbackProc(DirtyFlag::kEditor, fx_ScnRecallCallBack);
}

void fx_ScnRecallCallBack(CallbackParams params)
{
    constexpr std::uint32_t kRecallDone = 1;
    constexpr std::uint32_t kRecallDoneInPreview = 39;
    constexpr std::uint32_t kSceneLibrary = 0;
    constexpr std::uint32_t kEffectLibrary = 10;
    // Only finished recalls with mode 0 and a memory are repaired; any other notification returns
    // before any element is touched.
    if ((params.kind != kRecallDone && params.kind != kRecallDoneInPreview) || params.mode != 0 || !params.memory)
        return;
    CElement** elements = params.memory->GetElements();
    // The recall's flags: the console learns of the repairs only when it
    // learns of the recall (it repairs its own recalls itself).
    const std::uint32_t flags = kAllFlags & params.mask;
    // The tempo bases are copied from the recalled values before repairUnit changes any of them,
    // and the utility flags are set between the two loops.
    auto repair = [elements, flags](unsigned first, unsigned last) {
        for (unsigned unit = first; unit <= last; ++unit)
            fx_InitTempoPrmBase(elements, static_cast<int>(unit));
        setAllocAndUtility(elements, flags);
        for (unsigned unit = first; unit <= last; ++unit)
            repairUnit(elements, unit, flags);
    };
    // data[0] names the library. A scene recall repairs every unit, an effect-library recall only
    // the unit in data[3], and a data[3] out of range repairs nothing.
    if (params.data[0] == kSceneLibrary)
        repair(0, kUnits - 1);
    else if (params.data[0] == kEffectLibrary && params.data[3] < kUnits)
        repair(params.data[3], params.data[3]);
}

void fx_displibInit(CEffectDisp** out, CElement** elements)
{
    if (!out)
        return;
    // *out is written only after Initialize returns; with a null out nothing is created.
    auto* display = new CEffectDisp;
    display->Initialize(elements);
    *out = display;
}
