# The stack that a test program prints when a fatal signal ends it (tools/support/FatalSignalStack).
list(APPEND ZR_TEST_SOURCES FatalSignalStackTest.cpp)
list(APPEND ZR_TEST_LIBS zr_core)
