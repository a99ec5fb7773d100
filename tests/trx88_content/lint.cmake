# The content lint over the program's real descriptor, and over mutations of it.
list(APPEND ZR_TEST_SOURCES
  ContentLintTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_editor)
