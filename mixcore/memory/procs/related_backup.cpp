// The backup and panel-state elements: the LCD page, the shortcut keys, the
// effect destinations, the library state, the titles, the date, the
// sampling rate and the indicators.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/memutil.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/procs/related_shared.h"
#include "mixcore/memory/routing/patchnumbering.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace relaccess;
using namespace relid;

namespace {

// A four-character page code as kLCDCurrentPage holds it.
constexpr std::int32_t page(const char (&code)[5])
{
    return static_cast<std::int32_t>(mem_PackName(code[0], code[1], code[2], code[3]));
}

// The elements whose parameter 0 holds an input-patch source number, and
// whether the input-patch library (true) or the output-patch library guards them.
struct InPatchPoint {
    std::uint32_t element;
    bool inputPatch;
};
constexpr InPatchPoint kInpatchElemTable[] = {{kPatchInInput, true},
                                              {kPatchInInsertInput, true},
                                              {kPatchOutInsertInput, false},
                                              {kPatchMonitorInsertInput, false}};
// The input-patch number of an effect output.
constexpr std::int32_t kFirstEffectOutputSource = 121;

// The last day index (days - 1) of each month, ordinary and leap years.
constexpr std::uint8_t kLastDay[2][12] = {{30, 27, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30},
                                          {30, 28, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30}};
constexpr std::uint32_t kYear = 0, kMonth = 1, kDay = 2; // channels of kSceneDateTime

bool leapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool previewOn(CElement** elements)
{
    const CMixerMemory* memory = mixer(elements);
    return memory && memory->KeySelectPreviewOn();
}

// Switches off every switch of a cue element that is on, with full writes,
// each announced first as a related change. The switches are those on when
// the page is left: one that the procedure of another's write has already
// switched off (a key-in's gate-pair partner) is still announced, so that
// every cue that goes off is told once.
void switchOffCues(CElement** elements, std::uint32_t cueElement, unsigned long flags)
{
    const std::uint32_t count = channels(elements, cueElement);
    std::vector<std::uint32_t> on;
    for (std::uint32_t c = 0; c < count; ++c)
        if (stored(elements, cueElement, c, kCueOn) == 1)
            on.push_back(c);
    for (const std::uint32_t c : on) {
        ElemParamRec change{cueElement, c, kCueOn, 0};
        RelatedCgangeCallback(elements, &change, flags);
        fullWrite(elements, cueElement, c, kCueOn, 0, flags);
    }
}

// Every other parameter of the channel is marked, so that a text kept in
// four-character pieces always travels whole.
void markOtherPieces(CElement** elements, const ElemParamRec* rec, unsigned long flags)
{
    const CElement* e = element(elements, rec->element);
    if (!e)
        return;
    for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
        if (p != rec->parameter)
            mark(elements, rec->element, rec->channel, p, flags);
}

// A layer shortcut key (kBackupToMix, kBackupToMatrix). Pressed, when it may
// start, it switches the mix layer to `layer` and notes that it did; released,
// it switches the layer back if it had switched it. The layer changes run the
// key-select procedure.
void layerShortcut(CElement** elements, const ElemParamRec* rec, unsigned long flags, bool mayStart,
                   std::int32_t layer)
{
    const auto setMixLayer = [&](std::int32_t v) {
        const std::int32_t stored = runRelated(elements, kBackupKeySelect, 0, kKeySelectMixLayer, v, flags);
        relatedStore(elements, kBackupKeySelect, 0, kKeySelectMixLayer, stored, flags);
    };
    if (rec->parameter != kShortCut)
        return;
    if (rec->value == 1) {
        if (mayStart) {
            setMixLayer(layer);
            relatedStore(elements, rec->element, 0, kLayerChanged, 1, flags);
        }
    } else if (stored(elements, rec->element, 0, kLayerChanged) == 1) {
        setMixLayer(1 - layer);
        relatedStore(elements, rec->element, 0, kLayerChanged, 0, flags);
    }
}

} // namespace

