# The device link: the table of the device-control library's entry points (loaded through the
# platform layer's shared-library loader and located through its registry key) and the link
# itself.
list(APPEND ZR_LIB_SOURCES
  DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.cpp
  DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform)
