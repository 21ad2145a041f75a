#pragma once
// The mixer memory's change callback of the console memory API: it turns the
// library operations that the editor side made into the console's function
// messages, keeps the scene-store indicator, the selective-recall queue and
// the effect-unit window in step, and marks the session document modified.
// Registered on the memory with the mask 0x1FDF: a change that carries the
// console flag 0x20 was made on the editor side and goes to the console; a
// change from the console does not carry it and is never echoed.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/names/lookuputility.h"

// The change callback; finds the memory API as the owner of the memory that
// raised it and does nothing without one.
void rx8c_callback(CallbackParams params);

// The element's position in its message group: {element - group base,
// parameter's low byte, group 1 to 6}. False for an element without a group
// (negative, or 400 and above); out is then unchanged.
bool getLibBaseInfo(int element, int parameter, NS_LookupUtility::element_s& out);
