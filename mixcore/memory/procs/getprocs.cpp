// The computed-value procedures, by table index. Each answers 0, so the
// record's value (changed or not) is what the reader gets.
#include "mixcore/memory/procs/proctables.h"

#include "mixcore/memory/data/procedureindex.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

namespace {

using namespace procid;

// Bound by hand at index 0 of kBindings, so that slot has a procedure; rec->value stays as the
// record holds it.
std::int32_t DummyGetProc(CElement**, ElemParamRec*)
{
    return 0;
}

// The heard on state keeps its own current value while a scene is previewed.
std::int32_t ActiveOnGetProc(CElement** elements, ElemParamRec* rec)
{
    // Outside preview the record's value passes through unchanged. In preview it is replaced by
    // the element's current value for the same channel and parameter. If the element is not found,
    // the value is kept.
    if (procaccess::inPreview(elements)) {
        if (const CElement* self = procaccess::element(elements, rec->element))
            rec->value = self->GetIndCurrentParam(rec->channel, rec->parameter, false);
    }
    return 0;
}

// While a scene is previewed, a backup copy reads the previewed scene's value.
std::int32_t readSceneInPreview(CElement** elements, ElemParamRec* rec, std::uint32_t scene)
{
    // Outside preview rec->value stays as read. In preview it is replaced by the same channel and
    // parameter of the element `scene`, read through procaccess::get. For example, channel 3 of
    // the backup input fader reads channel 3 of kInputFader.
    if (procaccess::inPreview(elements))
        rec->value = procaccess::get(elements, scene, rec->channel, rec->parameter);
    return 0;
}

std::int32_t BackupDCAFaderGetProc(CElement** elements, ElemParamRec* rec)
{
    return readSceneInPreview(elements, rec, kDCAFader);
}

std::int32_t BackupInputFaderGetProc(CElement** elements, ElemParamRec* rec)
{
    return readSceneInPreview(elements, rec, kInputFader);
}

std::int32_t BackupInputPanGetProc(CElement** elements, ElemParamRec* rec)
{
    // The pan mode is taken from kInputPan whether or not a scene is previewed. Only the other
    // parameters follow the preview rule. The helper's 0 result is not needed because this
    // procedure returns 0 itself.
    if (rec->parameter == kPanMode)
        rec->value = procaccess::get(elements, kInputPan, rec->channel, kPanMode);
    else
        readSceneInPreview(elements, rec, kInputPan);
    return 0;
}

std::int32_t BackupLibraryGet0Proc(CElement**, ElemParamRec*)
{
    return 0;
}

std::int32_t BackupLibraryGetProc(CElement**, ElemParamRec*)
{
    return 0;
}

std::int32_t BackupMatrixFaderGetProc(CElement** elements, ElemParamRec* rec)
{
    return readSceneInPreview(elements, rec, kMatrixFader);
}

std::int32_t BackupMixFaderGetProc(CElement** elements, ElemParamRec* rec)
{
    return readSceneInPreview(elements, rec, kMixFader);
}

std::int32_t BackupStereoFaderGetProc(CElement** elements, ElemParamRec* rec)
{
    return readSceneInPreview(elements, rec, kStereoFader);
}

// The GEQ fader assignment shows only on the GEQ page, unless the panel
// keeps it (auto-restore off).
std::int32_t GEQFaderAssignGetProc(CElement** elements, ElemParamRec* rec)
{
    // Packed the same way as the port names, so it can be compared with the LCD's current-page
    // parameter.
    constexpr auto kGEQPage = static_cast<std::int32_t>(mem_PackName('G', 'E', 'Q', 'P'));
    // On the GEQ page the record's value is returned unchanged.
    if (procaccess::get(elements, kBackupLCD, 0, kLCDCurrentPage) == kGEQPage)
        return 0;
    // Off the GEQ page, an auto-restore value of exactly 1 makes the assignment read 0. Any other
    // value leaves the stored assignment visible.
    if (procaccess::get(elements, kBackupKeySelect, 0, kKeySelectGEQAutoRestore) == 1)
        rec->value = 0;
    return 0;
}

std::int32_t InputToMixPanGetProc(CElement**, ElemParamRec*)
{
    return 0;
}

std::int32_t TCEventGetProc(CElement**, ElemParamRec*)
{
    return 0;
}

std::int32_t TCStatusGetProc(CElement**, ElemParamRec*)
{
    return 0;
}

// The scene library's recall undo is not offered while a scene is previewed.
std::int32_t UndoStatusGetProc(CElement** elements, ElemParamRec* rec)
{
    // Only channel 0 is changed, and only bit 0x02 is cleared. For example, 0x03 reads as 0x01
    // while the preview key-select value is nonzero; the other bits are untouched.
    if (rec->channel == 0 && procaccess::get(elements, kBackupKeySelect, 0, kKeySelectPreview) != 0)
        rec->value &= ~0x02;
    return 0;
}

// Index 0 is given explicitly. Every other entry is bound through RX8C_BIND with its GetProcIndex
// slot and its name.
constexpr ProcBinding<GetProc> kBindings[] = {
    {0, DummyGetProc, "DummyGetProc"},
    RX8C_BIND(GetProcIndex, ActiveOnGetProc),
    RX8C_BIND(GetProcIndex, BackupDCAFaderGetProc),
    RX8C_BIND(GetProcIndex, BackupInputFaderGetProc),
    RX8C_BIND(GetProcIndex, BackupInputPanGetProc),
    RX8C_BIND(GetProcIndex, BackupLibraryGet0Proc),
    RX8C_BIND(GetProcIndex, BackupLibraryGetProc),
    RX8C_BIND(GetProcIndex, BackupMatrixFaderGetProc),
    RX8C_BIND(GetProcIndex, BackupMixFaderGetProc),
    RX8C_BIND(GetProcIndex, BackupStereoFaderGetProc),
    RX8C_BIND(GetProcIndex, GEQFaderAssignGetProc),
    RX8C_BIND(GetProcIndex, InputToMixPanGetProc),
    RX8C_BIND(GetProcIndex, TCEventGetProc),
    RX8C_BIND(GetProcIndex, TCStatusGetProc),
    RX8C_BIND(GetProcIndex, UndoStatusGetProc),
};
// The bindings are checked at compile time, so a list that procbind::valid rejects for a table of
// ProcTableSize::kGet slots fails the build.
static_assert(procbind::valid<ProcTableSize::kGet>(kBindings));

} // namespace

// Filled at compile time from kBindings, so the table is complete before any code runs.
constinit const std::array<GetProc, ProcTableSize::kGet> gGetProcTable =
    procbind::table<ProcTableSize::kGet>(kBindings);

// Returns a view of the static kBindings array; the view stays valid for the life of the program.
std::span<const ProcBinding<GetProc>> getProcBindings()
{
    return kBindings;
}