std::int32_t BackupEffectDstProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t unit = rec->channel;
    const std::uint32_t output = rec->parameter;
    const std::int32_t destination = rec->value;

    // 1. The patch point the output leaves loses the effect's source everywhere.
    std::uint32_t channel = 0;
    std::uint32_t point = 0;
    const std::int32_t old = stored(elements, kBackupEffectDst, unit, output);
    if (patchrouting::GetChElemFromEffectDstData(old, &channel, &point)) {
        if (const std::int32_t source = stored(elements, point, channel, 0); source != 0) {
            for (const InPatchPoint& e : kInpatchElemTable) {
                ElemParamRec check = *rec;
                const std::int32_t lock = e.inputPatch ? InPatchExceptionProc(elements, &check, flags)
                                                       : OutPatchExceptionProc(elements, &check, flags);
                if (lock == MemResult::kLocked)
                    continue;
                const std::uint32_t count = channels(elements, e.element);
                for (std::uint32_t c = 0; c < count; ++c) {
                    if (stored(elements, e.element, c, 0) != source)
                        continue;
                    runRelated(elements, e.element, c, 0, 0, flags);
                    relatedStore(elements, e.element, c, 0, 0, flags);
                }
            }
        }
    }
    // 2. A destination is fed by one effect output only.
    if (destination != 0) {
        const CElement* dst = element(elements, kBackupEffectDst);
        const std::uint32_t units = dst ? dst->GetChannels() : 0;
        const std::uint32_t outputs = dst ? dst->GetNumParams() : 0;
        for (std::uint32_t u = 0; u < units; ++u)
            for (std::uint32_t o = 0; o < outputs; ++o)
                if ((u != unit || o != output) && stored(elements, kBackupEffectDst, u, o) == destination)
                    relatedStore(elements, kBackupEffectDst, u, o, 0, flags);
    }
    // 3. The new patch point takes the effect output as its source.
    if (patchrouting::GetChElemFromEffectDstData(destination, &channel, &point)) {
        const auto source = static_cast<std::int32_t>(kFirstEffectOutputSource + 2 * unit + output);
        runRelated(elements, point, channel, 0, source, flags);
        relatedStore(elements, point, channel, 0, source, flags);
    }
    // 4. Stored now, so that the recount sees it.
    relatedStore(elements, kBackupEffectDst, unit, output, destination, flags);
    UpdatePatchAssignNumber(elements);
    return 1;
}

std::int32_t BackupIndicatorProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (previewOn(elements) && rec->channel >= kIndicatorCueFirst && rec->channel <= kIndicatorCueLast) {
        auto current = forceCurrentScope(elements);
        relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    }
    return 1;
}

std::int32_t BackupLCDProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kLCDCurrentPage)
        return 1;
    const std::int32_t from = stored(elements, kBackupLCD, 0, kLCDCurrentPage);
    const std::int32_t to = rec->value;
    const auto leaving = [from](std::initializer_list<std::int32_t> pages) {
        return std::find(pages.begin(), pages.end(), from) != pages.end();
    };
    const auto clearUseCue = [&](std::uint32_t parameter) {
        relatedStore(elements, kBackupUseCue, 0, parameter, 0, flags);
    };

    if (leaving({page("IGRD"), page("OGRD")}) && to != (from == page("IGRD") ? page("OGRD") : page("IGRD")))
        clearUseCue(kUseCueDCA);
    if (leaving({page("IGRM"), page("OGRM")}) && to != (from == page("IGRM") ? page("OGRM") : page("IGRM")))
        clearUseCue(kUseCueMute);
    if (from == page("IGRE"))
        clearUseCue(kUseCueInEQ);
    if (from == page("IGRC"))
        clearUseCue(kUseCueInComp);
    if (from == page("OGRE"))
        clearUseCue(kUseCueOutEQ);
    if (from == page("OGRC"))
        clearUseCue(kUseCueOutComp);
    if (from == page("GEQP") && stored(elements, kBackupKeySelect, 0, kKeySelectGEQAutoRestore) == 0) {
        for (std::uint32_t p : {kKeySelectGEQFaderAssign, kKeySelectPEQAssignSel}) {
            relatedStore(elements, kBackupKeySelect, 0, p, 0, flags);
            mark(elements, kBackupKeySelect, 0, p, flags);
        }
    }
    if (from == page("MDRM")) {
        const std::uint32_t layers = channels(elements, kSetupRemote);
        for (std::uint32_t layer = 0; layer < layers; ++layer)
            for (std::uint32_t p = kSetupRemoteOnLearn; p <= kSetupRemoteEncLearn; ++p)
                relatedStore(elements, kSetupRemote, layer, p, 0, flags);
    }
    if (from == page("MDGP"))
        relatedStore(elements, kSetupGPICalibration, 0, kGPICalibOn, 0, flags);
    if (from == page("IGTP"))
        switchOffCues(elements, kSetupCueKeyIn, flags);
    if (from == page("MDME") && GetNXBConnectedMixerID(elements) == 0)
        switchOffCues(elements, kSetupCueExternal, flags);
    const std::initializer_list<std::int32_t> effectPages{page("EFFL"), page("EFFA"), page("EFFP")};
    if (leaving(effectPages) && std::find(effectPages.begin(), effectPages.end(), to) == effectPages.end())
        switchOffCues(elements, kSetupCueEffect, flags);

    if (to == page("GEQP")) {
        mark(elements, kBackupKeySelect, 0, kKeySelectGEQFaderAssign, flags);
        mark(elements, kBackupKeySelect, 0, kKeySelectPEQAssignSel, flags);
    }
    return 1;
}

