# trx88_device: the controller's parameter model (parameter records, the module tree, the
# parameter cache and the root module), its engine (values and change notices by id, the
# connection state machine and its worker) and the device link with the table of the
# device-control library's entry points.

set(ZR_LIB_SOURCES
  # DeviceControl/GeneratedCode/Engine/Src: the model, its engine and the device link
  DeviceControl/GeneratedCode/Engine/Src/CustomFader.cpp
  DeviceControl/GeneratedCode/Engine/Src/CustomPad.cpp
  DeviceControl/GeneratedCode/Engine/Src/Device.cpp
  DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.cpp
  DeviceControl/GeneratedCode/Engine/Src/DeviceConnectionTracker.cpp
  DeviceControl/GeneratedCode/Engine/Src/GeneratedModule.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.cpp
  DeviceControl/GeneratedCode/Engine/Src/ParamCache.cpp
  DeviceControl/GeneratedCode/Engine/Src/ParamValues.cpp
  DeviceControl/GeneratedCode/Engine/Src/RootModule.cpp
  DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.cpp
  DeviceControl/GeneratedCode/Engine/Src/RootModuleInterface.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
set(ZR_LIB_SOURCES_APART
  DeviceControl/GeneratedCode/Engine/Src/CustomPad.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVChannelSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalCVSourceSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalDrumNoteSettings.cpp
  DeviceControl/GeneratedCode/Engine/Src/GlobalSettings.cpp
)
# The interfaces of the module tree, the values and the device link.
set(ZR_LIB_HEADER_FOLDERS
  DeviceControl/GeneratedCode/Engine/Inc
)
# The link loads the device-control library through the platform layer's shared-library loader
# and finds it through its registry key.
set(ZR_LIB_DEPS zr_platform zr_core)
