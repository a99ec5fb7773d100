# The MIDI manager against the controller emulator: in process on the loopback backend (threads:
# the emulator's replies, the MIDI thread pool and the manager's worker), and with the emulator as
# a program of its own on a running JACK server.
list(APPEND ZR_TEST_SOURCES
  MidiManagerTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_engine trx88_emulator)
set(ZR_TEST_THREADED ON)

# End to end on a running JACK server (scripts/test starts one) with the emulator program. Not
# run by the thread sanitizer: libjack passes data between threads and processes in ways it
# cannot see. Clients coming and going disturb each other's cycles: no two JACK tests run side
# by side.
zr_add_test_area(trx88_engine_jack_tests LABELS trx88_engine midi_jack
  SOURCES MidiManagerJackTest.cpp
  LIBS trx88_engine trx88_emulator zr_midi)
if(TARGET trx88_engine_jack_tests)
  add_dependencies(trx88_engine_jack_tests trx88_peer)
  target_compile_definitions(trx88_engine_jack_tests PRIVATE
    ZR_TRX88_PEER_PATH="$<TARGET_FILE:trx88_peer>")
  math(EXPR _trx88_engine_last_shard "${ZR_TEST_SHARDS} - 1")
  foreach(_trx88_engine_shard RANGE ${_trx88_engine_last_shard})
    if(TEST trx88_engine_jack_tests.${_trx88_engine_shard})
      set_tests_properties(trx88_engine_jack_tests.${_trx88_engine_shard}
        PROPERTIES RESOURCE_LOCK jack)
    endif()
  endforeach()
endif()
