# The tab widget with its tab bar, and the sliding menu frame.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cdkxtabbar.h
  ${CMAKE_CURRENT_LIST_DIR}/cdkxtabbar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cdkxtabwidget.h
  ${CMAKE_CURRENT_LIST_DIR}/cdkxtabwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canimmenu.h
  ${CMAKE_CURRENT_LIST_DIR}/canimmenu.cpp)
