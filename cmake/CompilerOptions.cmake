# Compiler settings shared by every target of the project.

find_program(ZR_CCACHE ccache)
if(ZR_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER "${ZR_CCACHE}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${ZR_CCACHE}")
endif()

add_library(zr_options INTERFACE)
target_compile_options(zr_options INTERFACE
  -Wall -Wextra
  # Exception texts carry the source path relative to the checkout, never a build machine's path.
  -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
if(ZR_WARNINGS_AS_ERRORS)
  target_compile_options(zr_options INTERFACE -Werror)
endif()
target_include_directories(zr_options INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)

if(ZR_SANITIZER STREQUAL "address")
  set(_zr_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_zr_san})
  add_link_options(${_zr_san})
elseif(ZR_SANITIZER STREQUAL "thread")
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

# Collects cmake/targets/<name>/*.cmake and builds the library when they name any source.
# ZR_LIB_HEADERS and ZR_LIB_HEADER_FOLDERS only tell the layering check which headers are the
# library's (cmake/targets/README.md).
function(zr_add_library_from_fragments name)
  set(ZR_LIB_SOURCES)
  set(ZR_LIB_HEADERS)
  set(ZR_LIB_HEADER_FOLDERS)
  set(ZR_LIB_DEPS)
  file(GLOB _fragments CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/targets/${name}/*.cmake)
  list(SORT _fragments)
  foreach(_fragment IN LISTS _fragments)
    include(${_fragment})
  endforeach()
  if(ZR_LIB_SOURCES)
    zr_add_library(${name} SOURCES ${ZR_LIB_SOURCES} DEPS ${ZR_LIB_DEPS})
  endif()
endfunction()
