#pragma once
// The external A/D converter unit and port behind an input-patch source.

#include "mixcore/memory/ka316params.h"

#include <cstdint>

class CElement;

// Sources 1-56 (the console's own inputs) lie on units 9-15 when the console
// hosts its converters; sources 57-120 (slot inputs) on the unit whose port
// identifier names the slot, unless the slot is cascaded. Found: the record
// holds the unit, port and that port's settings. Not found: the default
// record (unit 0, port 0, no gain, default high-pass frequency, switches off).
void mem_FindKA316FromInpatch(CElement** elements, std::uint16_t source, KA316Params* record, bool* found);
