# The engine: values and change notices by id, value requests, and the device connection state
# machine with its worker, walked step by step on a manual clock.
list(APPEND ZR_TEST_SOURCES
  EngineWorkerTest.cpp
  RootModuleEngineTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_device)
# The engine's worker runs on its own thread.
set(ZR_TEST_THREADED ON)
