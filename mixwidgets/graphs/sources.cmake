# The graphs: drawing at device resolution (devicepixels), compressor and
# gate curves, the parametric EQ graph and the EQ gain calculation with its
# generated curve tables; the strip widgets (the
# aux-send composite, the surround panner), the graphic-EQ graph with its
# generated bell table, and the vintage-EQ graph with its filter models
# (filters/).
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/eqcurvetables.h
  ${CMAKE_CURRENT_LIST_DIR}/eqcurvetables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eqgain.h
  ${CMAKE_CURRENT_LIST_DIR}/eqgain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicepixels.h
  ${CMAKE_CURRENT_LIST_DIR}/devicepixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cboundgraph.h
  ${CMAKE_CURRENT_LIST_DIR}/cboundgraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dynamicscurve.h
  ${CMAKE_CURRENT_LIST_DIR}/dynamicscurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccompcurve.h
  ${CMAKE_CURRENT_LIST_DIR}/ccompcurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cgatecurve.h
  ${CMAKE_CURRENT_LIST_DIR}/cgatecurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ceqcurve.h
  ${CMAKE_CURRENT_LIST_DIR}/ceqcurve_p.h
  ${CMAKE_CURRENT_LIST_DIR}/ceqcurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ceqcurve_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ceqcurve_mouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geqbelltables.h
  ${CMAKE_CURRENT_LIST_DIR}/geqbelltables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cgeqcurve.h
  ${CMAKE_CURRENT_LIST_DIR}/cgeqcurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csurround.h
  ${CMAKE_CURRENT_LIST_DIR}/csurround.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cauxchild.h
  ${CMAKE_CURRENT_LIST_DIR}/cauxchild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccompositeaux.h
  ${CMAKE_CURRENT_LIST_DIR}/ccompositeaux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccompositeaux_mouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cveqgraph.h
  ${CMAKE_CURRENT_LIST_DIR}/cveqgraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cveqgraph_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cveqgraph_mouse.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/filters/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/reverb/sources.cmake)
