# Pad groups on an application engine: shapes and their placement, the group byte searches, the
# colour parameters and group-wide writes.
list(APPEND ZR_TEST_SOURCES
  PadGroupsTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_ui trx88_engine)
