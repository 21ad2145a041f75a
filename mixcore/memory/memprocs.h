#pragma once
// The factory and initial procedures, each run over the whole element table.
// The single procedures and their tables are in procs/factory_procs.h.

class CElement;

// Writes the console's factory values that the descriptor defaults do not
// give (run at a factory reset, before mem_InitialProc); afterwards no
// library counts as edited.
void mem_FactoryProc(CElement** elements);
// Recomputes the backups, summaries and counters that follow from the other
// values (run when the memory is built and after a factory reset); the
// libraries' edit flags are as they were before.
void mem_InitialProc(CElement** elements);
