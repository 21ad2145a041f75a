# Helpers shared by every deliverable.

# rx8c_library(name SHARED|STATIC|MODULE sources...)
# A library of the editor: hidden symbols by default, the project root as
# include root so that headers are included as "parambind/imemapi.h".
function(rx8c_library name kind)
  add_library(${name} ${kind} ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET default
    VISIBILITY_INLINES_HIDDEN OFF)
endfunction()

# rx8c_plugin(name sources...): an editor plug-in, loaded by the host. Every
# plug-in is listed in the global property RX8C_PLUGIN_TARGETS, so that the
# tests that open every editor are built after all of them.
function(rx8c_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RX8C_PLUGIN_TARGETS ${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/plugins
    CXX_VISIBILITY_PRESET hidden)
endfunction()

# rx8c_test(name sources... LIBS libs...): a GoogleTest executable run by ctest
# on the offscreen platform; RX8C_TEST_DATA_DIR names tests/data.
function(rx8c_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE rx8c_testmain ${T_LIBS} GTest::gtest Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE RX8C_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
