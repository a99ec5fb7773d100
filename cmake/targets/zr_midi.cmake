# zr_midi: MIDI on Linux. The backends (the interface, port naming, byte handling and message
# assembly; the loopback backend for tests; the ALSA sequencer and JACK) and the transport over
# them: the choice of backend, the comm object with its capture and render ports, and the device
# status checker. libjack is not linked: the JACK backend's entry points load it at its first
# call (JackLibrary.cpp), so a start on the ALSA sequencer maps none of it. Its headers are still
# required.

set(ZR_LIB_SOURCES
  # ZRFramework/Platform/Midi: backend interface, naming, byte streams, SysEx assembly, loopback
  ZRFramework/Platform/Midi/LoopbackMidiBackend.cpp
  ZRFramework/Platform/Midi/MidiBackend.cpp
  ZRFramework/Platform/Midi/MidiBytes.cpp
  ZRFramework/Platform/Midi/MidiPortNaming.cpp
  ZRFramework/Platform/Midi/MidiStreamParser.cpp
  ZRFramework/Platform/Midi/SysExAssembler.cpp
  # ZRFramework/Platform/Alsa: the ALSA sequencer backend with its input thread
  ZRFramework/Platform/Alsa/AlsaInputThread.cpp
  ZRFramework/Platform/Alsa/AlsaMidiBackend.cpp
  ZRFramework/Platform/Alsa/AlsaMidiInputPort.cpp
  ZRFramework/Platform/Alsa/AlsaMidiOutputPort.cpp
  ZRFramework/Platform/Alsa/AlsaSequencer.cpp
  ZRFramework/Platform/Alsa/AlsaSequencerHelpers.cpp
  # ZRFramework/Platform/Jack: the JACK backend, its client and ring buffer, and libjack's entry
  # points, loaded at the first call
  ZRFramework/Platform/Jack/JackLibrary.cpp
  ZRFramework/Platform/Jack/JackMidiBackend.cpp
  ZRFramework/Platform/Jack/JackMidiClient.cpp
  ZRFramework/Platform/Jack/JackRingBuffer.cpp
  # ZRFramework/Midi: backend choice, comm object, capture and render ports, status checker
  ZRFramework/Midi/MidiBackendSelection.cpp
  ZRFramework/Midi/MidiCaptureNotificationData.cpp
  ZRFramework/Midi/MidiCapturePort.cpp
  ZRFramework/Midi/MidiComm.cpp
  ZRFramework/Midi/MidiCommBase.cpp
  ZRFramework/Midi/MidiDeviceStatusChecker.cpp
  ZRFramework/Midi/MidiPortNames.cpp
  ZRFramework/Midi/MidiRenderPort.cpp
)
# Compiled on their own: the backend's file-local names clash with its neighbours' in a batch, and
# the library's entry points are defined under the names its headers declare.
set(ZR_LIB_SOURCES_APART
  ZRFramework/Platform/Jack/JackLibrary.cpp
  ZRFramework/Platform/Jack/JackMidiBackend.cpp
)
set(ZR_LIB_DEPS zr_platform zr_core PkgConfig::ALSA Threads::Threads ${CMAKE_DL_LIBS})
