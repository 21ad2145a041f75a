# The pop-up selector with its choice grid, and the pull-down menu selector.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/popupgridlayout.h
  ${CMAKE_CURRENT_LIST_DIR}/popupgridlayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpopup.h
  ${CMAKE_CURRENT_LIST_DIR}/cpopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpopupitem.h
  ${CMAKE_CURRENT_LIST_DIR}/cpopupitem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpopuplabel.h
  ${CMAKE_CURRENT_LIST_DIR}/cpopuplabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmenuobject.h
  ${CMAKE_CURRENT_LIST_DIR}/cmenuobject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpulldownmenu.h
  ${CMAKE_CURRENT_LIST_DIR}/cpulldownmenu.cpp)
