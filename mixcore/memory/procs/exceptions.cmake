# The exception procedures and the output isolation, patch routing and
# operation lock they share.
target_sources(mixcore_memory PRIVATE
  procs/proctables.h
  procs/exceptionprocs.cpp
  procs/exception_access.cpp
  procs/exception_access.h
  procs/exception_cue.cpp
  procs/exception_effects.cpp
  procs/exception_ids.h
  procs/exception_input.cpp
  procs/exception_output.cpp
  procs/exception_procs.h
  procs/exception_setup.cpp
  procs/exception_steps.cpp
  routing/operationlock.cpp
  routing/operationlock.h
  routing/outputisolation.cpp
  routing/outputisolation.h
  routing/patchnumbering.cpp
  routing/patchnumbering.h
  routing/patchrouting.cpp
  routing/patchrouting.h)
