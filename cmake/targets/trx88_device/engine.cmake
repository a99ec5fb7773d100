# The parameter model's engine: values and change notices by id, the device connection state
# machine and its worker.
list(APPEND ZR_LIB_SOURCES
  DeviceControl/GeneratedCode/Engine/Src/DeviceConnectionTracker.cpp
  DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
