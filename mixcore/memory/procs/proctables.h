#pragma once
// The procedure tables of the built-in table set. Each table is indexed by
// the procedure index a descriptor names; entry 0 is "none". Every table but
// the deliver filters is built from bindings by name (procbindings.h), which
// the bindings functions give back for checking against the procedure sheet.

#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/procs/procbindings.h"
#include "mixcore/memory/tableglobal.h"

#include <array>
#include <span>

extern const std::array<MinMaxProc, ProcTableSize::kMinMax> gMinMaxProcTable;
extern const std::array<DefaultProc, ProcTableSize::kDefault> gDefaultProcTable;
extern const std::array<RelatedProc, ProcTableSize::kRelated> gRelatedProcTable;
extern const std::array<ExceptionProc, ProcTableSize::kException> gExceptionProcTable;
extern const std::array<GetProc, ProcTableSize::kGet> gGetProcTable;
extern const DeliverFilter gDeliverFilterTable[ProcTableSize::kDeliverFilter];

std::span<const ProcBinding<MinMaxProc>> minMaxProcBindings();
std::span<const ProcBinding<DefaultProc>> defaultProcBindings();
std::span<const ProcBinding<RelatedProc>> relatedProcBindings();
std::span<const ProcBinding<ExceptionProc>> exceptionProcBindings();
std::span<const ProcBinding<GetProc>> getProcBindings();
