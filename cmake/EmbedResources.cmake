# Resources built into a program: zr_embed_resources turns the files under a folder into a
# generated table (tools/embed_resources) that ZRFramework/Platform/EmbeddedResources.h looks up.
include_guard(GLOBAL)

# The writer of a generated table, shared by every build-time tool that makes one (this one and
# tools/artwork). It shares the resource-name rule with the lookup.
add_library(zr_resource_table_writer STATIC
  ${CMAKE_SOURCE_DIR}/tools/embed_resources/ResourceTableWriter.cpp
  ${CMAKE_SOURCE_DIR}/ZRFramework/Platform/EmbeddedResources.cpp)
target_link_libraries(zr_resource_table_writer PUBLIC zr_options)

# The generator runs on the build machine.
add_executable(zr_embed_resources_tool ${CMAKE_SOURCE_DIR}/tools/embed_resources/EmbedResources.cpp)
target_link_libraries(zr_embed_resources_tool PRIVATE zr_options zr_resource_table_writer)

# zr_embed_resources(<target> <folder> [FUNCTION <name>])
# Adds to <target> a generated source holding every file below <folder> (hidden files and
# folders excepted) and a registration function, by default RegisterEmbeddedResources_<target>
# (made a C identifier), declared in the generated header "EmbeddedResources/<function>.h". The
# program calls that function once before its first resource lookup. Call this in the folder
# that defines <target>. Adding, removing or changing a file below <folder> regenerates the
# table at the next build.
function(zr_embed_resources target folder)
  cmake_parse_arguments(ARG "" "FUNCTION" "" ${ARGN})
  get_filename_component(folder "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "zr_embed_resources: ${folder} is not a folder")
  endif()
  if(ARG_FUNCTION)
    set(function "${ARG_FUNCTION}")
  else()
    string(MAKE_C_IDENTIFIER "RegisterEmbeddedResources_${target}" function)
  endif()

  file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*")
  list(FILTER files EXCLUDE REGEX "(^|/)\\.")
  list(SORT files)

  # The list of files is an input of its own, so that a removed file regenerates the table too.
  # It is rewritten only when it changes, which keeps unchanged builds from regenerating.
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${function}.list")
  list(JOIN files "\n" content)
  if(EXISTS "${list_file}")
    file(READ "${list_file}" old)
    if(NOT old STREQUAL content)
      file(WRITE "${list_file}" "${content}")
    endif()
  else()
    file(WRITE "${list_file}" "${content}")
  endif()

  set(inputs)
  foreach(file IN LISTS files)
    list(APPEND inputs "${folder}/${file}")
  endforeach()

  set(out_dir "${CMAKE_BINARY_DIR}/generated/EmbeddedResources")
  file(MAKE_DIRECTORY "${out_dir}")
  set(out_source "${out_dir}/${function}.cpp")
  set(out_header "${out_dir}/${function}.h")
  add_custom_command(
    OUTPUT "${out_source}" "${out_header}"
    COMMAND zr_embed_resources_tool "${out_source}" "${out_header}" "${function}" "${folder}" "${list_file}"
    DEPENDS zr_embed_resources_tool "${list_file}" ${inputs}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out_source}" "${out_header}")
  target_link_libraries(${target} PRIVATE zr_options zr_platform)
endfunction()
