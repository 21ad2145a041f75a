# The filter models: IIR filter design (plain numeric code, no toolkit).
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/filter.h
  ${CMAKE_CURRENT_LIST_DIR}/filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_pass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_shelves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter2peq.h
  ${CMAKE_CURRENT_LIST_DIR}/filter2peq.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filterutil.h
  ${CMAKE_CURRENT_LIST_DIR}/filterutil.cpp)
