# Tests of the MIDI backends. The JACK tests need a running JACK server (scripts/test starts one)
# and the test peer program; they form their own executable with the extra label midi_jack.
list(APPEND ZR_TEST_SOURCES
  MidiPortNamingTest.cpp
  MidiBytesTest.cpp
  MidiStreamParserTest.cpp
  SysExAssemblerTest.cpp
  LoopbackMidiBackendTest.cpp
  AlsaMidiBackendTest.cpp
  AlsaInputThreadTest.cpp
  MidiBackendSelectionTest.cpp
  JackRingBufferTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_midi)
set(ZR_TEST_THREADED ON)

add_executable(trx88_peer
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_peer/main.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_peer/Trx88Peer.cpp)
target_link_libraries(trx88_peer PRIVATE zr_options zr_midi trx88_emulator zr_fatal_signal_stack)

# Not run by the thread sanitizer: libjack and the server pass data between threads and
# processes in ways it cannot see (shared memory, futexes of an uninstrumented library); the
# lock-free parts of our own are covered by the ring-buffer test above.
zr_add_test_area(zr_midi_jack_tests LABELS zr_midi midi_jack
  SOURCES JackMidiBackendTest.cpp
  LIBS zr_midi)
if(TARGET zr_midi_jack_tests)
  add_dependencies(zr_midi_jack_tests trx88_peer)
  target_compile_definitions(zr_midi_jack_tests PRIVATE
    ZR_TRX88_PEER_PATH="$<TARGET_FILE:trx88_peer>")
  # Every client that comes or goes on the JACK server disturbs the cycles of the others, and a
  # disturbed cycle loses MIDI events; so the JACK tests never run side by side.
  math(EXPR _zr_last_shard "${ZR_TEST_SHARDS} - 1")
  foreach(_zr_shard RANGE ${_zr_last_shard})
    if(TEST zr_midi_jack_tests.${_zr_shard})
      set_tests_properties(zr_midi_jack_tests.${_zr_shard} PROPERTIES RESOURCE_LOCK jack)
    endif()
  endforeach()
endif()
