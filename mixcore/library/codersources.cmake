# The console-file coder (".RQ8" images), the table of library kinds with
# their console-file categories and the entries a console file carries: no
# toolkit, no memory. The memory links them, and so does the library-list
# plug-in, which writes and reads the console files of one library.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
rx8c_library(mixcore_filecoder STATIC
  ${_dir}/filedentries.cpp
  ${_dir}/filedentries.h
  ${_dir}/libkinds.cpp
  ${_dir}/libkinds.h
  ${_dir}/libkinds.inc
  ${_dir}/smtbytes.h
  ${_dir}/smtcoder.cpp
  ${_dir}/smtcoder.h
  ${_dir}/smtfile.cpp
  ${_dir}/smtfile.h)
set_target_properties(mixcore_filecoder PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# Console files read from a device: the whole image, checked before anything
# is taken from it.
rx8c_library(mixcore_consolefile STATIC
  ${_dir}/consolefile.cpp
  ${_dir}/consolefile.h)
set_target_properties(mixcore_consolefile PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(mixcore_consolefile PUBLIC mixcore_filecoder Qt6::Core)
unset(_dir)
