# Compiler settings shared by every target of the project.

find_program(ZR_CCACHE ccache)
if(ZR_CCACHE)
  # The sloppiness lets ccache cache the compilations that use a precompiled header
  # (cmake/Testing.cmake).
  set(_zr_launcher ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${ZR_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_zr_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_zr_launcher})
endif()

# How much debug information the compiler writes in the configurations that have any: "full",
# "lines" (functions, files and line numbers: enough for stack traces and sanitizer reports, at a
# fraction of the compile and link time; the presets use it) or "none".
set(ZR_DEBUG_INFO "full" CACHE STRING "Debug information: full, lines or none")
set_property(CACHE ZR_DEBUG_INFO PROPERTY STRINGS full lines none)
if(ZR_DEBUG_INFO STREQUAL "lines")
  set(_zr_debug_flag -g1)
elseif(ZR_DEBUG_INFO STREQUAL "none")
  set(_zr_debug_flag -g0)
elseif(NOT ZR_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "Unknown ZR_DEBUG_INFO '${ZR_DEBUG_INFO}'")
endif()
if(_zr_debug_flag)
  # Given after the configuration's own -g, so it is the one that counts.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:${_zr_debug_flag}>)
endif()

# lld links several times faster than the default linker; the build works without it.
option(ZR_USE_LLD "Link with lld when the compiler can use it" ON)
if(ZR_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZR_HAVE_LLD)
  if(ZR_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

add_library(zr_options INTERFACE)
target_compile_options(zr_options INTERFACE
  -Wall -Wextra
  # Exception texts carry the source path relative to the checkout, never a build machine's path.
  -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
if(ZR_WARNINGS_AS_ERRORS)
  target_compile_options(zr_options INTERFACE -Werror)
endif()
target_compile_definitions(zr_options INTERFACE JSON_DIAGNOSTICS=1)  # JSON errors name the value; changes the layout
target_include_directories(zr_options INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)

if(ZR_SANITIZER STREQUAL "address")
  # The asan preset compiles the libraries at -O1 (the tests' own sources stay at -O0) and keeps
  # the assertions of a debug build: its tests run in half the time they take at -O0, which is
  # more than the optimiser costs the build, and the sanitizers see every access -O1 keeps.
  set(_zr_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_zr_san})
  add_link_options(${_zr_san})
elseif(ZR_SANITIZER STREQUAL "thread")
  # The tsan preset compiles at -O1: ThreadSanitizer sees every access that -O2 would keep, and
  # the build takes a fifth less.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(ZR_SANITIZER STREQUAL "fuzzer")
  # Libraries get coverage instrumentation; only the fuzz executables link libFuzzer's main.
  set(_zr_san -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_compile_options(${_zr_san})
  add_link_options(-fsanitize=address,undefined)
elseif(NOT ZR_SANITIZER STREQUAL "")
  message(FATAL_ERROR "Unknown ZR_SANITIZER '${ZR_SANITIZER}'")
endif()

# zr_add_library(<name> SOURCES ... [DEPS ...] [PACKAGES ...])
# One static library per area of the layering; DEPS are libraries of lower layers.
function(zr_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zr_options ${ARG_DEPS})
endfunction()

# The sources of each library are compiled in batches, as the test sources are: the batches share
# the parsing of the heavy headers (GTK, JSON, the standard library), which roughly halves the
# libraries' compile time. A source whose file-local names clash with its neighbours' is listed in
# ZR_LIB_SOURCES_APART by its library's file and compiled on its own.
option(ZR_UNITY_LIBRARIES "Compile the sources of each library in batches" ON)
set(ZR_UNITY_LIBRARY_BATCH 32 CACHE STRING "Library sources per batch")

# Builds the library that cmake/targets/<name>.cmake describes: it sets ZR_LIB_SOURCES,
# ZR_LIB_SOURCES_APART, ZR_LIB_SOURCES_BATCHED_APART, ZR_LIB_DEPS and, for the layering check
# alone, ZR_LIB_HEADERS and ZR_LIB_HEADER_FOLDERS (cmake/targets/README.md).
function(zr_add_program_library name)
  set(ZR_LIB_SOURCES)
  set(ZR_LIB_HEADERS)
  set(ZR_LIB_HEADER_FOLDERS)
  set(ZR_LIB_DEPS)
  set(ZR_LIB_SOURCES_APART)
  set(ZR_LIB_SOURCES_BATCHED_APART)
  include(${CMAKE_SOURCE_DIR}/cmake/targets/${name}.cmake)
  if(NOT ZR_LIB_SOURCES)
    return()  # a library that has no source yet is not built
  endif()
  zr_add_library(${name} SOURCES ${ZR_LIB_SOURCES} DEPS ${ZR_LIB_DEPS})
  if(ZR_UNITY_LIBRARIES)
    # The batches are named: the library's sources in order, ZR_UNITY_LIBRARY_BATCH to a batch;
    # those that would clash with them there but not with each other in one batch of their own,
    # which spares each of them parsing the headers again; those that clash with any neighbour
    # in none (compiled on their own).
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    set(batch 0)
    set(count 0)
    foreach(source IN LISTS ZR_LIB_SOURCES)
      if(source IN_LIST ZR_LIB_SOURCES_APART OR source IN_LIST ZR_LIB_SOURCES_BATCHED_APART)
        continue()
      endif()
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${batch})
      math(EXPR count "${count} + 1")
      if(count EQUAL ZR_UNITY_LIBRARY_BATCH)
        math(EXPR batch "${batch} + 1")
        set(count 0)
      endif()
    endforeach()
    if(ZR_LIB_SOURCES_BATCHED_APART)
      set_source_files_properties(${ZR_LIB_SOURCES_BATCHED_APART} PROPERTIES UNITY_GROUP apart)
    endif()
  endif()
endfunction()
