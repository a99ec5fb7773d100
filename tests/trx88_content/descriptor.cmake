# The committed application descriptor is the generator's output: the generator writes it into
# the build folder and the test fails when the committed file differs (edited by hand, or a
# generator change committed without its output).
add_test(NAME trx88_content.descriptor_generated
  COMMAND Python3::Interpreter -B ${CMAKE_SOURCE_DIR}/tools/descriptor/generate.py
          --compare ${CMAKE_SOURCE_DIR}/Resources/ZRJSON/Application.dsc
          ${CMAKE_CURRENT_BINARY_DIR}/Application.dsc)
set_tests_properties(trx88_content.descriptor_generated PROPERTIES LABELS trx88_content TIMEOUT 120)
