# The program's folders, settings files and profile, where the main window opens, and the fuzz
# target of reading a stored placement (its seeds replay as a test).
list(APPEND ZR_TEST_SOURCES
  AppFoldersTest.cpp
  MainWindowPlacementTest.cpp
  SettingsFilesTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_app)

zr_add_fuzz_target(window_placement SOURCE ${CMAKE_SOURCE_DIR}/fuzz/window_placement.cpp
  LIBS zr_app LABELS zr_app)
