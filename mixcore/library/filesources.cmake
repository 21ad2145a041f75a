# Console files on disk, built into mixcore (they use the toolkit's files).
target_sources(mixcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/consolefile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/consolefile.h
)
