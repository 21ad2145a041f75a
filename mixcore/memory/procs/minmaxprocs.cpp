// The limit procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

#include "mixcore/memory/data/procedureindex.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_limits.h"

namespace limits {

// Returns the element's core maximum or minimum for rec->parameter. When the element id does not
// resolve, it returns rec->value, so the requested value serves as its own limit.
std::int32_t staticBound(CElement** elements, const ElemParamRec* rec, bool maximum)
{
    const CElement* e = procaccess::element(elements, rec->element);
    if (!e)
        return rec->value;
    return maximum ? e->GetIndParamMaxCore(rec->parameter) : e->GetIndParamMinCore(rec->parameter);
}

} // namespace limits

namespace {

// Bound at index 0, it gives 0 as both minimum and maximum.
std::int32_t DummyMinMaxProc(CElement**, ElemParamRec*, bool)
{
    return 0;
}

} // namespace

using namespace limits;

namespace {

// The order here does not matter; each procedure lands at the index MinMaxProcIndex names for it.
// Index 0 is bound explicitly to the dummy, and any index left unbound stays null in the table.
constexpr ProcBinding<MinMaxProc> kBindings[] = {
    {0, DummyMinMaxProc, "DummyMinMaxProc"},
    RX8C_BIND(MinMaxProcIndex, ActiveNumInputMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, CascadeInPortSelMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, CascadeToMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, ClearUndoMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, CompMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBCueNowLastMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBInPortMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBMatrixSelChMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBMonListMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBMoniPortMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBNowLastMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBOutPortMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBParamMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, NXBPropertyMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, DateTimeMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, EditUndoMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, EffParamMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, ExcludeMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, FaderStartMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, FormInMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, FormOutMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, GEQMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, GPIInputMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, GateThresholdMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, LibExtraMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, LibNumMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, LibVersionMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, LocTime422MinMaxProc),
    RX8C_BIND(MinMaxProcIndex, PrefByteMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, PrefMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, RecallUndoChMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, RecallUndoMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, RecallUndoVariantMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, StoreUndoMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, TCEventTimeMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, TCStatusMinMaxProc),
    RX8C_BIND(MinMaxProcIndex, UserDefineMinMaxProc),
};
// Compilation fails if any index reaches kMinMax or two bindings share an index.
static_assert(procbind::valid<ProcTableSize::kMinMax>(kBindings));

} // namespace

// constinit forces the table to be built at compile time. Code running during static
// initialisation in any translation unit therefore already sees every entry.
constinit const std::array<MinMaxProc, ProcTableSize::kMinMax> gMinMaxProcTable =
    procbind::table<ProcTableSize::kMinMax>(kBindings);

// Exposes the bindings, names included, so the table can be checked against the procedure sheet.
// The span views a static array, so it stays valid for the whole program.
std::span<const ProcBinding<MinMaxProc>> minMaxProcBindings()
{
    return kBindings;
}
