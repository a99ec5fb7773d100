# The MIDI transport over the backends: the choice of backend, the thread pool, the comm
# interface and its base, the comm object with its capture and render ports, and the device
# status checker.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Midi/MidiBackendSelection.cpp
  ZRFramework/Midi/MidiCaptureNotificationData.cpp
  ZRFramework/Midi/MidiCommBase.cpp
  ZRFramework/Midi/MidiComm.cpp
  ZRFramework/Midi/MidiPortNames.cpp
  ZRFramework/Midi/MidiCapturePort.cpp
  ZRFramework/Midi/MidiRenderPort.cpp
  ZRFramework/Midi/MidiDeviceStatusChecker.cpp
)
list(APPEND ZR_LIB_DEPS zr_core zr_platform)
