find_package(Threads REQUIRED)
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Threads/Clock.cpp
  ZRFramework/Threads/Event.cpp
  ZRFramework/Threads/EventHandle.cpp
  ZRFramework/Threads/FastMutex.cpp
)
list(APPEND ZR_LIB_DEPS Threads::Threads)
