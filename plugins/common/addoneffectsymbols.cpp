/*
 * A table of three symbolic names, ended by a null entry, whose element and parameter stay -1
 * until module_init has the memory API resolve them.
 */
#include "plugins/common/addoneffectsymbols.h"

#include "parambind/imemapixtnd.h"

IMemAPI::TSymbolQuery s_symbols[NS_AddOnEffect::kSymbolCount + 1] = {
    {"kEffect/kEffectType", -1, -1},
    {"kEffectAddOnEnable/kAddOnEnable", -1, -1},
    {"kEffect/kEffectUtility", -1, -1},
    {nullptr, -1, -1},
};

int module_init(IMemAPIxtnd* api)
{
    // Only the first entry is tested, so after one successful resolve later calls do nothing; a
    // null api leaves the table at -1.
    if (api && s_symbols[0].element == -1)
        api->MAPI_translateSymbolicNames(s_symbols);
    return 0;
}
