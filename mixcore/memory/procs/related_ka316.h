#pragma once
// The related procedures of the external A/D units (element kKA316, one
// channel per unit).

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;

// Table procedure of kKA316: the unit type and the ganged gain pairs.
std::int32_t KA316Proc(CElement** elements, ElemParamRec* rec, unsigned long flags);
// A unit switched to type 2 takes gains in 6 dB steps: each of its eight
// gains is rounded to a multiple of 6. The record names the unit (channel)
// and the new type (value); its element may be any that carries the type.
std::int32_t KA316TypeProc(CElement** elements, ElemParamRec* rec, unsigned long flags);
