# Generates the code of an export of the program's descriptor (GENERATOR) into WORK_DIR and
# checks that it compiles with the project's compiler (COMPILER) against the framework headers:
# "ControlClassRegistrations.h" after "AppControls_pch.h", and every skeleton source. Every
# skeleton source begins with "AppControls_pch.h", which holds every skeleton's header and the
# framework's, and includes nothing else the header does not hold (checked below): a source then
# compiles on its own exactly when it compiles after the others, and all of them are compiled as
# one unit. On its own each parsed the whole framework again, two minutes of CPU with g++.
cmake_minimum_required(VERSION 3.25)  # the policies of today, IN_LIST among them
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(tree ${WORK_DIR}/tree)
execute_process(COMMAND ${GENERATOR} ${SOURCE_DIR}/SkinTree/SharedComponents/SkeletonTemplates ${tree}
  RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
  message(FATAL_ERROR "generating the code failed")
endif()

file(WRITE ${WORK_DIR}/Registrations.cpp
  "#include \"AppControls_pch.h\"\n#include \"ControlClassRegistrations.h\"\n")
file(GLOB skeletons ${tree}/AppSkins/SkeletonSources/*.cpp)
list(LENGTH skeletons count)
if(count EQUAL 0)
  message(FATAL_ERROR "no skeleton source was generated")
endif()

# The headers "AppControls_pch.h" includes. A skeleton source that included any other, or
# defined a macro, would hand the sources after it in the unit what they might lack on their own.
file(STRINGS ${tree}/GeneratedCode/AppControls_pch.h pch_lines REGEX "^#include \"")
set(pch_headers AppControls_pch.h)
foreach(line IN LISTS pch_lines)
  string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
  list(APPEND pch_headers ${header})
endforeach()
set(unit "#include \"${WORK_DIR}/Registrations.cpp\"\n")
foreach(source IN LISTS skeletons)
  file(STRINGS ${source} define_lines REGEX "^[ \t]*#[ \t]*define")
  if(define_lines)
    message(FATAL_ERROR "${source} defines a macro: ${define_lines}")
  endif()
  file(STRINGS ${source} include_lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS include_lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" header "${line}")
    if(NOT header IN_LIST pch_headers)
      message(FATAL_ERROR "${source} includes ${header}, which AppControls_pch.h does not include")
    endif()
  endforeach()
  string(APPEND unit "#include \"${source}\"\n")
endforeach()
file(WRITE ${WORK_DIR}/AllSources.cpp "${unit}")

# The skeletons' own folder and the generated-code folder as an application's build has them;
# the framework's control folders for a base class the templates include by its file name.
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only
    -I${tree}/AppSkins/SkeletonSources -I${tree}/GeneratedCode
    -I${SOURCE_DIR} -I${BINARY_DIR}/generated
    -I${SOURCE_DIR}/ZRFramework/ControlBase -I${SOURCE_DIR}/ZRFramework/Controls
    ${WORK_DIR}/AllSources.cpp
  RESULT_VARIABLE compiled OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "the generated code does not compile:\n${output}")
endif()
message("compiled the registrations and ${count} skeleton sources")
