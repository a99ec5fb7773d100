# The device parameter model: parameter records, the module tree, the parameter cache and the
# root module.
list(APPEND ZR_LIB_SOURCES
  DeviceControl/GeneratedCode/Engine/Src/CustomFader.cpp
  DeviceControl/GeneratedCode/Engine/Src/CustomPad.cpp
  DeviceControl/GeneratedCode/Engine/Src/Device.cpp
  DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/ParamCache.cpp
  DeviceControl/GeneratedCode/Engine/Src/ParamValues.cpp
  DeviceControl/GeneratedCode/Engine/Src/RootModule.cpp
  DeviceControl/GeneratedCode/Engine/Src/RootModuleInterface.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
# The interfaces of the module tree, the values and the device link.
list(APPEND ZR_LIB_HEADER_FOLDERS DeviceControl/GeneratedCode/Engine/Inc)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  DeviceControl/GeneratedCode/Engine/Src/CustomPad.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.cpp
)
