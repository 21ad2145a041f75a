# The console-specific memory API and the console link, built into mixcore.
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/comprintf.h
  ${CMAKE_CURRENT_LIST_DIR}/metertables.h
  ${CMAKE_CURRENT_LIST_DIR}/metertables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvomemapifactory.h
  ${CMAKE_CURRENT_LIST_DIR}/corvomemapifactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi.h
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapiqobject.h
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapiqobject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvocmixermemory.h
  ${CMAKE_CURRENT_LIST_DIR}/corvocmixermemory.cpp)
target_link_libraries(mixcore PUBLIC deskutil)
