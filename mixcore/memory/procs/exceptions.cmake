target_sources(mixcore_memory PRIVATE procs/proctables.h procs/exceptionprocs.cpp)
