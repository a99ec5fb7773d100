# The MIDI backends under the transport: the interface, the naming rule and byte handling, the
# loopback backend for tests, and the ALSA sequencer and JACK backends.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET GLOBAL alsa)
pkg_check_modules(JACK REQUIRED IMPORTED_TARGET GLOBAL jack)

list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/Midi/MidiBackend.cpp
  ZRFramework/Platform/Midi/MidiBytes.cpp
  ZRFramework/Platform/Midi/MidiPortNaming.cpp
  ZRFramework/Platform/Midi/MidiStreamParser.cpp
  ZRFramework/Platform/Midi/SysExAssembler.cpp
  ZRFramework/Platform/Midi/LoopbackMidiBackend.cpp
  ZRFramework/Platform/Alsa/AlsaSequencerHelpers.cpp
  ZRFramework/Platform/Alsa/AlsaInputThread.cpp
  ZRFramework/Platform/Alsa/AlsaSequencer.cpp
  ZRFramework/Platform/Alsa/AlsaMidiInputPort.cpp
  ZRFramework/Platform/Alsa/AlsaMidiOutputPort.cpp
  ZRFramework/Platform/Alsa/AlsaMidiBackend.cpp
  ZRFramework/Platform/Jack/JackRingBuffer.cpp
  ZRFramework/Platform/Jack/JackMidiClient.cpp
  ZRFramework/Platform/Jack/JackMidiBackend.cpp
)
list(APPEND ZR_LIB_DEPS PkgConfig::ALSA PkgConfig::JACK Threads::Threads)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Platform/Jack/JackMidiBackend.cpp
)
