# Tests of the MIDI transport over the loopback backend: the thread pool, delivery and filters,
# port names and opening, capture and reassembly, sending, and the device status checker. They
# run threads, so the thread-sanitizer build runs them too (the area is threaded already).
list(APPEND ZR_TEST_SOURCES
  ThreadPoolTest.cpp
  MidiCommBaseTest.cpp
  MidiCommTest.cpp
  MidiCapturePortTest.cpp
  MidiDeviceStatusCheckerTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_midi)
set(ZR_TEST_THREADED ON)
