target_sources(mixcore_memory PRIVATE tableglobal.h)
