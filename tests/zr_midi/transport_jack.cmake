# The transport on a running JACK server with the test peer program as the controller. Like the
# backend's JACK tests: an executable of its own with the extra label midi_jack, never run by the
# thread sanitizer (libjack's shared memory and futexes are out of its sight), and never beside
# another JACK test.
zr_add_test_area(zr_midi_transport_jack_tests LABELS zr_midi midi_jack
  SOURCES MidiTransportJackTest.cpp
  LIBS zr_midi)
if(TARGET zr_midi_transport_jack_tests)
  add_dependencies(zr_midi_transport_jack_tests trx88_peer)
  target_compile_definitions(zr_midi_transport_jack_tests PRIVATE
    ZR_TRX88_PEER_PATH="$<TARGET_FILE:trx88_peer>")
  math(EXPR _zr_last_shard "${ZR_TEST_SHARDS} - 1")
  foreach(_zr_shard RANGE ${_zr_last_shard})
    if(TEST zr_midi_transport_jack_tests.${_zr_shard})
      set_tests_properties(zr_midi_transport_jack_tests.${_zr_shard} PROPERTIES RESOURCE_LOCK jack)
    endif()
  endforeach()
endif()
