#pragma once
// The built-in table set of this console.

#include "mixcore/memory/tableglobal.h"

const TableGlobal& builtinTableGlobal();
