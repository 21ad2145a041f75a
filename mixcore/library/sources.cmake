# The libraries: the library memory and its operations, the library kinds,
# the slot-card data and the converters of older stored layouts. They are
# part of the mixer memory, which builds and owns them.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(mixcore_memory PRIVATE
  ${_dir}/converterblocks.cpp
  ${_dir}/converterblocks.h
  ${_dir}/converters.h
  ${_dir}/converters_keys.cpp
  ${_dir}/converters_patch.cpp
  ${_dir}/converters_scene.cpp
  ${_dir}/converters_setup.cpp
  ${_dir}/layoutblocks.h
  ${_dir}/libchannels.cpp
  ${_dir}/libchannels.h
  ${_dir}/libids.h
  ${_dir}/libraryentrydata.cpp
  ${_dir}/libraryentrydata.h
  ${_dir}/libstatus.h
  ${_dir}/librarydesc.cpp
  ${_dir}/librarydesc.h
  ${_dir}/librarydescparser.cpp
  ${_dir}/librarydescparser.h
  ${_dir}/librarybase.cpp
  ${_dir}/librarybase.h
  ${_dir}/library_buffer.cpp
  ${_dir}/library_edit.cpp
  ${_dir}/library_entry.cpp
  ${_dir}/library_recallextras.cpp
  ${_dir}/library_sceneextras.cpp
  ${_dir}/library_store.cpp
  ${_dir}/library_undo.cpp
  ${_dir}/plugin.cpp
  ${_dir}/plugin.h
)
# The console-file coder and the library-kind table stand alone: the
# library-list plug-in links them too.
target_link_libraries(mixcore_memory PUBLIC mixcore_filecoder)
unset(_dir)
