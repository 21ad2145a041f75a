# The computed-value and limit procedures, the effect parameter ranges, and
# the factory and initial procedures (mem_FactoryProc and mem_InitialProc
# themselves are in memprocs.cpp, listed with the memory's sources).
target_sources(mixcore_memory PRIVATE
  procs/computed_access.cpp
  procs/computed_access.h
  procs/computed_ids.h
  procs/computed_limits.h
  procs/computed_limits_channel.cpp
  procs/computed_limits_library.cpp
  procs/computed_limits_nxb.cpp
  procs/computed_limits_setup.cpp
  procs/computed_limits_time.cpp
  procs/computed_limits_userdefine.cpp
  procs/effectranges.cpp
  procs/effectranges.h
  procs/factory_counters.cpp
  procs/factory_initial.cpp
  procs/factory_portnames.cpp
  procs/factory_procs.cpp
  procs/factory_procs.h
  procs/getprocs.cpp
  procs/minmaxprocs.cpp
)
