#include "plugins/liblist/clibtemplatememapi.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/clibtemplatelistitem.h"

int CLibTemplateMemApi::getValues(int kind)
{
    if (!memApi || !list)
        return 0;
    list->clear();
    // Rows are dragged only between lists of the same kind.
    list->setContentType(kind);
    CLibTemplateListItem scratch(0, nullptr, memApi, false);
    scratch.setKind(kind);
    const int highest = scratch.getMaxNo(0);
    const int lowest = scratch.getMinNo(0);
    int rows = 0;
    // Each new row goes in front: counting down shows them in order.
    for (int n = highest; n >= lowest && highest > 0; --n) {
        CLibTemplateListItem::create(n, *list, memApi, CBaseListItem::kConsoleSide, kind);
        ++rows;
    }
    return rows;
}
