# The device link: the registry key it would look the library up with, the loader of shared
# libraries, the table of the device-control library's entry points and the link itself.
list(APPEND ZR_LIB_SOURCES
  DeviceControl/GeneratedCode/Engine/Src/DeviceCommunication.cpp
  DeviceControl/GeneratedCode/Engine/Src/HubLinkAgentInterface.cpp
  ZRFramework/Platform/Posix/SharedLibrary.cpp
  ZRFramework/System/RegistryKey.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform ${CMAKE_DL_LIBS})
