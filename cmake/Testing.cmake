# Test, fuzz and benchmark helpers.

if(ZR_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The checks written in Python (Python comes with the GLib development tools), found once for
  # every test folder: each search runs the interpreter several times.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
endif()
set(ZR_TEST_SHARDS 4 CACHE STRING "Number of ctest entries each test executable is split into")
# The sources of a test executable are compiled in batches, several to one compiler run: they
# share the parsing of GoogleTest and of our headers and the instantiation of the same
# templates, which halves the time the tests take to build. The price: names in the anonymous
# namespace of a test source must be unique in its area (shared helpers go to a support header).
# An area whose sources cannot yet share a batch sets ZR_TEST_UNITY to OFF in its first fragment;
# its executables are then compiled file by file. A source with compile definitions of its own
# is compiled apart from the batches, so a fragment defines its macros for its whole folder
# (add_compile_definitions).
option(ZR_UNITY_TESTS "Compile the sources of each test and benchmark executable in batches" ON)
set(ZR_UNITY_TEST_BATCH 64 CACHE STRING "Test sources per batch")

# The tests' own sources are compiled without optimisation in every configuration; the code they
# test keeps its configuration's level (and the benchmarks theirs). GoogleTest's macros expand to
# much code that -O2 spends most of its time on: the test executables build in about a third of
# the time, and they run about as fast, since nearly all their time is spent in the libraries.
option(ZR_OPTIMIZE_TEST_CODE "Compile the tests' own sources at the configuration's optimisation level" OFF)
set(ZR_TEST_CODE_OPTIONS "")
if(NOT ZR_OPTIMIZE_TEST_CODE)
  set(ZR_TEST_CODE_OPTIONS -O0)
endif()

# GoogleTest and the standard headers the tests use, precompiled once for every test executable.
# Only for clang, which loads a precompiled header lazily and so saves about a quarter of a test
# batch's time; g++ reads its much larger precompiled form about as slowly as it parses the
# headers. The header is made with the test executables' own flags (position-independent
# executable code, the sanitizers, the configuration's options), which it must share with them.
option(ZR_TEST_PCH "Precompile the tests' common headers (clang)" ON)
if(ZR_BUILD_TESTS AND ZR_TEST_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zr_test_pch.cpp
       CONTENT "// Nothing but the precompiled header the test executables share.\n")
  add_library(zr_test_pch OBJECT ${CMAKE_BINARY_DIR}/zr_test_pch.cpp)
  set_target_properties(zr_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  # Without a time stamp in the header ccache can cache the compilations that use it (with the
  # sloppiness the launcher sets, cmake/CompilerOptions.cmake).
  target_compile_options(zr_test_pch PRIVATE -fPIE -Xclang -fno-pch-timestamp ${ZR_TEST_CODE_OPTIONS})
  target_link_libraries(zr_test_pch PRIVATE zr_options zr_test_support GTest::gmock GTest::gtest)
  target_precompile_headers(zr_test_pch PRIVATE
    <gmock/gmock.h> <gtest/gtest.h>
    <algorithm> <atomic> <chrono> <condition_variable> <cstdint> <cstring> <functional> <map>
    <memory> <mutex> <string> <thread> <utility> <vector>)
endif()

# Test executables that exercise threads; the thread-sanitizer build runs only these.
set_property(GLOBAL PROPERTY ZR_THREADED_TEST_TARGETS "")

# How long ctest lets one test executable's entry run: far above what a passing entry takes on
# two busy cores, so that only a hang reaches it. The sanitizers make the code about three times
# slower, and their entries get three times as long, as the tests' own waits do
# (tests/support/WaitLimits.h).
set(ZR_TEST_TIMEOUT 900)
if(ZR_SANITIZER)
  math(EXPR ZR_TEST_TIMEOUT "${ZR_TEST_TIMEOUT} * 3")
endif()

# Compiles a target's sources as the tests' own code: at ZR_TEST_CODE_OPTIONS, and under clang
# with the tests' precompiled header, whose flags the target's must match.
function(zr_compile_as_test_code target)
  target_compile_options(${target} PRIVATE ${ZR_TEST_CODE_OPTIONS})
  if(TARGET zr_test_pch)
    target_precompile_headers(${target} REUSE_FROM zr_test_pch)
  endif()
endfunction()

# zr_add_shared_test_source(<source> [LIBS ...])
# A test-support source that several test executables list among their sources (a helper for
# windows on the X server, say), compiled once per build as test code, into objects that each of
# those executables links in place of the source. Compiled in each executable's batches, it
# would cost about a second of processor time per executable; on its own it also keeps its
# file-local names and the macros of the headers it includes (Xlib's) to itself. LIBS give the
# headers it includes; the executables link what its code calls.
function(zr_add_shared_test_source source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(path ${source} ABSOLUTE)
  get_filename_component(stem ${path} NAME_WE)
  set(objects zr_shared_test_${stem})
  add_library(${objects} OBJECT EXCLUDE_FROM_ALL ${path})
  target_link_libraries(${objects} PRIVATE zr_options zr_test_support GTest::gmock ${ARG_LIBS})
  # Compiled as the executables' own sources are: position-independent executable code (for
  # which the precompiled header is made), not a library's.
  set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${objects} PRIVATE -fPIE)
  zr_compile_as_test_code(${objects})
  set_property(GLOBAL PROPERTY ZR_SHARED_TEST_SOURCE_${path} ${objects})
endfunction()

# zr_add_test_area(<executable> LABELS <label>... SOURCES ... LIBS ... [THREADED] [GUI])
# One test executable per area; every test in it carries the area's labels and may use the
# test-support library (tests/support).
function(zr_add_test_area name)
  cmake_parse_arguments(ARG "THREADED;GUI" "" "LABELS;SOURCES;LIBS" ${ARGN})
  if(ZR_SANITIZER STREQUAL "thread" AND NOT ARG_THREADED)
    return()
  endif()
  # The shared test sources among them (zr_add_shared_test_source) are linked as the objects
  # compiled once for every executable that lists them.
  set(sources)
  set(shared)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    get_property(objects GLOBAL PROPERTY ZR_SHARED_TEST_SOURCE_${path})
    if(objects)
      list(APPEND shared ${objects})
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  # The shared main (tests/support/TestMain.cpp) prints the stack of a fatal signal.
  target_link_libraries(${name} PRIVATE zr_options zr_test_support ${ARG_LIBS} GTest::gmock
                        zr_test_main ${shared})
  zr_compile_as_test_code(${name})
  if(ZR_UNITY_TESTS AND NOT (DEFINED ZR_TEST_UNITY AND NOT ZR_TEST_UNITY))
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${ZR_UNITY_TEST_BATCH})
  endif()
  set(labels ${ARG_LABELS})
  if(ARG_GUI)
    list(APPEND labels gui)
  endif()
  if(ARG_THREADED)
    list(APPEND labels threads)
    set_property(GLOBAL APPEND PROPERTY ZR_THREADED_TEST_TARGETS ${name})
  endif()
  # Each executable runs as a few shards rather than one process per test: the tests of an area
  # share one process start-up (which matters under the sanitizers) and still run in parallel.
  set(shards ${ZR_TEST_SHARDS})
  if(ARG_GUI)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test_name ${name}.${index})
    add_test(NAME ${test_name} COMMAND ${name} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test_name} PROPERTIES
      LABELS "${labels}"
      TIMEOUT ${ZR_TEST_TIMEOUT}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    # Under the address sanitizer's strict string checks every strspn reads the whole rest of
    # its string: GTK's style-sheet parser calls it all along the theme's text, which made
    # loading the theme quadratic, about half of what a process that opens windows spent. The
    # tests that need a display leave those checks to the other tests, which run the same code
    # of ours with them.
    if(ARG_GUI AND ZR_SANITIZER STREQUAL "address")
      set_tests_properties(${test_name} PROPERTIES
        ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::strict_string_checks=0")
    endif()
  endforeach()
endfunction()

# zr_add_fuzz_target(<name> SOURCE <file> LIBS ... LABELS ...)
# In the fuzzer build, a libFuzzer executable; in every other build, a replay program that
# feeds each file of fuzz/corpus/<name> to the target once, registered as an ordinary test.
function(zr_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS;LABELS" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  if(ZR_SANITIZER STREQUAL "fuzzer")
    add_executable(fuzz_${name} ${ARG_SOURCE})
    target_link_libraries(fuzz_${name} PRIVATE zr_options ${ARG_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    # scripts/fuzz finds every target in one folder.
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  elseif(NOT ZR_SANITIZER STREQUAL "thread")
    add_executable(replay_${name} ${ARG_SOURCE})
    target_link_libraries(replay_${name} PRIVATE zr_options ${ARG_LIBS} zr_fuzz_replay_main)
    # A target may allow its replay, which runs among the tests, more of what the machine sets.
    target_compile_definitions(replay_${name} PRIVATE ZR_FUZZ_REPLAY=1)
    add_test(NAME fuzz_replay.${name} COMMAND replay_${name} ${corpus})
    set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS "${ARG_LABELS};fuzz_replay" TIMEOUT 300)
  endif()
endfunction()

# zr_add_benchmark(<name> SOURCES ... LIBS ...)
# Every benchmark program shares one main (bench/support/BenchMain.cpp), which prints the figures
# registered with ZR_BENCHMARK_FLOOR beside their floors after the runs.
function(zr_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/bench/support/BenchMain.cpp)
  target_link_libraries(${name} PRIVATE zr_options ${ARG_LIBS} benchmark::benchmark)
  # A program's sources are compiled as one: they parse much the same headers, and the five of
  # trx88_ui_bench took 60 s of CPU on their own against 19 s together.
  if(ZR_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endif()
endfunction()

# Collects tests/<area>/*.cmake, which append to ZR_TEST_SOURCES and ZR_TEST_LIBS (and may set
# ZR_TEST_THREADED and ZR_TEST_UNITY), and builds the area's one test executable <area>_tests
# labelled <area>.
# A fragment may also declare further executables itself (GUI tests, fuzz targets).
macro(zr_add_test_area_from_fragments area)
  set(ZR_TEST_SOURCES)
  set(ZR_TEST_LIBS)
  set(ZR_TEST_THREADED OFF)
  set(ZR_TEST_UNITY ON)
  file(GLOB _fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _fragments)
  foreach(_fragment IN LISTS _fragments)
    include(${_fragment})
  endforeach()
  if(ZR_TEST_SOURCES)
    if(ZR_TEST_THREADED)
      zr_add_test_area(${area}_tests LABELS ${area} SOURCES ${ZR_TEST_SOURCES} LIBS ${ZR_TEST_LIBS} THREADED)
    else()
      zr_add_test_area(${area}_tests LABELS ${area} SOURCES ${ZR_TEST_SOURCES} LIBS ${ZR_TEST_LIBS})
    endif()
  endif()
endmacro()
