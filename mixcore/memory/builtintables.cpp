#include "mixcore/memory/builtintables.h"

#include "mixcore/memory/librarydesc.h"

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
        nullptr,               // collection descriptors
        gLibraryDesc,          // library descriptors
        nullptr,               // limit procedures
        nullptr,               // default procedures
        nullptr,               // related procedures
        nullptr,               // exception procedures
        nullptr,               // computed-value procedures
        nullptr,               // deliver filters
        nullptr,               // default data blocks
        nullptr,               // version tables
        nullptr,               // pre-store procedures
        nullptr,               // post-store procedures
        nullptr,               // pre-recall procedures
        nullptr,               // post-recall procedures
    };
    return tables;
}
