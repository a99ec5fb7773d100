# Generates the code of an export of the program's descriptor (GENERATOR) into WORK_DIR and
# checks that it compiles with the project's compiler (COMPILER, of COMPILER_ID) against the
# framework headers: "ControlClassRegistrations.h" after "AppControls_pch.h", and every skeleton
# source on its own. Every one of them begins with "AppControls_pch.h", which holds every
# skeleton's header and the framework's; with clang it is precompiled once, as an application's
# build does.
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

# The skeletons' own folder and the generated-code folder as an application's build has them;
# the framework's control folders for a base class the templates include by its file name.
set(include_flags
  -I${tree}/AppSkins/SkeletonSources -I${tree}/GeneratedCode
  -I${SOURCE_DIR} -I${BINARY_DIR}/generated
  -I${SOURCE_DIR}/ZRFramework/ControlBase -I${SOURCE_DIR}/ZRFramework/Controls)

# With clang the precompiled header takes a third off the sources' time. g++ reads its far larger
# precompiled form about as slowly as it parses the headers, so it parses them.
set(pch_flags)
if(COMPILER_ID STREQUAL "Clang")
  set(pch ${WORK_DIR}/AppControls_pch.h.pch)
  execute_process(COMMAND ${COMPILER} -std=c++20 ${include_flags} -x c++-header
      ${tree}/GeneratedCode/AppControls_pch.h -o ${pch}
    RESULT_VARIABLE precompiled OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT precompiled EQUAL 0)
    message(FATAL_ERROR "the generated AppControls_pch.h does not compile:\n${output}")
  endif()
  # The sources' own include of the header is then skipped by its guard.
  set(pch_flags -include-pch ${pch})
endif()
set(flags -std=c++20 -fsyntax-only ${pch_flags} ${include_flags})
# Four compilers at a time (execute_process runs its commands side by side); each source's
# result is checked on its own.
set(failed)
set(pending ${WORK_DIR}/Registrations.cpp ${skeletons})
while(pending)
  set(batch)
  set(commands)
  foreach(index RANGE 3)
    if(pending)
      list(POP_FRONT pending source)
      list(APPEND batch ${source})
      list(APPEND commands COMMAND ${COMPILER} ${flags} ${source})
    endif()
  endforeach()
  execute_process(${commands} RESULTS_VARIABLE results OUTPUT_VARIABLE output ERROR_VARIABLE output)
  foreach(source result IN ZIP_LISTS batch results)
    if(NOT result EQUAL 0)
      list(APPEND failed ${source})
    endif()
  endforeach()
  if(output)
    message("${output}")
  endif()
endwhile()
if(failed)
  message(FATAL_ERROR "generated code that does not compile: ${failed}")
endif()
message("compiled the registrations and ${count} skeleton sources")
