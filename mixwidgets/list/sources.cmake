# The library list: rows, look, drag and drop, paired lists and in-place editing.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/listcolumnlayout.h
  ${CMAKE_CURRENT_LIST_DIR}/listcolumnlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listuserdialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/listuserdialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgeitem.h
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgeitem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgedelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgedelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ccorvostyle.h
  ${CMAKE_CURRENT_LIST_DIR}/ccorvostyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listwidgeviewporteventfilter.h
  ${CMAKE_CURRENT_LIST_DIR}/listwidgeviewporteventfilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgedrag.h
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgedrag.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidge.h
  ${CMAKE_CURRENT_LIST_DIR}/clistwidge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgeoperations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgenavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgedragdrop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clistwidgeediting.cpp
)
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cpairedlistwidge.h
  ${CMAKE_CURRENT_LIST_DIR}/cpairedlistwidge.cpp
)
