# The picture kit: the catalogue of every picture the forms name, drawn on first use.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cpicturekit.h
  ${CMAKE_CURRENT_LIST_DIR}/cpicturekit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picturecatalogue.h
  ${CMAKE_CURRENT_LIST_DIR}/picturecatalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picturejob.h
  ${CMAKE_CURRENT_LIST_DIR}/picturejob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paintkit.h
  ${CMAKE_CURRENT_LIST_DIR}/paintkit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dotmatrixfont.h
  ${CMAKE_CURRENT_LIST_DIR}/dotmatrixfont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawknob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawswitch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawlamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawmeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawfader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawpanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawmeterpanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawgraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawmisc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picturekit.qrc)
