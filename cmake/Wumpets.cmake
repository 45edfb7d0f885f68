function(wumpets_set_warnings target)
  target_compile_options(${target} INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
  # GCC 12 at -O3 (the release build) reports overlapping copies in every "text" + std::string and null
  # or overflowing stores inside std::vector's own growth, from code that is sound and quiet at -O2:
  # false reports of that compiler's inliner (fixed in GCC 13), so they are off there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} INTERFACE
      $<$<CONFIG:Release>:-Wno-restrict -Wno-null-dereference -Wno-stringop-overflow>)
  endif()
  if(WUMPETS_WERROR)
    target_compile_options(${target} INTERFACE -Werror)
  endif()
endfunction()

# wumpets_add_test(NAME sources... LIBS libs...) builds one GoogleTest binary and registers its cases.
# SERIAL gives a gtest filter (e.g. "OnScreen*") of cases that drive the real backend on the real clock:
# they run alone, so a loaded machine cannot starve them.
function(wumpets_add_test name)
  cmake_parse_arguments(ARG "" "SERIAL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} wumpets_options GTest::gtest GTest::gmock GTest::gtest_main)
  if(ARG_SERIAL)
    gtest_discover_tests(${name} TEST_FILTER "-${ARG_SERIAL}" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    gtest_discover_tests(${name} TEST_FILTER "${ARG_SERIAL}" DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# Adds every child folder of the current source folder that has a CMakeLists.txt, in name order.
function(wumpets_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Fuzzing. With Clang and WUMPETS_FUZZ=ON (the "fuzz" preset) every first-party target carries libFuzzer's
# coverage instrumentation, so the code under test steers the fuzzer, and the target "fuzzers" builds every
# fuzz target and nothing else.
option(WUMPETS_FUZZ "Build the libFuzzer targets (Clang only)" OFF)
set(WUMPETS_FUZZ_SECONDS 10 CACHE STRING "How long each fuzz target runs as a test")
if(WUMPETS_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(WUMPETS_LIBFUZZER ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzzers)
else()
  set(WUMPETS_LIBFUZZER OFF)
endif()
set(WUMPETS_FUZZ_REPLAY ${CMAKE_CURRENT_LIST_DIR}/FuzzReplay.cpp)

# wumpets_add_fuzzer(NAME name SOURCES files... LIBS libs... CORPUS dir) builds a target whose sources
# define LLVMFuzzerTestOneInput.
# - In a libFuzzer build it is a libFuzzer binary and the test "name" (label "fuzz") runs it for
#   WUMPETS_FUZZ_SECONDS from CORPUS. What it learns goes to a scratch folder in the build tree; a crash,
#   leak, timeout or running out of memory writes the input into CORPUS, to be committed there as a
#   regression input (every run starts from all of CORPUS, so it fails at once until mended).
# - In every other build it is linked with a driver that feeds each file of CORPUS once, and the test
#   "name_corpus" runs it, so the regression inputs are checked by the ordinary and sanitizer builds too.
# Environment for the runs (e.g. LSAN_OPTIONS with a suppressions file) may follow ENVIRONMENT.
function(wumpets_add_fuzzer)
  cmake_parse_arguments(ARG "" "NAME;CORPUS" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SOURCES OR NOT ARG_CORPUS)
    message(FATAL_ERROR "wumpets_add_fuzzer: NAME, SOURCES and CORPUS are required")
  endif()
  get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE)
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "wumpets_add_fuzzer(${ARG_NAME}): the corpus folder ${corpus} does not exist")
  endif()
  if(WUMPETS_LIBFUZZER)
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} wumpets_options)
    target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
    # Parts only libFuzzer can use (a custom mutator calling LLVMFuzzerMutate) go under this.
    target_compile_definitions(${ARG_NAME} PRIVATE WUMPETS_LIBFUZZER=1)
    add_dependencies(fuzzers ${ARG_NAME})
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}-corpus)
    file(MAKE_DIRECTORY ${scratch})
    add_test(NAME ${ARG_NAME}
      COMMAND ${ARG_NAME} -max_total_time=${WUMPETS_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix=${corpus}/ ${scratch} ${corpus})
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS fuzz TIMEOUT 300)
    if(ARG_ENVIRONMENT)
      set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  else()
    add_executable(${ARG_NAME} ${ARG_SOURCES} ${WUMPETS_FUZZ_REPLAY})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} wumpets_options)
    add_test(NAME ${ARG_NAME}_corpus COMMAND ${ARG_NAME} ${corpus})
    set_tests_properties(${ARG_NAME}_corpus PROPERTIES TIMEOUT 300)
    if(ARG_ENVIRONMENT)
      set_tests_properties(${ARG_NAME}_corpus PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endif()
endfunction()
