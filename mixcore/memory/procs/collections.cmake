target_sources(mixcore_memory PRIVATE procs/defaultprocs.cpp procs/deliverfilters.cpp)
