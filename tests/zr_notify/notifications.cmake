set(ZR_TEST_THREADED ON)
list(APPEND ZR_TEST_SOURCES
  QueueAndMapTest.cpp
  NotificationTest.cpp
  NotificationDistributorTest.cpp
  NotificationCenterTest.cpp
  NotificationStressTest.cpp
  NotificationHandlerTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_core)
