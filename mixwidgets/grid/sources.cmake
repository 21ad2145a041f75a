# The grid of on/off cells (assign, selection and patch grids).
target_sources(mixwidgets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cgrid.h
  ${CMAKE_CURRENT_LIST_DIR}/cgrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cgridview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cgrid_pd.h
  ${CMAKE_CURRENT_LIST_DIR}/cgrid_pd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trange.h
  ${CMAKE_CURRENT_LIST_DIR}/trange.cpp
)
