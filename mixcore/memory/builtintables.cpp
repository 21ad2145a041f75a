#include "mixcore/memory/builtintables.h"

#include "mixcore/library/librarydesc.h"
#include "mixcore/memory/procs/libprocs.h"
#include "mixcore/memory/procs/proctables.h"

namespace {

struct DescriptorData {
    const ElementDesc* elements;
    const ParamDesc* params;
};

} // namespace

const TableGlobal& builtinTableGlobal()
{
    // The element and parameter descriptors of the built-in set.
    static const DescriptorData kDescriptors{gElementDesc, gParamDesc};
    static const TableGlobal tables{
        kDescriptors.elements,
        kDescriptors.params,
        gCollectionDesc,            // collection descriptors
        gLibraryDesc,               // library descriptors
        gMinMaxProcTable.data(),    // limit procedures
        gDefaultProcTable.data(),   // default procedures
        gRelatedProcTable.data(),   // related procedures
        gExceptionProcTable.data(), // exception procedures
        gGetProcTable.data(),       // computed-value procedures
        gDeliverFilterTable,        // deliver filters
        gDefaultTable,              // default data blocks
        gVersionTable,              // version tables
        gPreStoreProcTable.data(),   // pre-store procedures
        gPostStoreProcTable.data(),  // post-store procedures
        gPreRecallProcTable.data(),  // pre-recall procedures
        gPostRecallProcTable.data(), // post-recall procedures
    };
    return tables;
}
