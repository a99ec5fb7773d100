# Project and global-settings files: the file format and the project-file manager.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/DriverCommon/PresetFileFormat.cpp
  Panel/UI/DriverCommon/PresetManager.cpp
)
list(APPEND ZR_LIB_DEPS trx88_device zr_platform zr_core)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  Panel/UI/DriverCommon/PresetManager.cpp
)
