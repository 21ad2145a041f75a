#pragma once
// The factory and initial procedures, each run over the whole element table.

class CElement;

// Writes the console's factory values that the descriptor defaults do not give.
void mem_FactoryProc(CElement** elements);
// Recomputes the summaries and counters that follow from the other values.
void mem_InitialProc(CElement** elements);
