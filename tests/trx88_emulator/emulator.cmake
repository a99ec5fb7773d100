# The controller emulator, test support rather than a part of the editor: its core (standard C++
# only), the in-process adapter on the loopback MIDI backend, and their tests. The same core runs
# as a JACK client in the program trx88_peer (built with the MIDI backends' tests).
add_library(trx88_emulator STATIC
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_emulator/Trx88Wire.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_emulator/Trx88Emulator.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_emulator/ReplyQueue.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_emulator/EmulatorControlText.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/trx88_emulator/Trx88LoopbackEmulator.cpp)
target_link_libraries(trx88_emulator PUBLIC zr_options zr_midi)

list(APPEND ZR_TEST_SOURCES
  Trx88WireTest.cpp
  Trx88EmulatorTest.cpp
  EmulatorControlTextTest.cpp
  Trx88LoopbackEmulatorTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_emulator)
# Replies go out from the emulator's own thread.
set(ZR_TEST_THREADED ON)

# The emulator program on a running JACK server (scripts/test starts one). Not run by the thread
# sanitizer, for the reasons given with the MIDI backends' JACK tests.
zr_add_test_area(trx88_emulator_jack_tests LABELS trx88_emulator midi_jack
  SOURCES Trx88EmulatorJackTest.cpp
  LIBS trx88_emulator zr_midi)
if(TARGET trx88_emulator_jack_tests)
  add_dependencies(trx88_emulator_jack_tests trx88_peer)
  target_compile_definitions(trx88_emulator_jack_tests PRIVATE
    ZR_TRX88_PEER_PATH="$<TARGET_FILE:trx88_peer>")
  # Clients coming and going disturb each other's cycles: no two JACK tests run side by side.
  math(EXPR _trx88_last_shard "${ZR_TEST_SHARDS} - 1")
  foreach(_trx88_shard RANGE ${_trx88_last_shard})
    if(TEST trx88_emulator_jack_tests.${_trx88_shard})
      set_tests_properties(trx88_emulator_jack_tests.${_trx88_shard} PROPERTIES RESOURCE_LOCK jack)
    endif()
  endforeach()
endif()
