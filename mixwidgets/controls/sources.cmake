# The bound controls: the shared idiom, the image-strip cache and the controls.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/widgetutilities.h
  ${CMAKE_CURRENT_LIST_DIR}/widgetutilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tcacheserver.h
  ${CMAKE_CURRENT_LIST_DIR}/tcacheserver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tdoublebuffer.h
  ${CMAKE_CURRENT_LIST_DIR}/rootobjectofclass.h
  ${CMAKE_CURRENT_LIST_DIR}/rootobjectofclass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picturekitprovider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boundcontrol.h
  ${CMAKE_CURRENT_LIST_DIR}/boundcontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conoffbutton.h
  ${CMAKE_CURRENT_LIST_DIR}/conoffbutton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cdial.h
  ${CMAKE_CURRENT_LIST_DIR}/cdial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cslider.h
  ${CMAKE_CURRENT_LIST_DIR}/cslider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfader.h
  ${CMAKE_CURRENT_LIST_DIR}/cfader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cradiobutton.h
  ${CMAKE_CURRENT_LIST_DIR}/cradiobutton.cpp)
target_link_libraries(mixwidgets PUBLIC deskutil)
