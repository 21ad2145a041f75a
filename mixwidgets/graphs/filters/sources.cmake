# The filter models: IIR filter design and the vintage-EQ model with its
# parameter converters (plain numeric code, no toolkit).
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/filter.h
  ${CMAKE_CURRENT_LIST_DIR}/filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_pass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_shelves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter2peq.h
  ${CMAKE_CURRENT_LIST_DIR}/filter2peq.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filterutil.h
  ${CMAKE_CURRENT_LIST_DIR}/filterutil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/veqtables.h
  ${CMAKE_CURRENT_LIST_DIR}/veqtables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/veqparam.h
  ${CMAKE_CURRENT_LIST_DIR}/veqparam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cnlclassa.h
  ${CMAKE_CURRENT_LIST_DIR}/cnlclassa.cpp
  ${CMAKE_CURRENT_LIST_DIR}/myvumater.h
  ${CMAKE_CURRENT_LIST_DIR}/myvumater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cveq.h
  ${CMAKE_CURRENT_LIST_DIR}/cveq.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cveq_process.cpp)
