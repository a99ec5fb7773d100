# The program's folders by id, its settings files and profile, and where the main window opens.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Application/AppFolders.cpp
  ZRFramework/Application/MainWindowPlacement.cpp
  ZRFramework/Application/SettingsFiles.cpp
)
list(APPEND ZR_LIB_DEPS zr_window zr_platform zr_core)
