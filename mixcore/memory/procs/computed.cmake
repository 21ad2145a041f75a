target_sources(mixcore_memory PRIVATE procs/minmaxprocs.cpp procs/getprocs.cpp)
