# Project and global-settings files: the file format and the project-file manager.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/DriverCommon/PresetFileFormat.cpp
  Panel/UI/DriverCommon/PresetManager.cpp
)
list(APPEND ZR_LIB_DEPS trx88_device zr_platform zr_core)
