# Library access: the accessor contract, its console side and file side,
# the entry image and the entry objects the windows hold.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(mixcore PRIVATE
  ${_dir}/ilibaccessor.h
  ${_dir}/ilibaccessor.cpp
  ${_dir}/libentryimage.h
  ${_dir}/libentryimage.cpp
  ${_dir}/clibaccessmapi.h
  ${_dir}/clibaccessmapi.cpp
  ${_dir}/clibaccessfile.h
  ${_dir}/clibaccessfile.cpp
  ${_dir}/ccorvolibinfobase.h
  ${_dir}/ccorvolibinfobase.cpp
  ${_dir}/ccorvolibinfo.h
  ${_dir}/ccorvolibinfo.cpp)
unset(_dir)
