target_sources(mixcore_memory PRIVATE procs/relatedprocs.cpp)
