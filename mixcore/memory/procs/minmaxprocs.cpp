// The limit procedures, by table index.
#include "mixcore/memory/procs/proctables.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_limits.h"

namespace limits {

std::int32_t staticBound(CElement** elements, const ElemParamRec* rec, bool maximum)
{
    const CElement* e = procaccess::element(elements, rec->element);
    if (!e)
        return rec->value;
    return maximum ? e->GetIndParamMaxCore(rec->parameter) : e->GetIndParamMinCore(rec->parameter);
}

} // namespace limits

namespace {

std::int32_t DummyMinMaxProc(CElement**, ElemParamRec*, bool)
{
    return 0;
}

} // namespace

using namespace limits;

const MinMaxProc gMinMaxProcTable[ProcTableSize::kMinMax] = {
    DummyMinMaxProc,             // 0
    ActiveNumInputMinMaxProc,    // 1
    CascadeInPortSelMinMaxProc,  // 2
    CascadeToMinMaxProc,         // 3
    ClearUndoMinMaxProc,         // 4
    CompMinMaxProc,              // 5
    NXBCueNowLastMinMaxProc,     // 6
    NXBInPortMinMaxProc,         // 7
    NXBMatrixSelChMinMaxProc,    // 8
    NXBMonListMinMaxProc,        // 9
    NXBMoniPortMinMaxProc,       // 10
    NXBNowLastMinMaxProc,        // 11
    NXBOutPortMinMaxProc,        // 12
    NXBParamMinMaxProc,          // 13
    NXBPropertyMinMaxProc,       // 14
    DateTimeMinMaxProc,          // 15
    EditUndoMinMaxProc,          // 16
    EffParamMinMaxProc,          // 17
    ExcludeMinMaxProc,           // 18
    FaderStartMinMaxProc,        // 19
    FormInMinMaxProc,            // 20
    FormOutMinMaxProc,           // 21
    GEQMinMaxProc,               // 22
    GPIInputMinMaxProc,          // 23
    GateThresholdMinMaxProc,     // 24
    LibExtraMinMaxProc,          // 25
    LibNumMinMaxProc,            // 26
    LibVersionMinMaxProc,        // 27
    LocTime422MinMaxProc,        // 28
    PrefByteMinMaxProc,          // 29
    PrefMinMaxProc,              // 30
    RecallUndoChMinMaxProc,      // 31
    RecallUndoMinMaxProc,        // 32
    RecallUndoVariantMinMaxProc, // 33
    StoreUndoMinMaxProc,         // 34
    TCEventTimeMinMaxProc,       // 35
    TCStatusMinMaxProc,          // 36
    UserDefineMinMaxProc,        // 37
};
