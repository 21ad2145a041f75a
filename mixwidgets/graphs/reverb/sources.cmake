# The reverb graph's model: parameter conversions and their tables, and the
# shape model (plain numeric code, no toolkit); the graph's fixed data and its knobs' arithmetic.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reverbgraphdata.h
  ${CMAKE_CURRENT_LIST_DIR}/reverbgraphdata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reverbknobmath.h
  ${CMAKE_CURRENT_LIST_DIR}/reverbknobmath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reverbtables.h
  ${CMAKE_CURRENT_LIST_DIR}/reverbtables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reverbutils.h
  ${CMAKE_CURRENT_LIST_DIR}/reverbutils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/revshape.h
  ${CMAKE_CURRENT_LIST_DIR}/revshape.cpp)
