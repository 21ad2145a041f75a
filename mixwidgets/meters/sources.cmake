# The meters and counters: the bar meter with its level tables, the
# threshold and image meters, the time-code display and the image-sequence
# label.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/trangecontrol.h
  ${CMAKE_CURRENT_LIST_DIR}/trangecontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cboundmeter.h
  ${CMAKE_CURRENT_LIST_DIR}/cboundmeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmeter.h
  ${CMAKE_CURRENT_LIST_DIR}/cmeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmeterlevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cthresholdmeter.h
  ${CMAKE_CURRENT_LIST_DIR}/cthresholdmeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpixmapmeter.h
  ${CMAKE_CURRENT_LIST_DIR}/cpixmapmeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ctimedisplay.h
  ${CMAKE_CURRENT_LIST_DIR}/ctimedisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmoviewidget.h
  ${CMAKE_CURRENT_LIST_DIR}/cmoviewidget.cpp)
