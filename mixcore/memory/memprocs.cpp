#include "mixcore/memory/memprocs.h"

void mem_FactoryProc(CElement** elements)
{
    (void)elements;
}

void mem_InitialProc(CElement** elements)
{
    (void)elements;
}
