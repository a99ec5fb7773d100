# One editor per user and display: the lock, the hand-over socket and its frame (with the frame
# reader's fuzz target, whose seeds replay as a test).
list(APPEND ZR_TEST_SOURCES
  HandOverFrameTest.cpp
  SingleInstanceTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_platform)

zr_add_fuzz_target(handover_frame SOURCE ${CMAKE_SOURCE_DIR}/fuzz/handover_frame.cpp
  LIBS zr_platform LABELS zr_platform)
