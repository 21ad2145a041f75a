target_sources(mixcore_memory PRIVATE
  procs/relatedprocs.cpp
  procs/related_access.h
  procs/related_ids.h
  procs/related_jobs.cpp
  procs/related_jobs.h
  procs/related_ka316.cpp
  procs/related_ka316.h
  procs/related_linkinfo.cpp
  procs/related_linkinfo.h
  procs/related_patch.cpp
  procs/related_patch.h
  procs/related_procs.h
  procs/related_services.cpp
  procs/related_services.h
  procs/related_shared.cpp
  procs/related_shared.h
  element_pairs.cpp)
