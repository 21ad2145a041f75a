# Fuzz targets of the parsers of outside input.
#
# Every parser gets a corpus replay, built by every compiler and run by ctest,
# and, in a clang build with RX8C_FUZZ, a libFuzzer program. libFuzzer only
# sees code built with coverage instrumentation, so a clang fuzz build
# instruments every library (and everything else it builds) with
# -fsanitize=fuzzer-no-link; the fuzz programs alone link the fuzzer itself.
# Other compilers build the replays as they are.
set(RX8C_FUZZ_CLANG OFF)
if(RX8C_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES Clang)
  set(RX8C_FUZZ_CLANG ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
  # The list of fuzz programs for scripts/fuzz: name, program, seed corpus and
  # dictionaries (separated by commas, "-" for none), one program a line.
  set(RX8C_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzztargets.tsv)
  file(WRITE ${RX8C_FUZZ_LIST} "")
endif()

# rx8c_fuzz_target(<fuzz program> REPLAY <replay program>
#   SOURCES <target sources...> LIBS <libraries...> CORPUS <folder>
#   [DICT <dictionaries...>] [REPLAY_MAIN <source>] [REPLAY_ARGS <args...>])
# The sources define LLVMFuzzerTestOneInput. The replay runs the corpus
# through it with the shared replay main (or REPLAY_MAIN, given REPLAY_ARGS
# after the corpus folder) as the ctest test <replay program>. Relative
# paths are taken from the calling folder.
function(rx8c_fuzz_target name)
  cmake_parse_arguments(F "" "REPLAY;CORPUS;REPLAY_MAIN" "SOURCES;LIBS;DICT;REPLAY_ARGS" ${ARGN})
  if(NOT F_REPLAY_MAIN)
    set(F_REPLAY_MAIN ${PROJECT_SOURCE_DIR}/tests/common/fuzz_replay_main.cpp)
  endif()
  cmake_path(ABSOLUTE_PATH F_CORPUS BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})

  add_executable(${F_REPLAY} ${F_SOURCES} ${F_REPLAY_MAIN})
  target_include_directories(${F_REPLAY} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${F_REPLAY} PRIVATE ${F_LIBS})
  add_test(NAME ${F_REPLAY} COMMAND ${F_REPLAY} ${F_CORPUS} ${F_REPLAY_ARGS})
  set_tests_properties(${F_REPLAY} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

  if(RX8C_FUZZ_CLANG)
    add_executable(${name} ${F_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set(dicts "")
    foreach(dict IN LISTS F_DICT)
      cmake_path(ABSOLUTE_PATH dict BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      list(APPEND dicts ${dict})
    endforeach()
    list(JOIN dicts "," dict)
    if(NOT dict)
      set(dict "-")
    endif()
    file(APPEND ${RX8C_FUZZ_LIST} "${name}\t${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}\t${F_CORPUS}\t${dict}\n")
  endif()
endfunction()
