# The reverb graph, its knobs, its fixed data and its model: parameter
# conversions and their tables, and the shape model.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/creverbgraph.h
  ${CMAKE_CURRENT_LIST_DIR}/creverbgraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reverbknob.h
  ${CMAKE_CURRENT_LIST_DIR}/reverbknob.cpp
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
