# The store and recall procedures of the libraries and collections.
target_sources(mixcore_memory PRIVATE
  procs/libproc_channel.cpp
  procs/libproc_deliver.cpp
  procs/libproc_patch.cpp
  procs/libproc_scene.cpp
  procs/libproc_setup.cpp
  procs/libproc_shared.cpp
  procs/libproc_tables.cpp
  procs/libprocs.h
  procs/libprocs_other.h
)
