#pragma once
// The symbolic parameter names of the add-on effect windows, resolved once
// per plug-in: every add-on effect plug-in links this source in, so each
// has a table of its own.

#include "parambind/imemapi.h"

class IMemAPIxtnd;

namespace NS_AddOnEffect {

// Entries of s_symbols.
enum ESymbol { kSymEffectType = 0, kSymAddOnEnable = 1, kSymEffectUtility = 2, kSymbolCount = 3 };

} // namespace NS_AddOnEffect

// "kEffect/kEffectType", "kEffectAddOnEnable/kAddOnEnable",
// "kEffect/kEffectUtility", then an entry with a null name; element and
// parameter -1 until module_init resolves them.
extern IMemAPI::TSymbolQuery s_symbols[NS_AddOnEffect::kSymbolCount + 1];

// Resolves s_symbols through the memory API when its first entry is still
// unresolved; later calls do nothing. 0.
int module_init(IMemAPIxtnd* api);