std::int32_t BackupLibraryProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (!previewOn(elements))
        return 1;
    const std::uint32_t p = rec->parameter;
    auto current = forceCurrentScope(elements);
    if (p == kLibUndoStatus) {
        const std::int32_t now = stored(elements, kBackupLibrary, rec->channel, kLibUndoStatus);
        relatedStore(elements, kBackupLibrary, rec->channel, p, now | rec->value, flags);
    } else if (p == kLibStoreUndoNum || (p >= kLibClearUndoNum && p <= kLibEditUndoNum)) {
        relatedStore(elements, kBackupLibrary, rec->channel, p, rec->value, flags);
    }
    return 1;
}

std::int32_t BackupRecallMuteProc(CElement**, ElemParamRec*, unsigned long) { return 1; }

std::int32_t BackupSoloProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    SetActiveOnAll(elements, flags);
    return 1;
}

std::int32_t BackupToMatrixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Only while the mix layer shows and a channel below the stereo outputs is selected.
    const bool mayStart = stored(elements, kBackupKeySelect, 0, kKeySelectSelCh) <= 95
                          && stored(elements, kBackupKeySelect, 0, kKeySelectMixLayer) == 0;
    layerShortcut(elements, rec, flags, mayStart, 1);
    return 1;
}

std::int32_t BackupToMixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    layerShortcut(elements, rec, flags, stored(elements, kBackupKeySelect, 0, kKeySelectMixLayer) == 1, 0);
    return 1;
}

std::int32_t CommentTitleProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    markOtherPieces(elements, rec, flags);
    return 1;
}

std::int32_t EditTitleProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    relatedStore(elements, kBackupLibrary, rec->channel, kLibEditTitleFlag, 1, flags);
    markOtherPieces(elements, rec, flags);
    return 1;
}

std::int32_t CurrentFsProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kCurrentFs)
        return 1;
    // Stored first: the slot formats' limits follow the sampling rate.
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    const CElement* slots = element(elements, kSetupSlotParam);
    if (!slots)
        return 1;
    for (std::uint32_t s = 0; s < std::min(kSlotCount, slots->GetChannels()); ++s) {
        for (std::uint32_t p : {kSlotHighFsFormIn, kSlotHighFsFormOut}) {
            const std::int32_t v = stored(elements, kSetupSlotParam, s, p);
            const std::int32_t minimum = slots->GetIndParamMin(p, s);
            const std::int32_t maximum = slots->GetIndParamMax(p, s);
            if (minimum > maximum)
                continue;
            const std::int32_t clamped = std::clamp(v, minimum, maximum);
            if (clamped != v)
                relatedStore(elements, kSetupSlotParam, s, p, clamped, flags);
        }
    }
    return 1;
}

std::int32_t DateTimeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->channel != kYear && rec->channel != kMonth)
        return 1;
    const std::int32_t year =
        2000 + (rec->channel == kYear ? rec->value : stored(elements, kSceneDateTime, kYear, 0));
    const std::int32_t month = rec->channel == kMonth ? rec->value : stored(elements, kSceneDateTime, kMonth, 0);
    if (month < 0 || month > 11)
        return 1;
    const std::int32_t last = kLastDay[leapYear(year) ? 1 : 0][month];
    if (stored(elements, kSceneDateTime, kDay, 0) > last)
        relatedStore(elements, kSceneDateTime, kDay, 0, last, flags);
    return 1;
}

std::int32_t FileAccessProc(CElement**, ElemParamRec*, unsigned long) { return 1; }
