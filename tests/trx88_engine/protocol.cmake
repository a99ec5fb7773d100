# The device protocol (against the controller emulator's independent wire helpers), the
# application engine and note names, and the project files: their format on bytes and the
# project-file manager on real files.
list(APPEND ZR_TEST_SOURCES
  PresetSysExTest.cpp
  PresetEditorAppEngineTest.cpp
  PresetFileFormatTest.cpp
  PresetManagerTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_engine trx88_emulator)

zr_add_fuzz_target(project_file SOURCE ${CMAKE_SOURCE_DIR}/fuzz/project_file.cpp
  LIBS trx88_engine LABELS trx88_engine)
zr_add_fuzz_target(sysex_dump SOURCE ${CMAKE_SOURCE_DIR}/fuzz/sysex_dump.cpp
  LIBS trx88_engine LABELS trx88_engine)
