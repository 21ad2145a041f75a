# The bound controls: the shared idiom, the image-strip cache and the controls.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/c48v.h
  ${CMAKE_CURRENT_LIST_DIR}/c48v.cpp
  ${CMAKE_CURRENT_LIST_DIR}/c48vdial.h
  ${CMAKE_CURRENT_LIST_DIR}/c48vdial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tconverterpatch.h
  ${CMAKE_CURRENT_LIST_DIR}/tconverterpatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cselectbutton.h
  ${CMAKE_CURRENT_LIST_DIR}/cselectbutton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cnameeditor.h
  ${CMAKE_CURRENT_LIST_DIR}/cnameeditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/csmallwidgets.h
  ${CMAKE_CURRENT_LIST_DIR}/csmallwidgets.cpp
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
  ${CMAKE_CURRENT_LIST_DIR}/clabeldisplay.h
  ${CMAKE_CURRENT_LIST_DIR}/clabeldisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chotspotlabel.h
  ${CMAKE_CURRENT_LIST_DIR}/chotspotlabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editoropener.h
  ${CMAKE_CURRENT_LIST_DIR}/editoropener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ctextslider.h
  ${CMAKE_CURRENT_LIST_DIR}/ctextslider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statedisplaywidget.h
  ${CMAKE_CURRENT_LIST_DIR}/statedisplaywidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cpixmapswitcher.h
  ${CMAKE_CURRENT_LIST_DIR}/cpixmapswitcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cstatedisplaymulti.h
  ${CMAKE_CURRENT_LIST_DIR}/cstatedisplaymulti.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cradiobutton.cpp)
target_link_libraries(mixwidgets PUBLIC deskutil)
# The question boxes the windows ask through.
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/questionbox.h
  ${CMAKE_CURRENT_LIST_DIR}/questionbox.cpp)
