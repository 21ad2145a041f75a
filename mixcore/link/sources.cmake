# The console-specific memory API and the console link, built into mixcore.
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/comprintf.h
  ${CMAKE_CURRENT_LIST_DIR}/metertables.h
  ${CMAKE_CURRENT_LIST_DIR}/metertables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvomemapifactory.h
  ${CMAKE_CURRENT_LIST_DIR}/corvomemapifactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi.h
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_libraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapiqobject.h
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapiqobject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvocmixermemory.h
  ${CMAKE_CURRENT_LIST_DIR}/corvocmixermemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paramrules.h
  ${CMAKE_CURRENT_LIST_DIR}/paramrules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paramaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/namecsvaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channelcopyaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channelnumbering.h
  ${CMAKE_CURRENT_LIST_DIR}/paramwrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linkworker.h
  ${CMAKE_CURRENT_LIST_DIR}/linkworker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/effectaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paramlink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consolesend.h
  ${CMAKE_CURRENT_LIST_DIR}/consolesend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/namedaddress.h
  ${CMAKE_CURRENT_LIST_DIR}/namedaddress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/faderlaw.h
  ${CMAKE_CURRENT_LIST_DIR}/faderlaw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/valuedisplay.h
  ${CMAKE_CURRENT_LIST_DIR}/valuedisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_binding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_display.cpp)
target_link_libraries(mixcore PUBLIC deskutil)
# Undo and redo, and the memory API's operations carried out by its companion.
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/undostack.h
  ${CMAKE_CURRENT_LIST_DIR}/undostack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_stepundo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_companion.cpp)
# The session file and the console image it embeds.
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sessionfile.h
  ${CMAKE_CURRENT_LIST_DIR}/sessionfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consoleimage.h
  ${CMAKE_CURRENT_LIST_DIR}/consoleimage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/newsessionmemory.h
  ${CMAKE_CURRENT_LIST_DIR}/newsessionmemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_newsession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_session.cpp)
# Function messages and their reply handlers, the element-change callback
# and the online state.
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/functiontables.h
  ${CMAKE_CURRENT_LIST_DIR}/functiontables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functionlibrary.h
  ${CMAKE_CURRENT_LIST_DIR}/functionlibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functionreplies.h
  ${CMAKE_CURRENT_LIST_DIR}/functionreplies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bulkreceive.h
  ${CMAKE_CURRENT_LIST_DIR}/bulkreceive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bulktransfer.h
  ${CMAKE_CURRENT_LIST_DIR}/bulktransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recalllists.h
  ${CMAKE_CURRENT_LIST_DIR}/recalllists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/totalrecallsetup.h
  ${CMAKE_CURRENT_LIST_DIR}/totalrecalltask.h
  ${CMAKE_CURRENT_LIST_DIR}/totalrecalltask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recalllibraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/totalrecall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functionsend.h
  ${CMAKE_CURRENT_LIST_DIR}/functionsend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functionlink.h
  ${CMAKE_CURRENT_LIST_DIR}/functionlink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recallorder.h
  ${CMAKE_CURRENT_LIST_DIR}/recallorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readbackanswers.h
  ${CMAKE_CURRENT_LIST_DIR}/readbackanswers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recallcrossing.h
  ${CMAKE_CURRENT_LIST_DIR}/recallcrossing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editorvalueskept.h
  ${CMAKE_CURRENT_LIST_DIR}/editorvalueskept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functionincoming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elementcallback.h
  ${CMAKE_CURRENT_LIST_DIR}/elementcallback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/onlinestate.h
  ${CMAKE_CURRENT_LIST_DIR}/onlinestate.cpp)
# Console warnings, window control and editor opening, meters and time code,
# and selective recall.
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/warningstatus.h
  ${CMAKE_CURRENT_LIST_DIR}/warningstatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_warnings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowcontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tmeterobserverproxy.h
  ${CMAKE_CURRENT_LIST_DIR}/tmeterobserverproxy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corvoimemapi_meters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recallentrynames.h
  ${CMAKE_CURRENT_LIST_DIR}/recallentrynames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selectiverecall.cpp)
